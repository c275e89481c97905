// The text overlay over the 3-D view: running figures, mode lines, the
// information and allele panels, and the two banners that end the program.
// Overlay units: gScreenWidth x gScreenHeight, origin top left, y down,
// stretched over the whole window.
#pragma once

// Draws `text` with its first cell's top left at (x, y), cells size x size, in
// the current colour, with the font texture and the letter widths. Expects the
// overlay projection; leaves the projection matrix selected. Returns size.
int DrawText2(int x, int y, const char* text, int size);
void RenderOverlay();
// Banners: drawn on the cleared frame, shown, then held for about seven
// seconds of wall-clock time before the caller ends the program.
void RenderExitOverlay();
void RenderKillOverlay();
