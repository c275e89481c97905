// Settings files: plain text, one "key = value" a line with the keys of the
// settings table, "#" comment lines and blank lines, and an optional
// "seed = N". Reading one checks its form (every key known and given once,
// switches and numbers well formed); the values themselves are checked when
// they are committed through the table, and a failure is traced to its line.
// A run may add lines after the settings that record what happened in it
// ("stopped = 2 450.00"); the reader hands those to the run that replays it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/SettingsTable.h"

// A line that follows the settings and records what happened in the run,
// with the line it came from (for messages).
struct RunLine {
    std::string key;
    std::string value;
    int line = 0;
};

struct SettingsFile {
    std::string name;  // as the user gave it, for messages
    std::map<std::string, std::string> values;
    std::map<std::string, int> lines;  // the line of each key given
    bool seeded = false;
    uint32_t seed = 0;
    std::vector<RunLine> runLines;  // in the file's order
};

// The key of the line a run continued from a saved state with a new seed or
// new settings adds: "from_state = <the state's file as given>". A replay
// starts from that state (the settings are those the branch ran with; the seed
// is the branch's when it differs from the state's own).
const char* const kFromStateKey = "from_state";
// The key of the line a stopped run adds: "stopped = <replicate> <time>", the
// time with two decimals so that it names the step exactly.
const char* const kStoppedKey = "stopped";
// The line itself, for the step count (hundredths of a time unit) reached.
std::string StoppedLine(int replicate, int step);
// Reads the value of a stopped line: a replicate from 1 and a time after 0
// with at most two decimals, as a whole number of steps. False when it does
// not have that form.
bool ParseStopped(const std::string& value, int* replicate, int* step);
// The file's stopped line, or nullptr when it has none.
const RunLine* FindRunLine(const SettingsFile& file, const std::string& key);

// A whole number 0 .. 4294967295 in decimal digits, nothing else.
bool ParseSeed(const std::string& text, uint32_t* seed);

// Reads and parses the file at path. False with one message naming the file
// and the line, e.g. `trial.txt:7: unknown key "nRodzuz"`.
bool ReadSettingsFile(const std::string& path, SettingsFile* file, std::string* message);
// The same for text already read; file->name is used in the messages.
bool ParseSettingsText(const std::string& text, SettingsFile* file, std::string* message);

// The settings file of the current parameters: every row of the table as its
// entry would hold it, then the seed. Reading it back and committing it gives
// the same parameters exactly.
std::string SettingsFileText(uint32_t seed);
// A settings file of the given texts, one per row of the table in its order,
// and the seed when one is given.
std::string SettingsFileText(const std::vector<std::string>& values, const uint32_t* seed);

// The text of every row as a run from the file would take it: the file's value,
// or the row's default where the file gives none.
std::vector<std::string> SettingsFileValues(const SettingsFile& file);

// Checks texts (one per row of the table, in its order) as a run would commit
// them, leaving the parameters as they were: true when all pass, otherwise
// false with the first failing row and its message, as CommitSettings gives them.
bool CheckSettingTexts(const std::vector<std::string>& texts, const char** message,
                       const SettingRow** failed);
// Checks the file's values as a run from it would commit them (over the
// defaults), leaving the parameters as they were. Empty when they all pass;
// otherwise the message of the first failing row with the file and line.
std::string CheckSettingsFileValues(const SettingsFile& file);

// The message for a commit that failed at row failed: prefixed with the file
// and the line that gave the failing value (or a value its check uses), unless
// that key was given elsewhere (overridden); otherwise the bare message.
std::string FailureInFile(const SettingsFile& file, const SettingRow* failed, const char* message,
                          const std::set<std::string>& overridden = {});
