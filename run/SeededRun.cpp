// A whole seeded run, and the reset that makes runs in one process independent;
// a run in a folder of its own with its figures, and the comparison of two
// runs' files.
#include "run/SeededRun.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "platform/Random.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "run/RunLines.h"
#include "run/RunState.h"
#include "run/Schedule.h"

void ResetRunState() {
    // Defaults first: ReadData derives its values from the settings as they stand, so here it
    // derives them from the defaults and not from the last run's.
    InitGlobals();
    ReadData();
    gRoduzuz.clear();
    gResources.clear();
    gBlocks.clear();
    gMasterClockInt = 0;
    gMasterClock = 0;
    gAverageColor1 = gAverageColor2 = gAverageColor3 = 0;
    ClearRunLines();
}

void RunSeeded(uint32_t seed, void (*afterStep)(), void (*driveRun)()) {
    // Seeded before anything draws, so one seed and one set of committed settings take the same
    // steps; CompleteRun completes the set SetFiles opened, whichever of driveRun or
    // RunAllReplicates took the steps.
    SRand(seed);
    PrepareRun();
    SetFiles();
    if (driveRun)
        driveRun();
    else
        RunAllReplicates(afterStep);
    CompleteRun();
}

void RunFromState(const LoadedState& state, const uint32_t* seed, void (*afterStep)(),
                  void (*driveRun)()) {
    // Without a seed the generator keeps the position ApplyRunState put in place.
    if (seed != nullptr) SRand(*seed);
    PrepareRun();
    SetContinuedFiles(state.addedLines);
    // Comes after SetContinuedFiles, since it writes into the file set that call opens.
    RestoreStateFiles(state);
    if (driveRun)
        driveRun();
    else
        ContinueReplicates(afterStep);
    CompleteRun();
}

namespace seeded {

namespace {

double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds: 2 s and 500000000 ns give 2.5.
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Filled only through CountStep, which Run hands to RunSeeded as afterStep; RunSeeded calls
// afterStep only when no driveRun is given, so with one both stay 0.
long sSteps = 0;
double sOrganismSteps = 0;
void CountStep() {
    sSteps += 1;
    sOrganismSteps += gNumberOfRoduzuz;
}

}  // namespace

void StartAsNewProcess() { ResetRunState(); }

RunFigures Run(const std::string& dir, uint32_t seed, const std::vector<std::string>& settings,
               bool fullScans, void (*driveRun)()) {
    RunFigures figures;
    std::strcpy(gEndChar, "\n");
    std::strcpy(gFilePath, "");
    StartAsNewProcess();
    GivenSettings source(settings);
    figures.settingsOk = CommitSettings(source, &figures.message);
    // A failed commit returns before any folder or file is made, with every figure still 0.
    if (!figures.settingsOk) return figures;

    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The run writes into the working directory; the directory and the search mode are both put
    // back afterwards, leaving the process as Run found it.
    std::filesystem::current_path(dir);
    const bool savedMode = FullScans();
    SetFullScans(fullScans);
    sSteps = 0;
    sOrganismSteps = 0;
    // Timing starts after the move, so the figures cover RunSeeded alone: opening the files, the
    // schedule and completing them.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    RunSeeded(seed, CountStep, driveRun);
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    SetFullScans(savedMode);
    std::filesystem::current_path(previous);
    figures.steps = sSteps;
    figures.organismSteps = sOrganismSteps;
    return figures;
}

std::string ComparableBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a name holding " Info.txt" is filtered; each kept line gets a newline, so a last line
    // that lacked one gains it.
    if (file.filename().string().find(" Info.txt") == std::string::npos) return bytes;
    std::string kept;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Start Date and Time:", 0) == 0 || line.rfind("Stop Date and Time:", 0) == 0)
            continue;
        kept += line + "\n";
    }
    return kept;
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order; sorting lets two folders' lists be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

bool SameFiles(const std::string& a, const std::string& b, std::string* why) {
    const std::vector<std::string> names = FileNames(a);
    if (names != FileNames(b)) {
        *why = "the two folders hold different files";
        return false;
    }
    // Two empty folders would otherwise pass as the same.
    if (names.empty()) {
        *why = "no files were written";
        return false;
    }
    for (const std::string& name : names) {
        const std::string ba = ComparableBytes(a + "/" + name);
        const std::string bb = ComparableBytes(b + "/" + name);
        if (ba == bb) continue;
        const size_t at = std::mismatch(ba.begin(), ba.begin() + std::min(ba.size(), bb.size()),
                                        bb.begin()).first - ba.begin();
        std::ostringstream out;
        out << name << " differs at line " << std::count(ba.begin(), ba.begin() + at, '\n') + 1;
        *why = out.str();
        return false;
    }
    return true;
}

}  // namespace seeded
