// The in-memory population table filled at every output step, and the two
// files made from it when the run is completed: the population data and the
// coefficient of variation across replicates.
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"
#include "settings/MeasuresTable.h"

namespace {

bool sRowRecorded = false;  // gCStart is taken from the first row of the run
int sLastRow = 0;           // highest row stored in any replicate

int Columns() { return gNumberOfTraits + kMeasureRowCount; }

void WriteTimeLines(FILE* fp) {
    std::fputs("Time\t", fp);
    for (int i = gCStart; i <= gCEnd; i++) PutWhole(fp, i);
    PutLineEnd(fp);
    std::fputs("Time\t", fp);
    for (int i = gCStart; i <= gCEnd; i++) PutWhole(fp, i * gOutputStep);
    PutLineEnd(fp);
}

void WriteLabelledLine(FILE* fp, int column, const std::vector<std::vector<double>>& rows) {
    std::fprintf(fp, "%s\t", gIndexName[column]);
    for (int i = gCStart; i <= gCEnd; i++) PutReal(fp, rows[i][column]);
    PutLineEnd(fp);
}

// The two "Time" lines, then the lines of each column.
template <typename WriteColumn>
void WriteTableFile(const char* suffix, WriteColumn writeColumn) {
    std::string name = OutputFileName(suffix);
    WholeFile file;
    if (!OpenReplacement(name, &file)) return;
    WriteTimeLines(file.fp);
    for (int c = 0; c < Columns(); c++) {
        writeColumn(file.fp, c);
        CheckOutputFile(file.fp, name);
    }
    CommitReplacement(&file);
}

// One line per column and replicate; the replicate is told by the line's place.
void WritePopulationFile() {
    WriteTableFile(kPopulationSuffix, [](FILE* fp, int c) {
        for (const auto& replicate : gItem) WriteLabelledLine(fp, c, replicate);
    });
}

// Sample standard deviation over the replicates divided by their mean. With one
// replicate, or a mean of 0, the cell is not a number; that is what it is.
void ComputeVariation() {
    const double n = static_cast<double>(gItem.size());
    for (int c = 0; c < Columns(); c++) {
        for (int i = gCStart; i <= gCEnd; i++) {
            double sum = 0;
            for (const auto& replicate : gItem) sum += replicate[i][c];
            double mean = sum / n;
            double ss = 0;
            for (const auto& replicate : gItem) ss += std::pow(replicate[i][c] - mean, 2);
            gItem2[i][c] = std::sqrt(ss / (n - 1)) / mean;
        }
    }
}

void WriteVariationFile() {
    WriteTableFile(kVariationSuffix,
                   [](FILE* fp, int c) { WriteLabelledLine(fp, c, gItem2); });
}

}  // namespace

namespace {
size_t TableRows() { return gOutputStep > 0 ? static_cast<size_t>(gStopTime / gOutputStep) + 1 : 1; }
}  // namespace

// Every output row of the run, 0 to gStopTime / gOutputStep, has its place, so
// long runs with a short output step lose nothing.
void ClearPopulationTables() {
    const size_t rows = TableRows();
    int replicates = std::max(gReplicates, 0);
    gItem.assign(replicates, std::vector<std::vector<double>>(
                                 rows, std::vector<double>(kOutputColumns, 0.0)));
    gItem2.assign(rows, std::vector<double>(kOutputColumns, 0.0));
    gCStart = 0;
    gCEnd = 0;
    sRowRecorded = false;
    sLastRow = 0;
}

void FitPopulationTables() {
    const size_t rows = TableRows();
    for (auto& replicate : gItem) replicate.resize(rows, std::vector<double>(kOutputColumns, 0.0));
    gItem2.resize(rows, std::vector<double>(kOutputColumns, 0.0));
}

void RemoveOldPopulationFiles() {
    if (gFileOut[kPopulationFile]) unlink(OutputFileName(kPopulationSuffix).c_str());
    if (gFileOut[kVariationFile]) unlink(OutputFileName(kVariationSuffix).c_str());
}

void WriteFirstPopulation() {
    TotalStats();
    FinalStats();
    WriteData();
}

void WriteData() {
    int r = gReplicateCounter - 1;
    int row = static_cast<int>(gMasterClock / gOutputStep);
    // Rows outside the table (a clock past the stop time) are dropped.
    if (r < 0 || r >= static_cast<int>(gItem.size())) return;
    if (row < 0 || row >= static_cast<int>(gItem[r].size())) return;
    std::vector<double>& cells = gItem[r][row];
    for (int t = 0; t < gNumberOfTraits; t++) cells[t] = gAlleleFreq[t];
    for (int m = 0; m < kMeasureRowCount; m++) cells[gNumberOfTraits + m] = MeasureValue(kMeasureRows[m]);
    if (!sRowRecorded) {
        gCStart = row;
        sRowRecorded = true;
    }
    sLastRow = std::max(sLastRow, row);
}

void ParseData() {
    const int rows = static_cast<int>(gItem2.size());
    if (rows == 0) return;
    // A run stopped early in a later replicate still writes every row that an
    // earlier replicate reached; the clock alone would cut them off.
    gCEnd = std::max(static_cast<int>(gMasterClock / gOutputStep), sLastRow);
    gCEnd = std::min(gCEnd, rows - 1);
    if (gFileOut[kPopulationFile]) WritePopulationFile();
    if (gFileOut[kVariationFile]) {
        ComputeVariation();
        WriteVariationFile();
    }
}

PopulationMarks GetPopulationMarks() { return PopulationMarks{sRowRecorded, sLastRow}; }

void SetPopulationMarks(const PopulationMarks& marks) {
    sRowRecorded = marks.rowRecorded;
    sLastRow = marks.lastRow;
}
