// The settings of a run that differ from the defaults, for chart titles: the
// information file beside a population data file ("<base> Info.txt") compared
// line by line with the information file the default settings give.
#pragma once

#include <string>

// Records the settings lines of the defaults. Call while the run parameters
// hold their defaults (right after ReadData), before any settings are read.
void CaptureDefaultSettings();

// "Label: value, Label: value" of the information file beside
// populationPath whose lines differ from the defaults (start, stop and
// graphics lines aside), in *differ ("" when none differ). False when there is
// no such file or the defaults were never captured.
bool SettingsThatDiffer(const std::string& populationPath, std::string* differ);

// The same from the texts of the two files.
std::string DifferingLines(const std::string& infoText, const std::string& defaultsText);
