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
