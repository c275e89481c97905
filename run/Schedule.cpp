// The four phases of the run schedule, in their binding order of calls.
#include "run/Schedule.h"

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "platform/Random.h"
#include "settings/SettingsFile.h"

int gReplayStopReplicate = 0;
int gReplayStopStep = 0;

namespace {
bool PopulationTableOn() { return gFileOut[kPopulationFile] || gFileOut[kVariationFile]; }

// The replicate of the last step taken (the counter has moved on when that
// step ended its replicate), and whether the last replicate reached its end:
// together they say where a run that ended early stopped.
int sLastStepReplicate = 0;
bool sRunCompleted = false;

bool OutputRowAndEnd() {
    double rows = gMasterClock / gOutputStep;
    if (rows != static_cast<int>(rows)) return false;
    TotalStats();
    FinalStats();
    if (PopulationTableOn()) WriteData();
    if (gMasterClock != gStopTime) return false;
    EndReplicate();
    return true;
}
}  // namespace

void PrepareRun() {
    // The settings screen may have changed the mutation rate after ReadData
    // derived the factor from the default; the run uses the rate the user set.
    gMutationFactor = MutationFactorFor(gMutationRate);
    sLastStepReplicate = 0;
    sRunCompleted = false;
}

void CompleteRun() {
    if (!sRunCompleted && sLastStepReplicate > 0) {
        AddSettingsLine(StoppedLine(sLastStepReplicate, gMasterClockInt));
        DropIndividualFilesAfter(sLastStepReplicate);
    }
    CloseFiles();
}

void SetUpReplicate() {
    gExitFlag = 0;
    ClearWorld();
    SetGenes();
    TileWorld();
    if (gBlocksSwitch) SetBlocks();
    SetResources();
    SetRoduzuz(gSetRoduzuz);
    if (PopulationTableOn()) WriteFirstPopulation();
}

void TakeTimeStep() {
    gMasterClockInt += 1;
    gMasterClock = gMasterClockInt * 0.01;
    if (gMigrationSwitch && gMigrantTime == gMasterClock) SetRoduzuz(gNumberOfMigrants);
    if (gBottleneckSwitch && gBottleneckTime == gMasterClock) BottleneckEvent();
    VobbleAction();
    if (static_cast<int>(gMasterClock) == gMasterClock) {
        int r = Rand() % 100 + 1;
        if (gSupplyRate >= r) ReplenishResources();
    }
}

bool OutputCheck() {
    sLastStepReplicate = gReplicateCounter;
    const bool ended = OutputRowAndEnd();
    if (gReplayStopStep == gMasterClockInt && gReplayStopReplicate == sLastStepReplicate)
        gExitFlag = 2;
    return ended;
}

void EndReplicate() {
    KillVobbleList();
    FlushIndividualFile();
    KillResourceList();
    KillBlockList();
    if (gReplicateCounter == gReplicates) {
        gExitFlag = 2;
        sRunCompleted = true;
    } else {
        gReplicateCounter += 1;
        gExitFlag = 1;
    }
}

void RunAllReplicates(void (*afterStep)()) {
    gExitFlag = 1;
    ContinueReplicates(afterStep);
}

void ContinueReplicates(void (*afterStep)()) {
    while (gExitFlag == 0 || gExitFlag == 1) {
        if (gExitFlag == 1) SetUpReplicate();
        do {
            TakeTimeStep();
            OutputCheck();
            if (afterStep) afterStep();
        } while (gExitFlag <= 0);
    }
}
