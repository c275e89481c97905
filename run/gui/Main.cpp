// Program entry: start-up in its fixed order, the settings window, then the run
// with the 3-D view or the headless window, and the closing of the files.
#include <gtk/gtk.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/RunSettings.h"
#include "chart/gui/ResultsWindow.h"
#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "output/RunLock.h"
#include "platform/Random.h"
#include "platform/CommandLine.h"
#include "run/gui/NoGraphics.h"
#include "run/RunLines.h"
#include "run/Schedule.h"
#include "run/StartUp.h"
#include "settings/SettingsFile.h"
#include "settings/gui/SettingsWindow.h"
#include "view/gui/Graphics.h"

namespace {

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: roduzuz [--settings FILE] [--seed N] [--no-results]\n"
                 "Opens the settings window, then runs the simulation with the 3-D view or\n"
                 "the progress window.\n\n"
                 "  --settings FILE  fill the window from a settings file (as written by\n"
                 "                   Save... or by a run: \"<name> Settings.txt\")\n"
                 "  --seed N         seed of the run (0-4294967295); without it, the seed\n"
                 "                   of the settings file, or else the clock\n"
                 "  --no-results     end when the run ends, without the Results window of\n"
                 "                   its charts (for scripts)\n"
                 "  --help           this text\n"
                 "  --version        the version\n\n"
                 "The program needs an X display; roduzuz-batch runs a simulation without\n"
                 "one. The 3-D view reads its textures from Textures/ beside the program,\n"
                 "or, installed, from share/roduzuz/Textures/ beside its bin folder.\n\n"
                 "Exit status: 0 done or left; 1 no X display; 2 bad arguments or a bad\n"
                 "settings file.\n");
}

struct Arguments {
    std::string settingsFile;
};

// Returns -1 when the arguments are good, otherwise the exit status.
int ParseArguments(int argc, char** argv, Arguments* args) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (StandardOption(arg)) continue;
        if (arg == "--no-results") {
            gShowResults = false;
        } else if (arg == "--settings" || arg == "--seed") {
            if (i + 1 >= argc) return UsageError(arg + " needs a value");
            const std::string value = argv[++i];
            // Given twice, or empty, one of them would be ignored without a word.
            if (arg == "--settings") {
                if (value.empty()) return UsageError("--settings needs a file name");
                if (!args->settingsFile.empty()) return UsageError("--settings given twice");
                args->settingsFile = value;
            } else if (gWindowSeedFixed) {
                return UsageError("--seed given twice");
            } else if (!ParseSeed(value, &gWindowSeed)) {
                return UsageError("bad seed '" + value + "' (a whole number 0-4294967295)");
            } else {
                gWindowSeedSet = gWindowSeedFixed = true;
            }
        } else {
            return UsageError("unknown argument '" + arg + "'");
        }
    }
    return -1;
}

// The window's texts from the settings file, and its seed unless --seed gave
// one. Returns false with the message on standard error for a bad file.
bool ReadStartSettings(const std::string& path, std::vector<std::string>* texts) {
    SettingsFile file;
    std::string message;
    if (!ReadSettingsFile(path, &file, &message) ||
        !(message = CheckSettingsFileValues(file)).empty()) {
        std::fprintf(stderr, "roduzuz: %s\n", message.c_str());
        return false;
    }
    *texts = SettingsFileValues(file);
    gWindowFile = file;
    if (!gWindowSeedFixed && file.seeded) {
        gWindowSeedSet = true;
        gWindowSeed = file.seed;
    }
    return true;
}

void RefuseRun(const std::string& refusal) {
    std::fprintf(stderr, "Roduzuz: %s\n", refusal.c_str());
    std::string sentence = refusal + ".";
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    ErrorDialog(sentence.c_str(), "Cannot Run", true);
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");

    SetCommandLine("roduzuz", PrintUsage, nullptr);
    Arguments args;
    int status = ParseArguments(argc, argv, &args);
    if (status < 0) status = AnswerStandardOptions();
    if (status >= 0) return status;

    // The toolkit gets a fixed argument list: the command line is ours.
    static char name[] = "Roduzuz";
    static char* toolkitArgs[] = {name, nullptr};
    int toolkitArgc = 1;
    char** toolkitArgv = toolkitArgs;
    if (!gtk_init_check(&toolkitArgc, &toolkitArgv)) {
        std::fprintf(stderr,
                     "roduzuz: cannot open an X display, which the settings window needs "
                     "(roduzuz-batch runs without one)\n");
        return kExitFailed;
    }
    // The toolkit adopts the user's locale; numbers in the entries and in the
    // output files keep the decimal point whatever that locale writes.
    std::setlocale(LC_NUMERIC, "C");

    InitGlobals();
    ReadData();
    CaptureDefaultSettings();
    std::vector<std::string> texts;
    if (!args.settingsFile.empty() && !ReadStartSettings(args.settingsFile, &texts))
        return kExitUsage;
    // A refused file set (another run on the same base here) is told in the
    // error dialog; files of an earlier run on the same base are replaced only
    // when the user says so. Either way the settings window comes back,
    // showing what was committed, for another name.
    for (const std::vector<std::string>* shown = texts.empty() ? nullptr : &texts;; shown = nullptr) {
        OptionsScreen(shown);
        if (gGTKAnswer != 1) return kExitDone;
        std::string refusal;
        if (!TakeRunLines(gWindowFile, &refusal) || !ClaimFileSet(&refusal)) {
            RefuseRun(refusal);
            continue;
        }
        const std::vector<std::string> existing = ExistingRunFiles();
        if (existing.empty() || AskReplaceFiles(existing)) break;
        ReleaseFileSet();
    }

    // Seeded as the run starts, so that the seed recorded with the run's
    // settings is the state its first draw comes from.
    const uint32_t seed = gWindowSeedSet ? gWindowSeed : ClockSeed();
    SRand(seed);
    std::fprintf(stderr, "roduzuz: seed %u\n", seed);

    PrepareRun();
    SetFiles();
    if (gGraphics)
        Graphics();
    else
        NoGraphics();
    CompleteRun();
    ShowResults();
    return kExitDone;
}
