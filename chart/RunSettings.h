// The settings of a run that differ from the defaults, for chart titles: the
// settings file beside a population data file ("<base> Settings.txt") compared
// key by key with the defaults, or for runs without one the information file
// ("<base> Info.txt") compared line by line with the defaults' one.
#pragma once

#include <string>

// Records the settings lines of the defaults. Call while the run parameters
// hold their defaults (right after ReadData), before any settings are read.
void CaptureDefaultSettings();

// The settings of the run of populationPath that differ from the defaults,
// in *differ ("" when none differ): "key=value, ..." from its settings file,
// else "Label: value, ..." from its information file (start, stop and
// graphics lines aside). File names, the graphics switch and the output
// switches are left out. False when there is neither file or the defaults
// were never captured.
bool SettingsThatDiffer(const std::string& populationPath, std::string* differ);

// The same from the texts of the two files.
std::string DifferingLines(const std::string& infoText, const std::string& defaultsText);
