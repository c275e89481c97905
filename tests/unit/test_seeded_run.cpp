// One whole seeded run per call: a run repeats itself byte for byte whatever
// ran before it in the process, even a run stopped half way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "run/RunLines.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"

namespace {

const std::vector<std::string> kSmall = {"sFilename=Rep", "nRoduzuz=30", "fSimEnd=10",
                                         "nReplicates=2", "bMigration=on", "nMigrantNumber=5",
                                         "fMigrantTime=5", "nOutputStep=1"};

int sStepsLeft = 0;
void StopAfterSomeSteps() {
    if (--sStepsLeft == 0) gExitFlag = 2;
}

// A different run in dir, stopped after steps steps, with the state it leaves
// behind (organisms, food, clock, colour means) left in place.
void StoppedRun(const std::string& dir, int steps) {
    // Line ends as every program sets them: without them the information
    // file's stop date would run on from its last settings line.
    std::strcpy(gEndChar, "\n");
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ResetRunState();
    GivenSettings source({"sFilename=Other", "nRoduzuz=80", "fSimEnd=20", "bMateRed=on",
                          "bMateBlue=on", "fMutationRate=3", "nReplicates=3"});
    const char* message = nullptr;
    ASSERT_TRUE(CommitSettings(source, &message)) << message;
    sStepsLeft = steps;
    RunSeeded(77, StopAfterSomeSteps);
    std::filesystem::current_path(previous);
}

TEST(SeededRun, RepeatsWhateverRanBefore) {
    // A folder of this process: other checkouts may run the same test at once.
    const std::string base = std::filesystem::temp_directory_path() /
                             ("test_seeded_run." + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    ASSERT_TRUE(seeded::Run(base + "/first", 5, kSmall, false).settingsOk);
    StoppedRun(base + "/other", 150);
    EXPECT_GT(gRoduzuz.size(), 0u);  // the stopped run left its population behind
    ASSERT_TRUE(seeded::Run(base + "/again", 5, kSmall, false).settingsOk);
    std::string why;
    EXPECT_TRUE(seeded::SameFiles(base + "/first", base + "/again", &why)) << why;
    // A different seed does change the files, so the comparison can tell.
    ASSERT_TRUE(seeded::Run(base + "/seed6", 6, kSmall, false).settingsOk);
    EXPECT_FALSE(seeded::SameFiles(base + "/first", base + "/seed6", &why));
    std::filesystem::remove_all(base);
}

// A run stopped in its second replicate records where in its settings file;
// a replay of that file stops there too and writes the same files, byte for
// byte, settings file included. A stop past the run is refused.
TEST(SeededRun, StoppedRunReplaysToTheSameStop) {
    const std::string base = std::filesystem::temp_directory_path() /
                             ("test_seeded_stop." + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    // Line ends as the programs set them, so the date lines can be told apart.
    std::strcpy(gEndChar, "\n");
    StoppedRun(base + "/stopped", 2000 + 345);
    const std::string settings = base + "/stopped/Other Settings.txt";
    SettingsFile file;
    std::string message;
    ASSERT_TRUE(ReadSettingsFile(settings, &file, &message)) << message;
    const RunLine* stopped = FindRunLine(file, kStoppedKey);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->value, "2 3.45");

    std::filesystem::create_directories(base + "/replay");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(base + "/replay");
    ResetRunState();
    GivenSettings source;
    source.given = file.values;
    const char* failure = nullptr;
    ASSERT_TRUE(CommitSettings(source, &failure)) << failure;
    ASSERT_TRUE(TakeRunLines(file, &message)) << message;
    RunSeeded(file.seed, nullptr);
    std::filesystem::current_path(previous);
    std::string why;
    EXPECT_TRUE(seeded::SameFiles(base + "/stopped", base + "/replay", &why)) << why;
    EXPECT_EQ(gReplicateCounter, 2);

    file.runLines[0].value = "4 1.00";
    EXPECT_FALSE(TakeRunLines(file, &message));
    EXPECT_EQ(message, settings + ":" + std::to_string(stopped->line) +
                           ": stopped in replicate 4 of a run of 3");
    file.runLines[0].value = "1 20.01";
    EXPECT_FALSE(TakeRunLines(file, &message));
    EXPECT_EQ(gReplayStopStep, 0);
    std::filesystem::remove_all(base);
}

}  // namespace
