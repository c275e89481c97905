// Saved states: everything a run needs to go on exactly from the end of a
// step, in one file (".rzs", envelope in run/StateFile.h): the settings and the
// seed, the random generator's position, the clock and the replicate counter,
// every organism's whole record, the food, the blocks (the field is laid anew
// from them), the gene map, the statistics that carry from one step or
// replicate to the next (the colour means are never reset), the population
// table so far, the individual files' contents so far and the files that
// failed. The pass indexes are not saved: they are made anew from the lists
// and give the same answers whatever they remember (model/PassIndex.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the state of the run as it stands (after a step's output check) to
// path, whole or not at all (temporary name, fsync, rename). False when it
// could not be written (reported on standard error, once per file).
bool SaveRunState(const std::string& path);
// The file's bytes, for tests and the benchmark.
std::string RunStateBytes();

// A state read and checked whole, not yet put in place.
struct LoadedState {
    std::string name;          // the file as given
    std::string body;
    std::string settingsText;  // a settings file: its settings and the run's seed
    int replicate = 1;         // the replicate it was taken in
    double time = 0;           // and the time
    bool replicateEnded = false;  // a replicate had ended before it was taken
    int checkpointSteps = 0;      // the run's checkpoint interval (0: none)
    // The lines the run had added after the settings of its settings file (a
    // branch's from_state line, ...); a continuation starts its file with them.
    std::vector<std::string> addedLines;
    // The individual files as far as they were written (open[k] false: file
    // k + 1 was not open), and the files that had failed.
    std::vector<std::string> contents;
    std::vector<bool> open;
    std::vector<std::string> failed;
};

// Reads path and checks it whole. False with one message naming the file and
// what is wrong, e.g. `cannot continue from "a.rzs": cut short: ...`. Leaves
// every parameter and list as it was either way.
bool ReadRunState(const std::string& path, LoadedState* state, std::string* message);
// The same for bytes already read; state->name is used in the message.
bool ParseRunState(const std::string& bytes, LoadedState* state, std::string* message);

// Puts the state in place: its settings committed (the caller commits its
// changes afterwards), the random generator, the clock, the lists, the field,
// the statistics and the population table; the pass indexes forgotten. The
// files are restored by RestoreStateFiles once the run's file set is opened.
void ApplyRunState(const LoadedState& state);
// Writes the individual files as far as the state had them and opens them for
// appending, and takes over the record of failed files.
void RestoreStateFiles(const LoadedState& state);
