// The settings table: one row per setting in its fixed order, each read, tested
// and stored at once, so that a failing row leaves the rows before it committed.
// Most rows are plain (a number within bounds, or a switch); the rows with a
// rule of their own carry it as their commit.
#include "settings/SettingsTable.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/Globals.h"

namespace {

const char* TextOf(SettingsSource& source, const char* key) {
    const char* text = source.Text(key);
    return text != nullptr ? text : "";
}
int WholeOf(SettingsSource& source, const SettingRow& row) {
    return ReadWhole(TextOf(source, row.key));
}
double RealOf(SettingsSource& source, const SettingRow& row) {
    return ReadReal(TextOf(source, row.key));
}

// Both ends included; a value that is not a number is never within.
bool Within(double v, double low, double high) { return low <= v && v <= high; }
bool OneOf(int n, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (n == a) return true;
    return false;
}
bool Checked(const SettingRow& row) { return row.onlyWhen == nullptr || *row.onlyWhen; }

// The plain rows: a switch, or a number within low..high.
const char* PlainCommit(SettingsSource& s, const SettingRow& row) {
    switch (row.kind) {
        case SettingKind::Toggle:
            *row.toggle = s.Toggle(row.key);
            return nullptr;
        case SettingKind::Whole: {
            int value = WholeOf(s, row);
            if (Checked(row) && !Within(value, row.low, row.high)) return row.message;
            *row.whole = value;
            return nullptr;
        }
        case SettingKind::Real: {
            double value = RealOf(s, row);
            if (Checked(row) && !Within(value, row.low, row.high)) return row.message;
            *row.real = value;
            return nullptr;
        }
        case SettingKind::Text:
            break;
    }
    return nullptr;
}

const char* FilenameCommit(SettingsSource& s, const SettingRow&) {
    const char* name = TextOf(s, "sFilename");
    size_t nameLength = std::strlen(name);
    if (nameLength == 0) return "No filename given!";
    if (nameLength > 30) return "Filename too long - 30 character limit.";
    // The files are created in the working directory; a '/' would send them
    // elsewhere or leave them silently absent.
    if (std::strchr(name, '/') != nullptr) return "Invalid filename - it may not contain '/'.";
    std::memcpy(gFile, name, nameLength + 1);
    return nullptr;
}

const char* BlocksEvenCommit(SettingsSource& s, const SettingRow& row) {
    gRandomBlocks = s.Toggle(row.key) ? 0 : 1;
    return nullptr;
}

const char* StopTimeCommit(SettingsSource& s, const SettingRow& row) {
    double stop = RealOf(s, row);
    if (!(stop == 1 || Within(stop, 10, 2000)))
        return "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
    if (!(stop == 1 || stop / 10 == static_cast<int>(stop / 10)))
        return "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
    gStopTime = stop;
    return nullptr;
}

const char* OutputPrintCommit(SettingsSource& s, const SettingRow& row) {
    int value = WholeOf(s, row);
    if (!OneOf(value, {1, 5, 10, 50, 100})) return row.message;
    gOutputPrint = value;
    return nullptr;
}

const char* OutputStepCommit(SettingsSource& s, const SettingRow& row) {
    int step = WholeOf(s, row);
    if (!(step == 1 || (step % 10 == 0 && Within(step, 10, 100)))) return row.message;
    // A replicate ends only at an output step that falls on the stop time.
    if (std::fmod(gStopTime, step) != 0)
        return "Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).";
    gOutputStep = step;
    return nullptr;
}

// The nine food counts are one rule: read one by one, then all stored together
// by the last of them, or none when any is negative or their total exceeds 1000.
int sPendingFood[9];
const char* FoodCommit(SettingsSource& s, const SettingRow& row) {
    const int index = static_cast<int>(row.whole - gSetResources);
    sPendingFood[index] = WholeOf(s, row);
    if (index < 8) return nullptr;
    // Summed in 64 bits so that huge counts cannot wrap into an accepted total.
    long long total = 0;
    bool negative = false;
    for (int n : sPendingFood) {
        total += n;
        negative = negative || n < 0;
    }
    if (negative || total > 1000) return row.message;
    for (int i = 0; i < 9; i++) gSetResources[i] = sPendingFood[i];
    return nullptr;
}

const char* MigrantTimeCommit(SettingsSource& s, const SettingRow& row) {
    double value = RealOf(s, row);
    if (Checked(row) && !Within(value, 1, gStopTime)) return row.message;
    gMigrantTime = value;
    return nullptr;
}

const char* FieldSideCommit(SettingsSource& s, const SettingRow& row) {
    int value = WholeOf(s, row);
    if (!OneOf(value, {1000, 2000, 3000})) return row.message;
    *row.whole = value;
    return nullptr;
}

// 70 blocks per million cells, compared in integers: in doubles
// 0.00007 * 1000 * 1000 falls just short of 70 and would refuse it.
const char* BlocksNumberCommit(SettingsSource& s, const SettingRow& row) {
    int blocks = WholeOf(s, row);
    if (blocks < 1 || blocks * 100000LL > 7LL * gFieldX * gFieldY) return row.message;
    gSetBlocks = blocks;
    return nullptr;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }
std::string Shortest(double v) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}
std::string FilenameText() { return gFile; }
std::string BlocksEvenText() { return OnOff(gRandomBlocks == 0); }

// Row builders, so that the table reads as one line of facts per setting.
SettingRow Toggle(const char* key, bool* target, const char* byDefault, const char* meaning) {
    return {key, SettingKind::Toggle, byDefault, nullptr, nullptr, target, 0, 0, nullptr, nullptr,
            nullptr, nullptr, "", meaning, "on/off"};
}
SettingRow Whole(const char* key, int* target, const char* byDefault, double low, double high,
                 const char* message, const char* meaning, const char* range,
                 const bool* onlyWhen = nullptr) {
    return {key, SettingKind::Whole, byDefault, target, nullptr, nullptr, low, high, onlyWhen,
            message, nullptr, nullptr, "", meaning, range};
}
SettingRow Real(const char* key, double* target, const char* byDefault, double low, double high,
                const char* message, const char* meaning, const char* range,
                const bool* onlyWhen = nullptr) {
    return {key, SettingKind::Real, byDefault, nullptr, target, nullptr, low, high, onlyWhen,
            message, nullptr, nullptr, "", meaning, range};
}
SettingRow Ruled(SettingRow row, RowCommit commit, const char* related = "") {
    row.commit = commit;
    row.related = related;
    return row;
}
SettingRow Food(int index, const char* key, const char* byDefault, const char* meaning,
                const char* range = ">= 0") {
    return Ruled(Whole(key, &gSetResources[index], byDefault, 0, 0,
                       "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).",
                       meaning, range),
                 FoodCommit,
                 index == 8 ? "nLNGSmall nLNGMedium nLNGLarge nSHTSmall nSHTMedium nSHTLarge "
                              "nSTRSmall nSTRMedium"
                            : "");
}

const char* const kFieldSideMessage = "Invalid Field Size parameter (1000, 2000, or 3000).";

}  // namespace

const SettingRow kSettingRows[] = {
    {"sFilename", SettingKind::Text, "Sim1", nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
     FilenameCommit, FilenameText, "", "name stem of the output files",
     "1 to 30 characters, no '/'"},
    Toggle("bGraphics", &gGraphics, "on", "run with the 3-D view"),
    Whole("nRoduzuz", &gSetRoduzuz, "200", 10, 500, "Bad number of vobbles given (10-500).",
          "founders per replicate", "10-500"),
    Toggle("bBlocksSwitch", &gBlocksSwitch, "on", "place obstacle blocks"),
    [] {
        SettingRow row = Ruled(Toggle("bBlocksEven", nullptr, "on",
                                      "blocks on a regular grid (off: nBlocksNumber at random places)"),
                               BlocksEvenCommit);
        row.current = BlocksEvenText;
        return row;
    }(),
    Ruled(Real("fSimEnd", &gStopTime, "100", 0, 0, nullptr, "length of a replicate, in time units",
               "1, or a multiple of 10 from 10 to 2000"),
          StopTimeCommit),
    Real("fMutationRate", &gMutationRate, "0.1", 0, 5, "Invalid Mutation Rate parameter (0-5).",
         "mutations per gamete", "0-5"),
    Whole("nReplicates", &gReplicates, "1", 1, 8, "Invalid Number of Replicates parameter (1-8).",
          "number of replicates", "1-8"),
    Ruled(Whole("nOutputPrint", &gOutputPrint, "10", 0, 0,
                "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).",
                "output print interval (recorded in the information file)", "1, 5, 10, 50 or 100"),
          OutputPrintCommit),
    Real("fEnergyBasal", &gEnergyCostBasal, "0.001", 0, 1,
         "Invalid Basal Energy Cost parameter (0-1).", "basal energy cost", "0-1"),
    Real("fEnergySensing", &gEnergyCostSensing, "2.5e-05", 0, 1,
         "Invalid Sensing Energy Cost parameter (0-1).", "energy cost of sensing", "0-1"),
    Real("fEnergyMovement", &gEnergyCostMovement, "0.04", 0, 1,
         "Invalid Movement Energy Cost parameter (0-1).", "energy cost of movement", "0-1"),
    Ruled(Whole("nOutputStep", &gOutputStep, "10", 0, 0,
                "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).",
                "time units between output rows",
                "1, or a multiple of 10 from 10 to 100, dividing fSimEnd"),
          OutputStepCommit, "fSimEnd"),
    Real("fSupplyRate", &gSupplyRate, "100", 1, 100, "Invalid Supply Rate parameter (1-100).",
         "percent chance per time unit that eaten food is replaced", "1-100"),
    Toggle("bTrialPopData", &gFileOut[0], "on", "write the population data file"),
    Toggle("bTrialPopDataCV", &gFileOut[1], "on", "write the coefficient-of-variation file"),
    Toggle("bInfoFile", &gFileOut[2], "on", "write the information file"),
    Toggle("bIndividualData", &gFileOut[3], "on", "write the individual files"),
    Whole("nFitnessCutoff", &gFitnessOutput, "0", 0, INT_MAX,
          "Invalid Fitness Cutoff parameter (must be >= 0).",
          "eggs an organism must have laid to be written to the individual file", ">= 0"),
    Food(0, "nLNGSmall", "20", "small LNG food items",
         ">= 0; the nine food counts total at most 1000"),
    Food(1, "nLNGMedium", "10", "medium LNG food items"),
    Food(2, "nLNGLarge", "5", "large LNG food items"),
    Food(3, "nSHTSmall", "50", "small SHT food items"),
    Food(4, "nSHTMedium", "40", "medium SHT food items"),
    Food(5, "nSHTLarge", "30", "large SHT food items"),
    Food(6, "nSTRSmall", "50", "small STR food items"),
    Food(7, "nSTRMedium", "40", "medium STR food items"),
    Food(8, "nSTRLarge", "30", "large STR food items"),
    Toggle("bMigration", &gMigrationSwitch, "off", "a migration event happens"),
    Whole("nMigrantNumber", &gNumberOfMigrants, "30", 1, 500,
          "Invalid Migrant Number parameter (1-500).", "migrants added",
          "1-500 (checked when bMigration is on)", &gMigrationSwitch),
    Ruled(Real("fMigrantTime", &gMigrantTime, "50", 0, 0,
               "Invalid Migrant Time parameter (1-Simulation Stop Time).", "time of the migration",
               "1 to fSimEnd (checked when bMigration is on)", &gMigrationSwitch),
          MigrantTimeCommit, "fSimEnd"),
    Ruled(Whole("nLength", &gFieldX, "2000", 0, 0, kFieldSideMessage, "field length in grid cells",
                "1000, 2000 or 3000"),
          FieldSideCommit),
    Ruled(Whole("nWidth", &gFieldY, "2000", 0, 0, kFieldSideMessage, "field width in grid cells",
                "1000, 2000 or 3000"),
          FieldSideCommit),
    Toggle("bMateRed", &gMateColor1, "off", "mate choice by red colour"),
    Toggle("bMateGreen", &gMateColor2, "off", "mate choice by green colour"),
    Toggle("bMateBlue", &gMateColor3, "off", "mate choice by blue colour"),
    Real("fMaxLifespan", &gLifeSpan, "100", 10, 2000, "Invalid Max Lifespan parameter (10-2000).",
         "greatest age", "10-2000"),
    Toggle("bBottleneck", &gBottleneckSwitch, "off", "a bottleneck event happens"),
    Real("fBottleneckTime", &gBottleneckTime, "50", 10, 2000,
         "Invalid Bottleneck Time parameter (10-2000).", "time of the bottleneck",
         "10-2000 (checked when bBottleneck is on)", &gBottleneckSwitch),
    Real("fBottleneckPercent", &gBottleneckPercent, "70", 1, 99,
         "Invalid Bottleneck Percent parameter (1-99).",
         "percent of the population killed by the bottleneck",
         "1-99 (checked when bBottleneck is on)", &gBottleneckSwitch),
    Whole("nCrossoverEvents", &gCrossoverEvents, "3", 0, 10,
          "Invalid Crossover Events parameter (0-10).", "crossovers per meiosis", "0-10"),
    Ruled(Whole("nBlocksNumber", &gSetBlocks, "25", 0, 0,
                "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * "
                "width)].",
                "blocks placed at random (when bBlocksEven is off)",
                "1 to 70 per million cells of nLength x nWidth"),
          BlocksNumberCommit, "nLength nWidth"),
};
const int kSettingRowCount = sizeof kSettingRows / sizeof kSettingRows[0];

int ReadWhole(const char* text) {
    if (text == nullptr) return 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double ReadReal(const char* text) {
    if (text == nullptr) return 0;
    return std::strtod(text, nullptr);
}

bool CommitSettings(SettingsSource& source, const char** message, const SettingRow** failed) {
    for (const SettingRow& row : kSettingRows) {
        const char* failure = row.commit != nullptr ? row.commit(source, row) : PlainCommit(source, row);
        if (failure == nullptr) continue;
        if (message != nullptr) *message = failure;
        if (failed != nullptr) *failed = &row;
        return false;
    }
    if (message != nullptr) *message = "";
    if (failed != nullptr) *failed = nullptr;
    return true;
}

const SettingRow* FindSettingRow(const char* key) {
    for (const SettingRow& row : kSettingRows)
        if (std::strcmp(row.key, key) == 0) return &row;
    return nullptr;
}

std::string SettingText(const SettingRow& row) {
    if (row.current != nullptr) return row.current();
    switch (row.kind) {
        case SettingKind::Toggle: return OnOff(*row.toggle);
        case SettingKind::Whole: return std::to_string(*row.whole);
        case SettingKind::Real: return Shortest(*row.real);
        case SettingKind::Text: break;
    }
    return std::string();
}

std::string SettingText(const char* key) {
    const SettingRow* row = FindSettingRow(key);
    return row != nullptr ? SettingText(*row) : std::string();
}

namespace {
class DefaultsSource : public SettingsSource {
public:
    const char* Text(const char* key) override { return FindSettingRow(key)->defaultText; }
    bool Toggle(const char* key) override {
        return std::strcmp(FindSettingRow(key)->defaultText, "on") == 0;
    }
};
}  // namespace

void SetSettingDefaults() {
    DefaultsSource defaults;
    const char* message = nullptr;
    if (!CommitSettings(defaults, &message)) {
        // Only an edit of the table itself can get here.
        std::fprintf(stderr, "A default fails its own check: %s\n", message);
        std::abort();
    }
}
