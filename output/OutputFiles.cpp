// The helpers every writer of the output file set shares: file names, files
// opened and closed with every failure told once, files replaced whole, and
// the line end.
#include "output/OutputFiles.h"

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

void ReportFileReason(const std::string& name, const char* what, const std::string& why) {
    if (!sFailedFiles.insert(name).second) return;
    std::fprintf(stderr, "Roduzuz: cannot %s \"%s\": %s\n", what, name.c_str(), why.c_str());
}

void ReportFileFailure(const std::string& name, const char* what, int error) {
    ReportFileReason(name, what, std::strerror(error));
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
    std::string why;
    FILE* fp = OpenNoFollow(name, mode[0] == 'a', &why);
    if (fp == nullptr) ReportFileReason(name, mode[0] == 'w' ? "create" : "open", why);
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

bool OpenReplacement(const std::string& name, WholeFile* file) {
    std::string why;
    if (BeginWholeFile(name, file, &why)) return true;
    ReportFileReason(name, "create", why);
    return false;
}

void MakeDurable(FILE* fp, const std::string& name) {
    std::string why;
    if (fp != nullptr && !SyncFile(fp, &why)) ReportFileReason(name, "write", why);
}

bool CommitReplacement(WholeFile* file) {
    std::string why;
    if (CommitWholeFile(file, &why)) return true;
    ReportFileReason(file->path, "write", why);
    return false;
}

bool WriteOutputFile(const std::string& name, const std::string& text) {
    std::string why;
    if (WriteFileWhole(name, text, &why)) return true;
    ReportFileReason(name, "write", why);
    return false;
}

void PutLineEnd(FILE* fp) { std::fputs(gEndChar, fp); }
