// roduzuz-bench: seeded runs of three configurations, each in both search modes
// of the core (plain full scans, then the pass indexes) in this one process.
// Prints per configuration the steps, the wall time, organism-steps per second
// and processor time of each mode, the speed-up by wall time and by processor
// time, the peak memory so far and whether the two modes wrote the same files;
// the last two lines sum the speed-ups up, by processor time and (the last) by
// wall time. On a machine shared with other work, wall time also measures the
// others; processor time counts only this process (memory stalls included).
//
//   roduzuz-bench [--out DIR] [--repeat N] [default] [dense] [long]
//
// Output files go under DIR (default "bench-output" in the working folder),
// one folder per configuration and mode. With --repeat N each mode runs N
// times, the two modes by turns, and its shortest wall time, and apart from it
// its shortest processor time, count (the machine may be busy with other
// work); the files of every run are compared.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/DataFiles.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"

namespace {

struct Config {
    const char* name;
    std::vector<std::string> settings;
};

// The dense configuration scales the nine default food counts to 1000 items.
const std::vector<Config> kConfigs = {
    {"default", {}},
    {"dense",
     {"nRoduzuz=500", "nLength=3000", "nWidth=3000", "fSimEnd=200", "nLNGSmall=73",
      "nLNGMedium=36", "nLNGLarge=18", "nSHTSmall=182", "nSHTMedium=145", "nSHTLarge=109",
      "nSTRSmall=182", "nSTRMedium=145", "nSTRLarge=110"}},
    {"long", {"fSimEnd=1000"}},
};
const uint32_t kSeed = 1;

double PeakMegabytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct Result {
    std::string name;
    double speedUp = 0;     // by wall time
    double cpuSpeedUp = 0;  // by processor time
    bool identical = false;
};

// One run of a mode into dir (the first) or dir-again (the others), which
// counts if it is the fastest so far; the files of every run after the first
// are checked against the first's.
bool RunOnce(const Config& c, const std::string& dir, bool fullScans, int k, seeded::RunFigures* best,
             std::string* why) {
    const std::string runDir = k == 0 ? dir : dir + "-again";
    std::filesystem::remove_all(runDir);
    const seeded::RunFigures figures = seeded::Run(runDir, kSeed, c.settings, fullScans);
    if (!figures.settingsOk) {
        std::fprintf(stderr, "%s: bad settings: %s\n", c.name, figures.message);
        return false;
    }
    const double cpu = k == 0 ? figures.cpuSeconds : std::min(best->cpuSeconds, figures.cpuSeconds);
    if (k == 0 || figures.seconds < best->seconds) *best = figures;
    best->cpuSeconds = cpu;
    if (k > 0 && why->empty() && !seeded::SameFiles(dir, runDir, why)) *why = "a repeated run differs: " + *why;
    return true;
}

// The two modes take turns, `repeat` runs each, so that a spell of other work
// on the machine slows a run of each rather than every run of one.
bool RunConfig(const Config& c, const std::string& out, int repeat, Result* result) {
    const std::string plainDir = out + "/" + c.name + "/full-scans";
    const std::string fastDir = out + "/" + c.name + "/indexed";
    std::filesystem::remove_all(out + "/" + c.name);
    seeded::RunFigures plain, fast;
    std::string why;
    for (int k = 0; k < repeat; k++) {
        if (!RunOnce(c, plainDir, true, k, &plain, &why)) return false;
        if (!RunOnce(c, fastDir, false, k, &fast, &why)) return false;
    }
    result->name = c.name;
    result->identical = why.empty() && seeded::SameFiles(plainDir, fastDir, &why);
    result->speedUp = plain.seconds / fast.seconds;
    result->cpuSpeedUp = plain.cpuSeconds / fast.cpuSeconds;
    std::printf("%-8s %7ld %10.3g | %8.2f %10.3g %8.2f | %8.2f %10.3g %8.2f | %7.1fx %7.1fx %8.0f  %s\n",
                c.name, plain.steps, plain.organismSteps, plain.seconds,
                plain.organismSteps / plain.seconds, plain.cpuSeconds, fast.seconds,
                fast.organismSteps / fast.seconds, fast.cpuSeconds, result->speedUp,
                result->cpuSpeedUp, PeakMegabytes(), result->identical ? "yes" : ("NO: " + why).c_str());
    if (plain.steps != fast.steps || plain.organismSteps != fast.organismSteps)
        std::printf("         the two modes took different courses\n");
    std::fflush(stdout);
    return true;
}

// "<title> default 10.1x, dense 25.3x, ..." with the chosen speed-up.
std::string Summary(const char* title, const std::vector<Result>& results, double Result::*speedUp) {
    std::string summary = title;
    for (size_t k = 0; k < results.size(); k++) {
        char part[64];
        std::snprintf(part, sizeof part, "%s %s %.1fx", k ? "," : "", results[k].name.c_str(),
                      results[k].*speedUp);
        summary += part;
    }
    return summary;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-output";
    int repeat = 1;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            repeat = std::atoi(argv[++i]);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "Usage: %s [--out DIR] [--repeat N] [default] [dense] [long]\n",
                         argv[0]);
            return 2;
        } else {
            wanted.push_back(argv[i]);
        }
    }

    std::printf("seed %u; organism-steps: organisms alive after each step, summed; "
                "peak: resident memory of this process so far; best of %d run(s) per mode\n",
                kSeed, repeat);
    std::printf("wall s: wall time; org-st/s: by wall time; cpu s: processor time; speed-up by "
                "wall time, then by processor time\n");
    std::printf("%-8s %7s %10s | %8s %10s %8s | %8s %10s %8s | %8s %8s %8s  %s\n", "config",
                "steps", "org-steps", "full s", "org-st/s", "cpu s", "index s", "org-st/s", "cpu s",
                "wall", "cpu", "peak MB", "files identical");
    std::vector<Result> results;
    for (const Config& c : kConfigs) {
        bool run = wanted.empty();
        for (const std::string& w : wanted) run = run || w == c.name;
        if (!run) continue;
        Result r;
        if (!RunConfig(c, out, repeat, &r)) return 1;
        results.push_back(r);
    }

    bool allIdentical = !results.empty();
    for (const Result& r : results) allIdentical = allIdentical && r.identical;
    std::printf("%s\n", Summary("processor-time speed-up:", results, &Result::cpuSpeedUp).c_str());
    std::printf("%s; files identical: %s\n", Summary("speed-up:", results, &Result::speedUp).c_str(),
                allIdentical ? "yes" : "no");
    return allIdentical ? 0 : 1;
}
