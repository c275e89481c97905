// The saving and continuing of states as the programs offer it: states saved
// at given times and a rolling checkpoint, their file names, the checkpoint a
// stopped run is resumed from, and which settings a run continued from a state
// may change. Shared by the batch tool, the sweep and the windows.
#pragma once

#include <string>
#include <vector>

struct LoadedState;

// A time of a run as steps of 0.01: "500" or "29.37" (at most two decimals,
// nothing but digits and one point). False for any other text.
bool ParseStepTime(const std::string& text, int* steps);
// The time of steps with at most two decimals and no trailing zeros: "500",
// "29.37", "29.3".
std::string StepTimeText(int steps);

// "<base> State Rep <r> T<time>.rzs" and "<base> Checkpoint.rzs".
std::string StateFileName(int replicate, int steps);
std::string CheckpointFileName();
// The replicate the last step belonged to, also when it ended that replicate.
int ReplicateOfStep();

// What to save as the run goes on (set before it starts): the steps of every
// replicate after which a state is saved, and the checkpoint's interval in
// steps (0: none).
extern std::vector<int> gSaveStateSteps;
extern int gCheckpointSteps;
// After a step's output check: saves the states asked for at this step and
// the checkpoint when it is due. False when one could not be written (told on
// standard error).
bool SaveStatesAfterStep();
// Writes the checkpoint now (a stop by a signal); removes it (a run that ended).
bool WriteCheckpoint();
void RemoveCheckpoint();

// The checkpoint to resume from in the working directory: "<base>
// Checkpoint.rzs" of the base given, or else the one such file there. False
// with the reason when there is none, or several and no base.
bool FindCheckpoint(const std::string& base, std::string* path, std::string* problem);

// With the state applied and the caller's settings committed over it: the
// first change that may not be made in the middle of a run, as a message
// naming its key; empty when every change may. changed tells whether any
// setting besides the file name differs from the state's.
std::string RefusedStateChange(const LoadedState& state, bool* changed);
// The keys a run continued from a state may change, for --help and messages.
std::string ChangeableKeysText();
