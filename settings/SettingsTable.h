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

// The input of a row in the settings window.
enum class WindowInput {
    Check,       // a check button labelled with the row's label
    Text,        // a label, then a text entry
    Integer,     // a label, then an entry of a whole number ("%d")
    RealSix,     // a label, then an entry of a real with six decimals
    RealWhole,   // a label, then an entry of a real shown without decimals
    Radio,       // a label, then two radio buttons: on (the row) and off
    LabelAbove,  // an integer entry under a plain label in the cell above
};

// The framed sections of the settings window, in the order they are built.
enum SettingsSection {
    kSectionGeneral,
    kSectionBlocks,
    kSectionEnergyCosts,
    kSectionOutputFiles,
    kSectionResources,
    kSectionMigration,
    kSectionMateChoice,
    kSectionBottleneck,
    kSectionFieldSize,
    kSectionCount
};
struct SectionLayout {
    const char* heading;  // in the frame's first cell
    int column, row;      // the frame's first cell
    int columnEnd, rowEnd;  // exclusive
};
extern const SectionLayout kSettingsSections[kSectionCount];

// What sets a row apart from the others, for those that treat it apart. A
// row carries any of them (or'ed together in SettingRow::flags).
enum SettingFlag : unsigned {
    kRefusedInBatch = 1u << 0,     // the batch tool, sweeps and given settings refuse it:
                                   // every run there is headless
    kOutputSwitch = 1u << 1,       // turns one file of the output set on or off
    kHiddenInSubtitles = 1u << 2,  // says nothing about the population: charts leave it
                                   // out of the settings in their subtitles
    kChangesMidRun = 1u << 3,      // may change in the middle of a run
};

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
    // failure can be traced to whichever of them was given. Rows that share
    // one rule (the same commit) are related to each other as well.
    const char* related;
    const char* meaning;  // --help
    const char* range;    // --help: what the check accepts, in words

    // The settings window: the input's section, its cell, kind, label and
    // tooltip. A Radio row also names its on button's label, and the off
    // button's key, label and tooltip.
    SettingsSection section;
    int column, row;
    WindowInput input;
    const char* label;
    const char* tooltip;
    const char* onLabel;
    const char* offKey;
    const char* offLabel;
    const char* offTooltip;

    // The information file: the line (0: not recorded; rows of one line are
    // written one after the other on it), the label before the value, the
    // value's text (nullptr: "%d", "%g" or On/Off by kind) and the condition
    // under which the line is written (nullptr: always).
    int infoLine;
    const char* infoLabel;
    std::string (*infoText)();
    bool (*infoWhen)();

    unsigned flags;  // SettingFlag values
};

extern const SettingRow kSettingRows[];
extern const int kSettingRowCount;
// The key's row, or nullptr when the table has no such key.
const SettingRow* FindSettingRow(const char* key);
// Whether the row carries the flag; false for a key without a row.
bool HasFlag(const SettingRow& row, SettingFlag flag);
bool HasFlag(const char* key, SettingFlag flag);

// One row's pass: reads its value, checks it and stores it; returns the row's
// message when the check fails, nullptr when it passed.
const char* CommitRow(SettingsSource& source, const SettingRow& row);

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
