// roduzuz-batch: a whole run from the command line, without any window or
// display. The settings go through the same table as the settings window, the
// run is the same schedule as the headless window's, and the same files are
// written into the working directory.
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/ChartFiles.h"
#include "chart/RunSettings.h"
#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "output/RunLock.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"
#include "platform/Random.h"
#include "platform/CommandLine.h"
#include "run/RunLines.h"
#include "run/Schedule.h"
#include "run/RunState.h"
#include "run/SeededRun.h"
#include "run/StateOptions.h"
#include "run/StartUp.h"

namespace {

// The name used in every message and in the usage text, and passed to SetCommandLine and
// PlotCompletedRun.
const char* const kProgram = "roduzuz-batch";

// Written only by the signal handler, which volatile sig_atomic_t allows; the step loop reads it.
// A nonzero value is the number of the signal that asked to stop, which main adds to kExitSignal
// for the exit status.
volatile std::sig_atomic_t sStopSignal = 0;
// True only when standard error is a terminal, so progress lines that begin with a carriage return
// overwrite each other instead of filling a log.
bool sShowProgress = false;
// Once set it stays set: a failed state or checkpoint save does not stop the run, but main then
// exits with kExitFailed.
bool sStateFailed = false;

// Only records the signal; the stop itself happens in AfterStep, outside the handler.
void OnStopSignal(int signal) { sStopSignal = signal; }

// Like Escape in the headless window: the run stops after the step in
// progress, and the files are completed. The states asked for are saved
// first, and a run that keeps a checkpoint writes it at the step it stops
// after, so that --resume goes on from exactly there.
void AfterStep() {
    // A save is tried after every step, and a failure is remembered rather than ending the run.
    if (!SaveStatesAfterStep()) sStateFailed = true;
    if (sStopSignal != 0) {
        // The checkpoint is written only the first time the stop is seen; after that gExitFlag is
        // already 2 and later steps skip it.
        if (gCheckpointSteps > 0 && gExitFlag != 2 && !WriteCheckpoint()) sStateFailed = true;
        gExitFlag = 2;
    }
    // gMasterClockInt counts hundredths of gMasterClock, so 100 steps make one progress line per
    // time unit; the trailing spaces wipe out the rest of a longer earlier line.
    if (sShowProgress && gMasterClockInt % 100 == 0)
        std::fprintf(stderr, "\rreplicate %d/%d  time %g/%g   ", gReplicateCounter, gReplicates,
                     gMasterClock, gStopTime);
}

// Called only after every check has passed, just before the run, so a signal during parsing keeps
// its default action.
void InstallStopHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a stop must also end an open or a write that blocks (a
    // file on a hung network share); writes to regular files are not cut by it.
    action.sa_flags = 0;
    // SIGINT and SIGTERM share the handler; the exit status tells them apart afterwards.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The fixed text, then two lines for each setting row not refused in batch: key, default and
// accepted range, then the meaning indented under the range column.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--settings FILE] [--seed N] [--plot] [--no-clobber] [KEY=VALUE ...]\n"
                 "       %s --from-state FILE [--seed N] [KEY=VALUE ...]\n"
                 "       %s --resume [sFilename=BASE]\n"
                 "Runs a whole simulation without any window and writes the output files\n"
                 "into the working directory. Keys not given keep their defaults.\n"
                 "Switches (b...) take 1/0, true/false, on/off or yes/no.\n\n"
                 "  --settings FILE  settings file: \"KEY = VALUE\" lines, '#' comments,\n"
                 "                   an optional \"seed = N\"; KEY=VALUE arguments and\n"
                 "                   --seed override it. Every run that writes the\n"
                 "                   information file also writes \"<name> Settings.txt\",\n"
                 "                   which repeats the run exactly.\n"
                 "  --seed N         seed of the random source (0-4294967295); without it\n"
                 "                   the clock is used. The seed is printed at the start.\n"
                 "  --plot           after the run, draw its charts from the population data\n"
                 "                   file: \"<name> Plot Alleles.png\", \"<name> Plot N.png\"\n"
                 "                   and \"<name> Plot Rates.png\" (see roduzuz-plot)\n"
                 "  --save-state T   at time T of every replicate (after that step's output)\n"
                 "                   save the run's state as \"<name> State Rep <r> T<T>.rzs\";\n"
                 "                   T in steps of 0.01, up to the stop time; may be repeated\n"
                 "  --checkpoint-every T\n"
                 "                   keep \"<name> Checkpoint.rzs\", written every T time\n"
                 "                   units and when SIGINT or SIGTERM stops the run; removed\n"
                 "                   when the run ends\n"
                 "  --resume         go on with the run stopped or killed in this folder, from\n"
                 "                   its checkpoint; the files end as if it had never stopped\n"
                 "  --from-state FILE\n"
                 "                   start from a saved state, in this folder, under the\n"
                 "                   state's file name (or sFilename=). Without --seed or\n"
                 "                   KEY=VALUE the files are those of the run it was saved\n"
                 "                   from. --seed N (not the run's own seed) gives the\n"
                 "                   generator a new seed at that point. KEY=VALUE may change\n"
                 "                   only these keys:\n"
                 "                   %s\n"
                 "                   fSimEnd only while no replicate has ended, and a\n"
                 "                   migration or bottleneck only to a time after the state's\n"
                 "  --no-clobber     refuse to run (exit status 1) when files of an earlier\n"
                 "                   run of the same name are in the folder; without it\n"
                 "                   they are replaced\n"
                 "  --help           this text\n"
                 "  --version        the version\n\n",
                 kProgram, kProgram, kProgram, ChangeableKeysText().c_str());
    std::fprintf(out, "  %-19s %-12s %s\n", "KEY", "DEFAULT", "ACCEPTED / MEANING");
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        if (HasFlag(row, kRefusedInBatch)) continue;
        std::fprintf(out, "  %-19s %-12s %s\n  %-19s %-12s   %s\n", row.key,
                     SettingText(row).c_str(), row.range, "", "", row.meaning);
    }
    std::fprintf(out,
                 "\nExit status: 0 done; 1 an output file (or with --plot a chart) could not be\n"
                 "written, or another run is writing files of the same name here, or with\n"
                 "--no-clobber files of an earlier run are in the way; 2 bad\n"
                 "arguments or settings; 130 stopped by SIGINT, 143 by SIGTERM.\n");
}

// --no-clobber: names the files of an earlier run of this base and refuses.
bool RefuseToReplace() {
    // True when no file of an earlier run of this base exists; otherwise each one is listed on
    // standard error before refusing.
    const std::vector<std::string> existing = ExistingRunFiles();
    if (existing.empty()) return true;
    std::fprintf(stderr, "%s: files of an earlier run of this name are here (--no-clobber):\n",
                 kProgram);
    for (const std::string& name : existing) std::fprintf(stderr, "  %s\n", name.c_str());
    return false;
}

// What the command line gave besides KEY=VALUE pairs, which go into the GivenSettings instead.
struct Arguments {
    bool seeded = false;
    bool plot = false;
    bool resume = false;
    bool noClobber = false;  // refuse instead of replacing the files of an earlier run
    uint32_t seed = 0;
    std::string settingsFile;  // empty: none given
    std::string fromState;     // empty: none given
    // Each --save-state time in hundredths, in the order given; repeats are kept.
    std::vector<int> saveSteps;
    // Checkpoint interval in hundredths; 0 means none, and a later --checkpoint-every replaces an
    // earlier one.
    int checkpointSteps = 0;
};

// Returns -1 when the arguments are good, otherwise the exit status.
int ParseArguments(int argc, char** argv, Arguments* args, GivenSettings* source) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Options StandardOption takes are skipped here; main answers them only once every other
        // argument has parsed.
        if (StandardOption(arg)) continue;
        if (arg == "--plot") {
            args->plot = true;
            continue;
        }
        if (arg == "--resume") {
            args->resume = true;
            continue;
        }
        if (arg == "--no-clobber") {
            args->noClobber = true;
            continue;
        }
        std::string value;
        bool missing = false;
        // When the option has no value, missing is set and the error names what the option needs.
        if (OptionValue("--settings", argc, argv, &i, &value, &missing)) {
            if (missing || value.empty()) return UsageError("--settings needs a file name");
            if (!args->settingsFile.empty()) return UsageError("--settings given twice");
            args->settingsFile = value;
            continue;
        }
        if (OptionValue("--from-state", argc, argv, &i, &value, &missing)) {
            if (missing || value.empty()) return UsageError("--from-state needs a state file");
            if (!args->fromState.empty()) return UsageError("--from-state given twice");
            args->fromState = value;
            continue;
        }
        if (OptionValue("--save-state", argc, argv, &i, &value, &missing)) {
            int steps = 0;
            // The time is counted in hundredths, as CheckStateTimes compares it with the stop time
            // times 100; 0 is refused, so 0.01 is the earliest time allowed.
            if (missing || !ParseStepTime(value, &steps) || steps == 0)
                return UsageError("--save-state needs a time after 0 in steps of 0.01, not '" + value + "'");
            args->saveSteps.push_back(steps);
            continue;
        }
        if (OptionValue("--checkpoint-every", argc, argv, &i, &value, &missing)) {
            int steps = 0;
            if (missing || !ParseStepTime(value, &steps) || steps == 0)
                return UsageError("--checkpoint-every needs a time after 0 in steps of 0.01, not '" +
                                  value + "'");
            args->checkpointSteps = steps;
            continue;
        }
        if (OptionValue("--seed", argc, argv, &i, &value, &missing)) {
            if (missing) return UsageError("--seed needs a number");
            // A repeated --seed is an error; ParseSeed holds the value to the uint32_t range given
            // in the message.
            if (args->seeded) return UsageError("--seed given twice");
            if (!ParseSeed(value, &args->seed))
                return UsageError("bad seed '" + value + "' (a whole number 0-4294967295)");
            args->seeded = true;
            continue;
        }
        // Anything else must be KEY=VALUE with a non-empty key; only the first '=' splits, so
        // "sFilename=a=b" sets sFilename to "a=b", and an empty value passes here.
        size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
            return UsageError("malformed argument '" + arg + "' (expected KEY=VALUE)");
        std::string key = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        if (FindSettingRow(key.c_str()) == nullptr) return UsageError("unknown key '" + key + "'");
        // Known keys flagged kRefusedInBatch are refused, because the batch tool has no graphics.
        if (HasFlag(key.c_str(), kRefusedInBatch))
            return UsageError(key + " cannot be set: the batch tool always runs without graphics");
        bool on;
        // Keys beginning with 'b' are switches and only their value is checked here; other values
        // are checked when the settings are committed.
        if (key[0] == 'b' && !ParseToggle(value, &on))
            return UsageError("bad switch value '" + value + "' for " + key +
                              " (use 1/0, true/false, on/off or yes/no)");
        // A key repeated on the command line is an error, not last-one-wins.
        if (source->given.count(key) != 0) return UsageError("key " + key + " given twice");
        source->given[key] = value;
    }
    return -1;
}


// The state a run continues from, when it does: --resume's checkpoint,
// --from-state's file, or the from_state line of a settings file. Put in
// place before the settings given are committed over it. Returns -1 when
// there is none or it was put in place, otherwise the exit status.
int LoadStartingState(const Arguments& args, const GivenSettings& source, const SettingsFile& file,
                      LoadedState* state) {
    // A --from-state argument wins over a from_state line of the settings file.
    const RunLine* fromLine = FindRunLine(file, kFromStateKey);
    std::string path = !args.fromState.empty() ? args.fromState : fromLine ? fromLine->value : "";
    if (args.resume) {
        // --resume must find its state itself: any other source of a state, a settings file or a
        // seed is refused, and the only key allowed is sFilename, which picks the base whose
        // checkpoint is meant.
        if (!path.empty() || args.seeded || !args.settingsFile.empty())
            return UsageError("--resume takes no --from-state, --settings or --seed");
        for (const auto& [key, value] : source.given)
            if (key != "sFilename") return UsageError("--resume takes no settings besides sFilename=");
        auto base = source.given.find("sFilename");
        std::string problem;
        // FindCheckpoint fills path with the checkpoint to read, or says in problem why none can
        // be used.
        if (!FindCheckpoint(base != source.given.end() ? base->second : "", &path, &problem)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
            return kExitUsage;
        }
    }
    // Nothing to continue from: a fresh run, and state stays empty.
    if (path.empty()) return -1;
    std::string message;
    if (!ReadRunState(path, state, &message)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
        return kExitUsage;
    }
    // Applied now, before main commits the settings, so the keys given are committed on top of the
    // state's own.
    ApplyRunState(*state);
    return -1;
}

// The seed a continued run is reseeded with (nullptr: its generator goes on),
// or the exit status in *status when the seed given is refused.
const uint32_t* BranchSeed(const Arguments& args, const SettingsFile& file, const LoadedState& state,
                           int* status) {
    // The state's settings text yields its recorded seed; its parse problem is ignored, since
    // ReadRunState already accepted this state.
    SettingsFile saved;
    std::string ignored;
    ParseSettingsText(state.settingsText, &saved, &ignored);
    // Giving the state's own seed is refused; leaving --seed out is how the run goes on with its
    // generator unchanged.
    if (args.seeded && args.seed == saved.seed) {
        *status = UsageError("--seed " + std::to_string(args.seed) +
                             " is the run's own seed; leave --seed out to go on with its generator");
        return nullptr;
    }
    // The pointer returned points into args or file, so both must outlive its use; main keeps them
    // until the run returns.
    if (args.seeded) return &args.seed;
    // A settings file written by a branch: its seed is the branch's when it
    // differs from the state's own.
    if (FindRunLine(file, kFromStateKey) != nullptr && file.seeded && file.seed != saved.seed)
        return &file.seed;
    // Otherwise the generator continues from the position saved in the state.
    return nullptr;
}

// Checks the times of --save-state against the stop time; the exit status
// when one lies beyond it, else -1.
int CheckStateTimes(const Arguments& args) {
    // The stop time in hundredths, rounded: a stop time of 50 gives 5000, so --save-state 50
    // (5000) passes and 50.01 (5001) is refused.
    const long stop = std::lround(gStopTime * 100);
    for (int steps : args.saveSteps) {
        if (steps > stop)
            return UsageError("--save-state " + StepTimeText(steps) + " lies beyond the stop time " +
                              StepTimeText(static_cast<int>(stop)));
    }
    return -1;
}

}  // namespace

// Order matters: defaults are captured before any setting is read, a starting state is applied
// before the given settings are committed over it, and the run lines are taken only after the
// commit they are checked against.
int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");
    ResetRunState();
    CaptureDefaultSettings();

    Arguments args;
    GivenSettings source;
    SetCommandLine(kProgram, PrintUsage, " for the keys and their ranges");
    int status = ParseArguments(argc, argv, &args, &source);
    // Standard options are answered only after every argument parsed; a status of 0 or more from
    // either ends the program with it.
    if (status < 0) status = AnswerStandardOptions();
    if (status >= 0) return status;
    // The two options may come in either order, so this is checked only after the whole line is
    // parsed.
    if (args.resume && !args.fromState.empty())
        return UsageError("--resume and --from-state cannot be given together");

    SettingsFile file;
    std::set<std::string> overridden;
    if (!args.settingsFile.empty()) {
        std::string problem;
        if (!ReadSettingsFile(args.settingsFile, &file, &problem)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
            return kExitUsage;
        }
        // The command line's keys override the file's.
        for (const auto& [key, value] : source.given) overridden.insert(key);
        // emplace leaves keys already given on the command line as they are, so the command line
        // overrides the file; overridden keeps those keys so a failure can be placed in the right
        // source.
        for (const auto& [key, value] : file.values) source.given.emplace(key, value);
    }

    LoadedState state;
    status = LoadStartingState(args, source, file, &state);
    if (status >= 0) return status;
    // A state was loaded exactly when its body is non-empty, since ParseRunState stores the body
    // only on success.
    const bool continued = !state.body.empty();

    const char* message = nullptr;
    const SettingRow* failed = nullptr;
    if (!CommitSettings(source, &message, &failed)) {
        const std::string where = FailureInFile(file, failed, message, overridden);
        // When FailureInFile cannot place the failure in the file it gives back the message
        // unchanged, and the plain Invalid Input form is printed.
        if (where != message)
            std::fprintf(stderr, "%s: %s\n", kProgram, where.c_str());
        else
            std::fprintf(stderr, "Invalid Input: %s\n", message);
        return kExitUsage;
    }
    bool branched = false;
    const uint32_t* branchSeed = nullptr;
    if (continued) {
        // A non-empty answer names a change the state cannot take; the branched flag it sets, or a
        // new seed below, makes the run a branch instead of a plain continuation.
        const std::string refused = RefusedStateChange(state, &branched);
        if (!refused.empty()) return UsageError(refused);
        // BranchSeed writes status only when it refuses, so -1 afterwards means it passed.
        status = -1;
        branchSeed = BranchSeed(args, file, state, &status);
        if (status >= 0) return status;
        branched = branched || branchSeed != nullptr;
    }
    status = CheckStateTimes(args);
    if (status >= 0) return status;
    std::string problem;
    if (!TakeRunLines(file, &problem)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
        return kExitUsage;
    }
    // With --no-clobber, files of an earlier run end the program with kExitFailed before the file
    // set is claimed.
    if (args.noClobber && !RefuseToReplace()) return kExitFailed;
    std::string refusal;
    // Refused when another run is writing files of the same name here; exit status 1 as the usage
    // text states.
    if (!ClaimFileSet(&refusal)) {
        std::fprintf(stderr, "Roduzuz: %s\n", refusal.c_str());
        return kExitFailed;
    }

    gSaveStateSteps = args.saveSteps;
    gCheckpointSteps = args.checkpointSteps;
    // A resumed run keeps the interval recorded in its checkpoint unless --checkpoint-every gives
    // a new one.
    if (args.resume && gCheckpointSteps == 0) gCheckpointSteps = state.checkpointSteps;
    InstallStopHandlers();
    sShowProgress = isatty(STDERR_FILENO);
    if (continued) {
        // A branch is told in its settings file: the state it started from.
        if (branched) state.addedLines = {std::string(kFromStateKey) + " = " + state.name};
        std::fprintf(stderr, "%s: continuing from \"%s\" at time %s of replicate %d", kProgram,
                     state.name.c_str(), StepTimeText(static_cast<int>(std::lround(state.time * 100))).c_str(),
                     state.replicate);
        if (branchSeed != nullptr) std::fprintf(stderr, " with seed %u", *branchSeed);
        std::fprintf(stderr, "\n");
        RunFromState(state, branchSeed, AfterStep);
    } else {
        // Seed precedence: --seed, then the settings file's seed line, then the clock; it is
        // printed so a clock-seeded run can be repeated.
        uint32_t seed = args.seeded ? args.seed : file.seeded ? file.seed : ClockSeed();
        std::fprintf(stderr, "%s: seed %u\n", kProgram, seed);
        RunSeeded(seed, AfterStep);
    }
    if (sShowProgress) std::fprintf(stderr, "\n");
    // Plotting is tried even after a stop signal; without --plot, plotted is true.
    bool plotted = !args.plot || PlotCompletedRun(kProgram);

    // A run cut short at the stop its replayed settings file records is reported but is not an
    // error.
    if (sStopSignal == 0 && gReplayStopStep != 0)
        std::fprintf(stderr, "%s: stopped as its settings file records, at time %.2f of replicate %d\n",
                     kProgram, gReplayStopStep / 100.0, gReplayStopReplicate);
    if (sStopSignal != 0) {
        std::fprintf(stderr, "%s: stopped by signal %d at time %g of replicate %d\n", kProgram,
                     static_cast<int>(sStopSignal), gMasterClock, gReplicateCounter);
        // SIGINT (2) gives 130 and SIGTERM (15) gives 143, as in the usage text; the checkpoint is
        // left in place here so that --resume can use it.
        return kExitSignal + sStopSignal;
    }
    // Removed only after a run that was not stopped by a signal.
    if (gCheckpointSteps > 0) RemoveCheckpoint();
    // A failed output file or state save is reported before a failed plot; both give kExitFailed.
    if (OutputFileFailures() > 0 || sStateFailed) {
        std::fprintf(stderr, "%s: %d output file(s) could not be written completely\n", kProgram,
                     OutputFileFailures());
        return kExitFailed;
    }
    return plotted ? kExitDone : kExitFailed;
}
