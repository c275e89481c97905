// The rows of the settings table: for each setting its key, default, parameter,
// check and message, its --help text, its place, label and tooltip in the
// settings window, and its line in the information file. Most checks are plain
// (a number within bounds); the settings with a rule of their own carry it here
// as their row's commit.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/Globals.h"
#include "settings/SettingsTable.h"

namespace {

// Gives the source's text for a key, or an empty string when the source has none, so the readers
// and checks below never receive a null pointer.
const char* TextOf(SettingsSource& source, const char* key) {
    const char* text = source.Text(key);
    return text != nullptr ? text : "";
}
// Reads the row's own key as a whole number through ReadWhole; taking the row lets each commit
// pass its row straight through.
int WholeOf(SettingsSource& source, const SettingRow& row) {
    return ReadWhole(TextOf(source, row.key));
}
// The real-valued counterpart of WholeOf, through ReadReal.
double RealOf(SettingsSource& source, const SettingRow& row) {
    return ReadReal(TextOf(source, row.key));
}

// Both ends included; a value that is not a number is never within.
bool Within(double v, double low, double high) { return low <= v && v <= high; }
// True when n equals one of the listed values; an empty list accepts nothing. For example
// OneOf(50, {1, 5, 10, 50, 100}) is true and OneOf(20, {1, 5, 10, 50, 100}) is false.
bool OneOf(int n, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (n == a) return true;
    return false;
}
// A row with no onlyWhen switch is always checked. A row with a switch is checked only while that
// switch is true, so the migration and bottleneck rows accept any value while their feature is
// off, and still store it.
bool Checked(const SettingRow& row) { return row.onlyWhen == nullptr || *row.onlyWhen; }

// ---- the rules of the rows that are more than a number within bounds ----

const char* FilenameCommit(SettingsSource& s, const SettingRow& row) {
    // The checks run in order and the first failure's message is returned. gFile is written only
    // after every check passes, so a refused name leaves the previous one in place.
    const char* name = TextOf(s, row.key);
    size_t nameLength = std::strlen(name);
    // The empty test comes first, which is what makes reading the last character below valid.
    if (nameLength == 0) return "No filename given!";
    if (nameLength > 30) return "Filename too long - 30 character limit.";
    // The files are created in the working directory; a '/' would send them
    // elsewhere or leave them silently absent.
    if (std::strchr(name, '/') != nullptr) return "Invalid filename - it may not contain '/'.";
    // "<base> Settings.txt" must replay the run: its format cannot hold a
    // comment sign, a tab or a line end, and trims blanks at either end.
    if (std::strpbrk(name, "#\t\r\n") != nullptr)
        return "Invalid filename - it may not contain '#', a tab or a line end.";
    // nameLength is at least 1 here, so name[nameLength - 1] is the last character: "Sim1" passes,
    // while " Sim1" and "Sim1 " are refused.
    if (name[0] == ' ' || name[nameLength - 1] == ' ')
        return "Invalid filename - it may not start or end with a blank.";
    // Copying nameLength + 1 bytes takes the terminating zero too; with the 30-character limit
    // that is at most 31 bytes.
    std::memcpy(gFile, name, nameLength + 1);
    return nullptr;
}

const char* BlocksEvenCommit(SettingsSource& s, const SettingRow& row) {
    // The toggle reads on for even placement, so on stores 0 and off stores 1. BlocksAtRandom and
    // RandomBlocksInfo both treat a non-zero gRandomBlocks as random. The row has no toggle
    // target, so only this rule writes the setting.
    gRandomBlocks = s.Toggle(row.key) ? 0 : 1;
    return nullptr;
}

// Two checks with their own messages: first the range, then the multiple of 10.
const char* StopTimeCommit(SettingsSource& s, const SettingRow& row) {
    double stop = RealOf(s, row);
    // 1 is accepted on its own; anything else must lie in 10..2000. A NaN from the read fails
    // here, since Within is false for it.
    if (!(stop == 1 || Within(stop, 10, 2000)))
        return "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
    // A multiple of 10 divides to a whole number: 150 gives 15 and passes, while 105 gives 10.5
    // against 10 and is refused.
    if (!(stop == 1 || stop / 10 == static_cast<int>(stop / 10)))
        return "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
    // gStopTime is stored only after both checks pass. OutputStepCommit and MigrantTimeCommit read
    // it as their bound.
    gStopTime = stop;
    return nullptr;
}

const char* OutputPrintCommit(SettingsSource& s, const SettingRow& row) {
    int value = WholeOf(s, row);
    // Only the five listed intervals pass; the refusal text is the one the row's Rule call
    // supplied.
    if (!OneOf(value, {1, 5, 10, 50, 100})) return row.message;
    gOutputPrint = value;
    return nullptr;
}

const char* OutputStepCommit(SettingsSource& s, const SettingRow& row) {
    int step = WholeOf(s, row);
    // 1 passes alone; any other step must be a multiple of 10 from 10 to 100. A step of 0 fails
    // the range here, so the fmod below never divides by 0.
    if (!(step == 1 || (step % 10 == 0 && Within(step, 10, 100)))) return row.message;
    // A replicate ends only at an output step that falls on the stop time.
    if (std::fmod(gStopTime, step) != 0)
        return "Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).";
    // Reached only when the step divides gStopTime as last committed. A stop of 100 with a step of
    // 20 passes, giving five output steps. A step of 30 leaves 10 and is refused, and so does a
    // step of 10 with a stop of 1. fSimEnd therefore has to be committed before this row.
    gOutputStep = step;
    return nullptr;
}

// The nine food counts are one rule: read one by one, then all stored together
// by the last of them, or none when any is negative or their total exceeds 1000.
int sPendingFood[kFoodKinds];
// The row's index is recovered from where its target lies in gSetResources, since Food sets that
// target to &gSetResources[index]. Each call parks its count in sPendingFood, which keeps the
// earlier counts between calls.
const char* FoodCommit(SettingsSource& s, const SettingRow& row) {
    const int index = static_cast<int>(row.whole - gSetResources);
    sPendingFood[index] = WholeOf(s, row);
    // Rows before the last return success without storing anything. The total is therefore judged
    // once, by the row with index kFoodKinds - 1, and is correct only if all nine rows were
    // committed before it.
    if (index < kFoodKinds - 1) return nullptr;
    // Summed in 64 bits so that huge counts cannot wrap into an accepted total.
    long long total = 0;
    bool negative = false;
    // The defaults 20+10+5+50+40+30+50+40+30 total 275 and pass. A single count of -1, or a total
    // of 1001, refuses all nine.
    for (int n : sPendingFood) {
        total += n;
        negative = negative || n < 0;
    }
    if (negative || total > 1000) return row.message;
    // Either every count is stored or none is; on refusal gSetResources keeps its earlier values.
    for (int i = 0; i < kFoodKinds; i++) gSetResources[i] = sPendingFood[i];
    return nullptr;
}

// Bounds gave this row only its message and its switch. The upper bound here is gStopTime as last
// committed: with migration on and a stop of 100, times 1 to 100 pass, while 0 and 101 are
// refused.
const char* MigrantTimeCommit(SettingsSource& s, const SettingRow& row) {
    double value = RealOf(s, row);
    if (Checked(row) && !Within(value, 1, gStopTime)) return row.message;
    // Stored even while migration is off, when no check applies.
    gMigrantTime = value;
    return nullptr;
}

const char* FieldSideCommit(SettingsSource& s, const SettingRow& row) {
    // One rule serves both nLength and nWidth and writes through the row's own target; only 1000,
    // 2000 or 3000 pass.
    int value = WholeOf(s, row);
    if (!OneOf(value, {1000, 2000, 3000})) return row.message;
    *row.whole = value;
    return nullptr;
}

// 70 blocks per million cells, compared in integers: in doubles
// 0.00007 * 1000 * 1000 falls just short of 70 and would refuse it.
const char* BlocksNumberCommit(SettingsSource& s, const SettingRow& row) {
    // blocks * 100000 > 7 * X * Y expresses blocks / (X * Y) > 70 / 1000000 without division, in
    // 64 bits so large entries cannot wrap. A 2000 by 2000 field gives 7 * 4000000 = 28000000, so
    // 280 blocks pass and 281 are refused, and a 1000 by 1000 field allows 70. It reads gFieldX
    // and gFieldY as last committed.
    int blocks = WholeOf(s, row);
    if (blocks < 1 || blocks * 100000LL > 7LL * gFieldX * gFieldY) return row.message;
    gSetBlocks = blocks;
    return nullptr;
}

// ---- texts of the rows whose value is not their parameter's plain text ----

std::string OnOff(bool on) { return on ? "on" : "off"; }
// The filename row shows the stored gFile rather than the source's text.
std::string FilenameText() { return gFile; }
// Shows "on" for even placement, the reverse of the sense gRandomBlocks uses.
std::string BlocksEvenText() { return OnOff(gRandomBlocks == 0); }
// The information file says whether the blocks are placed at random.
std::string RandomBlocksInfo() { return gRandomBlocks != 0 ? "On" : "Off"; }
// Each switch address gives its own argument-free function, whose pointer Info can store; the
// mate-choice rows use it to print ON or OFF.
template <bool* P>
std::string CapitalOnOff() { return *P ? "ON" : "OFF"; }
// The condition for the blocks-count information line: it is written only when placement is
// random.
bool BlocksAtRandom() { return gRandomBlocks != 0; }
// The condition for the migrant number and time lines.
bool MigrationOn() { return gMigrationSwitch; }

// ---- row builders, so that the table reads as a few lines of facts per row ----

struct Row : SettingRow {
    // Every field other than key, kind, default, meaning, range, section, input and the one empty
    // string starts null or zero. Each builder then sets only what its row needs.
    Row(const char* key, SettingKind kind, const char* byDefault, const char* meaning,
        const char* range)
        : SettingRow{key,     kind,    byDefault, nullptr, nullptr, nullptr, 0,
                     0,       nullptr, nullptr,   nullptr, nullptr, "",      meaning,
                     range,   kSectionGeneral,    0,       0,       WindowInput::Text,
                     nullptr, nullptr, nullptr,   nullptr, nullptr, nullptr, 0,
                     nullptr, nullptr, nullptr, 0} {}
    // Sets the plain check CommitRow applies: inclusive bounds, the refusal message and the
    // optional switch that decides whether the check applies at all.
    Row& Bounds(double lowest, double highest, const char* failure,
                const bool* checkedWhen = nullptr) {
        low = lowest;
        high = highest;
        message = failure;
        onlyWhen = checkedWhen;
        return *this;
    }
    // A null failure keeps any message set earlier, which is how fMigrantTime keeps the message
    // from its Bounds call. alsoUses names the keys the rule also reads, and each call replaces
    // it.
    Row& Rule(RowCommit rule, const char* failure = nullptr, const char* alsoUses = "") {
        commit = rule;
        if (failure != nullptr) message = failure;
        related = alsoUses;
        return *this;
    }
    // Places the row in the settings window: its section, grid column and row, input kind, label
    // and tooltip.
    Row& Window(SettingsSection in, int atColumn, int atRow, WindowInput kind, const char* text,
                const char* tip) {
        section = in;
        column = atColumn;
        row = atRow;
        input = kind;
        label = text;
        tooltip = tip;
        return *this;
    }
    // Bits are ORed in, so repeated calls add up. The filename row gets kHiddenInSubtitles from
    // FilenameRow and kChangesMidRun in the table.
    Row& Flags(unsigned which) {
        flags |= which;
        return *this;
    }
    // line is the row's place in the information file. The value function and the condition are
    // both optional and are stored as given.
    Row& Info(int line, const char* text, std::string (*value)() = nullptr,
              bool (*when)() = nullptr) {
        infoLine = line;
        infoLabel = text;
        infoText = value;
        infoWhen = when;
        return *this;
    }
};

// Each builder sets only the target pointer of its own kind, and the others stay null.
// BlocksEvenRow passes a null target because its rule stores elsewhere.
Row Toggle(const char* key, bool* target, const char* byDefault, const char* meaning) {
    Row row(key, SettingKind::Toggle, byDefault, meaning, "on/off");
    row.toggle = target;
    return row;
}
Row Whole(const char* key, int* target, const char* byDefault, const char* meaning,
          const char* range) {
    Row row(key, SettingKind::Whole, byDefault, meaning, range);
    row.whole = target;
    return row;
}
Row Real(const char* key, double* target, const char* byDefault, const char* meaning,
         const char* range) {
    Row row(key, SettingKind::Real, byDefault, meaning, range);
    row.real = target;
    return row;
}

// Shared by all nine food rows, as is the message below.
const char* const kFoodTip =
    "Make sure that the total number of resources entered in this section is less than 1000.";
const char* const kFoodMessage =
    "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).";

Row Food(int index, const char* key, const char* byDefault, const char* label, const char* info,
         const char* meaning, const char* range = ">= 0") {
    return Whole(key, &gSetResources[index], byDefault, meaning, range)
        .Rule(FoodCommit, kFoodMessage)
        .Window(kSectionResources, 3, index + 1, WindowInput::Integer, label, kFoodTip)
        .Info(16 + index, info);
}

// Mate-choice rows default to off, use a check box, and take the function that renders their
// information value.
Row MateChoice(const char* key, bool* target, const char* colour, int column, int row,
               const char* label, const char* tip, int line, const char* info,
               std::string (*value)()) {
    return Toggle(key, target, "off", colour)
        .Window(kSectionMateChoice, column, row, WindowInput::Check, label, tip)
        .Info(line, info, value);
}

// Shared by the length and width rows.
const char* const kFieldSideMessage = "Invalid Field Size parameter (1000, 2000, or 3000).";

// A radio pair carried by one row. The on side keeps the key bBlocksEven and the label "Even"; the
// off side has its own key, label and tooltip.
Row BlocksEvenRow() {
    Row row = Toggle("bBlocksEven", nullptr, "on",
                     "blocks on a regular grid (off: nBlocksNumber at random places)");
    // The builders return a reference to row itself, so this chain edits row in place before the
    // plain field assignments below.
    row.Rule(BlocksEvenCommit)
        .Window(kSectionBlocks, 1, 13, WindowInput::Radio, "Block Placement",
                "This setting places the blocks evenly across the field. The number of blocks is "
                "determined automatically by the size of the field.")
        .Info(7, "Block Setting: ", RandomBlocksInfo);
    row.current = BlocksEvenText;
    row.onLabel = "Even";
    row.offKey = "bBlocksRandom";
    row.offLabel = "Random";
    row.offTooltip =
        "This setting places the blocks randomly across the field. Enter the number of blocks to "
        "place below.";
    return row;
}

// A Text row: CommitRow stores nothing for this kind, so only FilenameCommit writes gFile, and
// FilenameText shows it.
Row FilenameRow() {
    Row row("sFilename", SettingKind::Text, "Sim1", "name stem of the output files",
            "1 to 30 characters, no '/', '#', tab or line end, no blank at either end");
    row.Rule(FilenameCommit)
        .Window(kSectionGeneral, 1, 1, WindowInput::Text, "Filename",
                "Change the filename for each set of runs, so you will not overwrite previously "
                "collected data. Use a filename of 1 to 30 characters, without '/'.");
    row.current = FilenameText;
    row.Flags(kHiddenInSubtitles);
    return row;
}

}  // namespace

// One layout for each section, its name matching the sections the rows are placed in; the array
// has kSectionCount entries.
const SectionLayout kSettingsSections[kSectionCount] = {
    {"General", 0, 0, 2, 12},     {"Blocks", 0, 12, 2, 15},     {"Energy Costs", 0, 15, 2, 19},
    {"Output Files", 4, 0, 5, 5}, {"Resources", 2, 0, 4, 10},   {"Migration", 2, 10, 4, 13},
    {"Mate Choice", 2, 13, 4, 16}, {"Bottleneck", 2, 16, 4, 19}, {"Field Size", 4, 5, 5, 10},
};

const SettingRow kSettingRows[] = {
    FilenameRow()
        .Flags(kChangesMidRun),
    Toggle("bGraphics", &gGraphics, "on", "run with the 3-D view")
        .Window(kSectionGeneral, 1, 0, WindowInput::Check, "Graphics Enabled",
                "Uncheck this box to turn graphics off for quicker results.")
        .Info(2, "Graphics: ")
        .Flags(kChangesMidRun | kRefusedInBatch | kHiddenInSubtitles),
    Whole("nRoduzuz", &gSetRoduzuz, "200", "founders per replicate", "10-500")
        .Bounds(10, 500, "Bad number of vobbles given (10-500).")
        .Window(kSectionGeneral, 1, 2, WindowInput::Integer, "Number of Roduzuz",
                "Set the number of initial vobbles (10-500).")
        .Info(5, "Start Number Of Roduzuz: "),
    Toggle("bBlocksSwitch", &gBlocksSwitch, "on", "place obstacle blocks")
        .Window(kSectionBlocks, 1, 12, WindowInput::Check, "Blocks Enabled",
                "This box enables/disables blocks on the field. Roduzuz cannot see through nor "
                "move through blocks in their world.")
        .Info(6, "Blocks: "),
    BlocksEvenRow(),
    Real("fSimEnd", &gStopTime, "100", "length of a replicate, in time units",
         "1, or a multiple of 10 from 10 to 2000")
        .Rule(StopTimeCommit)
        .Window(kSectionGeneral, 1, 3, WindowInput::RealWhole, "Simulation End",
                "Limit entry in the range [10-2000]. Use a multiple of 10 for the Stop Time. Note "
                "that each replicate run will take this amount of time to complete, so plan your "
                "simulation time for the time available to run the model.")
        .Info(9, "Time to end simulations: ")
        .Flags(kChangesMidRun),
    Real("fMutationRate", &gMutationRate, "0.1", "mutations per gamete", "0-5")
        .Bounds(0, 5, "Invalid Mutation Rate parameter (0-5).")
        .Window(kSectionGeneral, 1, 4, WindowInput::RealSix, "Mutation Rate",
                "This is the approximate number of mutations per gamete at the time of meiosis "
                "(gamete formation). For example, an entry of 0.5 = approx. 1 mutation in 2 "
                "gametes, an entry of 2 = approx. 2 mutations per gamete, an entry of 0.01 = "
                "approx. 1 mutation per 100 gametes. Limit entry to range [0-5].")
        .Info(25, "Mutation Rate: % ")
        .Flags(kChangesMidRun),
    Whole("nReplicates", &gReplicates, "1", "number of replicates", "1-8")
        .Bounds(1, 8, "Invalid Number of Replicates parameter (1-8).")
        .Window(kSectionGeneral, 1, 5, WindowInput::Integer, "Number of Replicates",
                "The model can be run between 1 and 8 times. Data from multiple runs is formatted "
                "for analysis in the output files.")
        .Info(10, "Number Replicates: "),
    Whole("nOutputPrint", &gOutputPrint, "10",
          "output print interval (recorded in the information file)", "1, 5, 10, 50 or 100")
        .Rule(OutputPrintCommit, "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).")
        .Window(kSectionGeneral, 1, 11, WindowInput::Integer, "Output Print Interval",
                "This parameter sets the output print interval if the graphics are turned off. It "
                "has no bearing on the simulations - it only sets how frequently the model "
                "indicates how far along the simulation(s) have run. Set to 1, 5, 10, 50, or 100.")
        .Info(4, "Output Print Interval: ")
        .Flags(kChangesMidRun),
    Real("fEnergyBasal", &gEnergyCostBasal, "0.001", "basal energy cost", "0-1")
        .Bounds(0, 1, "Invalid Basal Energy Cost parameter (0-1).")
        .Window(kSectionEnergyCosts, 1, 16, WindowInput::RealSix, "Energy Cost: Basal",
                "This is the basal metabolic energy use of a vobble in SHT energy units per turn.")
        .Info(13, "Basal Energy Cost: ")
        .Flags(kChangesMidRun),
    Real("fEnergySensing", &gEnergyCostSensing, "2.5e-05", "energy cost of sensing", "0-1")
        .Bounds(0, 1, "Invalid Sensing Energy Cost parameter (0-1).")
        .Window(kSectionEnergyCosts, 1, 17, WindowInput::RealSix, "Energy Cost: Sensing",
                "This energy use parameter is the amount of SHT energy units used per pixel of "
                "sight distance per turn for vobbles. The further vobbles can see, the more energy "
                "they burn. To turn this type of energy use off, set the value to 0 (zero).")
        .Info(12, "Sensing Energy Cost: ")
        .Flags(kChangesMidRun),
    Real("fEnergyMovement", &gEnergyCostMovement, "0.04", "energy cost of movement", "0-1")
        .Bounds(0, 1, "Invalid Movement Energy Cost parameter (0-1).")
        .Window(kSectionEnergyCosts, 1, 18, WindowInput::RealSix, "Energy Cost: Movement",
                "This is the amount of SHT energy units used per turn per speed class of the "
                "vobble. Faster vobbles burn more energy when they move than slow vobbles.")
        .Info(14, "Movement Energy Cost: ")
        .Flags(kChangesMidRun),
    Whole("nOutputStep", &gOutputStep, "10", "time units between output rows",
          "1, or a multiple of 10 from 10 to 100, dividing fSimEnd")
        .Rule(OutputStepCommit,
              "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).", "fSimEnd")
        .Window(kSectionGeneral, 1, 6, WindowInput::Integer, "Output Step",
                "This is the time increment for writing to the data files. Limit entry to the "
                "range [1-100] in multiples of 10. For example, you may set the Stop Time to 500 "
                "and this value to 20, which would write data out a total of 500/20 = 25 times. "
                "Make sure the number of outputs is less than 250, since most spreadsheet "
                "programs will choke on datasets with over 250 columns of data. Note that low "
                "values here result in frequent outputs of data, which provides a fine level of "
                "detail, but it also slows the model down. Higher values here write data less "
                "frequently, which speeds the model up, but it also provides less detail.")
        .Info(11, "Output Step: "),
    Real("fSupplyRate", &gSupplyRate, "100",
         "percent chance per time unit that eaten food is replaced", "1-100")
        .Bounds(1, 100, "Invalid Supply Rate parameter (1-100).")
        .Window(kSectionGeneral, 1, 7, WindowInput::RealWhole, "Supply Rate (%)",
                "This is the percentage chance that the field will be resupplied with resources "
                "each clock tick. For example, if set to 100, the field is reset every clock "
                "tick. If set to 25, it will be reset approximately every 4th clock tick. Limit "
                "entry to the range [1-100].")
        .Flags(kChangesMidRun),
    Toggle("bTrialPopData", &gFileOut[kPopulationFile], "on", "write the population data file")
        .Window(kSectionOutputFiles, 4, 2, WindowInput::Check, "Trial Population Data",
                "This is the population data file, which details the population-level metrics and "
                "population allele frequencies for the traits. The text file is delimited for use "
                "with any spreadsheet program.")
        .Flags(kOutputSwitch | kHiddenInSubtitles),
    Toggle("bTrialPopDataCV", &gFileOut[kVariationFile], "on",
           "write the coefficient-of-variation file")
        .Window(kSectionOutputFiles, 4, 3, WindowInput::Check, "Trial Population Data (CV)",
                "This file provides a measure of variation called the Coefficient of Variation "
                "(CV) in the metrics reported in the Trial Population Data file.")
        .Flags(kOutputSwitch | kHiddenInSubtitles),
    Toggle("bInfoFile", &gFileOut[kInfoFile], "on",
           "write the information file (and the settings file that repeats the run)")
        .Window(kSectionOutputFiles, 4, 1, WindowInput::Check, "Information File on Run",
                "This is a basic simulation information file that details the settings you used "
                "for the run(s). This file will be named with the Filename, which will also be "
                "part of any other data files selected below. As long as the Filename is changed "
                "for each set of runs, you will not lose any data, nor will you have any trouble "
                "distinguishing which files go with which runs.")
        .Flags(kOutputSwitch | kHiddenInSubtitles),
    Toggle("bIndividualData", &gFileOut[kIndividualFiles], "on", "write the individual files")
        .Window(kSectionOutputFiles, 4, 4, WindowInput::Check, "Individual Data",
                "This file details individual vobbles that lived during the simulation run(s). "
                "One file is generated for each replicate run. A wealth of data on the "
                "individuals is here for analysis.")
        .Flags(kOutputSwitch | kHiddenInSubtitles),
    Whole("nFitnessCutoff", &gFitnessOutput, "0",
          "eggs an organism must have laid to be written to the individual file", ">= 0")
        .Bounds(0, INT_MAX, "Invalid Fitness Cutoff parameter (must be >= 0).")
        .Window(kSectionGeneral, 1, 8, WindowInput::Integer, "Individual Fitness Cutoff",
                "For the Individual Data file(s) that detail individual vobbles from the "
                "simulations, you can set a cutoff to control which vobbles are written to the "
                "file. The cutoff is based on the number of offspring that vobbles produce "
                "(applies to both male/female vobbles). A setting of 0 (zero) results in all "
                "vobbles' data written to the file(s). A value of 2 would result in data file(s) "
                "only containing vobbles that had 2 or more offspring during their lifetimes.")
        .Flags(kChangesMidRun),
    Food(0, "nLNGSmall", "20", "LNG Small", "Small Long: ", "small LNG food items",
         ">= 0; the nine food counts total at most 1000"),
    Food(1, "nLNGMedium", "10", "LNG Medium", "Medium Long: ", "medium LNG food items"),
    Food(2, "nLNGLarge", "5", "LNG Large", "Large Long: ", "large LNG food items"),
    Food(3, "nSHTSmall", "50", "SHT Small", "Small Short: ", "small SHT food items"),
    Food(4, "nSHTMedium", "40", "SHT Medium", "Medium Short: ", "medium SHT food items"),
    Food(5, "nSHTLarge", "30", "SHT Large", "Large Short: ", "large SHT food items"),
    Food(6, "nSTRSmall", "50", "STR Small", "Small Structure: ", "small STR food items"),
    Food(7, "nSTRMedium", "40", "STR Medium", "Medium Structure: ", "medium STR food items"),
    Food(8, "nSTRLarge", "30", "STR Large", "Large Structure: ", "large STR food items"),
    Toggle("bMigration", &gMigrationSwitch, "off", "a migration event happens")
        .Window(kSectionMigration, 3, 10, WindowInput::Check, "Migration Enabled",
                "Enable this feature to trigger a migration event. Migrants will be randomly "
                "generated and enter the model.")
        .Info(26, "Migration Switch: ")
        .Flags(kChangesMidRun),
    Whole("nMigrantNumber", &gNumberOfMigrants, "30", "migrants added",
          "1-500 (checked when bMigration is on)")
        .Bounds(1, 500, "Invalid Migrant Number parameter (1-500).", &gMigrationSwitch)
        .Window(kSectionMigration, 3, 11, WindowInput::Integer, "Number of Migrants",
                "This is the number of migrants that will be introduced.")
        .Info(27, "Number Of Migrants: ", nullptr, MigrationOn)
        .Flags(kChangesMidRun),
    Real("fMigrantTime", &gMigrantTime, "50", "time of the migration",
         "1 to fSimEnd (checked when bMigration is on)")
        .Bounds(0, 0, "Invalid Migrant Time parameter (1-Simulation Stop Time).", &gMigrationSwitch)
        .Rule(MigrantTimeCommit, nullptr, "fSimEnd")
        .Window(kSectionMigration, 3, 12, WindowInput::RealWhole, "Migrant Time",
                "This is the time when the migration event will occur (from 1 up to the "
                "Simulation End). Make sure you select a time that is before the Simulation Stop "
                "Time.")
        .Info(28, "Introduced at Time: ", nullptr, MigrationOn)
        .Flags(kChangesMidRun),
    Whole("nLength", &gFieldX, "2000", "field length in grid cells", "1000, 2000 or 3000")
        .Rule(FieldSideCommit, kFieldSideMessage)
        .Window(kSectionFieldSize, 4, 9, WindowInput::LabelAbove, "Length",
                "This is the length of the field. Use 1000, 2000, or 3000.")
        .Info(3, "Field Size: x = "),
    Whole("nWidth", &gFieldY, "2000", "field width in grid cells", "1000, 2000 or 3000")
        .Rule(FieldSideCommit, kFieldSideMessage)
        .Window(kSectionFieldSize, 4, 7, WindowInput::LabelAbove, "Width",
                "This is the width of the field. Use 1000, 2000, or 3000.")
        .Info(3, " y = "),
    MateChoice("bMateRed", &gMateColor1, "mate choice by red colour", 2, 14, "Red",
               "Select this option to turn on mate choice for vobbles that are more red than the "
               "average living vobble while the model runs. Turning on all three mate choice "
               "colors will result in males looking for darker females than average, but males "
               "may be so picky that the population crashes.",
               29, "Red Mate Choice: ", CapitalOnOff<&gMateColor1>)
        .Flags(kChangesMidRun),
    MateChoice("bMateGreen", &gMateColor2, "mate choice by green colour", 2, 15, "Green",
               "Select this option to turn on mate choice for vobbles that are more green than "
               "the average living vobble while the model runs. Turning on all three mate choice "
               "colors will result in males looking for darker females than average, but males "
               "may be so picky that the population crashes.",
               30, "Green Mate Choice: ", CapitalOnOff<&gMateColor2>)
        .Flags(kChangesMidRun),
    MateChoice("bMateBlue", &gMateColor3, "mate choice by blue colour", 3, 14, "Blue",
               "Select this option to turn on mate choice for vobbles that are more blue than the "
               "average living vobble while the model runs. Turning on all three mate choice "
               "colors will result in males looking for darker females than average, but males "
               "may be so picky that the population crashes.",
               31, "Blue Mate Choice: ", CapitalOnOff<&gMateColor3>)
        .Flags(kChangesMidRun),
    Real("fMaxLifespan", &gLifeSpan, "100", "greatest age", "10-2000")
        .Bounds(10, 2000, "Invalid Max Lifespan parameter (10-2000).")
        .Window(kSectionGeneral, 1, 9, WindowInput::RealWhole, "Maximum Lifespan",
                "This sets an upper limit on the lifetime of a vobble. Any vobbles that reach this "
                "age simply die of old age. Set to a value between 10 and 2000. To turn this "
                "feature off, simply set it to the Simulation Stop Time above.")
        .Info(15, "Maximum Lifespan: ")
        .Flags(kChangesMidRun),
    Toggle("bBottleneck", &gBottleneckSwitch, "off", "a bottleneck event happens")
        .Window(kSectionBottleneck, 3, 16, WindowInput::Check, "Bottleneck Enabled",
                "Enable this feature to trigger a bottleneck event during the simulation(s). When "
                "the bottleneck event occurs (entered below), some portion (entered below) will "
                "be randomly killed.")
        .Flags(kChangesMidRun),
    Real("fBottleneckTime", &gBottleneckTime, "50", "time of the bottleneck",
         "10-2000 (checked when bBottleneck is on)")
        .Bounds(10, 2000, "Invalid Bottleneck Time parameter (10-2000).", &gBottleneckSwitch)
        .Window(kSectionBottleneck, 3, 17, WindowInput::RealWhole, "Bottleneck Time",
                "This is the bottleneck time (10-2000). Make sure it occurs before the Simulation "
                "Stop Time.")
        .Flags(kChangesMidRun),
    Real("fBottleneckPercent", &gBottleneckPercent, "70",
         "percent of the population killed by the bottleneck",
         "1-99 (checked when bBottleneck is on)")
        .Bounds(1, 99, "Invalid Bottleneck Percent parameter (1-99).", &gBottleneckSwitch)
        .Window(kSectionBottleneck, 3, 18, WindowInput::RealWhole, "Bottleneck Percent",
                "This is the percent of the population that will be killed at the bottleneck "
                "event time. Set to 1-99.")
        .Flags(kChangesMidRun),
    Whole("nCrossoverEvents", &gCrossoverEvents, "3", "crossovers per meiosis", "0-10")
        .Bounds(0, 10, "Invalid Crossover Events parameter (0-10).")
        .Window(kSectionGeneral, 1, 10, WindowInput::Integer, "Crossover Events",
                "This parameter sets the approximate number of crossover events per gamete "
                "formed. Set to 0 (zero) for no crossover during meiosis. Limit entry to 0-10.")
        .Flags(kChangesMidRun),
    Whole("nBlocksNumber", &gSetBlocks, "25", "blocks placed at random (when bBlocksEven is off)",
          "1 to 70 per million cells of nLength x nWidth")
        .Rule(BlocksNumberCommit,
              "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * "
              "width)].",
              "nLength nWidth")
        .Window(kSectionBlocks, 1, 14, WindowInput::Integer, "Number of Blocks",
                "If random block placement is chosen, you may enter the number of blocks here. "
                "Limit entry to values from 1 through 70 blocks per million cells of the field, "
                "which can be calculated with this formula: Maximum Random Blocks = 0.00007 * "
                "Field size (length) * Field size (width).")
        .Info(8, "Number Blocks: ", nullptr, BlocksAtRandom),
};
// Counted from the array's size, so it follows any rows added or removed.
const int kSettingRowCount = sizeof kSettingRows / sizeof kSettingRows[0];

// The plain rows: a switch, or a number within low..high.
const char* CommitRow(SettingsSource& s, const SettingRow& row) {
    // A row with a rule is handled wholly by it, and its low and high are not consulted here.
    if (row.commit != nullptr) return row.commit(s, row);
    switch (row.kind) {
        // A switch has no check and is stored as read.
        case SettingKind::Toggle:
            *row.toggle = s.Toggle(row.key);
            return nullptr;
        case SettingKind::Whole: {
            int value = WholeOf(s, row);
            // A refused value leaves the target unchanged. nReplicates 9 fails 1..8 and returns
            // the row's message with gReplicates untouched, while nMigrantNumber 0 is stored when
            // migration is off.
            if (Checked(row) && !Within(value, row.low, row.high)) return row.message;
            *row.whole = value;
            return nullptr;
        }
        case SettingKind::Real: {
            double value = RealOf(s, row);
            // Compared as a double, so 0.5 passes fMutationRate's 0..5, and a NaN from the read is
            // refused.
            if (Checked(row) && !Within(value, row.low, row.high)) return row.message;
            *row.real = value;
            return nullptr;
        }
        // A text row without a rule is accepted and stores nothing.
        case SettingKind::Text:
            break;
    }
    return nullptr;
}
