// Feeds the key-state table of platform/KeyState.h from the key events of a
// GTK toplevel, so that GetKeyState answers for keys pressed in our window.
#pragma once

#include <gtk/gtk.h>

// Virtual-key code of a GDK key value, 0 for keys the program does not use.
// Letters are case-free: a key pressed with Shift and released without it
// must release the same code.
int VirtualKeyFromKeyval(guint keyval);

// Connects the window's key press and release to KeyStatePress/Release, and
// its loss of focus to KeyStateReset (a key released in another window would
// otherwise stay down for ever).
void ConnectKeyEvents(GtkWidget* toplevel);
