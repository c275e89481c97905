// A whole seeded run in a folder of its own, the way roduzuz-batch runs one
// (settings table, seed, schedule, output files), with the search mode chosen;
// and the comparison of the files of two such runs. Shared by the benchmark and
// the test that holds the two search modes to the same files.
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"

namespace seeded {

struct RunFigures {
    bool settingsOk = false;
    const char* message = "";  // the settings table's message when !settingsOk
    double seconds = 0;        // wall time of the schedule and the output files
    double cpuSeconds = 0;     // processor time of this process over the same span
    long steps = 0;            // time steps, all replicates
    double organismSteps = 0;  // organisms alive after each step, summed
};

inline double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

inline long sSteps = 0;
inline double sOrganismSteps = 0;
inline void CountStep() {
    sSteps += 1;
    sOrganismSteps += gNumberOfRoduzuz;
}

// The state a run starts from in a process of its own.
inline void StartAsNewProcess() { ResetRunState(); }

// Runs every replicate with the settings given, writing the output files into
// dir (made if missing), in the plain search mode when fullScans (SetFullScans).
// driveRun, when given, runs the schedule in place of RunAllReplicates (the
// 3-D view's frames, for one).
inline RunFigures Run(const std::string& dir, uint32_t seed, const std::vector<std::string>& settings,
                      bool fullScans, void (*driveRun)() = nullptr) {
    RunFigures figures;
    std::strcpy(gEndChar, "\n");
    std::strcpy(gFilePath, "");
    StartAsNewProcess();
    GivenSettings source(settings);
    figures.settingsOk = CommitSettings(source, &figures.message);
    if (!figures.settingsOk) return figures;

    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool savedMode = FullScans();
    SetFullScans(fullScans);
    sSteps = 0;
    sOrganismSteps = 0;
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

// The bytes of a file; of the information file without its two date lines,
// which tell when the run was made.
inline std::string ComparableBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

inline std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True when both folders hold the same files with the same bytes (the
// information file's dates aside); otherwise false with the first difference
// in *why.
inline bool SameFiles(const std::string& a, const std::string& b, std::string* why) {
    const std::vector<std::string> names = FileNames(a);
    if (names != FileNames(b)) {
        *why = "the two folders hold different files";
        return false;
    }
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
