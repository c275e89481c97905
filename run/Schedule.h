// The run schedule shared by every driver (3-D view, headless window, batch
// tool): replicate set-up, one step, the output check with the replicate end.
#pragma once

// Sets up the next replicate: field, gene map, food, founders, time-0 row.
void SetUpReplicate();
// One step: the clock, migration and bottleneck when due, every organism's
// turn, and the food supply at whole time units.
void TakeTimeStep();
// After every step: statistics and an output row at each output step, and the
// replicate end when the clock reaches the stop time; a replay stops at the
// point it records. Returns true when the replicate ended in this check.
bool OutputCheck();
// Empties the lists and advances the replicate counter or ends the run.
void EndReplicate();
// Recomputes the values derived from the committed settings when a run starts.
void PrepareRun();
// Completes the file set when the run is over: a run that ended before its
// last replicate's end first adds where it stopped to its settings file
// ("stopped = 2 450.00") and removes the individual files of the replicates
// that never started, then CloseFiles.
void CompleteRun();

// Where a replayed run stops: after the step that brings replicate
// gReplayStopReplicate to gReplayStopStep hundredths of a time unit, as the
// run it repeats was stopped there. 0: the run goes to its end.
extern int gReplayStopReplicate;
extern int gReplayStopStep;
// Runs every replicate to its end, or until gExitFlag becomes 2; afterStep is
// called after each step's output check (the headless window polls its keys
// and the toolkit there). Used by the headless window and the batch tool.
void RunAllReplicates(void (*afterStep)());
// Goes on from where the run stands after a step's output check (a run
// continued from a saved state): the replicate in progress (gExitFlag 0), or
// the next one (1), or nothing when the run is over (2).
void ContinueReplicates(void (*afterStep)());
