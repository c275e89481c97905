// Placing the view's full-screen window. Without a window manager the window
// keeps the one-pixel X border it was created with and is placed one pixel in
// from the corner, which leaves a black edge at the top and the left.
#pragma once

// Sets the border of the current GL context's window to zero width.
void ClearWindowBorder();
// Moves the current GL context's window to the screen's top left corner when
// it covers the screen's size but not from its corner. Returns true if it
// moved the window.
bool PlaceFullScreenWindow();
