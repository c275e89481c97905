// Live figures read from the population without touching it: N is the count
// the model keeps, and the allele counts are kept up to date by the model at
// every birth and death, so a frequency is a division away.
#include "chart/LiveSeries.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Globals.h"

std::vector<std::vector<LivePoint>> gLiveSeries;

namespace {

int sReplicate = 0;  // replicate counter of the last line
long sLastStep = -1;  // clock of the last point, so a paused view adds it once

LivePoint PointNow() {
    LivePoint p;
    p.time = std::round(gMasterClock);
    p.n = gNumberOfRoduzuz;
    p.frequency.resize(gNumberOfTraits);
    for (int t = 0; t < gNumberOfTraits; t++) {
        double copies = 2.0 * gTraitGeneNumber[t] * gNumberOfRoduzuz;
        p.frequency[t] = copies > 0 ? gAlleleCount[t] / copies : 0;
    }
    return p;
}

// The row of the population table for time `time` of replicate r, if any.
bool TablePoint(int r, double time, LivePoint* p) {
    if (gOutputStep <= 0 || r < 0 || r >= static_cast<int>(gItem.size())) return false;
    double row = time / gOutputStep;
    if (row != std::floor(row) || row >= gItem[r].size()) return false;
    const std::vector<double>& cells = gItem[r][static_cast<size_t>(row)];
    p->time = time;
    p->n = cells[gNumberOfTraits];
    p->frequency.assign(cells.begin(), cells.begin() + gNumberOfTraits);
    return true;
}

}  // namespace

void ClearLiveSeries() {
    gLiveSeries.clear();
    sReplicate = 0;
    sLastStep = -1;
}

bool SampleLiveSeries() {
    if (gMasterClockInt % 100 != 0 || gMasterClockInt == 0) return false;
    const bool atEnd = gMasterClock == gStopTime;
    // At the stop time the schedule has already moved the counter on to the
    // next replicate, unless this was the last one (the run is then over).
    const int replicate = atEnd && gExitFlag == 1 ? gReplicateCounter - 1 : gReplicateCounter;
    if (replicate == sReplicate && gMasterClockInt == sLastStep) return false;
    sLastStep = gMasterClockInt;
    const bool tableOn = gFileOut[kPopulationFile] || gFileOut[kVariationFile];
    if (replicate != sReplicate || gLiveSeries.empty()) {
        gLiveSeries.emplace_back();
        sReplicate = replicate;
        LivePoint founders;
        if (tableOn && TablePoint(replicate - 1, 0, &founders)) gLiveSeries.back().push_back(founders);
    }
    LivePoint p;
    if (atEnd) {
        if (!tableOn || !TablePoint(replicate - 1, gStopTime, &p)) return false;
    } else {
        p = PointNow();
    }
    gLiveSeries.back().push_back(p);
    return true;
}

ChartPage LiveChart(int trait) {
    ChartPage page;
    page.columns = 1;
    ChartPanel size, allele;
    size.title = "population size N";
    size.yFromZero = true;
    allele.title = trait >= 0 && trait < gNumberOfTraits ? std::string("frequency of ") + gIndexName[trait] : "";
    allele.fixedY = true;
    ChartSeries n, f;
    // Every line starts at time 0 (or 1 without the table) and has a point
    // per time unit; the axis spans the whole replicate from the start.
    double first = !gLiveSeries.empty() && !gLiveSeries[0].empty() ? gLiveSeries[0][0].time : 0;
    for (double t = first; t <= std::max(gStopTime, first + 1); t += 1) n.x.push_back(t), f.x.push_back(t);
    for (size_t k = 0; k < gLiveSeries.size(); k++) {
        std::vector<double> ny, fy;
        for (const LivePoint& p : gLiveSeries[k]) {
            ny.push_back(p.n);
            fy.push_back(trait >= 0 && trait < static_cast<int>(p.frequency.size()) ? p.frequency[trait] : NAN);
        }
        // The current replicate is the thick line, the earlier ones thin.
        bool current = k + 1 == gLiveSeries.size();
        (current ? n.mean : n.lines.emplace_back()) = ny;
        (current ? f.mean : f.lines.emplace_back()) = fy;
    }
    size.series.push_back(n);
    allele.series.push_back(f);
    page.panels = {size, allele};
    page.legend.push_back({ChartLegendEntry::kThick, 0, "replicate " + std::to_string(gReplicateCounter)});
    if (gLiveSeries.size() > 1) page.legend.push_back({ChartLegendEntry::kThin, 0, "earlier replicates"});
    return page;
}
