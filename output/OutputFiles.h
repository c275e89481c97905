// Shared by the writers of the output file set (population, individual and
// information files): file names, the one-line report of a file that failed,
// and the small formatted writes every file is made of.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>

#include "platform/SafeFile.h"

// gFilePath + gFile + suffix.
std::string OutputFileName(const char* suffix);
// The suffixes of the files of a set.
const char* const kInfoSuffix = " Info.txt";
const char* const kPopulationSuffix = " Population Data.txt";
const char* const kVariationSuffix = " Population Data (CV).txt";
const char* const kSettingsSuffix = " Settings.txt";
// The individual file of replicate k (1 to 8).
std::string IndividualFileName(int k);

// Opens name with mode ("w" or "a"), never through a symbolic link at the
// name; a file that does not open is reported and nullptr is returned, so its
// records are dropped rather than written.
FILE* OpenOutputFile(const std::string& name, const char* mode);
// Reports a stream error on fp (if any), then closes it and reports a failed
// close. Returns true when everything written reached the file. Accepts nullptr.
bool CloseOutputFile(FILE* fp, const std::string& name);
// A file that is complete or absent, never cut: it is written under a
// temporary name beside name and renamed into place by CommitReplacement,
// which reports any failure and then removes the temporary file.
bool OpenReplacement(const std::string& name, WholeFile* file);
bool CommitReplacement(WholeFile* file);
// Writes text as the file name, whole or not at all, reporting a failure.
bool WriteOutputFile(const std::string& name, const std::string& text);
// Writes what fp buffers through to the disk, so it survives a kill or a
// power loss; reports a failure.
void MakeDurable(FILE* fp, const std::string& name);
// Reports a write error on fp once; later calls for the same file stay quiet.
void CheckOutputFile(FILE* fp, const std::string& name);
// Writes one line on standard error naming the file and the system's reason,
// once per file and run: what failed first is what the user needs to know.
void ReportFileFailure(const std::string& name, const char* what, int error);
void ReportFileReason(const std::string& name, const char* what, const std::string& why);
// Forgets the files reported so far; called when a new file set is opened.
void ResetFileFailures();

// The parts of SetFiles and CloseFiles that belong to each kind of file.
// Sizes the population tables from the settings and clears them.
void ClearPopulationTables();
// Removes the population files of an earlier run on the same base, so that
// after a kill none is left that does not belong to the other files.
void RemoveOldPopulationFiles();
// Creates the individual file of each replicate with its header and keeps it
// open for appending (fp40 ... fp47).
void OpenIndividualFiles();
// Closes whichever individual files are open.
void CloseIndividualFiles();

// One cell of a line: the value, then a tab. A real reads as "%g" writes it;
// the standard library's general format with six digits is defined to give
// the same characters, in a fraction of the time, and an individual file takes
// some forty reals per organism.
inline void PutReal(FILE* fp, double value) {
#ifdef __EMSCRIPTEN__
    // The browser edition's C++ library has no floating-point to_chars; its
    // printf gives the same characters, only slower.
    std::fprintf(fp, "%g\t", value);
#else
    char cell[48];
    char* end = std::to_chars(cell, cell + sizeof cell - 1, value, std::chars_format::general, 6).ptr;
    *end++ = '\t';
    std::fwrite(cell, 1, end - cell, fp);
#endif
}
inline void PutWhole(FILE* fp, int value) { std::fprintf(fp, "%d\t", value); }
void PutLineEnd(FILE* fp);
