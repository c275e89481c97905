// Feeds the key-state table from the view window's key events, so that the
// view can poll its keys with GetKeyState.
#pragma once

// Registers the keyboard callbacks on the current GLUT window.
void RegisterGlutKeyEvents();
// The virtual-key code of a GLUT special key (GLUT_KEY_LEFT ...), 0 if unused.
int VirtualKeyFromGlutSpecial(int key);
