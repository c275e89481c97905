// The text overlay over the 3-D view: running figures, mode lines, the
// information and allele panels, the paused mark, the key table, short
// confirmations, and the two banners that end the program.
// Overlay units: gScreenHeight units from the top to the bottom of the window,
// origin top left, y down; a unit is as wide as it is high, so the layout keeps
// its proportions at any window size. Panels on the right and in the middle
// move with the window's width; those on the left stay.
#pragma once

// Draws `text` with its first cell's top left at (x, y), cells size x size, in
// the current colour, with the font texture and the letter widths. Expects the
// overlay projection; leaves the projection matrix selected. Returns size.
int DrawText2(int x, int y, const char* text, int size);
// The advance of `text` at `size`, in overlay units.
int TextWidth(const char* text, int size);
// Overlay units across the current viewport (gScreenWidth on a window of the
// configured proportions).
int OverlayWidth();

void RenderOverlay();
// What shows whether the overlay is on or not: the paused mark, the last
// confirmation, the key table.
void RenderMarks();
// Confirms a use of Space in target mode: how many Roduzuz were killed or food
// items removed. Shown for a short while; uses in quick succession add up.
void ConfirmTarget(int count, bool roduzuz);
// The confirmation on show, empty when none.
const char* CurrentConfirmation();
// Takes the confirmation off the screen (the next use starts a new count).
void ClearConfirmation();

// The banner of the run's end ("complete") or of its stop by Escape, drawn into
// the current frame; the view shows it until a key, a click or seven seconds.
void DrawBanner(bool complete);
