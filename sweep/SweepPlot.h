// Charts of a sweep: per measure one PNG in gSweepDir/plots, one line per
// combination, the mean over its runs and replicates at each output time with
// a band of plus and minus one standard deviation.
#pragma once

#include <string>

// Draws from gRunTables (SweepTables.h). Empty, or what failed.
std::string WriteSweepCharts();
