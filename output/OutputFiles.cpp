// The helpers every writer of the output file set shares: file names, files
// opened and closed with every failure told once, files replaced whole, and
// the line end.
#include "output/OutputFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "model/Globals.h"
#include "output/DataFiles.h"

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

std::vector<std::string> FailedFileNames() {
    return std::vector<std::string>(sFailedFiles.begin(), sFailedFiles.end());
}

void RestoreFailedFiles(const std::vector<std::string>& names) {
    sFailedFiles = std::set<std::string>(names.begin(), names.end());
}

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

namespace {
std::string TemporaryName(const std::string& name) { return name + ".tmp"; }
}  // namespace

FILE* OpenReplacement(const std::string& name) {
    std::string temporary = TemporaryName(name);
    // A leftover of a killed run, whatever it is, makes way for the new file.
    unlink(temporary.c_str());
    FILE* fp = std::fopen(temporary.c_str(), "w");
    if (fp == nullptr) ReportFileFailure(name, "create", errno);
    return fp;
}

void MakeDurable(FILE* fp, const std::string& name) {
    if (fp == nullptr) return;
    if (std::fflush(fp) != 0 || fsync(fileno(fp)) != 0) ReportFileFailure(name, "write", errno);
}

bool CommitReplacement(FILE* fp, const std::string& name) {
    if (fp == nullptr) return false;
    std::string temporary = TemporaryName(name);
    MakeDurable(fp, name);
    bool ok = CloseOutputFile(fp, name);
    if (ok && std::rename(temporary.c_str(), name.c_str()) != 0) {
        ReportFileFailure(name, "write", errno);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

void PutLineEnd(FILE* fp) { std::fputs(gEndChar, fp); }
