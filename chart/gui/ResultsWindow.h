// The Results window shown when a run started from the windows has ended: the
// charts of its population data file with a chooser for the chart and the
// trait, Save image... (PNG, SVG or PDF), and the folder of the output files.
// Closing it ends the program.
#pragma once

#include <string>

// Whether the window is shown at the end of a run (roduzuz --no-results
// switches it off for scripts).
extern bool gShowResults;

// Shows the window for the run whose files were just completed and returns
// when it is closed; does nothing when gShowResults is off.
void ShowResults();

// What the window's Save image... does with the name chosen: the chart shown,
// in the format of the name's extension (png, svg or pdf, in any case; PNG
// with ".png" added when the name has none). Returns false with the reason
// in *error, also for an extension of another kind.
bool SaveResultsImage(const std::string& path, std::string* error);
// The name Save image... suggests for the chart shown: "<base> Plot N.png",
// "<base> Plot Alleles.png", "<base> Plot Rates.png" or, for one trait,
// "<base> Plot <trait>.png". Empty when no results are shown.
std::string ResultsImageName();
