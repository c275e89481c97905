// roduzuz-sweep: runs a simulation over every combination of the settings
// given as lists or ranges, with several seeds, on every core, and gathers the
// runs' population files into one tidy table and a summary.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/CommandLine.h"
#include "sweep/SweepFolder.h"
#include "sweep/SweepJobs.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepPlot.h"
#include "sweep/SweepRunner.h"
#include "sweep/SweepTables.h"

namespace fs = std::filesystem;

namespace {

const char* const kProgram = "roduzuz-sweep";

// kModeSweep plans and runs a new sweep in --out; every other mode takes its folder from its own
// option.
enum Mode { kModeSweep, kModeResume, kModeCollect, kModePrintJobs, kModeSlurm, kModeRunOne };

struct Arguments {
    Mode mode = kModeSweep;
    // Set by --out and by every mode option; when several are given, the last one wins.
    std::string dir;
    bool planGiven = false;  // a sweep file or KEY=... entries
    bool plot = false;
    // 0 means one run per online core, chosen in RunSweep.
    int jobs = 0;
    // Set only by --run, from 1; checked against the plan's run count in main.
    int runNumber = 0;
    std::vector<uint32_t> seeds;
    // --runs gives the seeds baseSeed, baseSeed + 1, ...; it cannot be given with --seeds.
    long runs = 0;
    uint32_t baseSeed = 1;
    SlurmPlan slurm;
};

void PrintUsage(FILE* out) {
    std::fprintf(out,
        "Usage: %s [SWEEPFILE] [KEY=V1,V2,...] [--seeds LIST | --runs N [--seed S]] "
        "[--jobs N] --out DIR [--plot] [--summary all]\n"
        "  or:  %s --resume DIR [--jobs N] [--plot]\n"
        "  or:  %s --collect DIR [--plot] [--summary all]\n"
        "  or:  %s [SWEEPFILE] [KEY=...] [--seeds ...] --print-jobs DIR | --slurm DIR\n\n"
        "Runs roduzuz-batch once per combination of the swept values and seed, each\n"
        "run in its own folder DIR/runs/NNNN, and writes DIR/manifest.tsv,\n"
        "DIR/results.csv and DIR/summary.csv.\n\n"
        "A sweep file holds 'key = value' lines ('#' comments) with the keys of\n"
        "roduzuz-batch; a value may be a list 'fMutationRate = 0.1, 1, 5' or a range\n"
        "'nRoduzuz = 50..500 step 150'; 'seed = 1-20' gives the seeds. KEY=... on the\n"
        "command line takes the same forms and overrides the file.\n\n"
        "  --seeds LIST     seeds of every combination: 1-20, or 1,5,9 (default: 1)\n"
        "  --runs N         N seeds from the base seed (--seed S, default 1)\n"
        "  --jobs N         runs at a time (default: the number of cores)\n"
        "  --out DIR        the sweep's folder (must not hold a sweep yet)\n"
        "  --resume DIR     run what is missing, failed or was interrupted\n"
        "  --collect DIR    rebuild the manifest and tables from the run folders\n"
        "  --print-jobs DIR\n"
        "                   one command line per pending run, for GNU parallel\n"
        "  --slurm DIR      write SLURM job arrays over the pending runs:\n"
        "                   DIR/sweep-1.sbatch, ... and DIR/submit.sh, which submits\n"
        "                   them all; collect with --collect DIR when they are over\n"
        "  --array-max N    tasks per array, so that no task index reaches the\n"
        "                   cluster's MaxArraySize (default: from 'scontrol show\n"
        "                   config', else 1001)\n"
        "  --runs-per-task K\n"
        "                   runs one array task does, one after the other (default 1)\n"
        "  --array-throttle N\n"
        "                   array tasks at a time (sbatch's %%N)\n"
        "  --slurm-option OPT\n"
        "                   an sbatch option for every array, such as --time=2:00:00,\n"
        "                   --mem=1G, --partition=P or --account=A (repeatable)\n"
        "  --run DIR N      do run N of the sweep in DIR (what the job lines call)\n"
        "  --plot           charts of the measures in DIR/plots\n"
        "  --summary all    summary.csv at every output time (default: last, the\n"
        "                   last output time only)\n"
        "  --batch PATH     the roduzuz-batch to run (default: beside this program)\n"
        "  --help           this text\n"
        "  --version        the version\n\n"
        "Every combination is checked first; an invalid one, or one whose settings\n"
        "switch the population data file off, is named and nothing runs. Ctrl-C\n"
        "stops the runs cleanly; --resume goes on.\n"
        "Exit status: 0 all runs done; 1 a run failed; 2 bad arguments or an invalid\n"
        "combination; 130 stopped by SIGINT, 143 by SIGTERM.\n",
        kProgram, kProgram, kProgram, kProgram);
}

// A base-10 whole number in [low, high] with nothing after it: "12" passes, "12x" and "" fail;
// strtol skips leading blanks, so " 12" passes too.
bool ParseCount(const std::string& text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && *value >= low && *value <= high;
}

// Returns -1 when the arguments are good, otherwise the exit status.
int ParseArguments(int argc, char** argv, Arguments* a) {
    // The option's value: the next argument, which it consumes.
    auto value = [&](int& i, std::string* out) {
        // false when the option is the last argument, leaving i unchanged.
        if (i + 1 >= argc) return false;
        *out = argv[++i];
        return true;
    };
    bool sweepFileRead = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        std::string v;
        long n;
        // Mode options share a->dir with --out, so a later one replaces the earlier folder as well
        // as the mode.
        auto setMode = [&](Mode mode) {
            if (!value(i, &a->dir)) return false;
            a->mode = mode;
            return true;
        };
        // Standard options are taken first; main answers them with AnswerStandardOptions only once
        // parsing passed.
        if (StandardOption(arg)) continue;
        if (arg == "--plot") {
            a->plot = true;
        } else if (arg == "--summary") {
            if (!value(i, &v) || (v != "last" && v != "all"))
                return UsageError("--summary needs 'last' or 'all'");
            gSummaryEveryTime = v == "all";
        } else if (arg == "--out") {
            if (!value(i, &a->dir)) return UsageError("--out needs a folder");
        } else if (arg == "--resume" || arg == "--collect" || arg == "--print-jobs" ||
                   arg == "--slurm") {
            Mode m = arg == "--resume"    ? kModeResume
                     : arg == "--collect" ? kModeCollect
                     : arg == "--slurm"   ? kModeSlurm
                                          : kModePrintJobs;
            if (!setMode(m)) return UsageError(arg + " needs a folder");
        } else if (arg == "--run") {
            // --run takes two values, the folder and then a run number up to 1000000.
            if (!setMode(kModeRunOne) || !value(i, &v) || !ParseCount(v, 1, 1000000, &n))
                return UsageError("--run needs a folder and a run number");
            a->runNumber = static_cast<int>(n);
        } else if (arg == "--jobs") {
            if (!value(i, &v) || !ParseCount(v, 1, 4096, &n))
                return UsageError("--jobs needs a number of runs at a time (1-4096)");
            a->jobs = static_cast<int>(n);
        } else if (arg == "--seeds") {
            if (!value(i, &v)) return UsageError("--seeds needs a list");
            std::string error = ParseSeedList(v, &a->seeds);
            if (!error.empty()) return UsageError(error);
        } else if (arg == "--runs") {
            if (!value(i, &v) || !ParseCount(v, 1, 10000, &n))
                return UsageError("--runs needs a number of seeds (1-10000)");
            a->runs = n;
        } else if (arg == "--seed") {
            // 0-4294967295 is the whole uint32_t range, so the cast below keeps the value.
            if (!value(i, &v) || !ParseCount(v, 0, 4294967295L, &n))
                return UsageError("--seed needs a whole number 0-4294967295");
            a->baseSeed = static_cast<uint32_t>(n);
        } else if (arg == "--array-max" || arg == "--runs-per-task" || arg == "--array-throttle") {
            if (!value(i, &v) || !ParseCount(v, 1, 10000000, &n))
                return UsageError(arg + " needs a whole number from 1");
            // All three share the range 1-10000000; arrayMax and throttle stay 0, their "not
            // given" value, unless named.
            int* target = arg == "--array-max"       ? &a->slurm.arrayMax
                          : arg == "--runs-per-task" ? &a->slurm.runsPerTask
                                                     : &a->slurm.throttle;
            *target = static_cast<int>(n);
        } else if (arg == "--slurm-option") {
            if (!value(i, &v) || !SlurmOptionFits(v))
                return UsageError("--slurm-option needs one sbatch option starting with --, "
                                  "such as --time=2:00:00");
            a->slurm.options.push_back(v);
        } else if (arg == "--batch") {
            if (!value(i, &gBatchProgram)) return UsageError("--batch needs a program");
        } else if (arg.find('=') != std::string::npos) {
            // Tested before the dash test, so "--x=1" is a settings entry, not an unknown option.
            std::string error = AddCommandLineEntry(arg);
            if (!error.empty()) return UsageError(error);
            a->planGiven = true;
        } else if (arg.rfind("-", 0) == 0) {
            return UsageError("unknown option '" + arg + "'");
        } else {
            // Any other word is the sweep file; a second one is refused rather than merged.
            if (sweepFileRead) return UsageError("only one sweep file, please ('" + arg + "')");
            std::string error = ReadSweepFile(arg);
            if (!error.empty()) return UsageError(error);
            sweepFileRead = a->planGiven = true;
        }
    }
    if (!a->seeds.empty() && a->runs > 0) return UsageError("give --seeds or --runs, not both");
    // The last seed is baseSeed + runs - 1: seed 4294967290 with --runs 10 would reach 4294967299
    // and is refused.
    if (a->runs > 0 && a->baseSeed + (a->runs - 1) > 4294967295L)
        return UsageError("--runs " + std::to_string(a->runs) + " from seed " +
                          std::to_string(a->baseSeed) + " passes the largest seed, 4294967295");
    return -1;
}

// The plan of an existing sweep folder, from its sweep.txt, under the
// folder's lock (shared among the job lines of one sweep).
int LoadSweep(const std::string& dir, bool shared) {
    // gSweepDir is set first, as the lock's path comes from it; ClearSweep drops any plan so only
    // sweep.txt plans this sweep.
    gSweepDir = dir;
    ClearSweep();
    // Tested before the lock, so a folder without a sweep is not given a lock file.
    if (!fs::exists(dir + "/sweep.txt"))
        return UsageError(dir + " holds no sweep (no sweep.txt)");
    // Taken before sweep.txt is read, so the plan is read under the folder's lock.
    std::string error = LockSweepFolder(shared);
    if (!error.empty()) return UsageError(error);
    error = ReadSweepFile(dir + "/sweep.txt");
    if (error.empty()) error = PlanSweep();
    if (!error.empty()) return UsageError(dir + " holds no sweep that can be read: " + error);
    return -1;
}

int NewSweep(const Arguments& a) {
    if (a.dir.empty()) return UsageError("the sweep needs a folder: --out DIR");
    std::vector<uint32_t> seeds = a.seeds;
    // After ParseArguments at most one of seeds and runs is given; --runs 3 --seed 5 gives 5, 6,
    // 7.
    for (long i = 0; i < a.runs; i++) seeds.push_back(a.baseSeed + static_cast<uint32_t>(i));
    SetSweepSeeds(seeds);
    std::string error = PlanSweep();
    if (!error.empty()) return UsageError(error);
    // Every combination is checked before the folder is made, so an invalid plan leaves nothing on
    // disk.
    std::string invalid = CheckCombinations();
    if (!invalid.empty()) {
        std::fprintf(stderr, "%s", invalid.c_str());
        std::fprintf(stderr, "%s: invalid combination(s); nothing was run\n", kProgram);
        return kExitUsage;
    }
    // Set only now that the plan passed; CreateSweepFolder works in it.
    gSweepDir = a.dir;
    error = CreateSweepFolder();
    if (!error.empty()) return UsageError(error);
    return -1;
}

int CountDone() {
    int n = 0;
    for (const RunRecord& r : gRunRecords) n += r.state == kRunDone;
    return n;
}

// The manifest, the tables and the charts from what the run folders hold.
// A run that was done and is no longer whole is named, whatever else fails.
bool ReportDamagedRuns() {
    bool damaged = false;
    for (size_t i = 0; i < gRunRecords.size(); i++)
        if (gRunRecords[i].error.rfind("damaged: ", 0) == 0) {
            std::fprintf(stderr, "%s: run %s is %s\n", kProgram,
                         RunFolderName(gSweepRuns[i].number).c_str(), gRunRecords[i].error.c_str());
            damaged = true;
        }
    return damaged;
}

// status only worsens here: a damaged run, an unwritten manifest or unreadable tables each give 1
// while the rest goes on, but tables or charts that cannot be written end with kExitFailed at
// once.
int Collect(bool plot, int status) {
    if (ReportDamagedRuns()) status = 1;
    std::string unwritten = WriteManifest();
    if (!unwritten.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, unwritten.c_str());
        status = 1;
    }
    std::string report = ReadRunTables();
    if (!report.empty()) {
        std::fprintf(stderr, "%s", report.c_str());
        status = 1;
    }
    std::string error = WriteSweepTables();
    // Charts only after the tables were written.
    if (error.empty() && plot) error = WriteSweepCharts();
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return kExitFailed;
    }
    const int done = CountDone(), total = static_cast<int>(gRunRecords.size());
    std::fprintf(stderr, "%s: %d of %d runs done; tables in %s/results.csv and %s/summary.csv\n",
                 kProgram, done, total, gSweepDir.c_str(), gSweepDir.c_str());
    // Runs not done give 1 even when every step above worked.
    return done == total ? status : 1;
}

int RunSweep(const Arguments& a) {
    // sysconf gives -1 on failure, which max raises to one run at a time.
    gSweepJobs = a.jobs > 0 ? a.jobs : static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    // Progress lines only when stderr is a terminal.
    gSweepProgress = isatty(STDERR_FILENO);
    int status = RunPendingRuns();
    // 128 + the signal: 130 for SIGINT, 143 for SIGTERM; nothing is collected then, and --resume
    // goes on from the run folders.
    if (status >= 128) {
        std::fprintf(stderr,
                     "%s: stopped by signal %d; %d of %d runs done. Go on with: %s --resume %s\n",
                     kProgram, status - 128, CountDone(), static_cast<int>(gRunRecords.size()),
                     kProgram, gSweepDir.c_str());
        return status;
    }
    return Collect(a.plot, status);
}

}  // namespace

int main(int argc, char** argv) {
    // The settings table checks each combination in this process; it needs the
    // defaults and the constant tables, not the world grid.
    ReadData();
    Arguments a;
    SetCommandLine(kProgram, PrintUsage, "");
    int status = ParseArguments(argc, argv, &a);
    // A negative status means parsing passed; only then are standard options answered, and any
    // status from 0 up is the exit.
    if (status < 0) status = AnswerStandardOptions();
    if (status >= 0) return status;
    // Without --batch, the batch program is looked for.
    if (gBatchProgram.empty()) gBatchProgram = FindBatchProgram();

    // Every mode but the plain sweep works on an existing folder's plan, except --print-jobs and
    // --slurm given a plan, which first make a new sweep there: "cfg.txt --slurm DIR" plans DIR,
    // "--slurm DIR" reads it.
    const bool existing = a.mode != kModeSweep && !(a.planGiven && (a.mode == kModePrintJobs ||
                                                                     a.mode == kModeSlurm));
    // So a plan or seeds with --resume, --collect or --run, or seeds alone with --print-jobs or
    // --slurm, are refused.
    if (existing && (a.planGiven || !a.seeds.empty() || a.runs > 0))
        return UsageError("a sweep file, KEY=... entries or seeds cannot be given with that "
                          "option: the folder's sweep.txt holds the plan");
    // --run takes the lock shared so the job lines of one sweep run together; every other mode
    // takes it exclusive.
    status = existing ? LoadSweep(a.dir, a.mode == kModeRunOne) : NewSweep(a);
    if (status >= 0) return status;

    if (a.mode == kModeRunOne) {
        // runNumber is at least 1 from ParseCount; numbers past the plan's count are refused here.
        if (a.runNumber > static_cast<int>(gSweepRuns.size()))
            return UsageError("the sweep in " + a.dir + " has " +
                              std::to_string(gSweepRuns.size()) + " runs");
        // The one run starts from fresh records instead of reading the folder's records.
        gRunRecords.assign(gSweepRuns.size(), RunRecord{});
        return RunOneRun(a.runNumber);
    }
    // A new sweep has no run records to read.
    if (existing) ReadRunRecords();
    switch (a.mode) {
        case kModeCollect: return Collect(a.plot, 0);
        case kModePrintJobs: PrintJobLines(stdout); return kExitDone;
        case kModeSlurm: {
            std::string error;
            const std::vector<std::string> paths = WriteSlurmScripts(a.slurm, &error);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
                return kExitFailed;
            }
            // An empty list with no error means nothing is pending.
            if (paths.empty()) std::printf("every run is done: nothing to submit\n");
            for (const std::string& path : paths) std::printf("%s\n", path.c_str());
            return kExitDone;
        }
        // kModeSweep and kModeResume both run what is pending and collect; kModeRunOne returned
        // above.
        default: return RunSweep(a);
    }
}
