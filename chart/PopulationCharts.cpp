// Pages of the population data charts, built from the columns of the files.
#include "chart/PopulationCharts.h"

#include "settings/MeasuresTable.h"

namespace {

// Everything after the last '/', or the whole path when it has none; "runs/Trial Population
// Data.txt" gives "Trial Population Data.txt".
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileNames(const std::vector<PopulationData>& files) {
    std::string names;
    // The first name gets no separator because i is 0, so two files give "a.txt, b.txt" and no
    // files give "".
    for (size_t i = 0; i < files.size(); i++) names += (i ? ", " : "") + BaseName(files[i].path);
    return names;
}

// A panel with column `label` of every file that has it, one set per file.
ChartPanel ColumnPanel(const std::vector<PopulationData>& files, const std::string& label,
                       const std::string& title) {
    ChartPanel panel;
    panel.title = title;
    for (size_t i = 0; i < files.size(); i++) {
        // Files without this column are skipped, so a panel can have fewer sets than there are
        // files.
        int c = files[i].Column(label);
        if (c < 0) continue;
        ChartSeries s = ColumnSeries(files[i], c);
        // The colour is the file's index, not the set's position, so a file keeps its colour on
        // every panel; if only files 0 and 2 have the column, their colours are 0 and 2.
        s.colour = static_cast<int>(i);
        panel.series.push_back(s);
    }
    return panel;
}

std::vector<std::string> TraitsToShow(const std::vector<PopulationData>& files,
                                      const std::vector<std::string>& asked) {
    // Traits that were asked for are returned as they are, without checking them against the
    // columns; with no files, an empty request stays empty.
    if (!asked.empty() || files.empty()) return asked;
    const PopulationData& first = files[0];
    // Every column before N in the first file, in file order; if that file has no N column,
    // TraitColumns gives 0 and the page has no panels.
    return std::vector<std::string>(first.columns.begin(), first.columns.begin() + TraitColumns(first));
}

}  // namespace

// The three kinds in the order they are listed to callers, allele frequencies first.
const ChartKind kChartKinds[3] = {ChartKind::kAlleles, ChartKind::kPopulation, ChartKind::kRates};

const char* ChartKindName(ChartKind kind) {
    switch (kind) {
        case ChartKind::kPopulation: return "N";
        case ChartKind::kRates: return "Rates";
        // Only kAlleles reaches this branch, so it gives the allele name.
        default: return "Alleles";
    }
}

const char* ChartKindTitle(ChartKind kind) {
    switch (kind) {
        case ChartKind::kPopulation: return "Population size N";
        case ChartKind::kRates: return "Rates and means";
        default: return "Allele frequencies";
    }
}

std::string RunName(const std::string& path) {
    std::string name = BaseName(path);
    const std::string suffix = " Population Data.txt";
    // The strict '>' keeps a file named exactly the suffix whole, so the run name is never empty.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

ChartSeries ColumnSeries(const PopulationData& data, int column) {
    ChartSeries s;
    s.name = RunName(data.path);
    s.x = data.times;
    for (int r = 0; r < data.replicates; r++)
        if (data.ran[r]) s.lines.push_back(data.values[column][r]);
    return s;
}

std::vector<std::string> UnknownTraits(const PopulationData& data, const std::vector<std::string>& traits) {
    std::vector<std::string> unknown;
    for (const std::string& t : traits) {
        int c = data.Column(t);
        // A label found at or after N is a measure, not a trait, so it counts as unknown as well.
        if (c < 0 || c >= TraitColumns(data)) unknown.push_back(t);
    }
    return unknown;
}

ChartPage PopulationChart(const std::vector<PopulationData>& files, const ChartRequest& request) {
    ChartPage page;
    // The kind's title and then the file names, e.g. "Rates and means - a.txt, b.txt".
    page.title = std::string(ChartKindTitle(request.kind)) + " - " + FileNames(files);
    page.subtitle = request.subtitle;
    switch (request.kind) {
        case ChartKind::kAlleles:
            page.sharedAxes = true;
            page.yLabel = "frequency of the high-value allele";
            for (const std::string& trait : TraitsToShow(files, request.traits)) {
                ChartPanel panel = ColumnPanel(files, trait, trait);
                // Each allele panel keeps a fixed y range, and the shared axes line the panels up
                // with one another.
                panel.fixedY = true;
                page.panels.push_back(panel);
            }
            break;
        case ChartKind::kPopulation:
            // One panel, its axis titled as the measure.
            for (const MeasureRow* m : ChartMeasures(MeasureChart::Population)) {
                // The panel has no title of its own; the measure's axis title labels its y axis
                // instead.
                ChartPanel panel = ColumnPanel(files, m->label, "");
                panel.yFromZero = m->fromZero;
                panel.yLabel = m->axisTitle;
                page.panels.push_back(panel);
            }
            break;
        case ChartKind::kRates:
            // A panel per measure, titled as the measure.
            for (const MeasureRow* m : ChartMeasures(MeasureChart::Rates)) {
                // Here the axis title is used as the panel's title, and no y label is set.
                ChartPanel panel = ColumnPanel(files, m->label, m->axisTitle);
                panel.yFromZero = m->fromZero;
                page.panels.push_back(panel);
            }
            break;
    }
    return page;
}
