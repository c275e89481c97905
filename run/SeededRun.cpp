// A whole seeded run, and the reset that makes runs in one process independent.
#include "run/SeededRun.h"

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "platform/Random.h"
#include "run/RunLines.h"
#include "run/RunState.h"
#include "run/Schedule.h"

void ResetRunState() {
    InitGlobals();
    ReadData();
    gRoduzuz.clear();
    gResources.clear();
    gBlocks.clear();
    gMasterClockInt = 0;
    gMasterClock = 0;
    gAverageColor1 = gAverageColor2 = gAverageColor3 = 0;
    ClearRunLines();
}

void RunSeeded(uint32_t seed, void (*afterStep)(), void (*driveRun)()) {
    SRand(seed);
    PrepareRun();
    SetFiles();
    if (driveRun)
        driveRun();
    else
        RunAllReplicates(afterStep);
    CompleteRun();
}

void RunFromState(const LoadedState& state, const uint32_t* seed, void (*afterStep)(),
                  void (*driveRun)()) {
    if (seed != nullptr) SRand(*seed);
    PrepareRun();
    SetContinuedFiles(state.addedLines);
    RestoreStateFiles(state);
    if (driveRun)
        driveRun();
    else
        ContinueReplicates(afterStep);
    CompleteRun();
}
