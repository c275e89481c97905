// The sweep's charts, drawn by the chart module one after the other.
#include "sweep/SweepPlot.h"

#include <algorithm>
#include <cmath>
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
        const PopulationData& data = gRunTables[i];
        if (gSweepRuns[i].combination != combination || data.columns.empty()) continue;
        const int column = data.Column(measure);
        if (column < 0) continue;
        if (byTime.empty()) {
            curve->label = DescribeCombination(gSweepRuns[i]);
            curve->times = data.times;
            byTime.resize(data.times.size());
        }
        // Runs of another stop time belong to another combination's curve.
        if (data.times.size() != byTime.size()) continue;
        for (int r = 0; r < data.replicates; r++)
            for (size_t row = 0; row < byTime.size(); row++)
                byTime[row].push_back(data.values[column][r][row]);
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
    for (const PopulationData& data : gRunTables)
        if (!data.columns.empty()) {
            for (int column : MeasureColumns(data)) measures.push_back(data.columns[column]);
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
