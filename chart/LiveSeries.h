// Figures of a run while it goes, for the live charts: the population size N
// and the frequency of the high-value allele of every trait, one point per
// whole time unit, one line per replicate. They are read from the globals as
// they stand; nothing here calls a routine that changes the model (the
// statistics routines also update the colour means that mate choice uses), so
// a run with a live chart writes the same files as one without.
#pragma once

#include <vector>

#include "chart/Chart.h"

struct LivePoint {
    double time;
    double n;
    std::vector<double> frequency;  // per trait
};

// One line per replicate reached, in order; the last is the current one.
extern std::vector<std::vector<LivePoint>> gLiveSeries;

// Forgets every point; call when a run starts.
void ClearLiveSeries();

// Call after each step of the run. Adds a point when the clock stands at a
// whole time unit and returns true then. At the replicate's first whole time
// unit the founders' row (time 0) is added first, and at the stop time the
// last row, both from the population table, because the schedule has already
// emptied the population when the step returns; without the table those two
// points are missing.
bool SampleLiveSeries();

// The live page: N above, the frequency of trait `trait` below; earlier
// replicates thin, the current one thick.
ChartPage LiveChart(int trait);
