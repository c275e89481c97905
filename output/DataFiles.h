// The output file set: opening it, the in-memory population table, and
// writing the population, variation, individual and information files.
#pragma once

#include "model/Vobble.h"

void SetFiles();
void WriteFirstPopulation();
void WriteData();
void ParseData();
void CloseFiles();
// Appends v's record line to the individual file of the current replicate.
void OutputVobbleData(Vobble& v);
void OutputInfoStart();
// Writes "<base> Settings.txt", the settings and seed that repeat the run.
void OutputSettingsFile();
void OutputInfoEnd();
// How many files of the current set failed to be created or written (each was
// reported on standard error when it failed). Reset by SetFiles.
int OutputFileFailures();
