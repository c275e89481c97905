// The lines that follow the settings of a file a run is replayed from (where
// the recorded run was stopped, ...), taken into the run that repeats it.
#pragma once

#include <string>

#include "settings/SettingsFile.h"

// Takes the file's run lines into the run to come; called once the settings
// are committed, since a line is checked against them (a stop past the last
// replicate or the stop time is refused). False with a message naming the
// file and the line.
bool TakeRunLines(const SettingsFile& file, std::string* message);
// Forgets the lines taken: the next run goes its own way.
void ClearRunLines();
