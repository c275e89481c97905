// Program entry: start-up in its fixed order, the settings window, then the run
// with the 3-D view or the headless window, and the closing of the files.
#include <gtk/gtk.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/RunSettings.h"
#include "chart/gui/ResultsWindow.h"
#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "output/RunLock.h"
#include "platform/Random.h"
#include "run/NoGraphics.h"
#include "run/Schedule.h"
#include "run/StartUp.h"
#include "settings/window/SettingsWindow.h"
#include "view/Graphics.h"

namespace {
void RefuseRun(const std::string& refusal) {
    std::fprintf(stderr, "Roduzuz: %s\n", refusal.c_str());
    std::string sentence = refusal + ".";
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    ErrorDialog(sentence.c_str(), "Cannot Run", true);
}
}  // namespace

int main(int argc0, char** argv0) {
    OpenClosedStandardStreams();
    // --no-results: scripts that drive the windows end with the run.
    for (int i = 1; i < argc0; i++)
        if (std::strcmp(argv0[i], "--no-results") == 0) gShowResults = false;
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");
    SRand(ClockSeed());

    // The toolkit gets a fixed argument list of its own.
    static char name[] = "Roduzuz";
    static char* args[] = {name, nullptr};
    int argc = 1;
    char** argv = args;
    if (!gtk_init_check(&argc, &argv)) {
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
    CaptureDefaultSettings();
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
    ShowResults();
    return 0;
}
