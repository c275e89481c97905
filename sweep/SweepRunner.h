// Carrying out the runs of a sweep: each run is one batch process in its own
// folder runs/NNNN, at most gSweepJobs at a time. What became of a run is kept
// in its folder (status.tsv), so that runs made by the sweep, by GNU parallel
// or by a SLURM array all leave the same trace, and the manifest is rebuilt
// from those traces.
#pragma once

#include <string>
#include <vector>

enum RunState { kRunPending, kRunRunning, kRunDone, kRunFailed, kRunInterrupted };

struct RunRecord {
    RunState state = kRunPending;
    int exitStatus = -1;      // -1: never ended (or unknown)
    double wallSeconds = -1;  // -1: unknown
    std::string error;        // why a run failed, for the report
};

extern std::string gSweepDir;     // the sweep's folder
extern std::string gBatchProgram;  // the batch tool each run starts
extern int gSweepJobs;            // runs at a time
extern bool gSweepProgress;       // draw the progress bar
// One per run of gSweepRuns, same order.
extern std::vector<RunRecord> gRunRecords;

const char* RunStateName(RunState state);
std::string RunFolder(int number);  // gSweepDir/runs/NNNN

// The batch tool beside this program, else the one on the PATH.
std::string FindBatchProgram();
// Makes the sweep folder: sweep.txt, every run's folder with its settings.txt,
// and a manifest of pending runs.
std::string CreateSweepFolder();
// Reads every run's trace and takes each run's values from its own
// settings.txt; a run without a trace is pending, or done when its files are
// whole (a run made elsewhere by hand); a done run whose files are no longer
// whole is failed ("damaged: ...") and runs again on --resume.
void ReadRunRecords();
// manifest.tsv: run, the swept keys, seed, status, exit status, wall time.
// Returns "" or what could not be written and why.
std::string WriteManifest();
// Runs every run that is not done. Returns the sweep's exit status: 0 all
// done, 1 some failed, 128 + signal when stopped by SIGINT or SIGTERM.
int RunPendingRuns();
// A run's status.tsv ("field<TAB>value" lines) into record; unknown fields
// and lines are passed over.
void ParseStatusText(const std::string& text, RunRecord* record);
// One run, in the foreground (what the job lines of GNU parallel and SLURM
// call). Returns 0 when done, else the run's exit status or 1.
int RunOneRun(int number);
