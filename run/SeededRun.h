// A whole run in one call, the same for the batch tool, the benchmark and the
// tests: the run state reset as a new process has it, then a seeded run of
// every replicate writing its files into the working directory.
#pragma once

#include <cstdint>

// Everything a run reads or carries from one replicate into the next, back to
// how a new process starts: the defaults of every setting, the derived values,
// the clock, the lists and the colour means (which otherwise leak from one run
// into the next).
void ResetRunState();

// With the settings committed: seeds the random source with seed, opens the
// file set, runs every replicate to its end (or until gExitFlag becomes 2),
// calling afterStep after each step when given, and completes the files.
// driveRun, when given, runs the replicates in place of the plain schedule (the
// 3-D view's frames, for one).
void RunSeeded(uint32_t seed, void (*afterStep)(), void (*driveRun)() = nullptr);

struct LoadedState;
// A run continued from a state put in place by ApplyRunState, with its
// settings committed (the state's, with the caller's changes): reseeds the
// random source when seed is given, opens the file set with the individual
// files as the state had them, runs on from where the state stood and
// completes the files. afterStep and driveRun as for RunSeeded (driveRun
// then continues the run: ContinueReplicates).
void RunFromState(const LoadedState& state, const uint32_t* seed, void (*afterStep)(),
                  void (*driveRun)() = nullptr);
