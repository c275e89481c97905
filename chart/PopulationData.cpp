// Reading the population data file: two "Time" lines (row numbers, then the
// time of each row), then the lines of each column, one per replicate, under
// the same label. The number of replicates is the length of the first run of
// equal labels; every other column must have as many lines.
#include "chart/PopulationData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/TextFile.h"
#include "settings/MeasuresTable.h"
#include "settings/SettingsFile.h"

namespace {

// A line is kept as its place in the text and split into cells only when it
// is read, so a large file is held once as text and once as numbers, never
// as a string per cell.
struct Line {
    int number;  // 1-based, as an editor shows it
    const std::string* text;
    size_t begin, end;

    std::vector<std::string> Cells() const;
    std::string Label() const;
};

std::vector<std::string> SplitCells(std::string text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = text.find('\t', start);
        cells.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // Every cell the program writes is followed by a tab.
    if (cells.size() > 1 && cells.back().empty()) cells.pop_back();
    return cells;
}

std::vector<std::string> Line::Cells() const { return SplitCells(text->substr(begin, end - begin)); }

std::string Line::Label() const {
    size_t tab = text->find('\t', begin);
    std::string label = text->substr(begin, std::min(tab, end) - begin);
    if (tab >= end && !label.empty() && label.back() == '\r') label.pop_back();
    return label;
}

// Lines of the text; blank lines at the end of the file are dropped.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    for (int number = 1; start < text.size(); number++) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline;
        lines.push_back({number, &text, start, end});
        start = end + 1;
    }
    while (!lines.empty() && lines.back().Cells().size() == 1 && lines.back().Cells()[0].empty())
        lines.pop_back();
    return lines;
}

// A cell as the program writes it with "%g", or the text another platform's
// runtime gives a value that is not a number ("-1.#IND", "1.#INF").
bool ParseCell(const std::string& cell, double* value) {
    if (cell.empty()) return false;
    const char* begin = cell.c_str();
    char* end = nullptr;
    *value = std::strtod(begin, &end);
    if (end != begin && *end == '\0') return true;
    if (cell.find("#IND") != std::string::npos || cell.find("#QNAN") != std::string::npos ||
        cell.find("#SNAN") != std::string::npos) {
        *value = NAN;
        return true;
    }
    if (cell.find("#INF") != std::string::npos) {
        *value = cell[0] == '-' ? -INFINITY : INFINITY;
        return true;
    }
    return false;
}

class Reader {
public:
    Reader(const std::string& path, std::string* error) : path_(path), error_(error) {}

    bool Fail(int line, const std::string& message) {
        *error_ = path_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }
    bool FailFile(const std::string& message) {
        *error_ = path_ + ": " + message;
        return false;
    }

    // The values after the label; each line must have one per output row.
    bool Values(const Line& line, size_t rows, std::vector<double>* out) {
        const std::vector<std::string> cells = line.Cells();
        if (cells.size() != rows + 1)
            return Fail(line.number, "expected " + std::to_string(rows) + " values after the label, found " +
                                         std::to_string(cells.size() - 1));
        out->resize(rows);
        for (size_t i = 0; i < rows; i++)
            if (!ParseCell(cells[i + 1], &(*out)[i]))
                return Fail(line.number, "cell " + std::to_string(i + 2) + " \"" + Echo(cells[i + 1]) +
                                             "\" is not a number");
        return true;
    }

    bool TimeLines(const std::vector<Line>& lines, PopulationData* data) {
        for (int i = 0; i < 2; i++) {
            if (static_cast<int>(lines.size()) <= i)
                return FailFile("ends after " + std::to_string(lines.size()) +
                                " line(s); a population data file starts with two \"Time\" lines");
            if (lines[i].Label() != "Time")
                return Fail(lines[i].number, "expected the label \"Time\", found \"" + Echo(lines[i].Label()) +
                                                 "\" (not a population data file?)");
        }
        size_t rows = lines[0].Cells().size() - 1;
        if (rows == 0) return Fail(1, "no output rows after the label \"Time\"");
        std::vector<double> numbers;
        if (!Values(lines[0], rows, &numbers) || !Values(lines[1], rows, &data->times)) return false;
        for (size_t i = 1; i < rows; i++)
            if (!(data->times[i] > data->times[i - 1]))
                return Fail(2, "times must increase: cell " + std::to_string(i + 2) + " is not after cell " +
                                   std::to_string(i + 1));
        return true;
    }

    bool ColumnLines(const std::vector<Line>& lines, PopulationData* data) {
        const size_t rows = data->times.size();
        if (lines.size() <= 2) return FailFile("has the two \"Time\" lines but no column lines");
        size_t i = 2;
        while (i < lines.size()) {
            const std::string label = lines[i].Label();
            if (label.empty()) return Fail(lines[i].number, "a line without a label");
            size_t first = i;
            std::vector<std::vector<double>> replicates;
            for (; i < lines.size() && lines[i].Label() == label; i++) {
                replicates.emplace_back();
                if (!Values(lines[i], rows, &replicates.back())) return false;
            }
            int count = static_cast<int>(replicates.size());
            if (data->columns.empty()) data->replicates = count;
            if (count != data->replicates)
                return Fail(lines[first].number,
                            "column \"" + Echo(label) + "\" has " + std::to_string(count) + " line(s), but \"" +
                                data->columns[0] + "\" has " + std::to_string(data->replicates) +
                                " (one line per replicate)");
            data->columns.push_back(label);
            data->values.push_back(std::move(replicates));
        }
        return true;
    }

private:
    std::string path_;
    std::string* error_;
};

void FindReplicatesThatRan(PopulationData* data) {
    data->ran.assign(data->replicates, false);
    for (const auto& column : data->values)
        for (int r = 0; r < data->replicates; r++)
            for (double v : column[r])
                if (v != 0) data->ran[r] = true;
}

// Where no organism lived, the file holds 0 for the allele frequencies and
// the means over organisms, which are undefined: they become NaN, so charts
// leave a gap and means go over the replicates alive at that time.
void MarkUndefined(PopulationData* data) {
    const int n = data->Column(kMeasureRows[0].label);
    if (n < 0) return;
    std::vector<int> undefined;
    for (int c = 0; c < static_cast<int>(data->columns.size()); c++) {
        const MeasureRow* m = FindMeasureRow(data->columns[c]);
        if (c < n || (m != nullptr && m->perOrganism)) undefined.push_back(c);
    }
    for (int r = 0; r < data->replicates; r++)
        for (int i = 0; i < data->Rows(); i++)
            if (data->values[n][r][i] == 0)
                for (int c : undefined) data->values[c][r][i] = NAN;
}

// The stop that the settings file beside the data records, if any. A file
// that cannot be read says nothing: older runs have none.
void ReadStop(PopulationData* data) {
    const std::string settings = SettingsPathBeside(data->path);
    SettingsFile file;
    std::string message;
    if (settings.empty() || !ReadSettingsFile(settings, &file, &message)) return;
    const RunLine* line = FindRunLine(file, kStoppedKey);
    int replicate, step;
    if (line != nullptr && ParseStopped(line->value, &replicate, &step)) ApplyStop(data, replicate, step);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool PopulationData::Reached(int r, int row) const {
    if (!ran[r]) return false;
    return r + 1 != stoppedReplicate || std::lround(times[row] * 100) <= stoppedStep;
}

int PopulationData::Column(const std::string& label) const {
    for (size_t c = 0; c < columns.size(); c++)
        if (columns[c] == label) return static_cast<int>(c);
    return -1;
}

// The traits come first, then the measures, N first.
int TraitColumns(const PopulationData& data) {
    int n = data.Column(kMeasureRows[0].label);
    return n < 0 ? 0 : n;
}

bool ParsePopulationData(const std::string& text, const std::string& path, PopulationData* data,
                         std::string* error) {
    *data = PopulationData();
    data->path = path;
    Reader reader(path, error);
    if (EndsWith(path, "(CV).txt"))
        return reader.FailFile("is a coefficient-of-variation file; charts are drawn from the "
                               "population data file beside it");
    if (text.empty()) return reader.FailFile("is empty");
    std::vector<Line> lines = SplitLines(text);
    if (!reader.TimeLines(lines, data) || !reader.ColumnLines(lines, data)) return false;
    FindReplicatesThatRan(data);
    MarkUndefined(data);
    return true;
}

void ApplyStop(PopulationData* data, int replicate, int step) {
    data->stoppedReplicate = replicate;
    data->stoppedStep = step;
    for (int r = replicate; r < data->replicates; r++) data->ran[r] = false;
    for (auto& column : data->values)
        for (int r = replicate - 1; r < data->replicates; r++) {
            if (r < 0) continue;
            for (int i = 0; i < data->Rows(); i++)
                if (r >= replicate || std::lround(data->times[i] * 100) > step) column[r][i] = NAN;
        }
}

std::string StopText(const PopulationData& data) {
    if (data.stoppedReplicate == 0) return "";
    char time[32];
    std::snprintf(time, sizeof time, "%g", data.stoppedStep / 100.0);
    return "stopped at replicate " + std::to_string(data.stoppedReplicate) + ", time " + time;
}

std::string SettingsPathBeside(const std::string& populationPath) {
    const std::string suffix = " Population Data.txt";
    if (!EndsWith(populationPath, suffix)) return "";
    return populationPath.substr(0, populationPath.size() - suffix.size()) + " Settings.txt";
}

bool ReadPopulationData(const std::string& path, PopulationData* data, std::string* error) {
    std::string text, why;
    if (!ReadTextFile(path, kPopulationFileLimit, &text, &why)) {
        *error = path + ": cannot be opened: " + why;
        return false;
    }
    if (!ParsePopulationData(text, path, data, error)) return false;
    ReadStop(data);
    return true;
}
