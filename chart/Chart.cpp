// Drawing a chart page with PLplot's extcairo device into a cairo context.
// Files are cairo surfaces of our own (PNG, SVG, PDF) drawn through the same
// device, so a file and a window show the same picture and a file that cannot
// be written is reported here instead of ending the process inside PLplot.
//
// Everything is laid out in pixels of the target area. PLplot sizes text in
// millimetres, which the cairo devices turn into pixels at 72 per inch.
#include "chart/Chart.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <plplot.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/SafeFile.h"

namespace {

// Colour map 0 entries: the background, the pen of axes and text, the grid,
// and one entry recoloured before each stroke or fill.
const int kBackground = 0, kInk = 1, kGrid = 2, kBrush = 3;

// Ten RGB rows; every index into them is first brought into 0..kPaletteSize-1, so a series' place
// or colour number of any size picks a row.
const unsigned char kPalette[][3] = {
    {31, 119, 180}, {214, 39, 40},  {44, 160, 44},   {255, 127, 14}, {148, 103, 189},
    {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
const int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

// Character height for PLplot from a height in pixels.
void TextHeight(double pixels) { plschr(pixels * 25.4 / 72.0, 1.0); }

// Starts empty, with lo above hi, so the first finite Add sets both ends; NaN and infinities never
// widen it, and Empty() stays true until a finite value arrives.
struct Range {
    double lo = INFINITY, hi = -INFINITY;
    void Add(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool Empty() const { return lo > hi; }
};

// The thick line and band of a series: given, or from its lines.
struct Summary {
    std::vector<double> mean, sd;
};

// Given mean and sd are kept as they are; only when mean is empty and there are replicate lines is
// each x index summarised from them, skipping lines shorter than x and non-finite values. Example
// at one index: values 2 and 4 give mean 3, ss = 1 + 1 = 2, sd = sqrt(2 / 1) ≈ 1.41. An index
// where no line has a number keeps a NaN mean, which ForEachRun turns into a gap.
Summary Summarise(const ChartSeries& s) {
    Summary out;
    out.mean = s.mean;
    out.sd = s.sd;
    const size_t n = s.x.size();
    if (out.mean.empty() && !s.lines.empty()) {
        out.mean.assign(n, NAN);
        // A band needs a spread, so a sd is made only from two or more lines; with one line the
        // series keeps whatever sd it was given.
        if (s.lines.size() >= 2) out.sd.assign(n, NAN);
        for (size_t i = 0; i < n; i++) {
            double sum = 0, ss = 0;
            int count = 0;
            for (const auto& line : s.lines)
                if (i < line.size() && std::isfinite(line[i])) sum += line[i], count++;
            if (count == 0) continue;
            double mean = sum / count;
            out.mean[i] = mean;
            for (const auto& line : s.lines)
                if (i < line.size() && std::isfinite(line[i])) ss += (line[i] - mean) * (line[i] - mean);
            // An index where only one line has a number keeps a NaN sd, so the band breaks there
            // while the mean line goes on.
            if (!out.sd.empty() && count >= 2) out.sd[i] = std::sqrt(ss / (count - 1));
        }
    }
    return out;
}

// An explicit colour wins over the series' place in its panel; the double modulo also maps
// negatives, e.g. with ten colours place 12 gives 2 and -3 gives 7.
int ColourOf(const ChartSeries& s, int place) {
    int i = s.colour >= 0 ? s.colour : place;
    return ((i % kPaletteSize) + kPaletteSize) % kPaletteSize;
}

// Every stroke and fill goes through the one spare map-0 entry, recoloured with its alpha here, so
// background, ink and grid entries are never touched; colour must already be in palette range.
void Brush(int colour, double alpha) {
    const unsigned char* c = kPalette[colour];
    plscol0a(kBrush, c[0], c[1], c[2], alpha);
    plcol0(kBrush);
}

// Calls draw(first, count) for every run of points whose values are numbers.
template <typename Draw>
void ForEachRun(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>* sd, Draw draw) {
    // Only the prefix shared by x and y is drawn; sd, when given, is read at the same indexes, so
    // it must be at least that long (Band checks). Example: y = {1, NaN, 3, 4} gives draw(0, 1)
    // then draw(2, 2).
    size_t n = std::min(x.size(), y.size());
    size_t i = 0;
    auto ok = [&](size_t k) {
        return std::isfinite(x[k]) && std::isfinite(y[k]) && (!sd || std::isfinite((*sd)[k]));
    };
    while (i < n) {
        while (i < n && !ok(i)) i++;
        size_t first = i;
        while (i < n && ok(i)) i++;
        if (i > first) draw(first, i - first);
    }
}

void Polyline(const std::vector<double>& x, const std::vector<double>& y) {
    ForEachRun(x, y, nullptr, [&](size_t first, size_t count) {
        // plline needs two points to draw anything, so a lone point is drawn as a symbol instead.
        if (count == 1) {
            // A single output row still shows, as a short mark.
            PLFLT px = x[first], py = y[first];
            plssym(0, 2.5);
            plpoin(1, &px, &py, 17);
            return;
        }
        plline(static_cast<PLINT>(count), &x[first], &y[first]);
    });
}

// The band of mean +/- sd, cut at floor (0 for a measure that cannot be
// negative, where a band below 0 would show values that cannot occur).
void Band(const std::vector<double>& x, const Summary& s, double floor) {
    // A series without sd has an empty sd vector and draws no band. Each run becomes one polygon:
    // the upper edge left to right, then the lower edge right to left, so the outline closes
    // without crossing; a run of one point has no area and is skipped.
    if (s.sd.size() < x.size() || s.mean.size() < x.size()) return;
    ForEachRun(x, s.mean, &s.sd, [&](size_t first, size_t count) {
        if (count < 2) return;
        std::vector<PLFLT> px, py;
        for (size_t k = first; k < first + count; k++) px.push_back(x[k]), py.push_back(s.mean[k] + s.sd[k]);
        // The post-decrement test runs k from first+count-1 down to first and stops without
        // wrapping even when first is 0.
        for (size_t k = first + count; k-- > first;)
            px.push_back(x[k]), py.push_back(std::max(floor, s.mean[k] - s.sd[k]));
        plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
    });
}

// Sizes in pixels, from the page's smaller side.
struct Metrics {
    double text;   // character height of labels
    double small;  // tick numbers, panel titles, subtitle
    double thin, thick;
    // Text as the cairo driver sets it runs about 0.7 of its height per
    // character; a little more is kept so that wrapped lines never touch.
    static constexpr double kCharWidth = 0.74;
    // An estimate, not a measurement: s.size() counts bytes, so each byte of a multi-byte
    // character counts as a whole character.
    double Width(const std::string& s, double height) const { return kCharWidth * height * s.size(); }
};

// Example: an 800x600 page has side 600, text = clamp(11, 7, 18) = 11, small 9.35, thin = max(1,
// 0.67) = 1, thick 2.6; at side 1800, text is held at 18 and thin becomes 2.
Metrics MetricsFor(int width, int height) {
    Metrics m;
    double side = std::min(width, height);
    m.text = std::clamp(5.0 + 0.01 * side, 7.0, 18.0);
    m.small = m.text * 0.85;
    m.thin = std::max(1.0, side / 900.0);
    m.thick = m.thin * 2.6;
    return m;
}

// A round step so that at most `room` ticks fit the span.
double TickStep(double span, double room) {
    room = std::max(1.0, room);
    double raw = span / room;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * decade >= raw) return f * decade;
    return 10 * decade;
}

// Draws one page top to bottom: Titles sets titleBottom_, Legend starts there and returns its own
// bottom, and Grid fills the rest with panels. Positions are pixels from the top left, while
// PLplot's y runs upward, hence the h_ - y throughout. It holds page_ by reference, so the page
// must outlive it.
class PageDrawer {
public:
    PageDrawer(const ChartPage& page, int width, int height)
        : page_(page), w_(width), h_(height), m_(MetricsFor(width, height)) {}

    void Draw() {
        Titles();
        double top = Legend(titleBottom_);
        Grid(top);
    }

private:
    const ChartPage& page_;
    double w_, h_;
    Metrics m_;
    double titleBottom_ = 0;

    // A viewport in pixels from the top left corner.
    void Viewport(double left, double top, double right, double bottom) {
        plvpor(left / w_, right / w_, 1 - bottom / h_, 1 - top / h_);
    }
    // World coordinates equal to pixels (y upward), so later Text and plline calls can use pixel
    // positions after h_ - y.
    void PixelWindow(double left, double top, double right, double bottom) {
        Viewport(left, top, right, bottom);
        plwind(left, right, h_ - bottom, h_ - top);
    }
    void Text(double x, double y, double height, double just, const std::string& s) {
        TextHeight(height);
        plptex(x, h_ - y, 1, 0, just, s.c_str());
    }

    // Subtitle split at ", " into lines that fit; past two lines it is cut.
    std::vector<std::string> Wrap(const std::string& text, double height) {
        std::vector<std::string> lines;
        std::string line;
        size_t start = 0;
        double room = w_ - 2 * m_.text;
        while (start < text.size()) {
            size_t comma = text.find(", ", start);
            std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma + 2 - start);
            start = comma == std::string::npos ? text.size() : comma + 2;
            if (!line.empty() && m_.Width(line + part, height) > room) {
                lines.push_back(line);
                line.clear();
            }
            line += part;
        }
        if (!line.empty()) lines.push_back(line);
        // Past two lines the rest is dropped and the second line marked with "...", which the cut
        // below may shorten again.
        if (lines.size() > 2) {
            lines.resize(2);
            lines[1] += "...";
        }
        for (auto& l : lines) {
            // Example: room 700 at height 9.35 gives 700 / (0.74 * 9.35) ≈ 101 characters, so a
            // 120-character line becomes 98 characters plus "...".
            size_t fit = static_cast<size_t>(room / (Metrics::kCharWidth * height));
            if (l.size() > fit && fit > 3) l = l.substr(0, fit - 3) + "...";
        }
        return lines;
    }

    void Titles() {
        // Without title and subtitle only half a line of space is left above the legend.
        if (page_.title.empty() && page_.subtitle.empty()) {
            titleBottom_ = m_.text * 0.5;
            return;
        }
        PixelWindow(0, 0, w_, h_);
        plcol0(kInk);
        double y = m_.text * 2.0;
        Text(w_ / 2, y, m_.text * 1.15, 0.5, page_.title);
        y += m_.text * 0.6;
        for (const std::string& line : Wrap(page_.subtitle, m_.small)) {
            y += m_.small * 1.7;
            Text(w_ / 2, y, m_.small, 0.5, line);
        }
        titleBottom_ = y + m_.text * 0.8;
    }

    // colour -1 marks a text-only entry without a sample; thick and band choose how DrawSample
    // draws it.
    struct Entry {
        int colour;
        bool thick, band;
        std::string text;
    };

    // A page's own legend wins; otherwise one is built from the first panel only. lines is the
    // largest replicate count over its series, and band is set by any given sd or by two or more
    // lines, from which Summarise makes a sd.
    std::vector<Entry> LegendEntries() {
        std::vector<Entry> entries;
        for (const ChartLegendEntry& e : page_.legend)
            entries.push_back({e.style == ChartLegendEntry::kText ? -1 : e.colour,
                               e.style == ChartLegendEntry::kThick, e.style == ChartLegendEntry::kBand, e.text});
        if (!entries.empty() || page_.panels.empty()) return entries;
        const auto& sets = page_.panels[0].series;
        size_t lines = 0;
        bool band = false;
        for (size_t i = 0; i < sets.size(); i++) {
            lines = std::max(lines, sets[i].lines.size());
            band = band || !sets[i].sd.empty() || sets[i].lines.size() >= 2;
        }
        if (sets.size() == 1) {
            int c = ColourOf(sets[0], 0);
            if (!sets[0].name.empty()) entries.push_back({-1, false, false, sets[0].name + ":"});
            // One line is drawn thick as its own mean (Panel skips its thin copy), so it is listed
            // as "the replicate" and no separate mean is listed; with no lines only the given mean
            // is listed.
            if (lines == 1) entries.push_back({c, true, false, "the replicate"});
            if (lines > 1) entries.push_back({c, false, false, "each replicate (" + std::to_string(lines) + ")"});
            if (lines != 1) entries.push_back({c, true, false, "mean"});
            if (band) entries.push_back({c, false, true, "mean +/- 1 sd"});
            return entries;
        }
        // Several series: one thick sample per named series, then a text note saying which line
        // style means what.
        for (size_t i = 0; i < sets.size(); i++)
            if (!sets[i].name.empty()) entries.push_back({ColourOf(sets[i], static_cast<int>(i)), true, false, sets[i].name});
        std::string style = lines > 1 ? "thick: mean, thin: replicates" : "thick: mean";
        if (band) style += ", band: +/- 1 sd";
        entries.push_back({-1, false, false, "(" + style + ")"});
        return entries;
    }

    // One or more rows of entries under the titles; returns their bottom.
    double Legend(double top) {
        // Entries are packed into rows first by estimated width, then each row is drawn centred.
        // Each width includes its trailing gap, so centring adds one gap back. The returned bottom
        // is top + row * (rows + 0.3): after the loop y is half a row past the last row's centre,
        // less 0.2 row.
        std::vector<Entry> entries = LegendEntries();
        if (entries.empty()) return top;
        const double sample = m_.text * 3, gap = m_.text * 1.8, row = m_.small * 2.2;
        // Rows first, so that each row can be centred.
        std::vector<std::vector<Entry>> rows(1);
        std::vector<double> widths(1, 0);
        for (const Entry& e : entries) {
            double width = (e.colour >= 0 ? sample + m_.small * 0.6 : 0) + m_.Width(e.text, m_.small) + gap;
            if (widths.back() > 0 && widths.back() + width > w_ - 2 * m_.text) {
                rows.emplace_back();
                widths.push_back(0);
            }
            rows.back().push_back(e);
            widths.back() += width;
        }
        PixelWindow(0, 0, w_, h_);
        double y = top + row * 0.5;
        for (size_t r = 0; r < rows.size(); r++, y += row) {
            double x = (w_ - widths[r] + gap) / 2;
            for (const Entry& e : rows[r]) {
                if (e.colour >= 0) {
                    DrawSample(e, x, y, sample);
                    x += sample + m_.small * 0.6;
                }
                plcol0(kInk);
                // The text baseline sits half a small height below the sample line, so the text is
                // centred on it.
                Text(x, y + m_.small * 0.5, m_.small, 0, e.text);
                x += m_.Width(e.text, m_.small) + gap;
            }
        }
        return y - row * 0.2;
    }

    // Samples match the panels: bands one small height tall at alpha 0.22, thick lines opaque,
    // thin lines at 0.45; the width is set back to thin for the strokes that follow.
    void DrawSample(const Entry& e, double x, double y, double length) {
        PLFLT lx[2] = {x, x + length}, ly[2] = {h_ - y, h_ - y};
        if (e.band) {
            PLFLT bx[4] = {x, x + length, x + length, x};
            double half = m_.small * 0.5;
            PLFLT by[4] = {h_ - y - half, h_ - y - half, h_ - y + half, h_ - y + half};
            Brush(e.colour, 0.22);
            plfill(4, bx, by);
            return;
        }
        Brush(e.colour, e.thick ? 1.0 : 0.45);
        plwidth(e.thick ? m_.thick : m_.thin);
        plline(2, lx, ly);
        plwidth(m_.thin);
    }

    int Columns() const {
        int n = static_cast<int>(page_.panels.size());
        // A given column count is capped at the panel count (and at least 1).
        if (page_.columns > 0) return std::min(page_.columns, std::max(n, 1));
        // As square panels as the page allows.
        int best = 1;
        double bestScore = INFINITY;
        for (int c = 1; c <= n; c++) {
            int r = (n + c - 1) / c;
            double aspect = (w_ / c) / (h_ / r);
            double score = std::fabs(std::log(aspect / 1.3)) + 0.05 * (c * r - n);
            if (score < bestScore) bestScore = score, best = c;
        }
        return best;
    }

    void Grid(double top) {
        const int n = static_cast<int>(page_.panels.size());
        // Columns is never reached with no panels.
        if (n == 0) return;
        const int cols = Columns(), rows = (n + cols - 1) / cols;
        const bool shared = page_.sharedAxes;
        const double numbers = m_.Width("-0.000", m_.small) + m_.small;  // room of y tick numbers
        // Left margin: room for the page's y label and, with shared axes, for the one column of y
        // numbers; the bottom keeps 4.2 text heights for x numbers and the x label.
        double left = m_.text * 1.2 + (page_.yLabel.empty() ? 0 : m_.text * 2.0) + (shared ? numbers : 0);
        double right = w_ - m_.text * 1.5;
        double bottom = h_ - m_.text * 4.2;
        double cellW = (right - left) / cols, cellH = (bottom - top) / rows;
        // With shared axes only the edge panels carry numbers, so inner padding shrinks to a small
        // gap.
        double padLeft = shared ? m_.small * 0.6 : numbers + (page_.yLabel.empty() ? m_.text * 2.2 : 0);
        double padTop = m_.small * 2.6;
        double padBottom = shared ? m_.small * 0.8 : m_.small * 2.6;
        for (int i = 0; i < n; i++) {
            int c = i % cols, r = i / cols;
            // A panel with no panel below it also counts as bottom row. Example: five panels in
            // three columns; panel 2 (row 0) has 2 + 3 >= 5, so it gets x numbers.
            bool bottomRow = r == rows - 1 || i + cols >= n;
            // Four small characters are kept free on the right so the last x tick number can hang
            // over the frame without reaching the next cell.
            double x0 = left + c * cellW + padLeft, x1 = left + (c + 1) * cellW - m_.Width("0000", m_.small);
            double y0 = top + r * cellH + padTop, y1 = top + (r + 1) * cellH - padBottom;
            Panel(page_.panels[i], x0, y0, x1, y1, !shared || bottomRow, !shared || c == 0);
        }
        PixelWindow(0, 0, w_, h_);
        plcol0(kInk);
        Text((left + right) / 2, h_ - m_.text * 1.2, m_.text, 0.5, page_.xLabel);
        if (!page_.yLabel.empty()) {
            TextHeight(m_.text);
            // Direction (0, 1) runs the y label upward along the left edge, centred on the grid's
            // height.
            plptex(m_.text * 2.0, h_ - (top + bottom) / 2, 0, 1, 0.5, page_.yLabel.c_str());
        }
    }

    // Ranges come first from every line, mean and mean +/- sd (floored), then the window is set;
    // drawing goes grid, bands, thin replicates, thick means, frame, so means lie on top of
    // everything and the frame over the data.
    void Panel(const ChartPanel& panel, double x0, double y0, double x1, double y1, bool xNumbers,
               bool yNumbers) {
        Range xr, yr;
        const double floor = panel.yFromZero ? 0.0 : -INFINITY;
        std::vector<Summary> summaries;
        for (const ChartSeries& s : panel.series) {
            summaries.push_back(Summarise(s));
            for (double x : s.x) xr.Add(x);
            for (const auto& line : s.lines) for (double v : line) yr.Add(v);
            const Summary& sum = summaries.back();
            for (size_t i = 0; i < sum.mean.size(); i++) {
                yr.Add(sum.mean[i]);
                if (i < sum.sd.size() && std::isfinite(sum.sd[i])) yr.Add(sum.mean[i] + sum.sd[i]), yr.Add(std::max(floor, sum.mean[i] - sum.sd[i]));
            }
        }
        // No finite x gives a 0..1 axis; a single x value is widened only upward.
        if (xr.Empty()) xr.lo = 0, xr.hi = 1;
        if (xr.hi == xr.lo) xr.hi += 1;  // one output row: times do not go below it
        if (panel.fixedY) {
            yr.lo = panel.yMin, yr.hi = panel.yMax;
        } else {
            if (yr.Empty()) yr.lo = 0, yr.hi = 1;
            if (panel.yFromZero) yr.lo = std::min(0.0, yr.lo);
            // Automatic y gets 5% padding at each end; a flat series gets 10% of |hi| or 0.5,
            // whichever is larger: all values 4 give 3.5..4.5. From zero, lo is pulled to 0 and
            // not padded below: values 10..50 give 0..52.5.
            double pad = (yr.hi - yr.lo) * 0.05;
            if (pad == 0) pad = std::max(std::fabs(yr.hi) * 0.1, 0.5);
            yr.hi += pad;
            if (!(panel.yFromZero && yr.lo == 0)) yr.lo -= pad;
        }
        // Fixed limits keep 2% margins so lines lying exactly on them are not hidden under the
        // frame.
        double yPad = panel.fixedY ? (yr.hi - yr.lo) * 0.02 : 0;  // lines at 0 and 1 stay visible
        Viewport(x0, y0, x1, y1);
        plwind(xr.lo, xr.hi, yr.lo - yPad, yr.hi + yPad);

        // x allows one tick per five small digits plus a gap; y one per 2.6 small heights, at most
        // ten.
        double xStep = TickStep(xr.hi - xr.lo, (x1 - x0) / (m_.Width("00000", m_.small) + m_.small));
        double yStep = TickStep(yr.hi - yr.lo, std::min(10.0, (y1 - y0) / (m_.small * 2.6)));
        TextHeight(m_.small);
        plsmaj(0, 0.5);
        plwidth(m_.thin * 0.6);
        plcol0(kGrid);
        // Only grid lines, in the grid colour and under the data; the frame and numbers come later
        // in ink.
        plbox("g", xStep, 0, "g", yStep, 0);

        plwidth(m_.thin);
        for (size_t k = 0; k < panel.series.size(); k++) {
            Brush(ColourOf(panel.series[k], static_cast<int>(k)), 0.22);
            Band(panel.series[k].x, summaries[k], floor);
        }
        for (size_t k = 0; k < panel.series.size(); k++) {
            const ChartSeries& s = panel.series[k];
            // Summarise made the mean from that one line and the thick pass draws it, so the thin
            // copy is skipped.
            if (s.lines.size() == 1 && s.mean.empty()) continue;  // the line is its own mean
            Brush(ColourOf(s, static_cast<int>(k)), 0.45);
            for (const auto& line : s.lines) Polyline(s.x, line);
        }
        plwidth(m_.thick);
        for (size_t k = 0; k < panel.series.size(); k++) {
            const ChartSeries& s = panel.series[k];
            Brush(ColourOf(s, static_cast<int>(k)), 1.0);
            Polyline(s.x, summaries[k].mean);
        }

        plwidth(m_.thin);
        plcol0(kInk);
        // b and c draw the frame's edges, t the ticks, n the numbers, only where this panel
        // carries them; v sets the y numbers upright.
        std::string xopt = std::string("bct") + (xNumbers ? "n" : "");
        std::string yopt = std::string("bctv") + (yNumbers ? "n" : "");
        plbox(xopt.c_str(), xStep, 0, yopt.c_str(), yStep, 0);
        TextHeight(m_.small);
        plmtex("t", 1.0, 0.5, 0.5, panel.title.c_str());
        if (!panel.yLabel.empty()) {
            TextHeight(m_.small);
            // The distance is in character heights: the width of "-0.000" plus 1.2 small heights,
            // divided by the small height, puts the label just left of the widest expected tick
            // number.
            plmtex("l", (m_.Width("-0.000", m_.small) + m_.small * 1.2) / m_.small, 0.5, 0.5, panel.yLabel.c_str());
        }
    }
};

// PLplot asks on the terminal for another device when the one set is not
// installed, so the cairo driver is looked up first.
bool ExtcairoInstalled() {
    // Looked up once per process and cached; count goes in as the arrays' size and comes back as
    // the number of devices filled in.
    static int installed = -1;
    if (installed < 0) {
        const char* menuArray[64];
        const char* nameArray[64];
        const char** menus = menuArray;
        const char** names = nameArray;
        int count = 64;
        plgDevs(&menus, &names, &count);
        installed = 0;
        for (int i = 0; i < count; i++)
            if (std::strcmp(names[i], "extcairo") == 0) installed = 1;
    }
    return installed == 1;
}

const char* const kNoDriver = "PLplot's cairo driver is not installed (Debian package plplot-driver-cairo)";

// Device, page size and the four-entry map 0 must be set before plinit; only after it is the cairo
// context handed over, and pladv(0) starts the page. The brush entry is left for Brush to fill.
void Begin(cairo_t* cr, int width, int height) {
    plsdev("extcairo");
    plspage(25.4, 25.4, width, height, 0, 0);
    plscmap0n(4);
    plscol0(kBackground, 255, 255, 255);
    plscol0(kInk, 0, 0, 0);
    plscol0(kGrid, 225, 225, 225);
    plinit();
    pl_cmd(PLESC_DEVINIT, cr);
    pladv(0);
}

}  // namespace

// Case-insensitive exact match; on false *format is left as it was, and text with spaces around it
// is refused.
bool ParseChartFormat(const std::string& text, ChartFormat* format) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "png") *format = ChartFormat::kPng;
    else if (t == "svg") *format = ChartFormat::kSvg;
    else if (t == "pdf") *format = ChartFormat::kPdf;
    else return false;
    return true;
}

// Anything other than SVG or PDF gives "png", as WriteChart draws any other format into an image
// surface.
const char* ChartFormatExtension(ChartFormat format) {
    switch (format) {
        case ChartFormat::kSvg: return "svg";
        case ChartFormat::kPdf: return "pdf";
        default: return "png";
    }
}

// Wraps i the same way ColourOf does, so a caller's colour i is the colour drawn for it; i = -1
// gives the last row.
void ChartColour(int i, int* red, int* green, int* blue) {
    const unsigned char* c = kPalette[((i % kPaletteSize) + kPaletteSize) % kPaletteSize];
    *red = c[0], *green = c[1], *blue = c[2];
}

void DrawChart(const ChartPage& page, cairo_t* cr, int width, int height) {
    // The area is painted white first, so even without the driver it shows a blank page rather
    // than what was there.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);

    if (!ExtcairoInstalled()) {
        // The missing driver is reported to stderr once per process, however many charts are
        // drawn.
        static bool told = false;
        if (!told) std::fprintf(stderr, "%s\n", kNoDriver);
        told = true;
        return;
    }
    PLINT previous, stream;
    // A new PLplot stream per chart, with the caller's current stream made current again after
    // plend1; cairo_save and cairo_restore keep PLplot's changes to the context's state inside
    // this call.
    plgstrm(&previous);
    plmkstrm(&stream);
    cairo_save(cr);
    Begin(cr, width, height);
    PageDrawer(page, width, height).Draw();
    plend1();
    cairo_restore(cr);
    plsstrm(previous);
}

namespace {

// cairo's stream callback: a short write returns a write error, which cairo records in the
// surface's status.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    FILE* fp = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, fp) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool WriteChart(const ChartPage& page, const std::string& path, ChartFormat format, int width,
                int height, std::string* error) {
    if (!ExtcairoInstalled()) {
        *error = path + ": " + kNoDriver;
        return false;
    }
    // Drawn under a temporary name and renamed into place: a full disk leaves
    // the old image, and a link at the name is replaced, its target untouched.
    WholeFile file;
    std::string why;
    if (!BeginWholeFile(path, &file, &why)) {
        *error = path + ": " + why;
        return false;
    }
    FILE* fp = file.fp;
    cairo_surface_t* surface;
    // SVG and PDF are written to the stream as they are drawn; PNG is drawn into an image in
    // memory and encoded to the stream afterwards.
    if (format == ChartFormat::kSvg)
        surface = cairo_svg_surface_create_for_stream(WriteToFile, fp, width, height);
    else if (format == ChartFormat::kPdf)
        surface = cairo_pdf_surface_create_for_stream(WriteToFile, fp, width, height);
    else
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    DrawChart(page, cr, width, height);
    cairo_destroy(cr);
    // For SVG and PDF, finishing the surface flushes the rest of the file before its status is
    // read.
    cairo_status_t status = format == ChartFormat::kPng
                                ? cairo_surface_write_to_png_stream(surface, WriteToFile, fp)
                                : (cairo_surface_finish(surface), cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    // A failed status with the stream's error flag already set is not abandoned here; that file
    // goes on to CommitWholeFile.
    if (status != CAIRO_STATUS_SUCCESS && !std::ferror(fp)) {
        AbandonWholeFile(&file);
        *error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    if (CommitWholeFile(&file, &why)) return true;
    *error = path + ": " + why;
    return false;
}
