// Program entry: start-up in its fixed order, the settings window, then the run
// with the 3-D view or the headless window, and the closing of the files.
#include <gtk/gtk.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "output/RunLock.h"
#include "platform/Random.h"
#include "platform/Version.h"
#include "run/NoGraphics.h"
#include "run/Schedule.h"
#include "run/StartUp.h"
#include "settings/window/SettingsWindow.h"
#include "view/Graphics.h"

namespace {

const char* const kProgram = "roduzuz";

void PrintUsage() {
    std::printf(
        "Usage: %s [--help | --version]\n"
        "Opens the settings window of an evolution simulation. Run Simulation\n"
        "shows the run in a full-screen 3-D view, or in a small window with two\n"
        "progress bars when Graphics Enabled is unchecked. The output files are\n"
        "written into the working directory.\n\n"
        "  --help     this text\n"
        "  --version  the version\n\n"
        "The program needs an X display; roduzuz-batch runs a simulation without\n"
        "one. The 3-D view reads its textures from Textures/ beside the program,\n"
        "or, installed, from share/roduzuz/Textures/ beside its bin folder.\n\n"
        "Exit status: 0 done or left; 1 no X display; 2 an unknown argument.\n",
        kProgram);
}

// The settings are made in the window; the command line only asks for the
// usage or the version. Returns -1 to go on, otherwise the exit status.
int ReadArguments(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        PrintVersion(kProgram);
        return 0;
    }
    std::fprintf(stderr, "%s: unknown argument '%s'\nTry '%s --help'.\n", kProgram, argv[1],
                 kProgram);
    return 2;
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
    int status = ReadArguments(argc, argv);
    if (status >= 0) return status;

    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");
    SRand(ClockSeed());

    // The toolkit gets a fixed argument list; the real command line is not read.
    static char name[] = "Roduzuz";
    static char* args[] = {name, nullptr};
    int toolkitArgc = 1;
    char** toolkitArgv = args;
    if (!gtk_init_check(&toolkitArgc, &toolkitArgv)) {
        std::fprintf(stderr,
                     "roduzuz: cannot open an X display, which the settings window needs "
                     "(roduzuz-batch runs without one)\n");
        return 1;
    }
    // The toolkit adopts the user's locale; numbers in the entries and in the
    // output files keep the decimal point whatever that locale writes.
    std::setlocale(LC_NUMERIC, "C");

    InitGlobals();
    ReadData();
    // A refused file set (another run on the same base here) is told in the
    // error dialog; the settings window then comes back for another name.
    for (;;) {
        OptionsScreen();
        if (gGTKAnswer != 1) return 0;
        std::string refusal;
        if (ClaimFileSet(&refusal)) break;
        RefuseRun(refusal);
    }

    PrepareRun();
    SetFiles();
    if (gGraphics)
        Graphics();
    else
        NoGraphics();
    CloseFiles();
    return 0;
}
