// The sweep's charts, drawn by the chart module one after the other.
#include "sweep/SweepPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "chart/Chart.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"
#include "sweep/SweepTables.h"

namespace fs = std::filesystem;

namespace {

// Mean and standard deviation of one measure of one combination per output
// time, over its done runs and their replicates.
struct Curve {
    std::string label;
    std::vector<double> times, mean, low, high;
};

bool CurveOf(int combination, const std::string& measure, Curve* curve) {
    std::vector<std::vector<double>> byTime;
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        const PopulationTable& t = gRunTables[i];
        if (gSweepRuns[i].combination != combination || t.measures.empty()) continue;
        auto at = std::find(t.measures.begin(), t.measures.end(), measure);
        if (at == t.measures.end()) continue;
        if (byTime.empty()) {
            curve->label = DescribeCombination(gSweepRuns[i]);
            for (const std::string& time : t.times) curve->times.push_back(std::atof(time.c_str()));
            byTime.resize(t.times.size());
        }
        if (t.times.size() != byTime.size()) continue;
        for (int r = 0; r < t.replicates; r++)
            for (size_t row = 0; row < byTime.size(); row++)
                byTime[row].push_back(std::atof(t.cells[r][at - t.measures.begin()][row].c_str()));
    }
    for (const std::vector<double>& values : byTime) {
        double mean, sd;
        MeanAndDeviation(values, &mean, &sd);
        if (std::isnan(sd)) sd = 0;  // one value: no band
        curve->mean.push_back(mean);
        curve->low.push_back(mean - sd);
        curve->high.push_back(mean + sd);
    }
    return !byTime.empty();
}

// One panel, a series set per combination: its mean as the thick line and the
// band of one standard deviation, no thin lines (the runs are many).
bool WriteMeasureChart(const std::string& path, const std::string& measure, const std::vector<Curve>& curves,
                       std::string* error) {
    ChartPage page;
    page.title = measure + ": mean of the runs, band of +/- one standard deviation";
    ChartPanel panel;
    panel.yLabel = measure;
    for (size_t k = 0; k < curves.size(); k++) {
        ChartSeries s;
        s.name = curves[k].label;
        s.colour = static_cast<int>(k);
        s.x = curves[k].times;
        s.mean = curves[k].mean;
        for (size_t i = 0; i < s.mean.size(); i++) s.sd.push_back(curves[k].high[i] - s.mean[i]);
        panel.series.push_back(s);
    }
    page.panels.push_back(panel);
    return WriteChart(page, path, ChartFormat::kPng, 1000, 650, error);
}

// A measure's name as a file name: the trait names have dots, which stay.
std::string ChartFileName(const std::string& measure) {
    std::string name;
    for (char c : measure) name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
    return name + ".png";
}

}  // namespace

std::string WriteSweepCharts() {
    std::vector<std::string> measures;
    for (const PopulationTable& t : gRunTables)
        if (!t.measures.empty()) {
            measures = t.measures;
            break;
        }
    if (measures.empty()) return "no run has population data to chart";
    const std::string folder = gSweepDir + "/plots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder + ": " + ec.message();
    for (const std::string& measure : measures) {
        std::vector<Curve> curves;
        for (int c = 0; c < gSweepCombinations; c++) {
            Curve curve;
            if (CurveOf(c, measure, &curve)) curves.push_back(curve);
        }
        std::string error;
        if (!WriteMeasureChart(folder + "/" + ChartFileName(measure), measure, curves, &error)) return error;
    }
    return "";
}
