// Handing a sweep's runs to engines that already exist: a command line per
// pending run for GNU parallel, and an sbatch job-array script for SLURM.
// Each line or array task runs one run through "roduzuz-sweep --run", which
// leaves the same trace in the run's folder as a run made by the sweep, so
// "--collect" afterwards builds the manifest and the tables alike.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The absolute path of this program, for commands run elsewhere.
std::string SweepProgramPath();
// One line per run that is not done.
void PrintJobLines(FILE* out);
// How the runs that are not done become SLURM job arrays.
struct SlurmPlan {
    // Tasks per array: no task index reaches it (SLURM's MaxArraySize).
    // 0: as `scontrol show config` says, else SLURM's default 1001.
    int arrayMax = 0;
    int runsPerTask = 1;  // runs one task does, one after the other
    int throttle = 0;     // tasks of an array at a time ("%N"); 0: no limit
    std::vector<std::string> options;  // sbatch options for every array ("--time=1:00:00")
};
// SLURM's MaxArraySize from `scontrol show config`, or 0 when it cannot be read.
int ClusterArrayMax();
// Whether an sbatch option can be written into a script as it is: it starts
// with "--" and holds no line end.
bool SlurmOptionFits(const std::string& option);
// gSweepDir/sweep-1.sbatch, sweep-2.sbatch, ...: job arrays of at most
// arrayMax tasks each (--array=0-K), a task doing runsPerTask runs that are
// not done, listed in gSweepDir/slurm-tasks.txt by the task's place over all
// arrays (the array's offset added to its task index); and
// gSweepDir/submit.sh, which submits them all. The paths written, submit.sh
// last; none when there is nothing to run.
std::vector<std::string> WriteSlurmScripts(const SlurmPlan& plan, std::string* error);
