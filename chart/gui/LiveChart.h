// The live chart of a run in the windows: population size N and the frequency
// of one trait, chosen from a drop-down, a point per whole time unit. The
// headless run window shows it under its bars; the 3-D view shows the same
// chart in a corner (view/ asks for it with key V).
#pragma once

#include <gtk/gtk.h>

// Whether the headless window gets the chart (on; tests switch it off to
// compare the files of runs with and without it).
extern bool gLiveChartOn;
// The trait shown, an index into the trait names.
extern int gLiveTrait;

// Packs the drop-down and the chart at the end of box, if gLiveChartOn, and
// starts a fresh series.
void AddLiveChart(GtkWidget* box);
// Call after every step: takes the point of a whole time unit and has the
// charts redrawn when one was added.
void LiveChartAfterStep();
// Whether a point was added since the last call (for the 3-D view's panel).
bool LiveChartChanged();
