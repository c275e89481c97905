// Charts of runs drawn with PLplot: a page of one or more panels, each with
// sets of series over time. A series set is one colour: thin lines (one per
// replicate), a thick mean and, with two or more lines, a shaded band of mean
// plus and minus one standard deviation. Panels that hold several sets
// overlay them, one colour per set, so runs with different settings can be
// compared on one page (roduzuz-plot with several files, a sweep's
// per-combination means).
//
// Use:
//     ChartPage page;
//     page.title = "Trial Population Data.txt";
//     ChartPanel panel;
//     panel.title = "N";
//     ChartSeries s;                       // one file, three replicates
//     s.name = "Trial"; s.x = times; s.lines = {rep1, rep2, rep3};
//     panel.series.push_back(s);
//     page.panels.push_back(panel);
//     std::string error;
//     WriteChart(page, "Trial Plot N.png", ChartFormat::kPng, 1200, 800, &error);
// Means and bands of precomputed figures (a sweep over several files):
//     s.lines.clear(); s.mean = means; s.sd = sds;   // no thin lines
//
// Drawing is done on the caller's thread, one chart at a time (PLplot keeps
// its state per stream; each chart uses a stream of its own and ends it).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct ChartSeries {
    std::string name;                       // legend text; "" leaves it out
    std::vector<double> x;                  // time of each point
    std::vector<std::vector<double>> lines; // thin lines, each the length of x
    // The thick line and the band's half width. Left empty, they are the mean
    // and the sample standard deviation of lines, point by point (values that
    // are not numbers are skipped). sd is drawn only with 2 or more lines or
    // when given.
    std::vector<double> mean;
    std::vector<double> sd;
    int colour = -1;  // palette index; -1: the set's place in its panel
};

struct ChartPanel {
    std::string title;   // above the panel
    std::string yLabel;  // beside the y axis ("" for none)
    bool fixedY = false; // y from yMin to yMax; otherwise from the data
    double yMin = 0, yMax = 1;
    // A measure that cannot be negative: data range, but the axis starts at 0
    // and bands are cut at 0.
    bool yFromZero = false;
    std::vector<ChartSeries> series;
};

// A legend entry of its own: a sample of a line or band and a text.
struct ChartLegendEntry {
    enum Style { kText, kThin, kThick, kBand };
    Style style = kText;
    int colour = 0;  // palette index of the sample
    std::string text;
};

struct ChartPage {
    std::string title;     // first line at the top
    std::string subtitle;  // second, smaller line(s): wrapped, cut with "..." when too long
    std::string xLabel = "time (time units)";
    std::string yLabel;    // one label for the whole grid ("" for per-panel labels)
    // Panels per row; 0 chooses from the count and the page's shape.
    int columns = 0;
    // Panels of a grid share their axes: x numbers only on the bottom row,
    // y numbers only on the left column (fixed y ranges only).
    bool sharedAxes = false;
    std::vector<ChartPanel> panels;
    // Drawn instead of the legend made from the first panel's series.
    std::vector<ChartLegendEntry> legend;
};

enum class ChartFormat { kPng, kSvg, kPdf };

// "png", "svg" or "pdf" (any case).
bool ParseChartFormat(const std::string& text, ChartFormat* format);
const char* ChartFormatExtension(ChartFormat format);  // "png", "svg", "pdf"

// The colour of palette index i (0-255 each), the same in every chart.
void ChartColour(int i, int* red, int* green, int* blue);

// Draws the page into cr over a width x height area at its current origin,
// white background included.
void DrawChart(const ChartPage& page, cairo_t* cr, int width, int height);

// Writes the page to path (width x height pixels; points for SVG and PDF).
// Returns false with "PATH: reason" in *error when the file cannot be made.
bool WriteChart(const ChartPage& page, const std::string& path, ChartFormat format, int width,
                int height, std::string* error);
