// The plan of a sweep: the settings every run shares, the swept keys with
// their values, the seeds, and the runs that follow from them (every
// combination of the swept values, each with every seed). The plan is read
// from sweep files and command-line entries, checked against the settings
// table before anything runs, and kept in the sweep's folder as sweep.txt so
// that resuming, collecting and the job scripts see the same runs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SweptKey {
    std::string key;
    std::vector<std::string> values;
};

struct SweepRun {
    int number;                       // 1-based; its folder is runs/NNNN
    int combination;                  // 0-based index of its combination
    std::vector<std::string> values;  // one per swept key, in gSweepKeys order
    uint32_t seed;
};

// Keys given a single value: the same in every run.
extern std::vector<std::pair<std::string, std::string>> gSweepFixed;
// Keys given several values; the first varies slowest.
extern std::vector<SweptKey> gSweepKeys;
extern std::vector<uint32_t> gSweepSeeds;
extern std::vector<SweepRun> gSweepRuns;
extern int gSweepCombinations;

// Entries are gathered first and turned into a plan by PlanSweep. Every
// routine that can fail returns an empty string or the message.
void ClearSweep();
// A sweep file: "key = value" lines where a value may be a list "a, b, c" or a
// range "a..b step s"; '#' comments and blank lines; "seed = ..." gives seeds.
std::string ReadSweepFile(const std::string& path);
// The same for text already read; path names it in the messages.
std::string ParseSweepText(const std::string& text, const std::string& path);
// KEY=VALUE from the command line; it overrides the same key of a file.
std::string AddCommandLineEntry(const std::string& argument);
// "1-20", "3", "1,4,9-12" (".." also works for a range).
std::string ParseSeedList(const std::string& text, std::vector<uint32_t>* seeds);
// Seeds given outside the files (--seeds, --runs); they win over a file's seed.
void SetSweepSeeds(const std::vector<uint32_t>& seeds);
// Expands the entries into gSweepFixed, gSweepKeys, gSweepSeeds and gSweepRuns.
std::string PlanSweep();
// Every combination through the settings table; one message line per invalid
// combination, naming it, or empty when all pass.
std::string CheckCombinations();

// The settings of one run, KEY -> value text (seed not included).
std::map<std::string, std::string> RunSettings(const SweepRun& run);
// Commits the run's settings into the run parameters (from the defaults), so
// that the output-file names and switches of the run can be read from them.
bool CommitRunSettings(const SweepRun& run, const char** message);
// "k1=v1, k2=v2" of a combination, for messages.
std::string DescribeCombination(const SweepRun& run);
// "0007": the run's folder under runs/.
std::string RunFolderName(int number);

// The plan as a sweep file (fixed keys, swept keys as lists, seeds), read back
// by ReadSweepFile to the same runs.
bool WriteSweepFile(const std::string& path, std::string* why = nullptr);
// The settings file of one run: every key it sets and its seed.
bool WriteRunSettingsFile(const SweepRun& run, const std::string& path, std::string* why);
