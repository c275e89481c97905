// Reading the population data files of a sweep's runs and writing its two
// tidy tables. Values in results.csv are the files' own texts, so nothing is
// lost or rounded twice; the summary works on their numbers.
#include "sweep/SweepTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "model/Globals.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"

std::vector<PopulationTable> gRunTables;

namespace {

const char* const kLineEnd = "\r\n";

std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    return cells;  // the tab that ends every line leaves no empty last cell
}

std::string PopulationFilePath(const SweepRun& run) {
    const char* message = nullptr;
    if (!CommitRunSettings(run, &message) || !gFileOut[0]) return "";
    return RunFolder(run.number) + "/" + gFile + " Population Data.txt";
}

void WriteKeyHeader(std::ostream& out) {
    for (const SweptKey& k : gSweepKeys) out << CsvField(k.key) << ",";
}

void WriteKeyValues(std::ostream& out, const SweepRun& run) {
    for (const std::string& v : run.values) out << CsvField(v) << ",";
}

void WriteResultRows(std::ostream& out, const SweepRun& run, const PopulationTable& t) {
    for (int r = 0; r < t.replicates; r++)
        for (size_t row = 0; row < t.times.size(); row++)
            for (size_t m = 0; m < t.measures.size(); m++) {
                out << RunFolderName(run.number) << ",";
                WriteKeyValues(out, run);
                out << run.seed << "," << r + 1 << "," << t.times[row] << ","
                    << CsvField(t.measures[m]) << "," << t.cells[r][m][row] << kLineEnd;
            }
}

bool WriteResults(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "run,";
    WriteKeyHeader(out);
    out << "seed,replicate,time,measure,value" << kLineEnd;
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (!gRunTables[i].measures.empty()) WriteResultRows(out, gSweepRuns[i], gRunTables[i]);
    return static_cast<bool>(out.flush());
}

// Values of one measure at the last output time, over the combination's done
// runs and their replicates.
std::vector<double> LastValues(int combination, const std::string& measure) {
    std::vector<double> values;
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        const PopulationTable& t = gRunTables[i];
        if (gSweepRuns[i].combination != combination || t.measures.empty()) continue;
        auto at = std::find(t.measures.begin(), t.measures.end(), measure);
        if (at == t.measures.end()) continue;
        for (int r = 0; r < t.replicates; r++)
            values.push_back(std::strtod(t.cells[r][at - t.measures.begin()].back().c_str(), nullptr));
    }
    return values;
}

// The first done run of each combination stands for its measures.
const PopulationTable* FirstTable(int combination, const SweepRun** run) {
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (gSweepRuns[i].combination == combination && !gRunTables[i].measures.empty()) {
            *run = &gSweepRuns[i];
            return &gRunTables[i];
        }
    return nullptr;
}

bool WriteSummary(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    WriteKeyHeader(out);
    out << "measure,n,mean,sd,min,max" << kLineEnd;
    for (int c = 0; c < gSweepCombinations; c++) {
        const SweepRun* run = nullptr;
        const PopulationTable* first = FirstTable(c, &run);
        if (first == nullptr) continue;
        for (const std::string& measure : first->measures) {
            std::vector<double> values = LastValues(c, measure);
            double mean, sd;
            MeanAndDeviation(values, &mean, &sd);
            WriteKeyValues(out, *run);
            out << CsvField(measure) << "," << values.size() << "," << FigureText(mean) << ","
                << FigureText(sd) << ","
                << FigureText(*std::min_element(values.begin(), values.end())) << ","
                << FigureText(*std::max_element(values.begin(), values.end())) << kLineEnd;
        }
    }
    return static_cast<bool>(out.flush());
}

}  // namespace

bool ReadPopulationTable(const std::string& path, PopulationTable* table, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    *table = PopulationTable{};
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(SplitCells(line));
    if (lines.size() < 3 || lines[1].empty() || lines[1][0] != "Time" ||
        lines[2].empty()) {
        *error = path + ": not a population data file (no \"Time\" lines)";
        return false;
    }
    table->times.assign(lines[1].begin() + 1, lines[1].end());
    // The lines of one column follow each other, one per replicate.
    size_t replicates = 1;
    while (2 + replicates < lines.size() && !lines[2 + replicates].empty() &&
           lines[2 + replicates][0] == lines[2][0])
        replicates++;
    table->replicates = static_cast<int>(replicates);
    table->cells.assign(replicates, {});
    for (size_t l = 2; l < lines.size(); l++) {
        const std::vector<std::string>& cells = lines[l];
        if (cells.size() != table->times.size() + 1) {
            *error = path + ":" + std::to_string(l + 1) + ": " +
                     std::to_string(static_cast<int>(cells.size()) - 1) +
                     " values where the time line has " + std::to_string(table->times.size());
            return false;
        }
        if (cells[0] == "unused") continue;
        const size_t r = (l - 2) % replicates;
        if (r == 0) table->measures.push_back(cells[0]);
        table->cells[r].emplace_back(cells.begin() + 1, cells.end());
    }
    if ((lines.size() - 2) % replicates != 0) {
        *error = path + ": the last column has lines missing";
        return false;
    }
    return true;
}

std::string ReadRunTables() {
    std::string report;
    gRunTables.assign(gSweepRuns.size(), PopulationTable{});
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        if (gRunRecords[i].state != kRunDone) continue;
        std::string path = PopulationFilePath(gSweepRuns[i]), error;
        if (path.empty()) continue;  // population data switched off: nothing to tabulate
        if (!ReadPopulationTable(path, &gRunTables[i], &error)) {
            gRunTables[i] = PopulationTable{};
            report += error + "\n";
        }
    }
    return report;
}

std::string WriteSweepTables() {
    std::string results = gSweepDir + "/results.csv", summary = gSweepDir + "/summary.csv";
    if (!WriteResults(results)) return "cannot write " + results;
    if (!WriteSummary(summary)) return "cannot write " + summary;
    return "";
}

void MeanAndDeviation(const std::vector<double>& values, double* mean, double* sd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (double v : values) sum += v;
    *mean = values.empty() ? nan : sum / values.size();
    double squares = 0;
    for (double v : values) squares += (v - *mean) * (v - *mean);
    *sd = values.size() < 2 ? nan : std::sqrt(squares / (values.size() - 1));
}

std::string FigureText(double v) {
    // NA is what R and pandas both read as a missing value.
    if (std::isnan(v)) return "NA";
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}
