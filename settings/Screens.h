// The settings window, its error dialog and the numeric entry filters.
#pragma once

// Shows the settings window; returns when the user ran or left (gGTKAnswer 1 or 2).
bool OptionsScreen();
