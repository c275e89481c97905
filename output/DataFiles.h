// The output file set: opening it, the in-memory population table, and
// writing the population, variation, individual and information files.
#pragma once

#include "model/Vobble.h"
#include "output/IndividualRecord.h"

void SetFiles();
void WriteFirstPopulation();
void WriteData();
void ParseData();
void CloseFiles();
// Writes the individual file of the current replicate through to the disk, so
// that a replicate that has ended keeps its records whole whatever follows.
void FlushIndividualFile();
void OutputInfoStart();
// Writes "<base> Settings.txt", the settings and seed that repeat the run.
void OutputSettingsFile();
void OutputInfoEnd();
// How many files of the current set failed to be created or written (each was
// reported on standard error when it failed). Reset by SetFiles.
int OutputFileFailures();
