// The population data file read back for charts: the table the program writes
// at the end of a run ("<base> Population Data.txt"), one line per column and
// replicate, one cell per output row. The reader takes any number of
// replicates and rows and tolerates what older or hand-saved files carry (no
// trailing tab, Windows line ends, the platform's texts for values that are
// not numbers); anything else is refused with the file and line named.
#pragma once

#include <string>
#include <vector>

struct PopulationData {
    std::string path;           // as given to the reader
    std::vector<double> times;  // time of each output row, in time units
    int replicates = 0;         // lines per column
    // Column labels in file order: the 23 trait names, then the labels of the
    // measures table (settings/MeasuresTable.h): N, rR, unused, ... r.
    std::vector<std::string> columns;
    // values[column][replicate][row]; NaN where the file holds no number.
    std::vector<std::vector<std::vector<double>>> values;
    // Replicates that ran: a replicate that a stopped run never reached is
    // all zeros, even its founding row, and is left out of every chart.
    std::vector<bool> ran;
    // Where the run was stopped before its end, as its settings file beside
    // this file records it ("stopped = 3 450.00"); 0 when it ran to its end or
    // nothing says otherwise. Rows past the stop hold NaN, like the values
    // that are undefined where no organism lived (N = 0: allele frequencies
    // and the means over organisms).
    int stoppedReplicate = 0;
    int stoppedStep = 0;  // hundredths of a time unit

    // Whether the run reached output row `row` of replicate r (0-based): the
    // replicate ran and the row is not past the stop.
    bool Reached(int r, int row) const;
    // Index of the first column with this label, or -1.
    int Column(const std::string& label) const;
    // How many output rows each line holds.
    int Rows() const { return static_cast<int>(times.size()); }
};

// Reads path into *data. On failure returns false with a one-line message in
// *error that starts with "FILE:LINE: " (or "FILE: " for the file as a whole).
bool ReadPopulationData(const std::string& path, PopulationData* data, std::string* error);

// The same from text already in memory; path only names it in messages.
bool ParsePopulationData(const std::string& text, const std::string& path, PopulationData* data,
                         std::string* error);

// The number of trait columns at the front (those before "N").
int TraitColumns(const PopulationData& data);

// Makes the rows of data past a stop NaN, and the replicates after it not run.
void ApplyStop(PopulationData* data, int replicate, int step);
// "stopped at replicate 3, time 450" for a stopped run; "" otherwise.
std::string StopText(const PopulationData& data);
// "<dir>/<base> Settings.txt" for "<dir>/<base> Population Data.txt"; "" for
// a file not named so.
std::string SettingsPathBeside(const std::string& populationPath);
