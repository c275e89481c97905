// The output file set: opening it, the in-memory population table, and
// writing the population, variation, individual and information files.
#pragma once

#include <string>
#include <vector>

#include "model/Vobble.h"
#include "output/IndividualRecord.h"

void SetFiles();
// SetFiles for a run continued from a saved state: the information file anew,
// the settings file anew with addedLines after the settings, the population
// table kept as the state had it (made to fit a changed stop time); the
// individual files are the state's to restore.
void SetContinuedFiles(const std::vector<std::string>& addedLines);
void WriteFirstPopulation();
void WriteData();
void ParseData();
void CloseFiles();
// Removes the individual files of the replicates after `replicate`: a run
// stopped before them leaves no file of a replicate that never started.
void DropIndividualFilesAfter(int replicate);
// Writes the individual file of the current replicate through to the disk, so
// that a replicate that has ended keeps its records whole whatever follows.
void FlushIndividualFile();
void OutputInfoStart();
// Writes "<base> Settings.txt", the settings and seed that repeat the run.
void OutputSettingsFile();
// Adds a line after the settings of "<base> Settings.txt" (a stop, an event of
// the run) and rewrites the file whole, under a temporary name in the same
// folder renamed into place, so it is never seen cut. The lines are kept in
// the order added until the next file set; without the information file there
// is no settings file and only the list grows.
void AddSettingsLine(const std::string& line);
// The lines added to this run's settings file so far.
const std::vector<std::string>& AddedSettingsLines();
void OutputInfoEnd();
// How many files of the current set failed to be created or written (each was
// reported on standard error when it failed). Reset by SetFiles.
int OutputFileFailures();

// ---- what a saved state carries of the file set (run/RunState.cpp) ----
// The population table's marks besides gItem, gCStart and gCEnd: whether a
// row was stored yet, and the highest row stored in any replicate.
struct PopulationMarks {
    bool rowRecorded;
    int lastRow;
};
PopulationMarks GetPopulationMarks();
// Gives the population table the rows of the current stop time, keeping those
// it has.
void FitPopulationTables();
void SetPopulationMarks(const PopulationMarks& marks);
// The individual file of replicate k (1 to 8) as written so far: false when
// it is not open (switched off, or it failed).
bool IndividualFileContents(int k, std::string* contents);
// Opens the individual files of a continued run: file k + 1 gets exactly
// contents[k] and is kept open for appending; open[k] false leaves it closed.
void RestoreIndividualFiles(const std::vector<std::string>& contents,
                            const std::vector<bool>& open);
// The files reported as failed so far, and setting them (so a continued run
// neither repeats those messages nor forgets them in its exit status).
std::vector<std::string> FailedFileNames();
void RestoreFailedFiles(const std::vector<std::string>& names);
