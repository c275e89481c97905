// Reading the population data files of a sweep's runs (with the chart
// module's reader) and writing its two tidy tables. Values in results.csv are
// written as the files write them ("%g"), so each reads as the file's own
// text; the summary works on the numbers.
#include "sweep/SweepTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <limits>

#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "platform/SafeFile.h"
#include "settings/MeasuresTable.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"

// Sized to gSweepRuns and refilled by ReadRunTables; an entry with no columns means "skip this
// run" in both tables.
std::vector<PopulationData> gRunTables;
bool gSummaryEveryTime = false;

namespace {

// Every line written, the header and the last row included, ends with this pair.
const char* const kLineEnd = "\r\n";

// Commits the run's own settings so that gFileOut and gFile hold that run's values; the global
// settings keep them afterwards. Returns "" when the commit fails (its message is dropped) or the
// run writes no population file.
std::string PopulationFilePath(const SweepRun& run) {
    const char* message = nullptr;
    if (!CommitRunSettings(run, &message) || !gFileOut[kPopulationFile]) return "";
    return RunFolder(run.number) + "/" + gFile + kPopulationSuffix;
}

// Each key is followed by a comma, so the caller's next column comes straight after it.
// WriteKeyValues below keeps the same shape.
void WriteKeyHeader(std::ostream& out) {
    for (const SweptKey& k : gSweepKeys) out << CsvField(k.key) << ",";
}

void WriteKeyValues(std::ostream& out, const SweepRun& run) {
    for (const std::string& v : run.values) out << CsvField(v) << ",";
}

// An undefined value (no organism alive) is an empty cell, which R and
// pandas both read as missing.
std::string ResultText(double v) { return std::isnan(v) ? "" : CellText(v); }

// Rows go replicate by replicate, then by output time, with the measures innermost. For example, 2
// replicates, 3 times and 4 measures give 24 rows. Replicates are numbered from 1.
void WriteResultRows(std::ostream& out, const SweepRun& run, const PopulationData& data) {
    const std::vector<int> measures = MeasureColumns(data);
    for (int r = 0; r < data.replicates; r++)
        for (int row = 0; row < data.Rows(); row++) {
            if (!data.Reached(r, row)) continue;  // a stopped run never got there
            for (int column : measures) {
                out << RunFolderName(run.number) << ",";
                WriteKeyValues(out, run);
                out << run.seed << "," << r + 1 << "," << CellText(data.times[row]) << ","
                    << CsvField(data.columns[column]) << ","
                    << ResultText(data.values[column][r][row]) << kLineEnd;
            }
        }
}

// The whole table is built in memory and written in one go with WriteFileWhole. Runs whose entry
// has no columns add no rows.
bool WriteResults(const std::string& path, std::string* why) {
    std::ostringstream out;
    out << "run,";
    WriteKeyHeader(out);
    out << "seed,replicate,time,measure,value" << kLineEnd;
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (!gRunTables[i].columns.empty()) WriteResultRows(out, gSweepRuns[i], gRunTables[i]);
    return WriteFileWhole(path, out.str(), why);
}

// Values of one measure at output row `row`, over the combination's done
// runs and their replicates (NaN where undefined or not reached).
std::vector<double> RowValues(int combination, const std::string& measure, int row) {
    // A run lacking this measure, or with fewer rows than `row`, adds nothing. Every other run
    // adds one value per replicate.
    std::vector<double> values;
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        const PopulationData& data = gRunTables[i];
        if (gSweepRuns[i].combination != combination || data.columns.empty()) continue;
        const int column = data.Column(measure);
        if (column < 0 || row >= data.Rows()) continue;
        for (int r = 0; r < data.replicates; r++) values.push_back(data.values[column][r][row]);
    }
    return values;
}

void WriteSummaryRow(std::ostream& out, const SweepRun& run, const std::string& measure, double time,
                     const std::vector<double>& values) {
    // low and high start as NaN and stay NaN when every value is NaN, so FigureText prints them as
    // NA, like mean and sd.
    double mean, sd;
    const int n = MeanAndDeviation(values, &mean, &sd);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double low = nan, high = nan;
    for (double v : values)
        if (!std::isnan(v)) {
            low = std::isnan(low) ? v : std::min(low, v);
            high = std::isnan(high) ? v : std::max(high, v);
        }
    WriteKeyValues(out, run);
    out << CsvField(measure) << "," << n << "," << FigureText(mean) << "," << FigureText(sd) << ","
        << FigureText(low) << "," << FigureText(high) << "," << CellText(time) << kLineEnd;
}

// The first done run of each combination stands for its measures.
const PopulationData* FirstTable(int combination, const SweepRun** run) {
    // Scans gSweepRuns in order and sets *run only on a match. *run is left untouched when it
    // returns null.
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (gSweepRuns[i].combination == combination && !gRunTables[i].columns.empty()) {
            *run = &gSweepRuns[i];
            return &gRunTables[i];
        }
    return nullptr;
}

bool WriteSummary(const std::string& path, std::string* why) {
    std::ostringstream out;
    WriteKeyHeader(out);
    out << "measure,n,mean,sd,min,max,time" << kLineEnd;
    for (int c = 0; c < gSweepCombinations; c++) {
        const SweepRun* run = nullptr;
        const PopulationData* first = FirstTable(c, &run);
        if (first == nullptr) continue;
        // The times and the number of rows come from the first table only. Other runs are matched
        // to it by row index, not by time.
        const int last = first->Rows() - 1;
        for (int column : MeasureColumns(*first)) {
            const std::string& measure = first->columns[column];
            // With gSummaryEveryTime the loop starts at row 0; otherwise it runs once, at the last
            // row.
            for (int row = gSummaryEveryTime ? 0 : last; row <= last; row++)
                WriteSummaryRow(out, *run, measure, first->times[row], RowValues(c, measure, row));
        }
    }
    return WriteFileWhole(path, out.str(), why);
}

}  // namespace

std::string ReadRunTables() {
    std::string report;
    // Every entry is reset on each call, so runs that are no longer done lose any table read
    // before.
    gRunTables.assign(gSweepRuns.size(), PopulationData{});
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        if (gRunRecords[i].state != kRunDone) continue;
        std::string path = PopulationFilePath(gSweepRuns[i]), error;
        if (path.empty()) continue;  // population data switched off: nothing to tabulate
        if (!ReadPopulationData(path, &gRunTables[i], &error)) {
            // A failed read clears the entry, so that no partly read data reaches the tables.
            gRunTables[i] = PopulationData{};
            report += error + "\n";
        }
    }
    return report;
}

std::string WriteSweepTables() {
    std::string results = gSweepDir + "/results.csv", summary = gSweepDir + "/summary.csv";
    std::string why;
    // summary.csv is attempted only when results.csv was written.
    if (!WriteResults(results, &why)) return "cannot write " + results + ": " + why;
    if (!WriteSummary(summary, &why)) return "cannot write " + summary + ": " + why;
    return "";
}

std::vector<int> MeasureColumns(const PopulationData& data) {
    std::vector<int> columns;
    for (size_t c = 0; c < data.columns.size(); c++) {
        const MeasureRow* m = FindMeasureRow(data.columns[c]);
        // A column the measures table does not know (m is null) is kept, as are those marked
        // inSweeps.
        if (m == nullptr || m->inSweeps) columns.push_back(static_cast<int>(c));
    }
    return columns;
}

std::string CellText(double v) {
    // NA here. In results.csv, ResultText turns NaN into an empty cell instead.
    if (std::isnan(v)) return "NA";
    char text[32];
    // "%g" gives six significant digits, for example 0.123456789 becomes 0.123457.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

int MeanAndDeviation(const std::vector<double>& values, double* mean, double* sd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    int n = 0;
    for (double v : values)
        if (!std::isnan(v)) sum += v, n++;
    *mean = n == 0 ? nan : sum / n;
    double squares = 0;
    for (double v : values)
        if (!std::isnan(v)) squares += (v - *mean) * (v - *mean);
    *sd = n < 2 ? nan : std::sqrt(squares / (n - 1));
    return n;
}

std::string FigureText(double v) {
    // NA is what R and pandas both read as a missing value.
    if (std::isnan(v)) return "NA";
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

std::string CsvField(const std::string& text) {
    // A field with no comma, quote, CR or LF is returned as it is. Otherwise it is wrapped in
    // quotes and each inner quote is doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}
