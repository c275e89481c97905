// placeholder until this unit is built; every routine here is replaced.
#include "settings/Screens.h"
#include "model/Globals.h"
bool OptionsScreen() { gGTKAnswer = 2; return true; }
