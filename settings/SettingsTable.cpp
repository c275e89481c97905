// The settings table: the 34 rows in their fixed order, each read, tested and
// stored at once, so that a failing row leaves the rows before it committed.
// The settings window and the batch tool both run their values through here.
#include "settings/SettingsTable.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/Globals.h"

namespace {

const char* TextOf(SettingsSource& source, const char* key) {
    const char* text = source.Text(key);
    return text != nullptr ? text : "";
}
int WholeOf(SettingsSource& source, const char* key) { return ReadWhole(TextOf(source, key)); }
double RealOf(SettingsSource& source, const char* key) { return ReadReal(TextOf(source, key)); }

// Both ends included; a value that is not a number is never within.
bool Within(double v, double low, double high) { return low <= v && v <= high; }
bool OneOf(int n, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (n == a) return true;
    return false;
}

// Stores value when it is within low..high. A row whose test is switched off
// (checked false) stores whatever was entered.
template <typename T>
bool StoreWithin(T value, double low, double high, T* target, bool checked = true) {
    if (checked && !Within(value, low, high)) return false;
    *target = value;
    return true;
}

bool StoreOneOf(int value, std::initializer_list<int> allowed, int* target) {
    if (!OneOf(value, allowed)) return false;
    *target = value;
    return true;
}

const char* const kFoodKeys[9] = {"nLNGSmall", "nLNGMedium", "nLNGLarge",
                                  "nSHTSmall", "nSHTMedium", "nSHTLarge",
                                  "nSTRSmall", "nSTRMedium", "nSTRLarge"};

// Returns the message of the first failing row, or nullptr when all passed.
const char* RunTable(SettingsSource& s) {
    const char* name = TextOf(s, "sFilename");
    size_t nameLength = std::strlen(name);
    if (nameLength == 0) return "No filename given!";
    if (nameLength > 30) return "Filename too long - 30 character limit.";
    // The files are created in the working directory; a '/' would send them
    // elsewhere or leave them silently absent.
    if (std::strchr(name, '/') != nullptr) return "Invalid filename - it may not contain '/'.";
    std::memcpy(gFile, name, nameLength + 1);

    gGraphics = s.Toggle("bGraphics");

    if (!StoreWithin(WholeOf(s, "nRoduzuz"), 10, 500, &gSetRoduzuz))
        return "Bad number of vobbles given (10-500).";

    gBlocksSwitch = s.Toggle("bBlocksSwitch");
    gRandomBlocks = s.Toggle("bBlocksEven") ? 0 : 1;

    double stop = RealOf(s, "fSimEnd");
    if (!(stop == 1 || Within(stop, 10, 2000)))
        return "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
    if (!(stop == 1 || stop / 10 == static_cast<int>(stop / 10)))
        return "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
    gStopTime = stop;

    if (!StoreWithin(RealOf(s, "fMutationRate"), 0, 5, &gMutationRate))
        return "Invalid Mutation Rate parameter (0-5).";

    if (!StoreWithin(WholeOf(s, "nReplicates"), 1, 8, &gReplicates))
        return "Invalid Number of Replicates parameter (1-8).";

    if (!StoreOneOf(WholeOf(s, "nOutputPrint"), {1, 5, 10, 50, 100}, &gOutputPrint))
        return "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).";

    if (!StoreWithin(RealOf(s, "fEnergyBasal"), 0, 1, &gEnergyCostBasal))
        return "Invalid Basal Energy Cost parameter (0-1).";
    if (!StoreWithin(RealOf(s, "fEnergySensing"), 0, 1, &gEnergyCostSensing))
        return "Invalid Sensing Energy Cost parameter (0-1).";
    if (!StoreWithin(RealOf(s, "fEnergyMovement"), 0, 1, &gEnergyCostMovement))
        return "Invalid Movement Energy Cost parameter (0-1).";

    int step = WholeOf(s, "nOutputStep");
    if (!(step == 1 || (step % 10 == 0 && Within(step, 10, 100))))
        return "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).";
    // A replicate ends only at an output step that falls on the stop time.
    if (std::fmod(gStopTime, step) != 0)
        return "Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).";
    gOutputStep = step;

    if (!StoreWithin(RealOf(s, "fSupplyRate"), 1, 100, &gSupplyRate))
        return "Invalid Supply Rate parameter (1-100).";

    gFileOut[0] = s.Toggle("bTrialPopData");
    gFileOut[1] = s.Toggle("bTrialPopDataCV");
    gFileOut[2] = s.Toggle("bInfoFile");
    gFileOut[3] = s.Toggle("bIndividualData");

    if (!StoreWithin(WholeOf(s, "nFitnessCutoff"), 0, INT_MAX, &gFitnessOutput))
        return "Invalid Fitness Cutoff parameter (must be >= 0).";

    // Summed in 64 bits so that huge counts cannot wrap into an accepted total.
    int food[9];
    long long total = 0;
    bool negative = false;
    for (int i = 0; i < 9; i++) {
        food[i] = WholeOf(s, kFoodKeys[i]);
        total += food[i];
        negative = negative || food[i] < 0;
    }
    if (negative || total > 1000)
        return "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).";
    for (int i = 0; i < 9; i++) gSetResources[i] = food[i];

    gMigrationSwitch = s.Toggle("bMigration");
    if (!StoreWithin(WholeOf(s, "nMigrantNumber"), 1, 500, &gNumberOfMigrants, gMigrationSwitch))
        return "Invalid Migrant Number parameter (1-500).";
    if (!StoreWithin(RealOf(s, "fMigrantTime"), 1, gStopTime, &gMigrantTime, gMigrationSwitch))
        return "Invalid Migrant Time parameter (1-Simulation Stop Time).";

    if (!StoreOneOf(WholeOf(s, "nLength"), {1000, 2000, 3000}, &gFieldX))
        return "Invalid Field Size parameter (1000, 2000, or 3000).";
    if (!StoreOneOf(WholeOf(s, "nWidth"), {1000, 2000, 3000}, &gFieldY))
        return "Invalid Field Size parameter (1000, 2000, or 3000).";

    gMateColor1 = s.Toggle("bMateRed");
    gMateColor2 = s.Toggle("bMateGreen");
    gMateColor3 = s.Toggle("bMateBlue");

    if (!StoreWithin(RealOf(s, "fMaxLifespan"), 10, 2000, &gLifeSpan))
        return "Invalid Max Lifespan parameter (10-2000).";

    gBottleneckSwitch = s.Toggle("bBottleneck");
    if (!StoreWithin(RealOf(s, "fBottleneckTime"), 10, 2000, &gBottleneckTime, gBottleneckSwitch))
        return "Invalid Bottleneck Time parameter (10-2000).";
    if (!StoreWithin(RealOf(s, "fBottleneckPercent"), 1, 99, &gBottleneckPercent, gBottleneckSwitch))
        return "Invalid Bottleneck Percent parameter (1-99).";

    if (!StoreWithin(WholeOf(s, "nCrossoverEvents"), 0, 10, &gCrossoverEvents))
        return "Invalid Crossover Events parameter (0-10).";

    // 70 blocks per million cells, compared in integers: in doubles
    // 0.00007 * 1000 * 1000 falls just short of 70 and would refuse it.
    int blocks = WholeOf(s, "nBlocksNumber");
    if (blocks < 1 || blocks * 100000LL > 7LL * gFieldX * gFieldY)
        return "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)].";
    gSetBlocks = blocks;
    return nullptr;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }
std::string Shortest(double v) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}
template <int* P>
std::string WholeText() { return std::to_string(*P); }
template <double* P>
std::string RealText() { return Shortest(*P); }
template <bool* P>
std::string ToggleText() { return OnOff(*P); }
template <int I>
std::string FoodText() { return std::to_string(gSetResources[I]); }
template <int I>
std::string FileOutText() { return OnOff(gFileOut[I]); }

}  // namespace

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

bool CommitSettings(SettingsSource& source, const char** message) {
    const char* failure = RunTable(source);
    if (message != nullptr) *message = failure != nullptr ? failure : "";
    return failure == nullptr;
}

const SettingsKey kSettingsKeys[] = {
    {"sFilename", "name stem of the output files", "1 to 30 characters, no '/'",
     [] { return std::string(gFile); }},
    {"bGraphics", "run with the 3-D view", "on/off", ToggleText<&gGraphics>},
    {"nRoduzuz", "founders per replicate", "10-500", WholeText<&gSetRoduzuz>},
    {"bBlocksSwitch", "place obstacle blocks", "on/off", ToggleText<&gBlocksSwitch>},
    {"bBlocksEven", "blocks on a regular grid (off: nBlocksNumber at random places)", "on/off",
     [] { return OnOff(gRandomBlocks == 0); }},
    {"fSimEnd", "length of a replicate, in time units", "1, or a multiple of 10 from 10 to 2000",
     RealText<&gStopTime>},
    {"fMutationRate", "mutations per gamete", "0-5", RealText<&gMutationRate>},
    {"nReplicates", "number of replicates", "1-8", WholeText<&gReplicates>},
    {"nOutputPrint", "output print interval (recorded in the information file)",
     "1, 5, 10, 50 or 100", WholeText<&gOutputPrint>},
    {"fEnergyBasal", "basal energy cost", "0-1", RealText<&gEnergyCostBasal>},
    {"fEnergySensing", "energy cost of sensing", "0-1", RealText<&gEnergyCostSensing>},
    {"fEnergyMovement", "energy cost of movement", "0-1", RealText<&gEnergyCostMovement>},
    {"nOutputStep", "time units between output rows",
     "1, or a multiple of 10 from 10 to 100, dividing fSimEnd", WholeText<&gOutputStep>},
    {"fSupplyRate", "percent chance per time unit that eaten food is replaced", "1-100",
     RealText<&gSupplyRate>},
    {"bTrialPopData", "write the population data file", "on/off", FileOutText<0>},
    {"bTrialPopDataCV", "write the coefficient-of-variation file", "on/off", FileOutText<1>},
    {"bInfoFile", "write the information file", "on/off", FileOutText<2>},
    {"bIndividualData", "write the individual files", "on/off", FileOutText<3>},
    {"nFitnessCutoff", "eggs an organism must have laid to be written to the individual file",
     ">= 0", WholeText<&gFitnessOutput>},
    {"nLNGSmall", "small LNG food items", ">= 0; the nine food counts total at most 1000",
     FoodText<0>},
    {"nLNGMedium", "medium LNG food items", ">= 0", FoodText<1>},
    {"nLNGLarge", "large LNG food items", ">= 0", FoodText<2>},
    {"nSHTSmall", "small SHT food items", ">= 0", FoodText<3>},
    {"nSHTMedium", "medium SHT food items", ">= 0", FoodText<4>},
    {"nSHTLarge", "large SHT food items", ">= 0", FoodText<5>},
    {"nSTRSmall", "small STR food items", ">= 0", FoodText<6>},
    {"nSTRMedium", "medium STR food items", ">= 0", FoodText<7>},
    {"nSTRLarge", "large STR food items", ">= 0", FoodText<8>},
    {"bMigration", "a migration event happens", "on/off", ToggleText<&gMigrationSwitch>},
    {"nMigrantNumber", "migrants added", "1-500 (checked when bMigration is on)",
     WholeText<&gNumberOfMigrants>},
    {"fMigrantTime", "time of the migration", "1 to fSimEnd (checked when bMigration is on)",
     RealText<&gMigrantTime>},
    {"nLength", "field length in grid cells", "1000, 2000 or 3000", WholeText<&gFieldX>},
    {"nWidth", "field width in grid cells", "1000, 2000 or 3000", WholeText<&gFieldY>},
    {"bMateRed", "mate choice by red colour", "on/off", ToggleText<&gMateColor1>},
    {"bMateGreen", "mate choice by green colour", "on/off", ToggleText<&gMateColor2>},
    {"bMateBlue", "mate choice by blue colour", "on/off", ToggleText<&gMateColor3>},
    {"fMaxLifespan", "greatest age", "10-2000", RealText<&gLifeSpan>},
    {"bBottleneck", "a bottleneck event happens", "on/off", ToggleText<&gBottleneckSwitch>},
    {"fBottleneckTime", "time of the bottleneck", "10-2000 (checked when bBottleneck is on)",
     RealText<&gBottleneckTime>},
    {"fBottleneckPercent", "percent of the population killed by the bottleneck",
     "1-99 (checked when bBottleneck is on)", RealText<&gBottleneckPercent>},
    {"nCrossoverEvents", "crossovers per meiosis", "0-10", WholeText<&gCrossoverEvents>},
    {"nBlocksNumber", "blocks placed at random (when bBlocksEven is off)",
     "1 to 70 per million cells of nLength x nWidth", WholeText<&gSetBlocks>},
};
const int kSettingsKeyCount = sizeof kSettingsKeys / sizeof kSettingsKeys[0];

const SettingsKey* FindSettingsKey(const char* key) {
    for (const SettingsKey& k : kSettingsKeys)
        if (std::strcmp(k.key, key) == 0) return &k;
    return nullptr;
}

std::string SettingText(const char* key) {
    const SettingsKey* k = FindSettingsKey(key);
    return k != nullptr ? k->current() : std::string();
}
