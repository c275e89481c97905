// The live chart as a panel in the bottom right corner of the 3-D view,
// switched on and off with key V.
#pragma once

// Whether the panel is shown.
extern bool gChartLook;

// Draws the panel over the frame when gChartLook is on. The chart is drawn
// into an image only when a point was added or the window's size changed.
void RenderChartPanel();
