// The rows of the measures table: the population figures written after the
// allele frequencies at every output step, with their labels, slots, charts
// and overlay lines, and the walks over them.
#include <algorithm>

#include "model/Globals.h"
#include "settings/MeasuresTable.h"

namespace {

double PopulationSize() { return gNumberOfRoduzuz; }

// The rows a member places (place > 0), in the order of their places.
template <typename Shown>
std::vector<const MeasureRow*> Placed(int MeasureRow::*place, Shown shown) {
    std::vector<const MeasureRow*> rows;
    for (int i = 0; i < kMeasureRowCount; i++)
        if (kMeasureRows[i].*place > 0 && shown(kMeasureRows[i])) rows.push_back(&kMeasureRows[i]);
    std::stable_sort(rows.begin(), rows.end(),
                     [place](const MeasureRow* a, const MeasureRow* b) { return a->*place < b->*place; });
    return rows;
}

}  // namespace

// Columns of the file, in order. The two "unused" columns are always 0; they
// keep the file's layout as older files and their readers have it.
const MeasureRow kMeasureRows[] = {
    // label, slot, read, computed,
    //   chart, place, axis title, not negative,  overlay, line,  in sweeps,
    //   per organism
    {"N", -1, PopulationSize, "organisms and eggs alive",
     MeasureChart::Population, 1, "N (organisms and eggs)", true, nullptr, 0, true, false},
    {"rR", kSlotRepRate, nullptr, "births of the output interval / output step",
     MeasureChart::Rates, 1, "reproduction rate rR (births per time unit)", true, "Rep Rate", 2, true, false},
    {"unused", kSlotUnused1, nullptr, "always 0",
     MeasureChart::None, 0, nullptr, true, nullptr, 0, false, false},
    {"avSp", kSlotMeanSpeed, nullptr, "sum of the speeds / N",
     MeasureChart::Rates, 6, "mean speed (cells per step)", true, nullptr, 0, true, true},
    // From 0 although the range varies little: an axis from its data would
    // show the noise as change.
    {"avSR", kSlotMeanSensingRange, nullptr, "sum of the sensing ranges / N",
     MeasureChart::Rates, 7, "mean sensing range (cells)", true, nullptr, 0, true, true},
    {"avSz", kSlotMeanSize, nullptr, "sum of the size classes / N",
     MeasureChart::Rates, 8, "mean size (size class)", true, nullptr, 0, true, true},
    {"pMale", kSlotProportionMale, nullptr, "males / N",
     MeasureChart::Rates, 5, "proportion of males", true, nullptr, 0, true, true},
    {"unused", kSlotUnused2, nullptr, "always 0",
     MeasureChart::None, 0, nullptr, true, nullptr, 0, false, false},
    {"dR", kSlotDeathRate, nullptr, "deaths of the output interval / output step",
     MeasureChart::Rates, 2, "death rate dR (deaths per time unit)", true, "Death Rate", 3, true, false},
    {"avFit", kSlotAverageFitness, nullptr, "sum of the eggs laid / N",
     MeasureChart::Rates, 4, "average fitness (eggs laid)", true, "Avg Fitness", 1, true, true},
    {"r", kSlotGrowthRate, nullptr, "rR - dR",
     MeasureChart::Rates, 3, "r = rR - dR (per time unit)", false, nullptr, 0, true, false},
};
const int kMeasureRowCount = sizeof kMeasureRows / sizeof kMeasureRows[0];
static_assert(sizeof kMeasureRows / sizeof kMeasureRows[0] == 1 + kMeasureSlots,
              "one row for N and one for each slot of gIndex");

double MeasureValue(const MeasureRow& row) { return row.read ? row.read() : gIndex[row.slot]; }

const MeasureRow* FindMeasureRow(const std::string& label) {
    for (int i = 0; i < kMeasureRowCount; i++)
        if (label == kMeasureRows[i].label) return &kMeasureRows[i];
    return nullptr;
}

std::vector<const MeasureRow*> ChartMeasures(MeasureChart chart) {
    return Placed(&MeasureRow::chartPlace, [chart](const MeasureRow& r) { return r.chart == chart; });
}

std::vector<const MeasureRow*> OverlayMeasures() {
    return Placed(&MeasureRow::overlayLine, [](const MeasureRow&) { return true; });
}
