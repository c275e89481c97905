// Bounded reading: what is refused without blocking, the size limit, line
// ends and byte-order marks, NUL lines, and echoes cut for messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

TEST(TextFile, OnlyRegularFilesAreReadAndNothingBlocks) {
    // The folder name carries the process id so runs at the same time do not share it, and
    // remove_all first clears anything a stopped run left behind.
    const fs::path dir = fs::temp_directory_path() / ("text_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string pipe = (dir / "pipe").string(), plain = (dir / "plain").string();
    // With no writer, opening this fifo for reading in the usual blocking way would wait, so the
    // pipe case finishing at all shows it is refused without that wait.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Exactly ten bytes, so the limits 9 and 10 in the table show that a file as large as the
    // limit is still read.
    std::ofstream(plain) << "0123456789";
    struct Case {
        std::string path;
        long long limit;
        bool read;
        const char* why;
    } cases[] = {
        {pipe, 100, false, "it is a named pipe, not a regular file"},  // no writer: must not wait
        {"/dev/zero", 100, false, "it is a device, not a regular file"},
        {dir.string(), 100, false, "it is a folder, not a regular file"},
        {(dir / "none").string(), 100, false, "No such file or directory"},
        {plain, 9, false, "it is larger than 9 bytes"},
        {plain, 10, true, ""},
    };
    for (const Case& c : cases) {
        std::string text, why;
        EXPECT_EQ(ReadTextFile(c.path, c.limit, &text, &why), c.read) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(text, c.read ? "0123456789" : "") << c.path;
    }
    EXPECT_EQ(SizeText(kSettingsFileLimit), "1 MB");
    EXPECT_EQ(SizeText(kPopulationFileLimit), "2 GB");
    fs::remove_all(dir);
}

TEST(TextFile, LineEndsMarksAndNuls) {
    struct Case {
        std::string text, normalized;
    } cases[] = {
        {"a\nb\n", "a\nb\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\r\nb", "a\n\nb"},
        {"\xEF\xBB\xBFkey = 1\n", "key = 1\n"},
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},  // only a leading mark is one
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizedText(c.text), c.normalized) << c.text;
    EXPECT_EQ(LineOfNul("a\nb\n"), 0);
    // Lines count from 1, so a NUL in the second line gives 2, and 0 means none was found.
    EXPECT_EQ(LineOfNul(std::string("a\nb\0c\n", 6)), 2);
    EXPECT_EQ(LineOfNul(std::string("\0", 1)), 1);
}

TEST(TextFile, EchoCutsAtEightyCharactersNotBytes) {
    EXPECT_EQ(Echo("short"), "short");
    EXPECT_EQ(Echo(std::string(80, 'x')), std::string(80, 'x'));
    EXPECT_EQ(Echo(std::string(1000000, 'x')), std::string(80, 'x') + "\xE2\x80\xA6");
    // Eighty two-byte characters stay whole; the eighty-first goes.
    std::string accents;
    // Each pair of bytes is one two-byte character, so 80 of them fill 160 bytes, and the marker
    // added after a cut follows them.
    for (int i = 0; i < 81; i++) accents += "\xC3\xA9";
    EXPECT_EQ(Echo(accents), accents.substr(0, 160) + "\xE2\x80\xA6");
}

}  // namespace
