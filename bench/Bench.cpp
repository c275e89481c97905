// roduzuz-bench: seeded runs of three configurations, each in both search modes
// of the core (plain full scans, then the pass indexes) in this one process.
// Prints per configuration the steps, organism-steps per second and wall time
// of each mode, the speed-up, the peak memory so far and whether the two
// modes wrote the same files; the last line sums the speed-ups up.
//
//   roduzuz-bench [--out DIR] [default] [dense] [long]
//
// Output files go under DIR (default "bench-output" in the working folder),
// one folder per configuration and mode.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/SeededRun.h"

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
    double speedUp = 0;
    bool identical = false;
};

bool RunConfig(const Config& c, const std::string& out, Result* result) {
    const std::string plainDir = out + "/" + c.name + "/full-scans";
    const std::string fastDir = out + "/" + c.name + "/indexed";
    std::filesystem::remove_all(out + "/" + c.name);
    const seeded::RunFigures plain = seeded::Run(plainDir, kSeed, c.settings, true);
    const seeded::RunFigures fast = seeded::Run(fastDir, kSeed, c.settings, false);
    if (!plain.settingsOk || !fast.settingsOk) {
        std::fprintf(stderr, "%s: bad settings: %s\n", c.name, plain.message);
        return false;
    }
    std::string why;
    result->name = c.name;
    result->identical = seeded::SameFiles(plainDir, fastDir, &why);
    result->speedUp = plain.seconds / fast.seconds;
    std::printf("%-8s %7ld %10.3g | %8.2f %10.3g | %8.2f %10.3g | %7.1fx %8.0f  %s\n", c.name,
                plain.steps, plain.organismSteps, plain.seconds, plain.organismSteps / plain.seconds,
                fast.seconds, fast.organismSteps / fast.seconds, result->speedUp, PeakMegabytes(),
                result->identical ? "yes" : ("NO: " + why).c_str());
    if (plain.steps != fast.steps || plain.organismSteps != fast.organismSteps)
        std::printf("         the two modes took different courses\n");
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-output";
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "Usage: %s [--out DIR] [default] [dense] [long]\n", argv[0]);
            return 2;
        } else {
            wanted.push_back(argv[i]);
        }
    }

    std::printf("seed %u; organism-steps: organisms alive after each step, summed; "
                "peak: resident memory of this process so far\n",
                kSeed);
    std::printf("%-8s %7s %10s | %8s %10s | %8s %10s | %8s %8s  %s\n", "config", "steps",
                "org-steps", "full s", "org-st/s", "index s", "org-st/s", "speed-up", "peak MB",
                "files identical");
    std::vector<Result> results;
    for (const Config& c : kConfigs) {
        bool run = wanted.empty();
        for (const std::string& w : wanted) run = run || w == c.name;
        if (!run) continue;
        Result r;
        if (!RunConfig(c, out, &r)) return 1;
        results.push_back(r);
    }

    bool allIdentical = !results.empty();
    std::string summary = "speed-up:";
    for (size_t k = 0; k < results.size(); k++) {
        char part[64];
        std::snprintf(part, sizeof part, "%s %s %.1fx", k ? "," : "", results[k].name.c_str(),
                      results[k].speedUp);
        summary += part;
        allIdentical = allIdentical && results[k].identical;
    }
    std::printf("%s; files identical: %s\n", summary.c_str(), allIdentical ? "yes" : "no");
    return allIdentical ? 0 : 1;
}
