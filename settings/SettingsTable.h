// The settings table without any toolkit: reads the 34 rows of the settings
// window (or the batch tool's KEY=VALUE pairs) in their fixed order, checks
// each, and stores it into its run parameter at once. The first failing row
// stops the pass with its message; the rows before it stay committed.
#pragma once

#include <string>

// Where the values of a pass come from. Keys are those of the settings window
// ("sFilename", "bGraphics", "nRoduzuz", "fSimEnd", ...).
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    // The entry text of an "s", "n" or "f" key.
    virtual const char* Text(const char* key) = 0;
    // The state of a "b" key.
    virtual bool Toggle(const char* key) = 0;
};

// strtol semantics: leading blanks, optional sign, digits up to the first other
// character; no digits give 0; beyond the int range, the nearest int limit.
int ReadWhole(const char* text);
// strtod semantics; a text that is not a number gives 0.
double ReadReal(const char* text);

// Runs the table. Returns true when every row passed; otherwise false with the
// message of the first failing row in *message (a static string).
bool CommitSettings(SettingsSource& source, const char** message);

// One key that the table reads, for listings such as the batch tool's --help.
struct SettingsKey {
    const char* key;
    const char* meaning;
    const char* range;  // what the table accepts, in words
    std::string (*current)();  // see SettingText
};
// Every key in the order the table reads it (the nine food counts of one row
// each listed).
extern const SettingsKey kSettingsKeys[];
extern const int kSettingsKeyCount;
// The key's entry, or nullptr when the table has no such key.
const SettingsKey* FindSettingsKey(const char* key);
// The current value of the parameter that key feeds, as its entry would hold
// it: "on"/"off" for a "b" key, the shortest text that reads back exactly for a
// number. Committing these texts unchanged keeps every parameter as it is.
// Empty for an unknown key.
std::string SettingText(const char* key);
