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
std::string sSettingsAddition;
}  // namespace

void SetSettingsAddition(const std::string& lines) { sSettingsAddition = lines; }
const std::string& SettingsAddition() { return sSettingsAddition; }

// "<base> Settings.txt": every setting and the seed, so that the run can be
// repeated from the file alone. Written wherever the information file is.
void OutputSettingsFile() {
    WriteOutputFile(OutputFileName(kSettingsSuffix), SettingsFileText(RandSeed()) + sSettingsAddition);
}

namespace {
void OpenInfoFiles() {
    ResetFileFailures();
    if (gFileOut[kInfoFile]) {
        OutputInfoStart();
        OutputSettingsFile();
    }
}
bool PopulationTableOn() { return gFileOut[kPopulationFile] || gFileOut[kVariationFile]; }
}  // namespace

void SetFiles() {
    OpenInfoFiles();
    if (PopulationTableOn()) {
        ClearPopulationTables();
        RemoveOldPopulationFiles();
    }
    if (gFileOut[kIndividualFiles]) OpenIndividualFiles();
}

void SetContinuedFiles() {
    OpenInfoFiles();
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
