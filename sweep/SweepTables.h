// The sweep's tables, made from the population data files of its done runs:
// results.csv, one row per run, replicate, output time and measure (rows
// past a stop left out, undefined values empty), and summary.csv, per
// combination and measure at the last output time (or every one). Both are
// CSV as RFC 4180 has it (comma separated, CRLF line ends, fields with a
// comma, quote or line end quoted), so that R's read.csv and pandas take them
// as they are.
#pragma once

#include <string>
#include <vector>

#include "chart/PopulationData.h"

// The done runs' population files, index by index of gSweepRuns (no columns
// for the others).
extern std::vector<PopulationData> gRunTables;

// The columns of a file that the sweep shows: the traits and the measures
// that the measures table marks for sweeps (all but the two "unused" ones).
std::vector<int> MeasureColumns(const PopulationData& data);
// A value as the population file writes it ("%g"); NA for one that is not a
// number.
std::string CellText(double v);

// Reads the population file of every done run into gRunTables; a done run
// whose file cannot be read is reported in the result (one line each).
std::string ReadRunTables();
// Whether summary.csv has a row at every output time (--summary all) rather
// than at the last one only.
extern bool gSummaryEveryTime;

// results.csv and summary.csv in gSweepDir. Empty, or what failed.
std::string WriteSweepTables();

// Mean and sample standard deviation (NaN below two values) of the values
// that are numbers; the undefined ones (NaN) are left out. Returns how many
// values they rest on.
int MeanAndDeviation(const std::vector<double>& values, double* mean, double* sd);
// A summary figure: 12 significant digits, which the files' 6 digits leave
// exact and which hide the sums' rounding (0.59, not 0.5900000000000001).
std::string FigureText(double v);
// One CSV field, quoted when it must be.
std::string CsvField(const std::string& text);
