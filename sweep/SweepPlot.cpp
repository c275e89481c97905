// The sweep's charts through PLplot's cairo PNG device. PLplot keeps one
// global stream, so the charts are drawn one after the other.
#include "sweep/SweepPlot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"
#include "sweep/SweepTables.h"

namespace fs = std::filesystem;

namespace {

const int kPaletteSize = 12;
const int kLineColor = 2;                   // cmap0 indices of the lines
const int kBandColor = 2 + kPaletteSize;    // and of their see-through bands
const unsigned char kPalette[kPaletteSize][3] = {
    {31, 119, 180}, {255, 127, 14}, {44, 160, 44},   {214, 39, 40},  {148, 103, 189}, {140, 86, 75},
    {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}, {0, 0, 128},    {128, 128, 0}};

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

void SetColours() {
    plscmap0n(2 + 2 * kPaletteSize);
    plscol0(0, 255, 255, 255);  // background
    plscol0(1, 0, 0, 0);        // axes and text
    for (int k = 0; k < kPaletteSize; k++) {
        const unsigned char* c = kPalette[k];
        plscol0a(kLineColor + k, c[0], c[1], c[2], 1.0);
        plscol0a(kBandColor + k, c[0], c[1], c[2], 0.2);
    }
}

void Limits(const std::vector<Curve>& curves, double* xmin, double* xmax, double* ymin, double* ymax) {
    *xmin = *ymin = HUGE_VAL;
    *xmax = *ymax = -HUGE_VAL;
    for (const Curve& c : curves) {
        *xmin = std::min(*xmin, c.times.front());
        *xmax = std::max(*xmax, c.times.back());
        *ymin = std::min(*ymin, *std::min_element(c.low.begin(), c.low.end()));
        *ymax = std::max(*ymax, *std::max_element(c.high.begin(), c.high.end()));
    }
    if (*xmax <= *xmin) *xmax = *xmin + 1;
    const double margin = *ymax > *ymin ? (*ymax - *ymin) * 0.05 : 0.5;
    *ymin -= margin;
    *ymax += margin;
}

void DrawBand(const Curve& c) {
    std::vector<double> x(c.times), y(c.high);
    x.insert(x.end(), c.times.rbegin(), c.times.rend());
    y.insert(y.end(), c.low.rbegin(), c.low.rend());
    plfill(static_cast<PLINT>(x.size()), x.data(), y.data());
}

void DrawLegend(const std::vector<Curve>& curves) {
    const int n = static_cast<int>(curves.size());
    std::vector<PLINT> options(n, PL_LEGEND_LINE), colours(n), styles(n, 1), zero(n, 0);
    std::vector<PLFLT> widths(n, 2.0), scales(n, 1.0);
    std::vector<const char*> texts(n), symbols(n, "");
    for (int k = 0; k < n; k++) {
        colours[k] = kLineColor + k % kPaletteSize;
        texts[k] = curves[k].label.c_str();
    }
    PLFLT width, height;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.02, 0.0, 0.05, 0, 1, 1, 0,
             0, n, options.data(), 0.6, 0.62, 1.8, 0.0, colours.data(), texts.data(), nullptr,
             nullptr, nullptr, nullptr, colours.data(), styles.data(), widths.data(), nullptr,
             nullptr, nullptr, nullptr);
}

void DrawChart(const std::string& path, const std::string& measure, const std::vector<Curve>& curves) {
    plsdev("pngcairo");
    plsfnam(path.c_str());
    plspage(0, 0, 1000, 650, 0, 0);
    SetColours();
    plinit();
    double xmin, xmax, ymin, ymax;
    Limits(curves, &xmin, &xmax, &ymin, &ymax);
    plcol0(1);
    pladv(0);
    // The right third holds the legend, clear of the lines.
    plvpor(0.1, 0.64, 0.1, 0.9);
    plwind(xmin, xmax, ymin, ymax);
    plbox("bcnst", 0, 0, "bcnstv", 0, 0);
    pllab("time", measure.c_str(),
          (measure + ": mean of the runs, band of \u00b1 one standard deviation").c_str());
    for (size_t k = 0; k < curves.size(); k++) {
        plcol0(kBandColor + static_cast<int>(k) % kPaletteSize);
        DrawBand(curves[k]);
    }
    plwidth(2.0);
    for (size_t k = 0; k < curves.size(); k++) {
        plcol0(kLineColor + static_cast<int>(k) % kPaletteSize);
        plline(static_cast<PLINT>(curves[k].times.size()), curves[k].times.data(),
               curves[k].mean.data());
    }
    plwidth(1.0);
    plcol0(1);
    DrawLegend(curves);
    plend();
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
        DrawChart(folder + "/" + ChartFileName(measure), measure, curves);
    }
    return "";
}
