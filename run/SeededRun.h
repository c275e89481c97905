// A whole run in one call, the same for the batch tool, the benchmarks and the
// tests: the run state reset as a new process has it, then a seeded run of
// every replicate writing its files into the working directory; and, for the
// benchmarks and tests, such a run in a folder of its own with its figures, and
// the comparison of the files of two runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

namespace seeded {

struct RunFigures {
    bool settingsOk = false;
    const char* message = "";  // the settings table's message when !settingsOk
    double seconds = 0;        // wall time of the schedule and the output files
    double cpuSeconds = 0;     // processor time of this process over the same span
    long steps = 0;            // time steps, all replicates
    double organismSteps = 0;  // organisms alive after each step, summed
};

// The state a run starts from in a process of its own.
void StartAsNewProcess();

// Runs every replicate with the settings given (KEY=VALUE), writing the output
// files into dir (made if missing), in the plain search mode when fullScans
// (SetFullScans). driveRun, when given, runs the schedule in place of
// RunAllReplicates (the 3-D view's frames, for one).
RunFigures Run(const std::string& dir, uint32_t seed, const std::vector<std::string>& settings,
               bool fullScans, void (*driveRun)() = nullptr);

// The bytes of a file; of the information file without its two date lines,
// which tell when the run was made.
std::string ComparableBytes(const std::filesystem::path& file);
// The names of the files in dir, sorted.
std::vector<std::string> FileNames(const std::string& dir);
// True when both folders hold the same files with the same bytes (the
// information file's dates aside); otherwise false with the first difference
// in *why.
bool SameFiles(const std::string& a, const std::string& b, std::string* why);

}  // namespace seeded
