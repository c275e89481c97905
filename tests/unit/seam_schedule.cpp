// The schedule's order of calls, checked against recording stand-ins of the
// model and output routines (linked in place of the real units).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "run/Schedule.h"
#include "settings/SettingsFile.h"

namespace {
// Each recording routine appends its name and the master clock's step to this list, so one
// comparison checks both the order of the calls and the step each came at.
std::vector<std::string> gCalls;
void Call(const std::string& name) { gCalls.push_back(name + "@" + std::to_string(gMasterClockInt)); }
}  // namespace

// Resets both clocks before recording, which is why every replicate's set-up calls read "@0" even
// after the previous replicate ended at step 200.
void ClearWorld() {
    gMasterClock = 0;
    gMasterClockInt = 0;
    Call("ClearWorld");
}
void SetGenes() { Call("SetGenes"); }
void TileWorld() { Call("TileWorld"); }
void SetBlocks() { Call("SetBlocks"); }
void SetResources() { Call("SetResources"); }
void SetRoduzuz(int count) { Call("SetRoduzuz(" + std::to_string(count) + ")"); }
void BottleneckEvent() { Call("BottleneckEvent"); }
// Records nothing, so the expected lists hold only the scheduled events; steps are counted through
// the callback given to RunAllReplicates instead.
void VobbleAction() {}
void ReplenishResources() { Call("ReplenishResources"); }
void KillVobbleList() { Call("KillVobbleList"); }
void FlushIndividualFile() { Call("FlushIndividualFile"); }
void KillResourceList() { Call("KillResourceList"); }
void KillBlockList() { Call("KillBlockList"); }
void TotalStats() { Call("TotalStats"); }
void FinalStats() { Call("FinalStats"); }
void WriteFirstPopulation() { Call("WriteFirstPopulation"); }
void AddSettingsLine(const std::string& line) { Call("AddSettingsLine(" + line + ")"); }
void CloseFiles() { Call("CloseFiles"); }
void DropIndividualFilesAfter(int replicate) { Call("DropIndividualFilesAfter(" + std::to_string(replicate) + ")"); }
// Records the output row as the clock divided by the output step, truncated: at step 200 the clock
// is 2.00, and with a step of 1 the row is 2.
void WriteData() { Call("WriteData@row" + std::to_string(static_cast<int>(gMasterClock / gOutputStep))); }

namespace {

class Schedule : public ::testing::Test {
protected:
    // The recorded calls are cleared last, so only what a test body runs is compared.
    void SetUp() override {
        InitGlobals();
        ReadData();
        gCalls.clear();
    }
};

// The set-up of one replicate, all at step 0; the count 200 is the one the fixture's defaults
// give.
std::vector<std::string> SetUpCalls() {
    return {"ClearWorld@0", "SetGenes@0", "TileWorld@0", "SetBlocks@0", "SetResources@0",
            "SetRoduzuz(200)@0", "WriteFirstPopulation@0"};
}

TEST_F(Schedule, TwoShortReplicatesInBindingOrder) {
    // With a stop time of 2 a replicate runs 200 steps, 100 per time unit, as the clocks in the
    // expected list show.
    gStopTime = 2;
    gOutputStep = 1;
    gReplicates = 2;
    gMigrationSwitch = true;
    // Migration and the bottleneck at time 0.5 both come at step 50, the migrants showing up as
    // SetRoduzuz(30).
    gMigrantTime = 0.5;
    gNumberOfMigrants = 30;
    gBottleneckSwitch = true;
    gBottleneckTime = 0.5;
    int afterSteps = 0;
    // The callback captures nothing, so it reaches the local counter through a static pointer.
    static int* counter;
    counter = &afterSteps;
    RunAllReplicates([] { ++*counter; });

    std::vector<std::string> replicate = SetUpCalls();
    for (std::string s : {"SetRoduzuz(30)@50", "BottleneckEvent@50", "ReplenishResources@100",
                          "TotalStats@100", "FinalStats@100", "WriteData@row1@100",
                          "ReplenishResources@200", "TotalStats@200", "FinalStats@200",
                          "WriteData@row2@200", "KillVobbleList@200", "FlushIndividualFile@200",
                          "KillResourceList@200",
                          "KillBlockList@200"})
        replicate.push_back(s);
    std::vector<std::string> expected = replicate;
    // The second replicate repeats the first call for call, clocks included, since ClearWorld
    // restarts them.
    expected.insert(expected.end(), replicate.begin(), replicate.end());
    EXPECT_EQ(gCalls, expected);
    // 400 steps: two replicates of 200, with the callback running once per step.
    EXPECT_EQ(afterSteps, 400);
    EXPECT_EQ(gReplicateCounter, 2);
    // A run that ends normally leaves gExitFlag at 2, the same value the escape tests set to stop
    // early.
    EXPECT_EQ(gExitFlag, 2);
}

TEST_F(Schedule, SwitchesLeaveOutTheirCalls) {
    gStopTime = 1;
    gOutputStep = 1;
    gBlocksSwitch = false;
    gFileOut[0] = gFileOut[1] = false;
    gMigrationSwitch = true;
    gMigrantTime = 0.505;  // not a multiple of 0.01: never fires
    gBottleneckSwitch = false;
    gBottleneckTime = 0.5;
    gSupplyRate = 1;
    RunAllReplicates(nullptr);
    for (const std::string& c : gCalls) {
        EXPECT_EQ(c.find("SetBlocks"), std::string::npos);
        EXPECT_EQ(c.find("Write"), std::string::npos);
        EXPECT_EQ(c.find("SetRoduzuz(30)"), std::string::npos);
        EXPECT_EQ(c.find("Bottleneck"), std::string::npos);
    }
    // With one replicate of 100 steps, the run ends on the list teardown at step 100.
    EXPECT_EQ(gCalls.back(), "KillBlockList@100");
    EXPECT_EQ(gReplicateCounter, 1);
}

TEST_F(Schedule, EscapeStopsAfterTheStepWithoutReplicateEnd) {
    gStopTime = 10;
    static int steps;
    steps = 0;
    RunAllReplicates([] {
        // Setting the flag inside the step callback ends the run right after step 150, with none
        // of the replicate-end calls.
        if (++steps == 150) gExitFlag = 2;
    });
    EXPECT_EQ(gMasterClockInt, 150);
    for (const std::string& c : gCalls) EXPECT_EQ(c.find("KillVobbleList"), std::string::npos);
}

// Where a run ends early is what its settings file records, and a replay of
// that record stops after the same step: in a replicate, and on the step that
// ended a replicate (the counter has moved on by then).
TEST_F(Schedule, StopIsRecordedAndReplayedAtTheSameStep) {
    struct Case {
        int stopAfter;      // steps of the run, 0: to its end
        const char* where;  // the value of the stopped line, "" for none
        int replicate;      // the replicate counter after the stop
    };
    // Step 150 stops replicate 1 at time 1.50. Step 200 is its last step, recorded as "1 2.00"
    // though the counter has already moved to 2. Step 201 is the first step of replicate 2, and 0
    // never stops.
    const Case cases[] = {
        {150, "1 1.50", 1},
        {200, "1 2.00", 2},
        {201, "2 0.01", 2},
        {0, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        gStopTime = 2;
        gOutputStep = 1;
        gReplicates = 2;
        // Reset for each case, since the previous case's run moved it on.
        gReplicateCounter = 1;
        static int steps, stopAfter;
        steps = 0;
        stopAfter = c.stopAfter;
        gCalls.clear();
        // CompleteRun ends with CloseFiles; after a stop it first adds the stopped line and drops
        // the individual files after the stopped replicate.
        PrepareRun();
        RunAllReplicates([] {
            if (++steps == stopAfter) gExitFlag = 2;
        });
        CompleteRun();
        ASSERT_GE(gCalls.size(), 2u);
        EXPECT_EQ(gCalls.back(), "CloseFiles@" + std::to_string(gMasterClockInt));
        if (c.stopAfter == 0) {
            EXPECT_EQ(gCalls.end()[-2].find("AddSettingsLine"), std::string::npos);
            continue;
        }
        EXPECT_EQ(gCalls.end()[-3], "AddSettingsLine(stopped = " + std::string(c.where) + ")@" +
                                        std::to_string(gMasterClockInt));
        // The first character of the value, the replicate: "1 1.50" gives "1".
        EXPECT_EQ(gCalls.end()[-2], "DropIndividualFilesAfter(" + std::string(c.where, 1) + ")@" +
                                        std::to_string(gMasterClockInt));

        // The replay: the same calls, the same stop, without any key.
        const std::vector<std::string> original = gCalls;
        // The replay has no callback, so only the two globals filled here can stop it.
        ASSERT_TRUE(ParseStopped(c.where, &gReplayStopReplicate, &gReplayStopStep));
        gReplicateCounter = 1;
        gCalls.clear();
        PrepareRun();
        RunAllReplicates(nullptr);
        CompleteRun();
        EXPECT_EQ(gCalls, original);
        EXPECT_EQ(gReplicateCounter, c.replicate);
        // Cleared so that the next case, and later tests, run to their end.
        gReplayStopReplicate = gReplayStopStep = 0;
    }
}

TEST_F(Schedule, PrepareRunUsesTheCommittedMutationRate) {
    gMutationRate = 2.5;  // as the settings screen would commit it
    PrepareRun();
    EXPECT_EQ(gMutationFactor, 247);  // 2.5 / 101 × 10000 = 247.5
}

}  // namespace
