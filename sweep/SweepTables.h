// The sweep's tables, made from the population data files of its done runs:
// results.csv, one row per run, replicate, output time and measure, and
// summary.csv, per combination and measure at the last output time. Both are
// CSV as RFC 4180 has it (comma separated, CRLF line ends, fields with a
// comma, quote or line end quoted), so that R's read.csv and pandas take them
// as they are.
#pragma once

#include <string>
#include <vector>

// One population data file: a line per column and replicate, a cell per output
// row, every cell followed by a tab.
struct PopulationTable {
    std::vector<std::string> times;     // the second "Time" line
    std::vector<std::string> measures;  // the column labels, "unused" left out
    int replicates = 0;
    // cells[replicate][measure][row], the text as written
    std::vector<std::vector<std::vector<std::string>>> cells;
};

bool ReadPopulationTable(const std::string& path, PopulationTable* table, std::string* error);

// The done runs' tables, index by index of gSweepRuns (empty for others).
extern std::vector<PopulationTable> gRunTables;

// Reads the population file of every done run into gRunTables; a done run
// whose file cannot be read is reported in the result (one line each).
std::string ReadRunTables();
// results.csv and summary.csv in gSweepDir. Empty, or what failed.
std::string WriteSweepTables();

// Mean and sample standard deviation (NaN below two values) of values.
void MeanAndDeviation(const std::vector<double>& values, double* mean, double* sd);
// A summary figure: 12 significant digits, which the files' 6 digits leave
// exact and which hide the sums' rounding (0.59, not 0.5900000000000001).
std::string FigureText(double v);
// One CSV field, quoted when it must be.
std::string CsvField(const std::string& text);
