// The headless run window: two progress bars and the Escape key, driving the
// run schedule step by step between passes of the toolkit's main loop.
#pragma once

#include <glib.h>

// Opens the window, runs every replicate (or until Escape or the close box),
// destroys the window and returns; the caller closes the output files.
void NoGraphics();
// Idle callback: shows the time of the replicate and the replicates done, and
// ends the current pass of the main loop. Stays installed.
gboolean progress_update(gpointer record);
// Escape held at the moment of the poll ends the run after this step.
void CheckKeyboard3();
