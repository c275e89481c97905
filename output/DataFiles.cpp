// The output file set as a whole: opening it when a run starts, completing it
// when the run is over, and telling the user about every file that failed.
#include "output/DataFiles.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "model/Field.h"
#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "platform/Random.h"
#include "settings/SettingsFile.h"

namespace {
// Names of the files reported in this run; a full disk would otherwise repeat
// the same complaint for every record.
std::set<std::string> sFailedFiles;
}  // namespace

std::string OutputFileName(const char* suffix) {
    return std::string(gFilePath) + gFile + suffix;
}

void ReportFileFailure(const std::string& name, const char* what, int error) {
    if (!sFailedFiles.insert(name).second) return;
    std::fprintf(stderr, "Roduzuz: cannot %s \"%s\": %s\n", what, name.c_str(),
                 std::strerror(error));
}

void ResetFileFailures() { sFailedFiles.clear(); }

int OutputFileFailures() { return static_cast<int>(sFailedFiles.size()); }

FILE* OpenOutputFile(const std::string& name, const char* mode) {
    FILE* fp = std::fopen(name.c_str(), mode);
    if (fp == nullptr) ReportFileFailure(name, mode[0] == 'w' ? "create" : "open", errno);
    return fp;
}

void CheckOutputFile(FILE* fp, const std::string& name) {
    if (fp != nullptr && std::ferror(fp)) ReportFileFailure(name, "write", errno);
}

bool CloseOutputFile(FILE* fp, const std::string& name) {
    if (fp == nullptr) return false;
    bool ok = !std::ferror(fp);
    if (!ok) ReportFileFailure(name, "write", errno);
    // A full disk often shows only here, when the buffered tail is flushed.
    if (std::fclose(fp) != 0) {
        ReportFileFailure(name, "write", errno);
        ok = false;
    }
    return ok;
}

void PutLineEnd(FILE* fp) { std::fputs(gEndChar, fp); }

// "<base> Settings.txt": every setting and the seed, so that the run can be
// repeated from the file alone. Written wherever the information file is.
void OutputSettingsFile() {
    const std::string name = OutputFileName(" Settings.txt");
    FILE* fp = OpenOutputFile(name, "w");
    if (fp == nullptr) return;
    std::fputs(SettingsFileText(RandSeed()).c_str(), fp);
    CloseOutputFile(fp, name);
}

void SetFiles() {
    ResetFileFailures();
    if (gFileOut[2]) {
        OutputInfoStart();
        OutputSettingsFile();
    }
    if (gFileOut[0] || gFileOut[1]) ClearPopulationTables();
    if (gFileOut[3]) OpenIndividualFiles();
}

void CloseFiles() {
    if (gFileOut[2]) OutputInfoEnd();
    if (gFileOut[0] || gFileOut[1]) ParseData();
    CloseIndividualFiles();
    delete[] gWorld;
    gWorld = nullptr;
    ReleaseFieldBits();
}
