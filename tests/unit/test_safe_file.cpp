// Whole-or-absent writes and link-refusing opens: a planted link is replaced,
// never written through; a failed write keeps the old file and says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/SafeFile.h"

namespace fs = std::filesystem;

namespace {

class SafeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("safe_file_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "outside");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Nothing but the final name is left in the folder: no temporary file.
    void ExpectOnlyFiles(std::initializer_list<std::string> names) const {
        std::set<std::string> expected(names), found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
        EXPECT_EQ(found, expected);
    }
    fs::path folder;
};

TEST_F(SafeFile, WritesNewAndReplacesOld) {
    std::string why;
    ASSERT_TRUE(WriteFileWhole(Path("a.txt"), "first\n", &why)) << why;
    EXPECT_EQ(Read(Path("a.txt")), "first\n");
    ASSERT_TRUE(WriteFileWhole(Path("a.txt"), "second\n", &why)) << why;
    EXPECT_EQ(Read(Path("a.txt")), "second\n");
    ExpectOnlyFiles({"a.txt", "outside"});
}

// A link at the final name, pointing at a file or nowhere, is replaced by the
// new file; what it pointed at is never written or created.
TEST_F(SafeFile, LinkAtTheNameIsReplacedNotFollowed) {
    struct Case {
        const char* name;
        bool targetExists;
    } cases[] = {{"to-file.txt", true}, {"dangling.txt", false}};
    for (const Case& c : cases) {
        const std::string target = Path(std::string("outside/") + c.name);
        if (c.targetExists) Put(target, "theirs\n");
        fs::create_symlink(target, Path(c.name));
        std::string why;
        ASSERT_TRUE(WriteFileWhole(Path(c.name), "ours\n", &why)) << c.name << ": " << why;
        EXPECT_FALSE(fs::is_symlink(Path(c.name))) << c.name;
        EXPECT_EQ(Read(Path(c.name)), "ours\n") << c.name;
        EXPECT_EQ(fs::exists(target), c.targetExists) << c.name;
        if (c.targetExists) EXPECT_EQ(Read(target), "theirs\n") << c.name;
    }
}

// A leftover temporary file that is a link (planted or left by a kill) makes
// way; its target stays as it was.
TEST_F(SafeFile, LinkAtTheTemporaryNameIsNotFollowed) {
    Put(Path("outside/victim"), "theirs\n");
    fs::create_symlink(Path("outside/victim"), Path("b.txt.tmp"));
    std::string why;
    ASSERT_TRUE(WriteFileWhole(Path("b.txt"), "ours\n", &why)) << why;
    EXPECT_EQ(Read(Path("outside/victim")), "theirs\n");
    EXPECT_EQ(Read(Path("b.txt")), "ours\n");
}

// Each failure comes back with the system's reason, and leaves the old file
// (here: a folder that cannot be replaced, or no folder at all) as it was.
TEST_F(SafeFile, FailuresKeepTheOldAndSayWhy) {
    fs::create_directories(Path("taken"));
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {{Path("taken"), "Is a directory"},
                 {Path("missing/c.txt"), "No such file or directory"}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(WriteFileWhole(c.path, "x", &why)) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(Path("taken")));
    ExpectOnlyFiles({"taken", "outside"});
}

// A full disk, stood in for by a file-size limit (the same short write): the
// old file stays whole and no temporary file is left.
TEST_F(SafeFile, ShortWriteKeepsTheOldFile) {
    Put(Path("d.txt"), "old and whole\n");
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    bool written = WriteFileWhole(Path("d.txt"), std::string(100000, 'x'), &why);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, "File too large");
    EXPECT_EQ(Read(Path("d.txt")), "old and whole\n");
    ExpectOnlyFiles({"d.txt", "outside"});
}

TEST_F(SafeFile, StreamingFormAndAbandon) {
    WholeFile file;
    std::string why;
    ASSERT_TRUE(BeginWholeFile(Path("e.txt"), &file, &why)) << why;
    std::fputs("piece one, ", file.fp);
    std::fputs("piece two\n", file.fp);
    EXPECT_FALSE(fs::exists(Path("e.txt")));  // nothing at the name until the commit
    ASSERT_TRUE(CommitWholeFile(&file, &why)) << why;
    EXPECT_EQ(Read(Path("e.txt")), "piece one, piece two\n");

    ASSERT_TRUE(BeginWholeFile(Path("e.txt"), &file, &why)) << why;
    std::fputs("never kept", file.fp);
    AbandonWholeFile(&file);
    EXPECT_EQ(Read(Path("e.txt")), "piece one, piece two\n");
    ExpectOnlyFiles({"e.txt", "outside"});
}

// The opener for appended and streamed files refuses a link at the name,
// dangling or not, with a reason that says so.
TEST_F(SafeFile, NoFollowOpenRefusesLinks) {
    Put(Path("outside/victim"), "theirs\n");
    fs::create_symlink(Path("outside/victim"), Path("live"));
    fs::create_symlink(Path("outside/nothing"), Path("dangling"));
    for (const char* name : {"live", "dangling"})
        for (bool append : {false, true}) {
            std::string why;
            EXPECT_EQ(OpenNoFollow(Path(name), append, &why), nullptr) << name;
            EXPECT_EQ(why, "it is a symbolic link, which is not followed") << name;
        }
    EXPECT_EQ(Read(Path("outside/victim")), "theirs\n");
    EXPECT_FALSE(fs::exists(Path("outside/nothing")));

    std::string why;
    FILE* fp = OpenNoFollow(Path("plain"), false, &why);
    ASSERT_NE(fp, nullptr) << why;
    std::fputs("one\n", fp);
    std::fclose(fp);
    fp = OpenNoFollow(Path("plain"), true, &why);
    ASSERT_NE(fp, nullptr) << why;
    std::fputs("two\n", fp);
    std::fclose(fp);
    EXPECT_EQ(Read(Path("plain")), "one\ntwo\n");
}

}  // namespace
