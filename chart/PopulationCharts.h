// The charts of population data files: allele frequencies (a panel per trait),
// population size, and the rates and means. With several files each file is
// one colour, named in the legend; replicates that a stopped run never reached
// are left out.
#pragma once

#include <string>
#include <vector>

#include "chart/Chart.h"
#include "chart/PopulationData.h"

enum class ChartKind { kAlleles, kPopulation, kRates };

// Names as the charts' file names and choosers use them.
const char* ChartKindName(ChartKind kind);  // "Alleles", "N", "Rates"
const char* ChartKindTitle(ChartKind kind); // "Allele frequencies", ...
extern const ChartKind kChartKinds[3];

// What a page shows besides the data: the title's first line (the file
// name(s)), its second (the settings that differ from the defaults), and for
// allele charts the traits to show (empty: all of them, in file order).
struct ChartRequest {
    ChartKind kind = ChartKind::kAlleles;
    std::vector<std::string> traits;
    std::string subtitle;
};

// The page of one kind for one or more files. Series of file i are named
// after the file (its base name without " Population Data.txt").
ChartPage PopulationChart(const std::vector<PopulationData>& files, const ChartRequest& request);

// One column of a file as a series set: its replicates that ran.
ChartSeries ColumnSeries(const PopulationData& data, int column);

// "Trial" for ".../Trial Population Data.txt"; the file name otherwise.
std::string RunName(const std::string& path);

// The trait names of data not found among its columns; empty when all are.
std::vector<std::string> UnknownTraits(const PopulationData& data, const std::vector<std::string>& traits);
