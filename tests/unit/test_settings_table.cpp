// The settings table: the readers, each row's bounds and message, the partial
// commit, and the key list that the batch tool offers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "settings/SettingsTable.h"

namespace {

// Starts from the current parameters (the defaults), as the settings window
// does when it opens, and lets a case change some entries. Records the keys in
// the order the table reads them.
class MapSource : public SettingsSource {
public:
    // Seeds every row key with the text of its parameter's current value. With no entries changed,
    // a commit therefore stores the present settings back.
    MapSource() {
        for (int i = 0; i < kSettingRowCount; i++)
            values[kSettingRows[i].key] = SettingText(kSettingRows[i].key);
    }
    // Logs the key, then returns the stored text. at() throws for a key the constructor did not
    // fill, so a key the table reads but does not list fails loudly. The returned pointer stays
    // valid only until that map entry is reassigned.
    const char* Text(const char* key) override {
        read.push_back(key);
        return values.at(key).c_str();
    }
    // Switch rows must hold exactly "on" or "off". Any other text is flagged as a test failure and
    // reads as off.
    bool Toggle(const char* key) override {
        read.push_back(key);
        const std::string& v = values.at(key);
        EXPECT_TRUE(v == "on" || v == "off") << key << "=" << v;
        return v == "on";
    }
    // Keyed by row key. Each case overwrites only the entries it names; all others keep the
    // constructor's texts.
    std::map<std::string, std::string> values;
    // Every Text and Toggle call in order, repeats included, so the key-list test can compare it
    // with the table's row order.
    std::vector<std::string> read;
};

// Before each test, InitGlobals and ReadData reset every parameter to its default. Some tests call
// SetUp again between cases to reset it once more.
class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        ReadData();
    }
};

using Entries = std::vector<std::pair<const char*, std::string>>;

// Commits the defaults with the given entries changed. It returns nullptr on success or the
// table's message on failure, so a case can compare the result with one expected pointer.
const char* Commit(const Entries& entries) {
    MapSource source;
    // Uses at() rather than [], so a misspelt key in a case throws instead of adding an entry the
    // table never reads.
    for (const auto& [key, value] : entries) source.values.at(key) = value;
    const char* message = nullptr;
    // The message must be set even on success, and success must match an empty message exactly. A
    // null message or a failure with empty text fails the test.
    bool ok = CommitSettings(source, &message);
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(ok, message != nullptr && *message == '\0') << message;
    return ok ? nullptr : message;
}

// ReadWhole takes the leading integer after blanks and an optional sign, and stops at the first
// other character. It clamps overflow to INT_MIN or INT_MAX and gives 0 when there is no number.
// For example, "3.9" gives 3, "-7x" gives -7, and "99999999999" gives INT_MAX.
TEST_F(SettingsTable, Readers) {
    const std::pair<const char*, int> wholes[] = {
        {"42", 42},   {"  42", 42},           {"-7x", -7},          {"+3", 3},
        {"3.9", 3},   {"", 0},                {"abc", 0},           {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},             {"-99999999999", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& [text, value] : wholes) EXPECT_EQ(ReadWhole(text), value) << text;
    // A null pointer reads as 0 rather than failing.
    EXPECT_EQ(ReadWhole(nullptr), 0);
    // ReadReal also accepts an exponent and ignores trailing text. For example, " 1.5abc" gives
    // 1.5; empty or non-numeric text gives 0.
    const std::pair<const char*, double> reals[] = {
        {"2.5e-05", 0.000025}, {" 1.5abc", 1.5}, {"-0.25", -0.25}, {"", 0}, {"x", 0}, {"100", 100},
    };
    // Exact equality is safe here because the expected literals and the texts spell the same
    // decimals.
    for (const auto& [text, value] : reals) EXPECT_EQ(ReadReal(text), value) << text;
    EXPECT_EQ(ReadReal(nullptr), 0);
}

TEST_F(SettingsTable, EveryRowsBoundsAndMessage) {
    // Thirty one-byte letters, exactly at the limit, must pass.
    const std::string thirty(30, 'a');
    std::string sixteenTwoByteLetters;
    // Sixteen letters of two bytes each make 32 bytes. They are expected to fail the 30 limit, so
    // the length is counted in bytes, not letters.
    for (int i = 0; i < 16; i++) sixteenTwoByteLetters += "\xc3\xa9";
    const char* tooLong = "Filename too long - 30 character limit.";
    // Used when the stop time is outside 1 or 10 to 2000, including "nan", which no range
    // comparison accepts.
    const char* stopFirst = "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
    // Used when the stop time is in range but not a multiple of 10. For example, 15 and 25.5 reach
    // this message rather than the first.
    const char* stopSecond =
        "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
    const char* founders = "Bad number of vobbles given (10-500).";
    const char* mutation = "Invalid Mutation Rate parameter (0-5).";
    const char* replicates = "Invalid Number of Replicates parameter (1-8).";
    const char* print = "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).";
    const char* basal = "Invalid Basal Energy Cost parameter (0-1).";
    const char* sensing = "Invalid Sensing Energy Cost parameter (0-1).";
    const char* movement = "Invalid Movement Energy Cost parameter (0-1).";
    const char* step = "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).";
    // The output step may be valid alone yet still fail, because it must divide the stop time. For
    // example, step 30 with end 100 fails, and step 20 with end 200 passes.
    const char* stepFits =
        "Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).";
    const char* supply = "Invalid Supply Rate parameter (1-100).";
    const char* cutoff = "Invalid Fitness Cutoff parameter (must be >= 0).";
    const char* food = "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).";
    const char* migrants = "Invalid Migrant Number parameter (1-500).";
    const char* migrantTime = "Invalid Migrant Time parameter (1-Simulation Stop Time).";
    const char* field = "Invalid Field Size parameter (1000, 2000, or 3000).";
    const char* lifespan = "Invalid Max Lifespan parameter (10-2000).";
    const char* bottleTime = "Invalid Bottleneck Time parameter (10-2000).";
    const char* bottlePercent = "Invalid Bottleneck Percent parameter (1-99).";
    const char* crossovers = "Invalid Crossover Events parameter (0-10).";
    // The limit is 0.00007 × length × width. A 1000 × 1000 field allows 70 blocks, 2000 × 1000
    // allows 140, and 3000 × 3000 allows 630. Zero blocks fails even with the blocks switch off.
    const char* blocks =
        "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)].";
    // A null expectation means the commit must succeed; it matches the nullptr that Commit returns
    // on success.
    const char* ok = nullptr;

    // Each case lists only the keys it changes; every other row commits its default. Cases that
    // test a dependent row also set the row it depends on, such as the stop time for the output
    // step or the switch for migration and bottleneck values.
    const std::pair<Entries, const char*> cases[] = {
        {{{"sFilename", ""}}, "No filename given!"},
        {{{"sFilename", thirty}}, ok},
        {{{"sFilename", thirty + "b"}}, tooLong},
        {{{"sFilename", sixteenTwoByteLetters}}, tooLong},
        {{{"sFilename", "out/Sim1"}}, "Invalid filename - it may not contain '/'."},
        {{{"sFilename", "/tmp"}}, "Invalid filename - it may not contain '/'."},
        // "<base> Settings.txt" must replay: nothing its format cannot hold.
        {{{"sFilename", "a #b"}}, "Invalid filename - it may not contain '#', a tab or a line end."},
        {{{"sFilename", "a\tb"}}, "Invalid filename - it may not contain '#', a tab or a line end."},
        {{{"sFilename", "a\nb"}}, "Invalid filename - it may not contain '#', a tab or a line end."},
        {{{"sFilename", "Sim1\r"}}, "Invalid filename - it may not contain '#', a tab or a line end."},
        {{{"sFilename", "Sim1 "}}, "Invalid filename - it may not start or end with a blank."},
        {{{"sFilename", " Sim1"}}, "Invalid filename - it may not start or end with a blank."},
        {{{"nRoduzuz", "9"}}, founders},
        {{{"nRoduzuz", "10"}}, ok},
        {{{"nRoduzuz", "500"}}, ok},
        {{{"nRoduzuz", "501"}}, founders},
        {{{"nRoduzuz", "abc"}}, founders},
        {{{"fSimEnd", "1"}, {"nOutputStep", "1"}}, ok},
        {{{"fSimEnd", "2000"}, {"nOutputStep", "1"}}, ok},
        {{{"fSimEnd", "5"}, {"nOutputStep", "1"}}, stopFirst},
        {{{"fSimEnd", "2001"}, {"nOutputStep", "1"}}, stopFirst},
        {{{"fSimEnd", "nan"}, {"nOutputStep", "1"}}, stopFirst},
        {{{"fSimEnd", "15"}, {"nOutputStep", "1"}}, stopSecond},
        {{{"fSimEnd", "25.5"}, {"nOutputStep", "1"}}, stopSecond},
        {{{"fMutationRate", "-0.001"}}, mutation},
        {{{"fMutationRate", "0"}}, ok},
        {{{"fMutationRate", "5"}}, ok},
        {{{"fMutationRate", "5.01"}}, mutation},
        {{{"nReplicates", ""}}, replicates},
        {{{"nReplicates", "1"}}, ok},
        {{{"nReplicates", "8"}}, ok},
        {{{"nReplicates", "9"}}, replicates},
        {{{"nOutputPrint", "1"}}, ok},
        {{{"nOutputPrint", "50"}}, ok},
        {{{"nOutputPrint", "100"}}, ok},
        {{{"nOutputPrint", "20"}}, print},
        {{{"fEnergyBasal", "-0.1"}}, basal},
        {{{"fEnergyBasal", "1"}}, ok},
        {{{"fEnergySensing", "1.1"}}, sensing},
        {{{"fEnergySensing", "0"}}, ok},
        {{{"fEnergyMovement", "1.0001"}}, movement},
        {{{"nOutputStep", "1"}}, ok},
        {{{"nOutputStep", "30"}, {"fSimEnd", "100"}}, stepFits},
        {{{"nOutputStep", "20"}, {"fSimEnd", "200"}}, ok},
        {{{"nOutputStep", "100"}}, ok},
        {{{"nOutputStep", "5"}}, step},
        {{{"nOutputStep", "15"}}, step},
        {{{"nOutputStep", "110"}}, step},
        {{{"nOutputStep", "0"}}, step},
        {{{"nOutputStep", "10"}, {"fSimEnd", "1"}}, stepFits},
        {{{"nOutputStep", "20"}, {"fSimEnd", "30"}}, stepFits},
        {{{"fSupplyRate", "0.99"}}, supply},
        {{{"fSupplyRate", "1"}}, ok},
        {{{"fSupplyRate", "100.5"}}, supply},
        {{{"nFitnessCutoff", "-1"}}, cutoff},
        {{{"nFitnessCutoff", ""}}, ok},
        {{{"nLNGSmall", "200"}, {"nLNGMedium", "200"}, {"nLNGLarge", "200"}, {"nSHTSmall", "200"},
          {"nSHTMedium", "200"}, {"nSHTLarge", "200"}, {"nSTRSmall", "200"}, {"nSTRMedium", "200"},
          {"nSTRLarge", "200"}},
         food},
        {{{"nLNGSmall", "100"}, {"nLNGMedium", "100"}, {"nLNGLarge", "100"}, {"nSHTSmall", "100"},
          {"nSHTMedium", "100"}, {"nSHTLarge", "100"}, {"nSTRSmall", "100"}, {"nSTRMedium", "100"},
          {"nSTRLarge", "200"}},
         ok},
        {{{"nSTRLarge", "-1"}}, food},
        // Summed in 32 bits, these would wrap to a total of 245.
        {{{"nLNGSmall", "2147483647"}, {"nLNGMedium", "2147483647"}, {"nLNGLarge", "7"}}, food},
        {{{"bMigration", "off"}, {"nMigrantNumber", "0"}, {"fMigrantTime", "5000"}}, ok},
        {{{"bMigration", "on"}, {"nMigrantNumber", "0"}}, migrants},
        {{{"bMigration", "on"}, {"nMigrantNumber", "500"}}, ok},
        {{{"bMigration", "on"}, {"nMigrantNumber", "501"}}, migrants},
        {{{"bMigration", "on"}, {"fMigrantTime", "100"}}, ok},
        {{{"bMigration", "on"}, {"fMigrantTime", "100.5"}}, migrantTime},
        {{{"bMigration", "on"}, {"fMigrantTime", "0.5"}}, migrantTime},
        {{{"bMigration", "on"}, {"fMigrantTime", "150"}, {"fSimEnd", "200"}}, ok},
        {{{"nLength", "1000"}, {"nWidth", "3000"}}, ok},
        {{{"nLength", "1500"}}, field},
        {{{"nWidth", "0"}}, field},
        {{{"fMaxLifespan", "9.99"}}, lifespan},
        {{{"fMaxLifespan", "10"}}, ok},
        {{{"fMaxLifespan", "2000"}}, ok},
        {{{"fMaxLifespan", "2000.1"}}, lifespan},
        {{{"bBottleneck", "off"}, {"fBottleneckTime", "0"}, {"fBottleneckPercent", "0"}}, ok},
        {{{"bBottleneck", "on"}, {"fBottleneckTime", "9"}}, bottleTime},
        {{{"bBottleneck", "on"}, {"fBottleneckTime", "2000"}}, ok},
        {{{"bBottleneck", "on"}, {"fBottleneckTime", "2001"}}, bottleTime},
        {{{"bBottleneck", "on"}, {"fBottleneckPercent", "0.5"}}, bottlePercent},
        {{{"bBottleneck", "on"}, {"fBottleneckPercent", "1"}}, ok},
        {{{"bBottleneck", "on"}, {"fBottleneckPercent", "99.5"}}, bottlePercent},
        {{{"nCrossoverEvents", "-1"}}, crossovers},
        {{{"nCrossoverEvents", "10"}}, ok},
        {{{"nCrossoverEvents", "11"}}, crossovers},
        {{{"nLength", "1000"}, {"nWidth", "1000"}, {"nBlocksNumber", "70"}}, ok},
        {{{"nLength", "1000"}, {"nWidth", "1000"}, {"nBlocksNumber", "71"}}, blocks},
        {{{"nLength", "2000"}, {"nWidth", "1000"}, {"nBlocksNumber", "140"}}, ok},
        {{{"nLength", "1000"}, {"nWidth", "2000"}, {"nBlocksNumber", "141"}}, blocks},
        {{{"nLength", "2000"}, {"nWidth", "2000"}, {"nBlocksNumber", "280"}}, ok},
        {{{"nLength", "3000"}, {"nWidth", "3000"}, {"nBlocksNumber", "630"}}, ok},
        {{{"nLength", "3000"}, {"nWidth", "3000"}, {"nBlocksNumber", "631"}}, blocks},
        {{{"nBlocksNumber", "0"}}, blocks},
        {{{"bBlocksSwitch", "off"}, {"nBlocksNumber", "0"}}, blocks},
    };
    // Each case runs against fresh defaults, because a successful commit earlier in the loop would
    // otherwise carry over into the next case.
    for (const auto& [entries, expected] : cases) {
        SetUp();
        std::string label;
        // Builds a "key=value" list for each case so that a failing expectation names its inputs.
        for (const auto& [key, value] : entries) label += std::string(key) + "=" + value + " ";
        const char* message = Commit(entries);
        if (expected == nullptr)
            EXPECT_EQ(message, nullptr) << label << ": " << message;
        else
            EXPECT_STREQ(message, expected) << label;
    }
}

// Sets every row at once and checks the parameter each one lands in, including rows whose
// parameter has another name or shape.
TEST_F(SettingsTable, CommittedValuesReachTheirParameters) {
    const char* message = Commit({{"sFilename", "Run 7"}, {"bGraphics", "off"}, {"nRoduzuz", "42"},
                                  {"bBlocksSwitch", "off"}, {"bBlocksEven", "off"},
                                  {"fSimEnd", "300"}, {"fMutationRate", "0.5"},
                                  {"nReplicates", "3"}, {"nOutputPrint", "50"},
                                  {"fEnergyBasal", "0.002"}, {"fEnergySensing", "0.5"},
                                  {"fEnergyMovement", "0.25"}, {"nOutputStep", "30"},
                                  {"fSupplyRate", "40"}, {"bTrialPopDataCV", "off"},
                                  {"bIndividualData", "off"}, {"nFitnessCutoff", "3"},
                                  {"nLNGSmall", "1"}, {"nSTRLarge", "9"}, {"bMigration", "off"},
                                  {"nMigrantNumber", "0"}, {"fMigrantTime", "999"},
                                  {"nLength", "3000"}, {"nWidth", "1000"}, {"bMateGreen", "on"},
                                  {"fMaxLifespan", "70"}, {"bBottleneck", "on"},
                                  {"fBottleneckTime", "20"}, {"fBottleneckPercent", "30"},
                                  {"nCrossoverEvents", "0"}, {"nBlocksNumber", "210"}});
    ASSERT_EQ(message, nullptr) << message;
    EXPECT_STREQ(gFile, "Run 7");
    EXPECT_FALSE(gGraphics);
    EXPECT_EQ(gSetRoduzuz, 42);
    EXPECT_FALSE(gBlocksSwitch);
    // The even-blocks switch set off shows up as a random-blocks value of 1, so the two hold
    // opposite senses.
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gStopTime, 300);
    EXPECT_EQ(gMutationRate, 0.5);
    EXPECT_EQ(gReplicates, 3);
    EXPECT_EQ(gOutputPrint, 50);
    EXPECT_EQ(gEnergyCostBasal, 0.002);
    EXPECT_EQ(gEnergyCostSensing, 0.5);
    EXPECT_EQ(gEnergyCostMovement, 0.25);
    EXPECT_EQ(gOutputStep, 30);
    EXPECT_EQ(gSupplyRate, 40);
    // Two output switches are set off, and they show as false at indexes 1 and 3; indexes 0 and 2
    // keep their default on.
    EXPECT_TRUE(gFileOut[0]);
    EXPECT_FALSE(gFileOut[1]);
    EXPECT_TRUE(gFileOut[2]);
    EXPECT_FALSE(gFileOut[3]);
    EXPECT_EQ(gFitnessOutput, 3);
    // Only the first and last counts are given (1 and 9); the seven between are defaults. The
    // array therefore runs from nLNGSmall at index 0 to nSTRLarge at index 8.
    const int food[9] = {1, 10, 5, 50, 40, 30, 50, 40, 9};
    for (int i = 0; i < 9; i++) EXPECT_EQ(gSetResources[i], food[i]) << i;
    EXPECT_FALSE(gMigrationSwitch);
    // Untested while migration is off, but stored as entered.
    EXPECT_EQ(gNumberOfMigrants, 0);
    EXPECT_EQ(gMigrantTime, 999);
    EXPECT_EQ(gFieldX, 3000);
    EXPECT_EQ(gFieldY, 1000);
    // Only the green mate switch is on, and it maps to the second colour flag.
    EXPECT_FALSE(gMateColor1);
    EXPECT_TRUE(gMateColor2);
    EXPECT_FALSE(gMateColor3);
    EXPECT_EQ(gLifeSpan, 70);
    EXPECT_TRUE(gBottleneckSwitch);
    EXPECT_EQ(gBottleneckTime, 20);
    EXPECT_EQ(gBottleneckPercent, 30);
    EXPECT_EQ(gCrossoverEvents, 0);
    EXPECT_EQ(gSetBlocks, 210);
}

// A failure at the replicates row leaves rows 1 to 7 committed and every later
// parameter as it was.
TEST_F(SettingsTable, PartialCommit) {
    // "0" replicates fails its row. Later entries such as the print interval, basal cost, output
    // step and block count are valid but must not be stored.
    const char* message = Commit({{"sFilename", "Early"}, {"bGraphics", "off"}, {"nRoduzuz", "11"},
                                  {"bBlocksSwitch", "off"}, {"bBlocksEven", "off"},
                                  {"fSimEnd", "20"}, {"fMutationRate", "2"}, {"nReplicates", "0"},
                                  {"nOutputPrint", "5"}, {"fEnergyBasal", "0.5"},
                                  {"nOutputStep", "20"}, {"nBlocksNumber", "7"}});
    EXPECT_STREQ(message, "Invalid Number of Replicates parameter (1-8).");
    EXPECT_STREQ(gFile, "Early");
    EXPECT_FALSE(gGraphics);
    EXPECT_EQ(gSetRoduzuz, 11);
    EXPECT_FALSE(gBlocksSwitch);
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gStopTime, 20);
    EXPECT_EQ(gMutationRate, 2);
    // The replicate count keeps its previous value, 1, rather than any part of the rejected entry.
    EXPECT_EQ(gReplicates, 1);
    // These defaults show that rows after the failing one were never stored, so the commit stops
    // at the first failure in table order.
    EXPECT_EQ(gOutputPrint, 10);
    EXPECT_EQ(gEnergyCostBasal, 0.001);
    EXPECT_EQ(gOutputStep, 10);
    EXPECT_EQ(gSetBlocks, 25);

    // Row 20 stores its nine counts together or not at all.
    SetUp();
    // 600 + 600 = 1200 exceeds the 1000 total, so the food row fails and neither given count
    // replaces the defaults of 20 and 10.
    Commit({{"nLNGSmall", "600"}, {"nLNGMedium", "600"}});
    EXPECT_EQ(gSetResources[0], 20);
    EXPECT_EQ(gSetResources[1], 10);
}

// The key list is the table itself: every key listed, in the order the table
// reads them, and the listed current values commit back unchanged.
TEST_F(SettingsTable, KeyListMatchesTheTable) {
    // These values are not defaults, and their text must read back bit for bit. 0.1 + 0.2 is not
    // the double nearest 0.3, so a short decimal would lose it.
    gEnergyCostSensing = 0.000025;
    gMutationRate = 0.1 + 0.2;  // not a short decimal: must still read back exactly
    gFileOut[1] = false;
    gRandomBlocks = 1;
    std::vector<std::string> before;
    // Records each row's text before the commit, to compare after it.
    for (int i = 0; i < kSettingRowCount; i++) before.push_back(SettingText(kSettingRows[i].key));

    // Built after the changes above, so the source holds their texts rather than the defaults.
    MapSource source;
    const char* message = nullptr;
    ASSERT_TRUE(CommitSettings(source, &message)) << message;
    std::vector<std::string> listed;
    for (int i = 0; i < kSettingRowCount; i++) listed.push_back(kSettingRows[i].key);
    // Equal vectors mean each key was read exactly once and in kSettingRows order.
    EXPECT_EQ(source.read, listed);

    EXPECT_EQ(gMutationRate, 0.1 + 0.2);
    EXPECT_EQ(gEnergyCostSensing, 0.000025);
    EXPECT_FALSE(gFileOut[1]);
    EXPECT_EQ(gRandomBlocks, 1);
    for (int i = 0; i < kSettingRowCount; i++)
        EXPECT_EQ(SettingText(kSettingRows[i].key), before[i]) << kSettingRows[i].key;
    // The filename default is "Sim1". The sensing cost 0.000025 prints as "2.5e-05". With random
    // blocks at 1, the even-blocks switch reads "off".
    EXPECT_EQ(SettingText("sFilename"), "Sim1");
    EXPECT_EQ(SettingText("fEnergySensing"), "2.5e-05");
    EXPECT_EQ(SettingText("bBlocksEven"), "off");
    // A key with no row gives empty text rather than failing.
    EXPECT_EQ(SettingText("bNoSuchKey"), "");
    // Only the even-blocks key has a row; its opposite sense has none.
    EXPECT_EQ(FindSettingRow("bBlocksRandom"), nullptr);
}

}  // namespace

namespace {

// Every row is whole: its default passes its own check and reads back as its
// parameter's text; it has a place, label and tooltip in the window inside its
// section's frame, no two inputs share a cell, and every information-file line
// is written by some row.
TEST_F(SettingsTable, EveryRowIsCompleteAndItsDefaultPassesItsCheck) {
    // Uses each row's defaultText rather than the current parameters, so the commit proves every
    // default passes its own check.
    MapSource source;
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        source.values[row.key] = row.defaultText;
    }
    const char* message = nullptr;
    ASSERT_TRUE(CommitSettings(source, &message)) << message;
    // The cell set catches two inputs at one window position. infoLines collects which lines of
    // the information file the rows write.
    std::set<std::pair<int, int>> cells;
    std::set<int> infoLines;
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        SCOPED_TRACE(row.key);
        // The first letter of a key gives its kind.
        const char kindLetter[] = {'s', 'b', 'n', 'f'};
        // Indexes the letter table by the kind value, which requires the kinds to be numbered 0 to
        // 3 in the order s, b, n, f.
        EXPECT_EQ(row.key[0], kindLetter[static_cast<int>(row.kind)]);
        EXPECT_EQ(SettingText(row), row.defaultText);
        ASSERT_NE(row.label, nullptr);
        ASSERT_NE(row.tooltip, nullptr);
        // A tooltip of 20 bytes or fewer is counted as a placeholder.
        EXPECT_GT(std::strlen(row.tooltip), 20u);
        // Sections span half-open ranges: column from column up to columnEnd, and row from row up
        // to rowEnd.
        const SectionLayout& section = kSettingsSections[row.section];
        EXPECT_TRUE(section.column <= row.column && row.column < section.columnEnd &&
                    section.row <= row.row && row.row < section.rowEnd)
            << "cell " << row.column << "," << row.row << " outside " << section.heading;
        // insert().second is false when the cell is already taken, and that marks the second row
        // as the fault.
        EXPECT_TRUE(cells.insert({row.column, row.row}).second) << "a second input in a cell";
        EXPECT_NE(row.meaning, nullptr);
        EXPECT_NE(row.range, nullptr);
        // A row with infoLine 0 writes nothing to the information file.
        if (row.infoLine > 0) {
            EXPECT_NE(row.infoLabel, nullptr);
            infoLines.insert(row.infoLine);
        }
    }
    // Lines 2 to 31 of the information file: the first is the start time.
    EXPECT_EQ(infoLines.size(), 30u);
    // Thirty distinct line numbers from 2 to 31 can only be every line in that span, so no line is
    // missing.
    EXPECT_EQ(*infoLines.begin(), 2);
    EXPECT_EQ(*infoLines.rbegin(), 31);
}

// The three tooltips that state a rule state the one the table enforces.
TEST_F(SettingsTable, TooltipsStateTheEnforcedRules) {
    // Each tooltip must state the rule the table enforces: a 30-character filename, a migrant time
    // up to the stop time, and 70 blocks per million cells.
    EXPECT_NE(std::string(FindSettingRow("sFilename")->tooltip).find("1 to 30 characters"),
              std::string::npos);
    EXPECT_NE(std::string(FindSettingRow("fMigrantTime")->tooltip).find("from 1 up to the Simulation End"),
              std::string::npos);
    EXPECT_NE(std::string(FindSettingRow("nBlocksNumber")->tooltip).find("70 blocks per million cells"),
              std::string::npos);
    // Stale wording must be absent from these three tooltips, even beside the correct phrase.
    for (const char* key : {"sFilename", "fMigrantTime", "nBlocksNumber"}) {
        const std::string tip = FindSettingRow(key)->tooltip;
        EXPECT_EQ(tip.find("12 characters"), std::string::npos) << key;
        EXPECT_EQ(tip.find("(10-2000)"), std::string::npos) << key;
        EXPECT_EQ(tip.find("70%"), std::string::npos) << key;
    }
}

}  // namespace

// The flags: output switches are exactly the rows that feed gFileOut, each
// hidden from chart subtitles; the lookup by key agrees with the row's own
// flags, and a key without a row carries none.
TEST_F(SettingsTable, FlagsMatchWhatTheRowsFeed) {
    // Checks each row's flags against the parameter its switch writes.
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        // A row counts as feeding gFileOut when its toggle points at one of gFileOut[0] to
        // gFileOut[3]. A null toggle, as on non-switch rows, never counts.
        const bool feedsFileOut = row.toggle != nullptr && row.toggle >= gFileOut && row.toggle < gFileOut + 4;
        EXPECT_EQ(HasFlag(row, kOutputSwitch), feedsFileOut) << row.key;
        if (feedsFileOut) {
            EXPECT_TRUE(HasFlag(row, kHiddenInSubtitles)) << row.key;
        }
        // Looking a flag up by key must give the same answer as reading the row directly.
        EXPECT_EQ(HasFlag(row.key, kRefusedInBatch), HasFlag(row, kRefusedInBatch)) << row.key;
    }
    EXPECT_TRUE(HasFlag("bGraphics", kRefusedInBatch));
    EXPECT_TRUE(HasFlag("sFilename", kHiddenInSubtitles));
    EXPECT_FALSE(HasFlag("nRoduzuz", kHiddenInSubtitles));
    // An unknown key carries no flags rather than causing an error.
    EXPECT_FALSE(HasFlag("nNoSuchKey", kRefusedInBatch));
}
