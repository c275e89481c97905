// Program entry: start-up in its fixed order, the settings window, then the run
// with the 3-D view or the headless window, and the closing of the files.
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "platform/Random.h"
#include "run/NoGraphics.h"
#include "run/Schedule.h"
#include "settings/window/SettingsWindow.h"
#include "view/Graphics.h"

int main(int, char**) {
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");
    SRand(static_cast<uint32_t>(time(nullptr)));

    // The toolkit gets a fixed argument list; the real command line is not read.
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
    OptionsScreen();
    if (gGTKAnswer != 1) return 0;

    PrepareRun();
    SetFiles();
    if (gGraphics)
        Graphics();
    else
        NoGraphics();
    CloseFiles();
    return 0;
}
