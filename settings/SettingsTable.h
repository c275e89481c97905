// The settings table without any toolkit: one row per setting, in the fixed
// order in which a pass reads, checks and stores them. The settings window, the
// batch tool, settings files, --help, the defaults and the information file all
// walk these rows. The first failing row stops a pass with its message; the
// rows before it stay committed.
#pragma once

#include <string>

// Where the values of a pass come from. Keys are those of the settings window
// ("sFilename", "bGraphics", "nRoduzuz", "fSimEnd", ...): the first letter gives
// the kind of input, "s" text, "b" switch, "n" whole number, "f" real number.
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

enum class SettingKind { Text, Toggle, Whole, Real };

struct SettingRow;
// Reads the row's value from the source, checks it and stores it; returns the
// row's message when the check fails, nullptr when it passed.
using RowCommit = const char* (*)(SettingsSource& source, const SettingRow& row);

struct SettingRow {
    const char* key;
    SettingKind kind;
    const char* defaultText;  // as the key's entry would hold it
    // The parameter the row feeds (the one that matches kind), for the plain
    // rows; rows with a rule of their own say so through commit and current.
    int* whole;
    double* real;
    bool* toggle;
    // The plain check: low <= value <= high, applied only while *onlyWhen is on
    // (when onlyWhen is set).
    double low, high;
    const bool* onlyWhen;
    const char* message;  // shown when the check fails
    RowCommit commit;     // nullptr: the plain read, check and store
    std::string (*current)();  // nullptr: the plain text of the parameter
    // Other keys whose values the check also uses (space separated), so that a
    // failure can be traced to whichever of them was given.
    const char* related;
    const char* meaning;  // --help
    const char* range;    // --help: what the check accepts, in words
};

extern const SettingRow kSettingRows[];
extern const int kSettingRowCount;
// The key's row, or nullptr when the table has no such key.
const SettingRow* FindSettingRow(const char* key);

// Runs the table. Returns true when every row passed; otherwise false with the
// message of the first failing row in *message (a static string) and that row
// in *failed (when given).
bool CommitSettings(SettingsSource& source, const char** message,
                    const SettingRow** failed = nullptr);

// The current value of the parameter that key feeds, as its entry would hold
// it: "on"/"off" for a "b" key, the shortest text that reads back exactly for a
// number. Committing these texts unchanged keeps every parameter as it is.
// Empty for an unknown key.
std::string SettingText(const char* key);
std::string SettingText(const SettingRow& row);

// Stores every row's default (the parameters as a new run starts).
void SetSettingDefaults();
