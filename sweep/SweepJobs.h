// Handing a sweep's runs to engines that already exist: a command line per
// pending run for GNU parallel, and an sbatch job-array script for SLURM.
// Each line or array task runs one run through "roduzuz-sweep --run", which
// leaves the same trace in the run's folder as a run made by the sweep, so
// "--collect" afterwards builds the manifest and the tables alike.
#pragma once

#include <cstdio>
#include <string>

// The absolute path of this program, for commands run elsewhere.
std::string SweepProgramPath();
// One line per run that is not done.
void PrintJobLines(FILE* out);
// gSweepDir/sweep.sbatch with an array over the runs that are not done; the
// path written, or empty when there is nothing to run.
std::string WriteSlurmScript(std::string* error);
