// The output file set as a whole: opening it when a run starts, completing it
// when the run is over.
#include "output/DataFiles.h"

#include <cstdio>

#include "model/Field.h"
#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "output/RunLock.h"
#include "platform/Random.h"
#include "settings/SettingsFile.h"

namespace {
// The text of the run's settings file as written at its start, and the lines
// added to it since; a rewrite puts them together again.
std::string sSettingsText;
std::vector<std::string> sAddedLines;

void WriteSettingsFile() {
    std::string text = sSettingsText;
    for (const std::string& line : sAddedLines) text += line + "\n";
    WriteOutputFile(OutputFileName(kSettingsSuffix), text);
}
}  // namespace

// "<base> Settings.txt": every setting and the seed, so that the run can be
// repeated from the file alone. Written wherever the information file is.
void OutputSettingsFile() {
    sSettingsText = SettingsFileText(RandSeed());
    WriteSettingsFile();
}

void AddSettingsLine(const std::string& line) {
    sAddedLines.push_back(line);
    if (!sSettingsText.empty()) WriteSettingsFile();
}

const std::vector<std::string>& AddedSettingsLines() { return sAddedLines; }

namespace {
// The information and settings files of a new file set; the settings file
// starts with addedLines after the settings (a run continued from a state
// keeps the lines its run had added).
void OpenInfoFiles(const std::vector<std::string>& addedLines) {
    ResetFileFailures();
    sSettingsText.clear();
    sAddedLines = addedLines;
    if (gFileOut[kInfoFile]) {
        OutputInfoStart();
        OutputSettingsFile();
    }
}
bool PopulationTableOn() { return gFileOut[kPopulationFile] || gFileOut[kVariationFile]; }
}  // namespace

void SetFiles() {
    OpenInfoFiles({});
    if (PopulationTableOn()) {
        ClearPopulationTables();
        RemoveOldPopulationFiles();
    }
    if (gFileOut[kIndividualFiles]) OpenIndividualFiles();
}

void SetContinuedFiles(const std::vector<std::string>& addedLines) {
    OpenInfoFiles(addedLines);
    if (PopulationTableOn()) {
        FitPopulationTables();
        RemoveOldPopulationFiles();
    }
}

void CloseFiles() {
    if (gFileOut[kInfoFile]) OutputInfoEnd();
    if (gFileOut[kPopulationFile] || gFileOut[kVariationFile]) ParseData();
    CloseIndividualFiles();
    delete[] gWorld;
    gWorld = nullptr;
    ReleaseFieldBits();
    ReleaseFileSet();
}
