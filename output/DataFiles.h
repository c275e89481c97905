// The output file set: opening it, the in-memory population table, and
// writing the population, variation, individual and information files.
#pragma once

#include <string>
#include <vector>

#include "model/Vobble.h"
#include "output/IndividualRecord.h"

void SetFiles();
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
