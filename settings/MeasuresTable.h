// The table of population measures: one row per column of the population data
// file after the allele frequencies of the traits (those come one per trait
// from the trait table), in file order. The file writer, the column names, the
// charts, the overlay of the 3-D view and the sweep's tables all walk these
// rows. A measure is one row here and its computation in FinalStats
// (model/Stats.cpp), which writes its slot of gIndex.
#pragma once

#include <string>
#include <vector>

// The chart page that shows a measure.
enum class MeasureChart { None, Population, Rates };

struct MeasureRow {
    const char* label;     // the column's label in the population files
    int slot;              // the slot of gIndex the row reads (MeasureSlot)
    double (*read)();      // nullptr: gIndex[slot]; else what the row reads
    const char* computed;  // how the model computes it, in words

    // Charts: the page, the place on it (1 first), the axis title with its
    // unit, and whether the measure cannot be negative (its axis starts at 0,
    // its band is cut at 0).
    MeasureChart chart;
    int chartPlace;
    const char* axisTitle;
    bool fromZero;

    // The 3-D view's overlay: the text before the value and the line among
    // the overlay's measures (1 first; 0: not shown).
    const char* overlay;
    int overlayLine;

    bool inSweeps;  // a column of the sweep's tables and charts

    // A mean over the living organisms (a sum / N): undefined where N is 0,
    // which the file writes as 0; readers leave such cells out.
    bool perOrganism;
};

extern const MeasureRow kMeasureRows[];
extern const int kMeasureRowCount;

// The row's value at the last output step.
double MeasureValue(const MeasureRow& row);
// The first row with this label, or nullptr.
const MeasureRow* FindMeasureRow(const std::string& label);
// The rows a chart page shows, in their places.
std::vector<const MeasureRow*> ChartMeasures(MeasureChart chart);
// The rows the overlay shows, in their lines.
std::vector<const MeasureRow*> OverlayMeasures();
