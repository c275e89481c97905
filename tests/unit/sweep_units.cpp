// The sweep's plan (lists, ranges, seeds, sweep files, the order of the runs,
// the check of combinations) and its tables' pieces (the population-file
// reader, CSV fields, the summary's figures).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "output/ReadData.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepTables.h"

namespace {

class SweepPlanTest : public ::testing::Test {
protected:
    // Starts each test from the read defaults and an empty plan; TearDown empties the plan again.
    void SetUp() override {
        ReadData();
        ClearSweep();
    }
    void TearDown() override { ClearSweep(); }

    // mkstemp fills in the XXXXXX of the array in place and creates the file; it is closed and
    // rewritten through a stream, and its path is kept so the destructor can remove it.
    std::string TempFile(const std::string& text) {
        char path[] = "/tmp/sweep_unitsXXXXXX";
        int fd = mkstemp(path);
        close(fd);
        std::ofstream(path) << text;
        files_.push_back(path);
        return path;
    }
    // Runs after TearDown and removes every file TempFile made during the test.
    ~SweepPlanTest() override {
        for (const std::string& f : files_) std::remove(f.c_str());
    }

private:
    std::vector<std::string> files_;
};

// Plans one command-line entry; returns the error or the values of the key.
std::string PlanOne(const std::string& entry, std::vector<std::string>* values) {
    // Cleared first so that entries of earlier cases do not pile up.
    ClearSweep();
    std::string error = AddCommandLineEntry(entry);
    // Planning runs only when the entry was taken; the first error found is the one returned.
    if (error.empty()) error = PlanSweep();
    if (!error.empty()) return error;
    values->clear();
    // A key with one value lands among the fixed settings, a key with several among the swept
    // ones; with a single entry only one of the two loops adds anything.
    for (const auto& [key, value] : gSweepFixed) values->push_back(value);
    for (const SweptKey& k : gSweepKeys) *values = k.values;
    return "";
}

// A range keeps its end when a step lands on it (50..500 step 150 gives 4 values) and drops what
// would pass it (50..450 stops at 350). With no step it counts by 1, and a list may mix ranges
// with single values.
TEST_F(SweepPlanTest, ListsAndRangesExpand) {
    struct Case {
        const char* entry;
        std::vector<std::string> values;
    } cases[] = {
        {"nRoduzuz=50..500 step 150", {"50", "200", "350", "500"}},
        {"nRoduzuz=50..450 step 150", {"50", "200", "350"}},
        {"nRoduzuz=10..12", {"10", "11", "12"}},
        {"fMutationRate=0.1, 1, 5", {"0.1", "1", "5"}},
        // Summed steps of 0.1 miss 0.3 and the end by a hair; both are kept.
        {"fMutationRate=0.1..0.5 step 0.1", {"0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"fSimEnd=10..30 step 10, 100", {"10", "20", "30", "100"}},
        {"bMateRed=on, off", {"on", "off"}},
        {"sFilename=a..b", {"a..b"}},  // a name is never a range
        {"nRoduzuz=40", {"40"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        // Every case must plan without error before its values are compared.
        EXPECT_EQ(PlanOne(c.entry, &values), "") << c.entry;
        EXPECT_EQ(values, c.values) << c.entry;
    }
}

TEST_F(SweepPlanTest, BadEntriesAreRefusedWithTheirReason) {
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {"nRoduzuz=500..50", "runs backwards"},
        {"nRoduzuz=1..5 step 0.5", "needs whole numbers"},
        {"nRoduzuz=1..5 step 0", "must be above 0"},
        {"nRoduzuz=1..x", "malformed range"},
        {"bMateRed=maybe", "bad switch value 'maybe'"},
        {"bMateRed=on..off", "a range needs a number key"},
        {"fSimEnd=10,,20", "empty value"},
        {"nRodzuz=5", "unknown key 'nRodzuz'"},
        {"bGraphics=on,off", "bGraphics cannot be set"},
        {"nRoduzuz", "malformed argument"},
        {"seed=4", "--seeds or --runs"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        std::string error = PlanOne(c.entry, &values);
        // The message only has to appear somewhere in the error, which may carry more text around
        // it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.entry << " gave: " << error;
    }
}

// Seeds take ranges written with a hyphen or two dots and lists with commas, and span the full
// unsigned 32-bit range: 4294967295 is taken and 4294967296 refused. A leading minus, a backward
// range and an empty item are refused.
TEST_F(SweepPlanTest, SeedLists) {
    struct Case {
        const char* text;
        std::vector<uint32_t> seeds;  // empty: refused
    } cases[] = {
        {"1-3", {1, 2, 3}},        {"7", {7}},    {"1,5,9-10", {1, 5, 9, 10}},
        {"3..4", {3, 4}},          {"0", {0}},    {"4294967295", {4294967295u}},
        {"5-2", {}},               {"x", {}},     {"-1", {}},
        {"4294967296", {}},        {"1,,2", {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> seeds;
        std::string error = ParseSeedList(c.text, &seeds);
        // For a refused text only a non-empty error is required; whatever seeds it left are not
        // checked.
        if (c.seeds.empty())
            EXPECT_NE(error, "") << c.text;
        else
            EXPECT_EQ(seeds, c.seeds) << c.text << ": " << error;
    }
}

// Two swept keys of two values give 4 combinations, and with 3 seeds that makes 12 runs; fSimEnd,
// having one value, is fixed.
TEST_F(SweepPlanTest, RunsTakeEveryCombinationWithEverySeedFirstKeySlowest) {
    ASSERT_EQ(AddCommandLineEntry("nRoduzuz=20,40"), "");
    ASSERT_EQ(AddCommandLineEntry("fMutationRate=0.1,0.3"), "");
    ASSERT_EQ(AddCommandLineEntry("fSimEnd=20"), "");
    SetSweepSeeds({5, 6, 7});
    ASSERT_EQ(PlanSweep(), "");
    EXPECT_EQ(gSweepCombinations, 4);
    ASSERT_EQ(gSweepRuns.size(), 12u);
    ASSERT_EQ(gSweepFixed.size(), 1u);
    EXPECT_EQ(gSweepFixed[0].first, "fSimEnd");
    // Seeds vary fastest. Runs 1 to 3 are (20, 0.1) with seeds 5, 6 and 7, so run 4 is (20, 0.3)
    // with seed 5, and its 0-based combination is 1.
    const SweepRun& fourth = gSweepRuns[3];
    EXPECT_EQ(fourth.number, 4);
    EXPECT_EQ(fourth.combination, 1);
    EXPECT_EQ(fourth.values, (std::vector<std::string>{"20", "0.3"}));
    EXPECT_EQ(fourth.seed, 5u);
    EXPECT_EQ(gSweepRuns[11].values, (std::vector<std::string>{"40", "0.3"}));
    EXPECT_EQ(gSweepRuns[11].seed, 7u);
    EXPECT_EQ(DescribeCombination(fourth), "nRoduzuz=20, fMutationRate=0.3");
    EXPECT_EQ(RunSettings(fourth).at("fSimEnd"), "20");
    // Run folders are named by the run number padded to four digits.
    EXPECT_EQ(RunFolderName(fourth.number), "0004");
}

TEST_F(SweepPlanTest, SweepFileWithCommentsSeedsAndCommandLineOverride) {
    // A '#' starts a comment, and blanks around keys and values are dropped, as the fSimEnd line
    // shows.
    std::string path = TempFile(
        "# a sweep\n"
        "\n"
        "fSimEnd = 20   # short runs\n"
        "nRoduzuz = 20, 40\n"
        "sFilename = Trial-1\n"
        "fMutationRate = 0.1\n"
        "seed = 3-4\n");
    ASSERT_EQ(ReadSweepFile(path), "");
    ASSERT_EQ(AddCommandLineEntry("fMutationRate=1,5"), "");
    ASSERT_EQ(PlanSweep(), "");
    // nRoduzuz and fMutationRate vary: 2 × 2 combinations with seeds 3 and 4 make 8 runs.
    ASSERT_EQ(gSweepKeys.size(), 2u);
    // The overriding key keeps the file's place: nRoduzuz still varies slowest.
    EXPECT_EQ(gSweepKeys[0].key, "nRoduzuz");
    EXPECT_EQ(gSweepKeys[1].key, "fMutationRate");
    EXPECT_EQ(gSweepKeys[1].values, (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(gSweepSeeds, (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(RunSettings(gSweepRuns[0]).at("sFilename"), "Trial-1");
    EXPECT_EQ(RunSettings(gSweepRuns[0]).at("fSimEnd"), "20");
    // Seeds given on the command line win over the file's.
    SetSweepSeeds({9});
    ASSERT_EQ(PlanSweep(), "");
    // 2 × 2 combinations with the single command-line seed: 4 runs.
    EXPECT_EQ(gSweepRuns.size(), 4u);
}

TEST_F(SweepPlanTest, BadSweepFilesNameTheLine) {
    struct Case {
        const char* text;
        const char* message;  // after "path:"
    } cases[] = {
        {"nRoduzuz = 20\nnRoduzuz 40\n", ":2: malformed line"},
        {"# x\nnRodzuz = 20\n", ":2: unknown key 'nRodzuz'"},
        {"nRoduzuz = 20\n\nnRoduzuz = 40\n", ":3: key nRoduzuz given twice"},
        {"fSimEnd = 20\nnRoduzuz = 9..1\n", ":2: nRoduzuz: range '9..1' runs backwards"},
        {"seed = 2-1\n", ":1: bad seeds"},
        // Values that the plan, the manifest or a settings file could not
        // give back as they are.
        {"sFilename = Trial#1\n", ":1: sFilename: value 'Trial#1' holds '#'"},
        {"sFilename = a\tb\n", ":1: sFilename: value 'a\tb' holds a tab"},
        // A byte-order mark and old line ends are read as an editor shows them.
        {"\xEF\xBB\xBFnRodzuz = 20\n", ":1: unknown key 'nRodzuz'"},
        {"nRoduzuz = 20\rfSimEnd = 20\rnRodzuz = 40\r", ":3: unknown key 'nRodzuz'"},
        {"nRoduzuz = 20\r\nnRodzuz = 40\r\n", ":2: unknown key 'nRodzuz'"},
    };
    for (const Case& c : cases) {
        ClearSweep();
        std::string path = TempFile(c.text);
        std::string error = ReadSweepFile(path);
        if (error.empty()) error = PlanSweep();
        // Every error starts with the path, followed by ":line:" where a line is to blame.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // An unreadable file is reported rather than read as empty.
    EXPECT_NE(ReadSweepFile("/no/such/sweep.txt").find("cannot be read"), std::string::npos);
}

// What the command line gives is refused when it could not come back from the
// sweep's files as given, or would be silently lost.
TEST_F(SweepPlanTest, CommandLineValuesThatWouldNotRoundTripAreRefused) {
    // Read back from a sweep file, a '#' would start a comment and outer blanks would be trimmed,
    // so such values are refused as soon as they are entered.
    struct Case {
        std::vector<std::string> entries;
        const char* message;
    } cases[] = {
        {{"nRoduzuz=20", "nRoduzuz=40"}, "key nRoduzuz given twice on the command line"},
        {{"sFilename=a #b"}, "sFilename: value 'a #b' holds '#'"},
        {{"sFilename=a\tb"}, "sFilename: value 'a\tb' holds a tab"},
        {{"sFilename=a\nb"}, "sFilename: value 'a\nb' holds a line end"},
        {{"sFilename=Sim1\r"}, "sFilename: value 'Sim1\r' holds a line end"},
        {{"sFilename= Sim1"}, "sFilename: value ' Sim1' starts or ends with a blank"},
        {{"fSimEnd=20 "}, "fSimEnd: value '20 ' starts or ends with a blank"},
    };
    for (const Case& c : cases) {
        ClearSweep();
        std::string error;
        // Only the first error of a case is kept; later entries are not added.
        for (const std::string& entry : c.entries)
            if (error.empty()) error = AddCommandLineEntry(entry);
        // Checked as a prefix of the error.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    ClearSweep();
    // The seed list itself is taken; the repeated seed is refused only when planning.
    SetSweepSeeds({1, 2, 1});
    EXPECT_EQ(PlanSweep(), "seed 1 given twice");
}

TEST_F(SweepPlanTest, EveryInvalidCombinationIsNamedWithItsMessage) {
    ASSERT_EQ(AddCommandLineEntry("fSimEnd=100,105"), "");
    ASSERT_EQ(AddCommandLineEntry("nRoduzuz=20,600"), "");
    SetSweepSeeds({1, 2});
    ASSERT_EQ(PlanSweep(), "");
    // The report numbers combinations from 1, with the first key varying slowest: (100, 20), (100,
    // 600), (105, 20), (105, 600). So 600 makes combination 2 fail, 105 makes combination 3 fail,
    // and combination 4 has both faults.
    std::string report = CheckCombinations();
    EXPECT_NE(report.find("combination 2 of 4 (fSimEnd=100, nRoduzuz=600): Invalid Input: Bad "
                          "number of vobbles given (10-500)."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("combination 3 of 4 (fSimEnd=105, nRoduzuz=20): Invalid Input: Invalid "
                          "Simulation End parameter"),
              std::string::npos)
        << report;
    // The first combination is valid and is left out of the report.
    EXPECT_EQ(report.find("combination 1 "), std::string::npos) << report;
    // One line per combination, not per seed.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);

    ClearSweep();
    ASSERT_EQ(AddCommandLineEntry("fSimEnd=100,200"), "");
    ASSERT_EQ(PlanSweep(), "");
    // With every value in range, the report is empty.
    EXPECT_EQ(CheckCombinations(), "");
}

TEST_F(SweepPlanTest, TheWrittenSweepFileGivesTheSameRuns) {
    ASSERT_EQ(AddCommandLineEntry("fMutationRate=0.1..0.3 step 0.1"), "");
    ASSERT_EQ(AddCommandLineEntry("bMateRed=on,off"), "");
    ASSERT_EQ(AddCommandLineEntry("fSimEnd=20"), "");
    SetSweepSeeds({1, 2});
    ASSERT_EQ(PlanSweep(), "");
    std::vector<SweepRun> before = gSweepRuns;
    std::string path = TempFile("");
    // The plan written out must read back into the same runs, in the same order, with the same
    // values and seeds.
    ASSERT_TRUE(WriteSweepFile(path));
    ClearSweep();
    ASSERT_EQ(ReadSweepFile(path), "");
    ASSERT_EQ(PlanSweep(), "");
    ASSERT_EQ(gSweepRuns.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(gSweepRuns[i].values, before[i].values);
        EXPECT_EQ(gSweepRuns[i].seed, before[i].seed);
    }
}

TEST(SweepTables, MeasuresLeaveOutUnusedAndCellsReadAsTheFileWrites) {
    std::string path = "/tmp/sweep_units_pop.txt";
    // The two Time lines come first, and every other label then appears once per replicate. Here
    // each appears twice, so the file holds 2 replicates of 2 rows, at times 0 and 10.
    std::ofstream(path) << "Time\t0\t1\t\nTime\t0\t10\t\n"
                           "N\t20\t25\t\nN\t20\t18\t\n"
                           "unused\t0\t0\t\nunused\t0\t0\t\n"
                           "rR\t0\t0.333333\t\nrR\t0\t1e-05\t\n";
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationData(path, &data, &error)) << error;
    std::remove(path.c_str());
    // Of the columns N (0), unused (1) and rR (2), the middle one is left out.
    EXPECT_EQ(MeasureColumns(data), (std::vector<int>{0, 2}));
    // values is indexed by column, then replicate, then row. Cells come back as the same text the
    // file holds, and NaN comes back as "NA".
    EXPECT_EQ(CellText(data.values[2][0][1]), "0.333333");
    EXPECT_EQ(CellText(data.values[2][1][1]), "1e-05");
    EXPECT_EQ(CellText(data.times[1]), "10");
    EXPECT_EQ(CellText(std::nan("")), "NA");
}

TEST(SweepTables, CsvFieldsAndFigures) {
    // A field is quoted only when it holds a comma, a quote or a line end, and quotes inside it
    // are doubled.
    EXPECT_EQ(CsvField("Sim1"), "Sim1");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");

    double mean, sd;
    // The mean is 5. The squared deviations 9, 1, 1, 1, 0, 0, 4 and 16 sum to 32, which is divided
    // by n − 1 = 7.
    MeanAndDeviation({2, 4, 4, 4, 5, 5, 7, 9}, &mean, &sd);
    EXPECT_DOUBLE_EQ(mean, 5);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(32.0 / 7));
    MeanAndDeviation({3}, &mean, &sd);
    EXPECT_EQ(FigureText(mean), "3");
    EXPECT_EQ(FigureText(sd), "NA");  // one value has no spread
    EXPECT_EQ(FigureText(0.1), "0.1");
    // Figures carry twelve significant digits, which also drops the sum's rounding error, so 0.1 +
    // 0.2 + 0.29 prints as 0.59.
    EXPECT_EQ(FigureText(1.0 / 3), "0.333333333333");
    EXPECT_EQ(FigureText(0.1 + 0.2 + 0.29), "0.59");
    EXPECT_EQ(FigureText(-2.5e-05), "-2.5e-05");
}

}  // namespace
