// Sweep files, command-line lists and ranges, the expansion into runs, and the
// check of every combination through the same settings table that the batch
// tool runs its settings through.
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"

// Filled by PlanSweep from the merged entries, in the order the keys were first given.
// RunSettings, WriteSweepFile and WriteRunSettingsFile read it back in that order.
std::vector<std::pair<std::string, std::string>> gSweepFixed;
std::vector<SweptKey> gSweepKeys;
std::vector<uint32_t> gSweepSeeds;
// Ordered by combination, then by seed in gSweepSeeds order. The runs of combination c therefore
// sit at indexes c*S to c*S+S-1, where S is the number of seeds, and CheckCombinations steps
// through the list by S.
std::vector<SweepRun> gSweepRuns;
// The product of the swept keys' value counts. It is 1 when no key is swept and 0 after
// ClearSweep.
int gSweepCombinations = 0;

namespace {

const char* const kSeedKey = "seed";
// More values than this in one list is a typing slip, not an experiment.
const size_t kMaxValues = 10000;
// Checked against the product of the seed count and every swept key's value count. PlanSweep
// computes that product in double, so it cannot overflow before the check.
const size_t kMaxRuns = 1000000;

// One key as given, still unexpanded. Lists and ranges are expanded only in PlanSweep, after a
// command-line entry has had the chance to replace a file's entry of the same key.
struct Entry {
    std::string key;
    std::string text;   // the value as written: a value, a list or a range
    std::string where;  // "file:line" or "command line", for messages
};

// Entries of every file read; a later file's key replaces an earlier one's in place. PlanSweep
// puts sCommandEntries over these.
std::vector<Entry> sFileEntries;
std::vector<Entry> sCommandEntries;
// Set by SetSweepSeeds; when not empty, PlanSeeds uses it and ignores any seed entry.
std::vector<uint32_t> sGivenSeeds;

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Returns at least one item: an empty text gives one empty item, and "a,,b" gives an empty middle
// item, which ExpandValues refuses. On the last item comma is npos, and substr takes the rest of
// the text.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        items.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// Accepts only text that strtod consumes to its end. Trailing characters, overflow or underflow
// (errno set), and "inf" or "nan" are all refused.
bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*value);
}

// The 1e15 bound keeps the value where doubles hold every integer exactly, so llround in
// FormatNumber gives it back unchanged.
bool IsWhole(double v) { return v == std::floor(v) && std::fabs(v) < 1e15; }

std::string FormatNumber(double v, bool whole) {
    char text[64];
    if (whole)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(v)));
    else  // 12 digits hide the sums' rounding: 0.1 + 2 * 0.1 reads 0.3
        std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// "a..b" or "a..b step s" into its values; false when item is no range.
bool IsRange(const std::string& item) { return item.find("..") != std::string::npos; }

std::string ExpandRange(const std::string& key, const std::string& item,
                        std::vector<std::string>* values) {
    // The key's first letter chooses the kind: 'n' keys expand to whole numbers, 'f' keys to
    // fractions.
    const bool whole = key[0] == 'n';
    if (key[0] != 'n' && key[0] != 'f')
        return "a range needs a number key (n... or f...), not " + key;
    std::string body = item, stepText = "1";
    // The first "step" in the item splits it into the range and its step. Without one, the step
    // text stays "1".
    size_t stepAt = item.find("step");
    if (stepAt != std::string::npos) {
        body = Trim(item.substr(0, stepAt));
        stepText = Trim(item.substr(stepAt + 4));
    }
    size_t dots = body.find("..");
    double from, to, step;
    if (!ParseNumber(Trim(body.substr(0, dots)), &from) ||
        !ParseNumber(Trim(body.substr(dots + 2)), &to) || !ParseNumber(stepText, &step))
        return "malformed range '" + item + "' (expected FROM..TO or FROM..TO step STEP)";
    if (step <= 0) return "the step of range '" + item + "' must be above 0";
    if (to < from) return "range '" + item + "' runs backwards";
    if (whole && !(IsWhole(from) && IsWhole(to) && IsWhole(step)))
        return "range '" + item + "' of the whole-number key " + key + " needs whole numbers";
    // A tolerance of a millionth of a step keeps the end that float sums miss.
    double count = std::floor((to - from) / step + 1e-6) + 1;
    // This checks one range before any value is pushed. ExpandValues checks the total of all items
    // again afterwards.
    if (count > kMaxValues) return "range '" + item + "' has too many values";
    // Each value is from + i * step rather than a running sum, so rounding errors do not build up.
    // "0..0.3 step 0.1" gives (0.3-0)/0.1 = 2.9999999999999996, so count is floor(3.0000009...) +
    // 1 = 4, printed as 0, 0.1, 0.2, 0.3.
    for (long i = 0; i < static_cast<long>(count); i++)
        values->push_back(FormatNumber(from + i * step, whole));
    return "";
}

// A key passes only when FindSettingRow finds a row for it and HasFlag does not report
// kRefusedInBatch for it.
std::string CheckKey(const std::string& key) {
    if (FindSettingRow(key.c_str()) == nullptr) return "unknown key '" + Echo(key) + "'";
    if (HasFlag(key.c_str(), kRefusedInBatch)) return key + " cannot be set: every run is headless";
    return "";
}

// The plan, the manifest and the settings files keep values as text between
// separators; a value holding one of them would come back as another value.
std::string UnkeepableText(const std::string& text) {
    const std::string kept = Echo(text);
    // Every check tests the raw text; Echo only renders it for the message.
    if (text.find('\0') != std::string::npos) return "a value may not hold a NUL byte";
    if (text.find('#') != std::string::npos)
        return "value '" + kept + "' holds '#', which the sweep's files read as a comment";
    if (text.find('\t') != std::string::npos)
        return "value '" + kept + "' holds a tab, which the manifest's columns cannot hold";
    if (text.find_first_of("\r\n") != std::string::npos)
        return "value '" + kept + "' holds a line end";
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return "value '" + kept + "' starts or ends with a blank, which the files drop";
    return "";
}

// The whole text is checked for unkeepable characters before it is split, so one bad item refuses
// the entry. For a key starting with 'n', "10, 20..40 step 10" gives 10, 20, 30, 40. Items of keys
// starting with 's' are never read as ranges. Items of 'b' keys must parse as switches but are
// kept as written.
std::string ExpandValues(const std::string& key, const std::string& text,
                         std::vector<std::string>* values) {
    std::string unkeepable = UnkeepableText(text);
    if (!unkeepable.empty()) return unkeepable;
    for (const std::string& item : SplitList(text)) {
        if (item.empty()) return "empty value in '" + Echo(text) + "'";
        if (IsRange(item) && key[0] != 's') {
            std::string error = ExpandRange(key, item, values);
            if (!error.empty()) return error;
            continue;
        }
        bool on;
        if (key[0] == 'b' && !ParseToggle(item, &on))
            return "bad switch value '" + item + "' (use 1/0, true/false, on/off or yes/no)";
        values->push_back(item);
    }
    // Counted after all items, because several lists and ranges, each under the limit, can add up
    // past it.
    if (values->size() > kMaxValues) return "too many values";
    return "";
}

// Adds or replaces (keeping its place) the entry of the key.
void PutEntry(std::vector<Entry>* entries, const Entry& entry) {
    for (Entry& e : *entries)
        if (e.key == entry.key) {
            // Replacing in place keeps the first position. That position sets the order of
            // gSweepFixed and gSweepKeys, and so which swept key varies slowest.
            e = entry;
            return;
        }
    entries->push_back(entry);
}

// Seeds come from one source, chosen in this order: SetSweepSeeds, then a seed entry, then the
// single seed 1. A seed entry can come only from a file, because AddCommandLineEntry refuses
// seed=. Duplicate seeds are checked by PlanSweep, not here.
std::string PlanSeeds(const std::vector<Entry>& entries) {
    gSweepSeeds = sGivenSeeds;
    if (!gSweepSeeds.empty()) return "";
    for (const Entry& e : entries)
        if (e.key == kSeedKey) {
            std::string error = ParseSeedList(e.text, &gSweepSeeds);
            return error.empty() ? "" : e.where + ": " + error;
        }
    gSweepSeeds.push_back(1);  // one seeded run per combination: repeatable by default
    return "";
}

// With key A of 2 values and key B of 3, combination 4 takes B's value 4%3=1, leaving rest 1, then
// A's value 1%2=1. Combinations therefore run A0B0, A0B1, A0B2, A1B0, and so on. Runs are numbered
// from 1 in this order.
void PlanRunList() {
    gSweepRuns.clear();
    gSweepCombinations = 1;
    // PlanSweep has already checked seeds times this product against kMaxRuns, so this int product
    // stays in range.
    for (const SweptKey& k : gSweepKeys) gSweepCombinations *= static_cast<int>(k.values.size());
    for (int c = 0; c < gSweepCombinations; c++) {
        // The first swept key varies slowest: decode c from the last key up.
        std::vector<std::string> values(gSweepKeys.size());
        int rest = c;
        for (size_t k = gSweepKeys.size(); k-- > 0;) {
            int n = static_cast<int>(gSweepKeys[k].values.size());
            values[k] = gSweepKeys[k].values[rest % n];
            rest /= n;
        }
        for (uint32_t seed : gSweepSeeds)
            gSweepRuns.push_back({static_cast<int>(gSweepRuns.size()) + 1, c, values, seed});
    }
}

}  // namespace

// Resets all state of this file, gathered entries and plan alike, including the seeds given
// outside the files.
void ClearSweep() {
    sFileEntries.clear();
    sCommandEntries.clear();
    sGivenSeeds.clear();
    gSweepFixed.clear();
    gSweepKeys.clear();
    gSweepSeeds.clear();
    gSweepRuns.clear();
    gSweepCombinations = 0;
}

std::string ReadSweepFile(const std::string& path) {
    std::string text, why;
    // Several files can be read in turn. A key repeated in a later file replaces the earlier value
    // without changing its position.
    if (!ReadTextFile(path, kSettingsFileLimit, &text, &why)) return path + ": cannot be read: " + why;
    return ParseSweepText(text, path);
}

std::string ParseSweepText(const std::string& text, const std::string& path) {
    // A nonzero result is taken as the line of a NUL byte, and the whole text is refused.
    const int nulLine = LineOfNul(text);
    if (nulLine != 0) return path + ":" + std::to_string(nulLine) + ": a NUL byte: not a text file";
    std::istringstream in(NormalizedText(text));
    std::vector<Entry> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::string where = path + ":" + std::to_string(number);
        if (line.size() > kLineLimit)
            return where + ": line longer than " + std::to_string(kLineLimit) + " characters";
        // A '#' after a blank starts a comment; one inside a word is kept.
        size_t hash = line.find('#');
        // A '#' at the start of a line, or after a blank or tab, starts a comment. "k = a#b #
        // note" keeps "a#b".
        while (hash != std::string::npos && hash > 0 && line[hash - 1] != ' ' &&
               line[hash - 1] != '\t')
            hash = line.find('#', hash + 1);
        line = Trim(line.substr(0, hash));
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) return where + ": malformed line (expected key = value)";
        Entry e{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), where};
        // seed is not a settings-table key, so it skips CheckKey; ParseSeedList checks its text in
        // PlanSweep.
        if (e.key != kSeedKey) {
            std::string error = CheckKey(e.key);
            if (!error.empty()) return where + ": " + error;
        }
        // A key repeated within one file is an error. Across files, PutEntry lets the later file
        // win.
        for (const Entry& s : seen)
            if (s.key == e.key) return where + ": key " + e.key + " given twice";
        seen.push_back(e);
        PutEntry(&sFileEntries, e);
    }
    return "";
}

// Unlike a file line, key and value are not trimmed here. The value's characters are checked at
// once, so the message names the key, but its lists and ranges are expanded only in PlanSweep.
std::string AddCommandLineEntry(const std::string& argument) {
    size_t eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return "malformed argument '" + argument + "' (expected KEY=VALUE or KEY=V1,V2,...)";
    Entry e{argument.substr(0, eq), argument.substr(eq + 1), "command line"};
    if (e.key == kSeedKey) return "give seeds with --seeds or --runs, not seed=";
    std::string error = CheckKey(e.key);
    if (!error.empty()) return error;
    for (const Entry& given : sCommandEntries)
        if (given.key == e.key) return "key " + e.key + " given twice on the command line";
    error = UnkeepableText(e.text);
    if (!error.empty()) return e.key + ": " + error;
    PutEntry(&sCommandEntries, e);
    return "";
}

// Seeds are appended to the vector, which is not cleared first. "1,4,9-12" adds 1, 4, 9, 10, 11,
// 12.
std::string ParseSeedList(const std::string& text, std::vector<uint32_t>* seeds) {
    for (const std::string& item : SplitList(text)) {
        std::string from = item, to = item;
        // The dash search starts at position 1, so a leading minus is read as a sign: "-5" is
        // refused as a negative number rather than split. When an item holds both "..", and '-',
        // the ".." is used.
        size_t dash = item.find('-', 1), dots = item.find("..");
        if (dots != std::string::npos) {
            from = Trim(item.substr(0, dots));
            to = Trim(item.substr(dots + 2));
        } else if (dash != std::string::npos) {
            from = Trim(item.substr(0, dash));
            to = Trim(item.substr(dash + 1));
        }
        double a, b;
        if (!ParseNumber(from, &a) || !ParseNumber(to, &b) || !IsWhole(a) || !IsWhole(b) ||
            a < 0 || b > 4294967295.0 || b < a)
            return "bad seeds '" + item + "' (whole numbers 0-4294967295: N, A-B, or a list)";
        if (b - a >= kMaxValues) return "too many seeds in '" + item + "'";
        // Counting in double is exact here, because both ends are whole numbers no larger than
        // 4294967295.
        for (double s = a; s <= b; s++) seeds->push_back(static_cast<uint32_t>(s));
    }
    return "";
}

void SetSweepSeeds(const std::vector<uint32_t>& seeds) { sGivenSeeds = seeds; }

// Command entries go over file entries, then each key is expanded. A key that ends with one value,
// such as "5..5", becomes fixed. Seeds are chosen next, then duplicate seeds and oversized sweeps
// are refused before the runs are built.
std::string PlanSweep() {
    std::vector<Entry> entries = sFileEntries;
    for (const Entry& e : sCommandEntries) PutEntry(&entries, e);
    gSweepFixed.clear();
    gSweepKeys.clear();
    for (const Entry& e : entries) {
        if (e.key == kSeedKey) continue;
        SweptKey swept{e.key, {}};
        std::string error = ExpandValues(e.key, e.text, &swept.values);
        if (!error.empty()) return e.where + ": " + e.key + ": " + error;
        if (swept.values.size() == 1)
            gSweepFixed.emplace_back(e.key, swept.values[0]);
        else
            gSweepKeys.push_back(swept);
    }
    std::string error = PlanSeeds(entries);
    if (!error.empty()) return error;
    // The same seed twice would be the same run twice, counted as two.
    std::vector<uint32_t> sorted = gSweepSeeds;
    std::sort(sorted.begin(), sorted.end());
    auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) return "seed " + std::to_string(*twice) + " given twice";
    // Multiplied in double so a huge sweep cannot overflow before it is compared with kMaxRuns.
    double runs = static_cast<double>(gSweepSeeds.size());
    for (const SweptKey& k : gSweepKeys) runs *= static_cast<double>(k.values.size());
    if (runs > kMaxRuns) return "the sweep has too many runs";
    PlanRunList();
    return "";
}

std::map<std::string, std::string> RunSettings(const SweepRun& run) {
    // Each key is either fixed or swept, never both, so no value here overrides another.
    std::map<std::string, std::string> settings(gSweepFixed.begin(), gSweepFixed.end());
    for (size_t k = 0; k < gSweepKeys.size(); k++) settings[gSweepKeys[k].key] = run.values[k];
    return settings;
}

bool CommitRunSettings(const SweepRun& run, const char** message) {
    // Starts from the defaults, as the header states, so the run's given settings are committed
    // over the defaults. The seed is not among them.
    NoFileSetDefaults();
    GivenSettings source;
    source.given = RunSettings(run);
    return CommitSettings(source, message);
}

std::string DescribeCombination(const SweepRun& run) {
    std::string text;
    for (size_t k = 0; k < gSweepKeys.size(); k++)
        text += (k ? ", " : "") + gSweepKeys[k].key + "=" + run.values[k];
    // With no swept key, all runs share one combination, named "the settings" in messages.
    return text.empty() ? "the settings" : text;
}

std::string CheckCombinations() {
    std::string report;
    const size_t perCombination = gSweepSeeds.size();
    // Only the first run of each combination is checked. Its runs differ only in seed, which
    // RunSettings leaves out, and they sit together in blocks of gSweepSeeds.size().
    for (size_t i = 0; i < gSweepRuns.size(); i += perCombination) {
        const SweepRun& run = gSweepRuns[i];
        const char* message = "";
        const std::string which = "combination " + std::to_string(run.combination + 1) + " of " +
                                  std::to_string(gSweepCombinations) + " (" +
                                  DescribeCombination(run) + "): ";
        if (!CommitRunSettings(run, &message))
            report += which + "Invalid Input: " + message + "\n";
        else if (!gFileOut[kPopulationFile])
            // The tables and charts are made from that file: without it the
            // sweep would run everything for empty tables.
            report += which + "the population data file is switched off (bTrialPopData = off); "
                              "the sweep's tables are made from it\n";
    }
    // Commits the defaults again, so the last combination checked does not stay committed.
    NoFileSetDefaults();
    return report;
}

std::string RunFolderName(int number) {
    char text[16];
    // Pads to at least four digits: 7 gives "0007", 12345 gives "12345". The buffer of 16 holds
    // any int.
    std::snprintf(text, sizeof text, "%04d", number);
    return text;
}

// Swept keys are written as explicit lists, never ranges, and seeds as an explicit seed entry.
// Fixed keys come first, but gSweepKeys keeps its order when read back, so run numbers stay the
// same.
bool WriteSweepFile(const std::string& path, std::string* why) {
    std::ostringstream out;
    out << "# The sweep: keys with one value are set alike in every run; keys with\n"
           "# several make one combination each; every combination runs with every seed.\n";
    for (const auto& [key, value] : gSweepFixed) out << key << " = " << value << "\n";
    for (const SweptKey& k : gSweepKeys) {
        out << k.key << " = ";
        for (size_t i = 0; i < k.values.size(); i++) out << (i ? ", " : "") << k.values[i];
        out << "\n";
    }
    out << kSeedKey << " = ";
    for (size_t i = 0; i < gSweepSeeds.size(); i++) out << (i ? ", " : "") << gSweepSeeds[i];
    out << "\n";
    std::string reason;
    // A null why is replaced by a local string, so WriteFileWhole always has a place for its
    // reason.
    return WriteFileWhole(path, out.str(), why != nullptr ? why : &reason);
}

// Every key appears as a single value, followed by the run's seed, so this file alone sets up the
// run.
bool WriteRunSettingsFile(const SweepRun& run, const std::string& path, std::string* why) {
    std::ostringstream out;
    out << "# Run " << RunFolderName(run.number) << " of a sweep: " << DescribeCombination(run)
        << ", seed " << run.seed << "\n";
    for (const auto& [key, value] : gSweepFixed) out << key << " = " << value << "\n";
    for (size_t k = 0; k < gSweepKeys.size(); k++)
        out << gSweepKeys[k].key << " = " << run.values[k] << "\n";
    out << kSeedKey << " = " << run.seed << "\n";
    return WriteFileWhole(path, out.str(), why);
}
