// The individual files: one per replicate, a header line of the 41 column
// names, then one record line for every organism that leaves the population.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"

namespace {

// Addresses of the global handles fp40 to fp47, so index k - 1 reads and sets the handle of
// replicate k wherever the program names it; a null handle means the file is closed or did not
// open.
FILE** const kHandles[kMaxReplicates] = {&fp40, &fp41, &fp42, &fp43,
                                         &fp44, &fp45, &fp46, &fp47};
// The name each handle was opened under, kept after closing, so that reports, rereads and removal
// all name the same file.
std::string sNames[kMaxReplicates];

const int kIndividualColumns = 41;

// Maps a cause code to its word, with the tab that ends its cell. Any value other than 1 to 6,
// including 0 or a non-whole value such as 2.5, gives Unknown.
const char* CauseWord(double code) {
    static const char* const kWords[kDeathBottleneck + 1] = {
        "Unknown\t",         "End_of_Sim\t",         "Starved_To_Death\t", "Mated_Max_Times\t",
        "Old_Age\t",         "Killed_By_Predator\t", "Bottleneck_Event\t"};
    for (int c = kDeathEndOfReplicate; c <= kDeathBottleneck; c++)
        if (code == c) return kWords[c];
    return kWords[kDeathNone];
}

}  // namespace

std::string IndividualFileName(int k) {
    return OutputFileName((" Individuals Rep " + std::to_string(k) + ".txt").c_str());
}

void OpenIndividualFiles() {
    // Closing first keeps a second file set from leaving the earlier handles open.
    CloseIndividualFiles();
    for (int k = 1; k <= gReplicates && k <= kMaxReplicates; k++) {
        std::string name = IndividualFileName(k);
        sNames[k - 1] = name;
        FILE* fp = OpenOutputFile(name, "w");
        *kHandles[k - 1] = fp;
        if (fp == nullptr) continue;
        // Each of the 41 names is followed by a tab, so the header ends in a tab before the line
        // end, as every record line does.
        for (int c = 0; c < kIndividualColumns; c++) std::fprintf(fp, "%s\t", gIndexName2[c]);
        PutLineEnd(fp);
    }
}

bool IndividualFileContents(int k, std::string* contents) {
    if (k < 1 || k > kMaxReplicates || *kHandles[k - 1] == nullptr) return false;
    FILE* fp = *kHandles[k - 1];
    const std::string& name = sNames[k - 1];
    contents->clear();
    // Flushed before the file is read back by name, or the buffered tail would be missing from
    // contents; a failed flush is reported, but the read still goes on.
    if (std::fflush(fp) != 0) ReportFileFailure(name, "write", errno);
    FILE* in = std::fopen(name.c_str(), "rb");
    // An open handle whose file cannot be reread still counts as open, and returns true with empty
    // contents.
    if (in == nullptr) return true;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) contents->append(buffer, got);
    std::fclose(in);
    return true;
}

void RestoreIndividualFiles(const std::vector<std::string>& contents,
                            const std::vector<bool>& open) {
    CloseIndividualFiles();
    // open must have at least as many entries as contents; a false entry leaves that handle null
    // after the close above.
    for (int k = 1; k <= static_cast<int>(contents.size()) && k <= kMaxReplicates; k++) {
        if (!open[k - 1]) continue;
        std::string name = IndividualFileName(k);
        sNames[k - 1] = name;
        // Written whole rather than cut back: the state may continue in
        // another folder, or after the file was changed by hand.
        FILE* fp = OpenOutputFile(name, "w");
        *kHandles[k - 1] = fp;
        if (fp != nullptr) std::fwrite(contents[k - 1].data(), 1, contents[k - 1].size(), fp);
    }
}

void CloseIndividualFiles() {
    for (int k = 0; k < kMaxReplicates; k++) {
        // Nulling each handle lets a later close or drop skip it instead of closing it twice.
        CloseOutputFile(*kHandles[k], sNames[k]);
        *kHandles[k] = nullptr;
    }
}

void DropIndividualFilesAfter(int replicate) {
    // replicate counts replicates, so index replicate is the next one: 3 drops files 4 to 8, and a
    // negative value drops all eight. Only open files are removed.
    for (int k = std::max(replicate, 0); k < kMaxReplicates; k++) {
        if (*kHandles[k] == nullptr) continue;
        CloseOutputFile(*kHandles[k], sNames[k]);
        *kHandles[k] = nullptr;
        unlink(sNames[k].c_str());
    }
}

void FlushIndividualFile() {
    // Outside replicates 1 to 8 there is no handle to sync; a null handle goes on to MakeDurable,
    // which ignores it.
    if (gReplicateCounter < 1 || gReplicateCounter > kMaxReplicates) return;
    MakeDurable(*kHandles[gReplicateCounter - 1], sNames[gReplicateCounter - 1]);
}

void OutputVobbleData(Vobble& v) {
    // The grid position is copied into the record even when no file takes the line.
    v.Record[kPosX] = v.X;
    v.Record[kPosY] = v.Y;
    if (gReplicateCounter < 1 || gReplicateCounter > kMaxReplicates) return;
    // A file that did not open drops its records; its failure was reported once.
    FILE* fp = *kHandles[gReplicateCounter - 1];
    if (fp == nullptr) return;
    PutWhole(fp, gReplicateCounter);
    PutReal(fp, gMasterClock);
    // Fields 0 to 37 give 38 reals; with Rep, Clock and the cause word, that makes the 41 header
    // columns.
    for (int f = 0; f < kCauseDth; f++) PutReal(fp, v.Record[f]);
    std::fputs(CauseWord(v.Record[kCauseDth]), fp);
    PutLineEnd(fp);
    // Checked after each record, so a full disk is reported once, at the first record that fails.
    CheckOutputFile(fp, sNames[gReplicateCounter - 1]);
}
