// Saved states: a run saved after any step and continued from the file writes
// the same files, byte for byte, as the run that was never stopped, whichever
// search mode saved it and whichever continues it; and the loader refuses
// every file that is cut, damaged or of another version with one message
// naming the file, leaving the run as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "run/RunState.h"
#include "run/StateFile.h"

namespace {

namespace fs = std::filesystem;

class RunStates : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where there is one: the runs make their files durable,
        // which on a disk costs more than the runs themselves.
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/roduzuz-run-state-XXXXXX"
                                                           : "/tmp/roduzuz-run-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        SetFullScans(false);
    }
    std::string dir_;
};

// Saves the state when the run reaches sSaveStep in replicate sSaveReplicate
// (the replicate the step belongs to, also when it ended the replicate).
int sSaveStep = 0, sSaveReplicate = 1;
std::string sSavePath;
int sSaved = 0;
int sPopulationAtSave = -1;
void SaveAtStep() {
    const int replicate = gExitFlag == 1 ? gReplicateCounter - 1 : gReplicateCounter;
    if (gMasterClockInt != sSaveStep || replicate != sSaveReplicate) return;
    ASSERT_TRUE(SaveRunState(sSavePath));
    sSaved += 1;
    sPopulationAtSave = gNumberOfRoduzuz;
}

std::string FileBytes(const std::string& path) {
    std::string bytes, problem;
    ReadWholeFile(path, &bytes, &problem);
    return bytes;
}

// Continues from path in dir with the settings changes given (none: the
// state's own), in the search mode chosen.
std::string sExpectedBytes;
bool sRoundTrip = false;
void CheckRoundTripThenContinue() {
    // Everything put back, the files included, saves as the very same bytes.
    sRoundTrip = RunStateBytes() == sExpectedBytes;
    ContinueReplicates(nullptr);
}

void Continue(const std::string& path, const std::string& dir, bool fullScans,
              const uint32_t* seed = nullptr, const std::vector<std::string>& changes = {}) {
    seeded::StartAsNewProcess();
    LoadedState state;
    std::string message;
    ASSERT_TRUE(ReadRunState(path, &state, &message)) << message;
    ApplyRunState(state);
    GivenSettings source(changes);
    const char* problem = nullptr;
    ASSERT_TRUE(CommitSettings(source, &problem)) << problem;
    fs::create_directories(dir);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    SetFullScans(fullScans);
    sExpectedBytes = FileBytes(path);
    sRoundTrip = false;
    RunFromState(state, seed, nullptr, seed == nullptr && changes.empty() ? CheckRoundTripThenContinue : nullptr);
    if (seed == nullptr && changes.empty()) {
        EXPECT_TRUE(sRoundTrip) << "the state loaded does not save as it was";
    }
    SetFullScans(false);
    fs::current_path(previous);
}

struct Case {
    const char* what;
    std::vector<std::string> settings;
    double time;
    int replicate;
};

const Case kCases[] = {
    {"defaults", {}, 50, 1},
    {"migration and bottleneck after the state",
     {"bMigration=on", "fMigrantTime=60", "nMigrantNumber=25", "bBottleneck=on",
      "fBottleneckTime=80", "bMateRed=on", "bMateBlue=on"},
     40.37, 1},
    {"3 replicates, the state in replicate 2",
     {"nReplicates=3", "fSimEnd=30", "bMateGreen=on"}, 17.5, 2},
    {"the state at the end of a replicate", {"nReplicates=2", "fSimEnd=20"}, 20, 1},
    {"population extinct before the state",
     {"nRoduzuz=10", "fEnergyBasal=1", "fSimEnd=60", "nReplicates=2"}, 50, 1},
    {"blocks at random", {"bBlocksEven=off", "nBlocksNumber=40", "fSimEnd=50"}, 25.01, 1},
};

void RunSavingState() { RunAllReplicates(SaveAtStep); }

TEST_F(RunStates, ContinuedRunsWriteTheFilesOfTheUninterruptedRun) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string base = dir_ + "/" + std::to_string(&c - kCases);
        std::vector<std::string> settings = c.settings;
        settings.push_back("sFilename=Cont");
        ASSERT_TRUE(seeded::Run(base + "/whole", 31, settings, false).settingsOk);
        for (bool savePlain : {false, true}) {
            SCOPED_TRACE(savePlain ? "saved in the plain mode" : "saved in the indexed mode");
            const std::string tag = savePlain ? "/plain" : "/indexed";
            sSaveStep = static_cast<int>(c.time * 100 + 0.5);
            sSaveReplicate = c.replicate;
            sSavePath = base + tag + ".rzs";
            sSaved = 0;
            ASSERT_TRUE(seeded::Run(base + tag + "-saving", 31, settings, savePlain, RunSavingState).settingsOk);
            ASSERT_EQ(sSaved, 1);
            std::string why;
            EXPECT_TRUE(seeded::SameFiles(base + "/whole", base + tag + "-saving", &why))
                << "saving changed the run: " << why;
            if (std::string(c.what).find("extinct") != std::string::npos) {
                EXPECT_EQ(sPopulationAtSave, 0);
            }
            // Continued in the other mode, then in the same one.
            for (bool continuePlain : {!savePlain, savePlain}) {
                const std::string out = base + tag + (continuePlain ? "-to-plain" : "-to-indexed");
                Continue(sSavePath, out, continuePlain);
                EXPECT_TRUE(seeded::SameFiles(base + "/whole", out, &why)) << out << ": " << why;
            }
        }
    }
}

// A small saved state, as bytes.
std::string SmallState(const std::string& dir) {
    sSaveStep = 500;
    sSaveReplicate = 2;
    sSavePath = dir + "/small.rzs";
    sSaved = 0;
    EXPECT_TRUE(seeded::Run(dir + "/small", 5,
                            {"nRoduzuz=12", "fSimEnd=10", "nReplicates=2", "bBlocksEven=off",
                             "nBlocksNumber=3", "bMigration=on", "fMigrantTime=8"},
                            false, RunSavingState)
                    .settingsOk);
    EXPECT_EQ(sSaved, 1);
    return FileBytes(sSavePath);
}

// What a refusal must look like: one line naming the file, the run untouched.
void ExpectRefused(const std::string& bytes, const std::string& before, const char* what) {
    LoadedState state;
    state.name = "broken.rzs";
    std::string message;
    const bool loaded = ParseRunState(bytes, &state, &message);
    EXPECT_FALSE(loaded) << what;
    EXPECT_EQ(message.rfind("cannot continue from \"broken.rzs\": ", 0), 0u) << what << ": " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(RunStateBytes(), before) << what << ": a refused state changed the run";
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_F(RunStates, RefusalsNameTheFileAndWhatIsWrong) {
    const std::string good = SmallState(dir_);
    ASSERT_FALSE(good.empty());
    seeded::StartAsNewProcess();
    const std::string before = RunStateBytes();
    struct Refusal {
        const char* what;
        std::string bytes;
        const char* says;
    } refusals[] = {
        {"empty", "", "not a saved state"},
        {"a settings file", "sFilename = Sim1\n", "not a saved state"},
        {"another format", Replaced(good, "format 1\n", "format 2\n"), "format 2"},
        {"another program version", Replaced(good, "program ", "program 0.9-"), "saved by Roduzuz 0.9-"},
        {"cut in the body", good.substr(0, good.size() - 100), "cut short"},
        {"cut in the header", good.substr(0, 40), "cut short or damaged"},
        {"a byte more", good + "x", "follow its end"},
        {"a flipped bit", Replaced(good, "Cont", "Coot"), ""},
        {"upper-case checksum", Replaced(good, "crc32 ", "crc32 X"), "damaged in its header"},
    };
    // The flipped bit: somewhere in the body, where only the checksum can tell.
    refusals[7].bytes = good;
    refusals[7].bytes[good.size() - 1000] ^= 0x10;
    refusals[7].says = "checksum does not match";
    for (const Refusal& r : refusals) {
        ExpectRefused(r.bytes, before, r.what);
        LoadedState state;
        state.name = "broken.rzs";
        std::string message;
        ParseRunState(r.bytes, &state, &message);
        EXPECT_NE(message.find(r.says), std::string::npos) << r.what << ": " << message;
    }
    // A missing file gives the system's reason.
    LoadedState state;
    std::string message;
    EXPECT_FALSE(ReadRunState(dir_ + "/none.rzs", &state, &message));
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    // The good one loads, and loading alone changes nothing either.
    state.name = "good.rzs";
    EXPECT_TRUE(ParseRunState(good, &state, &message)) << message;
    EXPECT_EQ(state.replicate, 2);
    EXPECT_EQ(state.time, 5);
    EXPECT_EQ(RunStateBytes(), before);
}

// A seeded mutation loop over the loader: cut, flipped and random inputs, and
// bodies mutated under a checksum made to match (so that the reads of the
// body itself are tried, not only the checksum). Nothing may crash or read out
// of bounds (the sanitizer build runs this too); every refusal is a message.
TEST_F(RunStates, LoaderSurvivesMutatedInput) {
    const std::string good = SmallState(dir_);
    ASSERT_FALSE(good.empty());
    std::string body, problem;
    ASSERT_TRUE(StateFileBody(good, &body, &problem)) << problem;
    seeded::StartAsNewProcess();
    const std::string before = RunStateBytes();
    std::mt19937 random(2024);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    int loaded = 0;
    for (int trial = 0; trial < 400; trial++) {
        std::string bytes;
        switch (trial % 4) {
            case 0:  // cut anywhere
                bytes = good.substr(0, pick(good.size()));
                break;
            case 1:  // bits flipped anywhere
                bytes = good;
                for (int k = 0; k <= trial % 5; k++) bytes[pick(bytes.size())] ^= 1 << pick(8);
                break;
            case 2: {  // a body mutated, then sealed with a matching checksum
                std::string mutated = body;
                for (int k = 0; k <= trial % 7; k++) mutated[pick(mutated.size())] = static_cast<char>(random());
                if (trial % 8 == 2) mutated.resize(pick(mutated.size()));
                bytes = StateFileBytes(mutated);
                break;
            }
            default:  // random bytes behind a good header, sealed
                for (size_t k = 0, n = pick(4000); k < n; k++) bytes.push_back(static_cast<char>(random()));
                bytes = StateFileBytes(bytes);
        }
        LoadedState state;
        state.name = "mutated.rzs";
        std::string message;
        if (ParseRunState(bytes, &state, &message)) {
            loaded += 1;  // a change the checks cannot tell, e.g. a food item's place
        } else {
            EXPECT_EQ(message.rfind("cannot continue from \"mutated.rzs\": ", 0), 0u) << message;
        }
        ASSERT_EQ(RunStateBytes(), before) << "trial " << trial << " changed the run";
    }
    EXPECT_LT(loaded, 100);
}

}  // namespace
