// The output file set: names and switches, the population and variation files
// made from the table, individual records, the information file, and files
// that cannot be created or written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"
#include "output/ReadData.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The cells of a line; every cell must be followed by a tab.
std::vector<std::string> Cells(const std::string& line) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\t') << line;
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    return cells;
}

std::string Joined(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& c : cells) line += c + "\t";
    return line;
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/roduzuz-datafiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(dir_);
        InitGlobals();
        ReadData();
        std::strcpy(gEndChar, "\n");
        std::strcpy(gFilePath, "");
        gReplicateCounter = 1;
        gMasterClock = 0;
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Stores one output row of the current replicate as the schedule would.
    void StoreRow(int row, double n) {
        gMasterClock = row * gOutputStep;
        gNumberOfRoduzuz = static_cast<int>(n);
        WriteData();
    }

    // A whole run of two replicates with records in each; returns what was
    // written on standard error.
    std::string RunTwoReplicates(int records) {
        gReplicates = 2;
        testing::internal::CaptureStderr();
        SetFiles();
        Vobble v;
        for (int r = 1; r <= 2; r++) {
            gReplicateCounter = r;
            StoreRow(0, 10);
            for (int i = 0; i < records; i++) OutputVobbleData(v);
        }
        CloseFiles();
        return testing::internal::GetCapturedStderr();
    }

    fs::path dir_, previous_;
};

// A real cell must read exactly as "%g" wrote it: spreadsheets and the
// readers of earlier files see the same characters.
TEST(RealCells, MatchTheGeneralFormatOfPrintf) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.01, 0.1 + 0.2, 2.5, 1.0 / 3, 123456.0, 999999.0,
                             999999.4, 999999.5, 1234567.0, 1e6, 1e-4, 9.99995e-5, 1e-5, -3.25e-7, 1e300,
                             5e-324, 1.7976931348623157e308, 0.5e-4, 100.0 * 0.07, 33.000004999,
                             HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")};
    for (const double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g\t", v);
        FILE* fp = tmpfile();
        ASSERT_NE(fp, nullptr);
        PutReal(fp, v);
        std::rewind(fp);
        char got[64] = {};
        const size_t n = std::fread(got, 1, sizeof got - 1, fp);
        std::fclose(fp);
        EXPECT_EQ(std::string(got, n), expected) << "value " << v;
    }
}

TEST_F(DataFiles, FileSetFollowsTheSwitches) {
    struct Case {
        bool out[4];
        int replicates;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{true, true, true, true}, 3,
         {"Run 7 Population Data.txt", "Run 7 Population Data (CV).txt", "Run 7 Info.txt",
          "Run 7 Settings.txt", "Run 7 Individuals Rep 1.txt", "Run 7 Individuals Rep 2.txt",
          "Run 7 Individuals Rep 3.txt"}},
        {{true, false, false, false}, 1, {"Run 7 Population Data.txt"}},
        {{false, true, false, false}, 2, {"Run 7 Population Data (CV).txt"}},
        {{false, false, true, false}, 1, {"Run 7 Info.txt", "Run 7 Settings.txt"}},
        {{false, false, false, true}, 8,
         {"Run 7 Individuals Rep 1.txt", "Run 7 Individuals Rep 2.txt",
          "Run 7 Individuals Rep 3.txt", "Run 7 Individuals Rep 4.txt",
          "Run 7 Individuals Rep 5.txt", "Run 7 Individuals Rep 6.txt",
          "Run 7 Individuals Rep 7.txt", "Run 7 Individuals Rep 8.txt"}},
    };
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        std::strcpy(gFile, "Run 7");
        for (int i = 0; i < 4; i++) gFileOut[i] = c.out[i];
        gReplicates = c.replicates;
        // With both population switches off the table is not touched.
        gItem.assign(1, {{42.0}});
        InitGlobals();
        SetFiles();
        if (c.out[0] || c.out[1]) StoreRow(0, 10);
        CloseFiles();
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(".")) made.push_back(entry.path().filename());
        std::sort(made.begin(), made.end());
        std::vector<std::string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(made, expected) << "replicates " << c.replicates;
        if (!c.out[0] && !c.out[1]) {
            EXPECT_EQ(gItem[0][0][0], 42.0);
        }
        for (FILE* fp : {fp40, fp41, fp42, fp43, fp44, fp45, fp46, fp47}) EXPECT_EQ(fp, nullptr);
        EXPECT_EQ(gWorld, nullptr);
        EXPECT_EQ(OutputFileFailures(), 0);
    }
}

TEST_F(DataFiles, DefaultRunPopulationFile) {
    SetFiles();
    for (int row = 0; row <= 10; row++) {
        for (int t = 0; t < 23; t++) gAlleleFreq[t] = row == 3 ? 1.0 / 3 : 0.5;
        for (int v = 0; v < 10; v++) gIndex[v] = 0;
        gIndex[0] = row == 3 ? 0.00001 : 2;  // rR
        gIndex[9] = row == 3 ? 1234567 : -1;  // r
        StoreRow(row, 250 - row);
    }
    CloseFiles();

    std::vector<std::string> lines = ReadLines("Sim1 Population Data.txt");
    ASSERT_EQ(lines.size(), 36u);
    for (const std::string& line : lines) EXPECT_EQ(Cells(line).size(), 12u) << line;
    EXPECT_EQ(lines[0], "Time\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t");
    EXPECT_EQ(lines[1], "Time\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\t");
    EXPECT_EQ(lines[2], "Egg.Hatching\t0.5\t0.5\t0.5\t0.333333\t0.5\t0.5\t0.5\t0.5\t0.5\t0.5\t0.5\t");
    EXPECT_EQ(Cells(lines[24])[0], "Rep.Events");
    EXPECT_EQ(lines[25], "N\t250\t249\t248\t247\t246\t245\t244\t243\t242\t241\t240\t");
    EXPECT_EQ(Cells(lines[26])[4], "1e-05");
    EXPECT_EQ(Cells(lines[26])[0], "rR");
    for (int unused : {27, 32}) {
        std::vector<std::string> cells = Cells(lines[unused]);
        EXPECT_EQ(cells[0], "unused");
        for (size_t i = 1; i < cells.size(); i++) EXPECT_EQ(cells[i], "0");
    }
    EXPECT_EQ(lines[35], "r\t-1\t-1\t-1\t1.23457e+06\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t");
}

TEST_F(DataFiles, ReplicatesAndTheirVariation) {
    gReplicates = 3;
    gStopTime = 20;
    SetFiles();
    // Per replicate and row: N and avSp (column 26).
    const double n[3][3] = {{1, 2, 0}, {2, 2, 0}, {3, 2, 0}};
    const double speed[3][3] = {{1, 5, 5}, {2, 5, 5}, {4, 5, 5}};
    for (int r = 0; r < 3; r++) {
        gReplicateCounter = r + 1;
        for (int row = 0; row <= 2; row++) {
            gIndex[2] = speed[r][row];
            StoreRow(row, n[r][row]);
        }
    }
    CloseFiles();

    std::vector<std::string> pop = ReadLines("Sim1 Population Data.txt");
    ASSERT_EQ(pop.size(), 2u + 34 * 3);
    for (int c = 0; c < 34; c++)
        for (int r = 0; r < 3; r++) EXPECT_EQ(Cells(pop[2 + 3 * c + r])[0], gIndexName[c]);
    EXPECT_EQ(pop[2 + 3 * 23 + 0], "N\t1\t2\t0\t");
    EXPECT_EQ(pop[2 + 3 * 23 + 2], "N\t3\t2\t0\t");

    std::vector<std::string> cv = ReadLines("Sim1 Population Data (CV).txt");
    ASSERT_EQ(cv.size(), 36u);
    EXPECT_EQ(cv[1], "Time\t0\t10\t20\t");
    // N: sd 1 over mean 2; no spread; mean 0 is not a number.
    std::vector<std::string> nCells = Cells(cv[2 + 23]);
    EXPECT_EQ(nCells[0], "N");
    EXPECT_EQ(nCells[1], "0.5");
    EXPECT_EQ(nCells[2], "0");
    EXPECT_NE(nCells[3].find("nan"), std::string::npos) << nCells[3];
    // avSp 1, 2, 4: sample sd sqrt(7/3) over mean 7/3.
    EXPECT_EQ(Cells(cv[2 + 26])[1], "0.654654");
}

TEST_F(DataFiles, OneReplicateHasNoVariation) {
    SetFiles();
    StoreRow(0, 200);
    CloseFiles();
    std::vector<std::string> cv = ReadLines("Sim1 Population Data (CV).txt");
    ASSERT_EQ(cv.size(), 36u);
    for (size_t i = 2; i < cv.size(); i++) {
        std::vector<std::string> cells = Cells(cv[i]);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_NE(cells[1].find("nan"), std::string::npos) << cv[i];
    }
}

TEST_F(DataFiles, RunStoppedBeforeSecondOutputStep) {
    SetFiles();
    StoreRow(0, 200);
    gMasterClock = 5.37;
    CloseFiles();
    EXPECT_EQ(gCEnd, 0);
    for (const std::string& line : ReadLines("Sim1 Population Data.txt"))
        EXPECT_EQ(Cells(line).size(), 2u) << line;
}

// Stopping early in replicate 2 keeps every row that replicate 1 reached.
TEST_F(DataFiles, RunStoppedInLaterReplicateKeepsEarlierRows) {
    gReplicates = 2;
    SetFiles();
    for (int row = 0; row <= 10; row++) StoreRow(row, 100 + row);
    gReplicateCounter = 2;
    StoreRow(0, 7);
    gMasterClock = 3.5;
    CloseFiles();
    std::vector<std::string> lines = ReadLines("Sim1 Population Data.txt");
    ASSERT_EQ(lines.size(), 70u);
    EXPECT_EQ(lines[0], "Time\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t");
    EXPECT_EQ(lines[2 + 2 * 23], "N\t100\t101\t102\t103\t104\t105\t106\t107\t108\t109\t110\t");
    EXPECT_EQ(lines[3 + 2 * 23], "N\t7\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t");
}

// Long runs with a short output step have more rows than a fixed table of 250
// would hold; every one of them is kept, and nothing lands past the table.
TEST_F(DataFiles, TableHoldsEveryRowOfTheRun) {
    gStopTime = 2000;
    gOutputStep = 1;
    gReplicates = 2;
    SetFiles();
    for (int row = 0; row <= 2000; row++) StoreRow(row, row);
    StoreRow(2001, 1);  // past the stop time: dropped
    gReplicateCounter = 3;
    StoreRow(5, 1);  // no such replicate: dropped
    gReplicateCounter = 1;
    gMasterClock = 2000;
    CloseFiles();
    std::vector<std::string> lines = ReadLines("Sim1 Population Data.txt");
    ASSERT_EQ(lines.size(), 70u);
    std::vector<std::string> times = Cells(lines[1]);
    ASSERT_EQ(times.size(), 2002u);
    EXPECT_EQ(times[250], "249");
    EXPECT_EQ(times.back(), "2000");
    std::vector<std::string> n = Cells(lines[2 + 2 * 23]);
    ASSERT_EQ(n.size(), 2002u);
    EXPECT_EQ(n[251], "250");
    EXPECT_EQ(n.back(), "2000");
    EXPECT_EQ(Cells(lines[3 + 2 * 23])[6], "0");
}

TEST_F(DataFiles, IndividualRecords) {
    gReplicates = 2;
    SetFiles();
    struct Case {
        double code;
        const char* word;
    };
    const Case causes[] = {{1, "End_of_Sim"},       {2, "Starved_To_Death"}, {3, "Mated_Max_Times"},
                           {4, "Old_Age"},          {5, "Killed_By_Predator"},
                           {6, "Bottleneck_Event"}, {0, "Unknown"},          {7, "Unknown"},
                           {2.5, "Unknown"}};
    Vobble v;
    for (int f = 0; f < kRecordFields; f++) v.Record[f] = f + 0.25;
    v.Record[kCode] = 1234567;
    v.X = 1999;
    v.Y = 7;
    gReplicateCounter = 2;
    gMasterClock = 12.34;
    for (const Case& c : causes) {
        v.Record[kCauseDth] = c.code;
        OutputVobbleData(v);
    }
    EXPECT_EQ(v.Record[kPosX], 1999);
    EXPECT_EQ(v.Record[kPosY], 7);
    gReplicateCounter = 9;  // not a replicate of the run: nothing is written
    OutputVobbleData(v);
    CloseFiles();

    std::vector<std::string> header;
    for (int c = 0; c < 41; c++) header.push_back(gIndexName2[c]);
    std::vector<std::string> first = ReadLines("Sim1 Individuals Rep 1.txt");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], Joined(header));

    std::vector<std::string> second = ReadLines("Sim1 Individuals Rep 2.txt");
    ASSERT_EQ(second.size(), 1u + std::size(causes));
    EXPECT_EQ(Cells(second[0]), header);
    for (size_t i = 0; i < std::size(causes); i++) {
        std::vector<std::string> cells = Cells(second[1 + i]);
        ASSERT_EQ(cells.size(), 41u);
        EXPECT_EQ(cells[0], "2");
        EXPECT_EQ(cells[1], "12.34");
        EXPECT_EQ(cells[2], "0.25");      // Age
        EXPECT_EQ(cells[3], "1999");      // PosX from X
        EXPECT_EQ(cells[4], "7");         // PosY from Y
        EXPECT_EQ(cells[8], "6.25");      // NumEggsLaid
        EXPECT_EQ(cells[37], "1.23457e+06");  // Code#
        EXPECT_EQ(cells[39], "37.25");    // Parent2
        EXPECT_EQ(cells[40], causes[i].word);
    }
}

TEST_F(DataFiles, InformationFile) {
    const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
    // Migration off, blocks placed evenly: 28 lines, then the stop line.
    gGraphics = false;
    SetFiles();
    std::vector<std::string> lines = ReadLines("Sim1 Info.txt");
    ASSERT_EQ(lines.size(), 28u);
    const std::string prefix = "Start Date and Time: ";
    ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(lines[0].substr(prefix.size()), date)) << lines[0];
    const std::vector<std::string> expected = {
        "Graphics: Off", "Field Size: x = 2000 y = 2000", "Output Print Interval: 10",
        "Start Number Of Roduzuz: 200", "Blocks: On", "Block Setting: Off",
        "Time to end simulations: 100", "Number Replicates: 1", "Output Step: 10",
        "Sensing Energy Cost: 2.5e-05", "Basal Energy Cost: 0.001",
        "Movement Energy Cost: 0.04", "Maximum Lifespan: 100", "Small Long: 20",
        "Medium Long: 10", "Large Long: 5", "Small Short: 50", "Medium Short: 40",
        "Large Short: 30", "Small Structure: 50", "Medium Structure: 40",
        "Large Structure: 30", "Mutation Rate: % 0.1", "Migration Switch: Off",
        "Red Mate Choice: OFF", "Green Mate Choice: OFF", "Blue Mate Choice: OFF"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
    CloseFiles();
    lines = ReadLines("Sim1 Info.txt");
    ASSERT_EQ(lines.size(), 29u);
    const std::string stop = "Stop Date and Time: ";
    ASSERT_EQ(lines[28].substr(0, stop.size()), stop);
    EXPECT_TRUE(std::regex_match(lines[28].substr(stop.size()), date)) << lines[28];

    // Migration on, blocks at random: 31 lines, then the stop line.
    InitGlobals();
    gGraphics = true;
    gMigrationSwitch = true;
    gMigrantTime = 62.5;
    gRandomBlocks = 1;
    gSetBlocks = 40;
    gMateColor2 = true;
    gStopTime = 1;
    gOutputStep = 1;
    SetFiles();
    EXPECT_EQ(ReadLines("Sim1 Info.txt").size(), 31u);
    CloseFiles();
    lines = ReadLines("Sim1 Info.txt");
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[1], "Graphics: On");
    EXPECT_EQ(lines[6], "Block Setting: On");
    EXPECT_EQ(lines[7], "Number Blocks: 40");
    EXPECT_EQ(lines[8], "Time to end simulations: 1");
    const std::vector<std::string> migration = {
        "Migration Switch: On", "Number Of Migrants: 30", "Introduced at Time: 62.5",
        "Red Mate Choice: OFF", "Green Mate Choice: ON", "Blue Mate Choice: OFF"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 25, lines.begin() + 31), migration);
}

std::vector<std::string> StderrLinesNaming(const std::string& err, const std::string& name) {
    std::vector<std::string> found;
    size_t start = 0;
    for (size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = err.substr(start, end - start);
        if (line.find("\"" + name + "\"") != std::string::npos) found.push_back(line);
    }
    return found;
}

// No file can be created: each is reported once with the system's reason, the
// run goes on, and the records of the missing files are dropped.
TEST_F(DataFiles, UncreatableFilesAreReportedOncePerFile) {
    std::strcpy(gFilePath, "no-such-folder/");
    std::string err = RunTwoReplicates(50);
    const char* names[] = {"Sim1 Info.txt", "Sim1 Settings.txt", "Sim1 Population Data.txt",
                           "Sim1 Population Data (CV).txt", "Sim1 Individuals Rep 1.txt",
                           "Sim1 Individuals Rep 2.txt"};
    for (const char* name : names) {
        std::vector<std::string> lines = StderrLinesNaming(err, std::string("no-such-folder/") + name);
        ASSERT_EQ(lines.size(), 1u) << name << "\n" << err;
        EXPECT_NE(lines[0].find(std::strerror(ENOENT)), std::string::npos) << lines[0];
    }
    EXPECT_EQ(OutputFileFailures(), 6);
    EXPECT_TRUE(fs::is_empty("."));
}

// A file that cannot be opened (a link at an individual file's name, never
// followed) or put in place (a folder at the population file's name) is
// reported once with its reason and leaves no temporary file; the other files
// are complete.
TEST_F(DataFiles, WriteFailuresAreReportedOncePerFile) {
    std::strcpy(gFile, "Full");
    fs::create_symlink("/dev/full", "Full Individuals Rep 1.txt");
    fs::create_directory("Full Population Data.txt");
    std::string err = RunTwoReplicates(2000);
    const std::pair<const char*, std::string> failures[] = {
        {"Full Individuals Rep 1.txt", "it is a symbolic link, which is not followed"},
        {"Full Population Data.txt", std::strerror(EISDIR)}};
    for (const auto& [name, reason] : failures) {
        std::vector<std::string> lines = StderrLinesNaming(err, name);
        ASSERT_EQ(lines.size(), 1u) << name << "\n" << err;
        EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
    }
    EXPECT_EQ(OutputFileFailures(), 2);
    EXPECT_TRUE(fs::is_empty("Full Population Data.txt"));
    EXPECT_FALSE(fs::exists("Full Population Data.txt.tmp"));
    EXPECT_EQ(ReadLines("Full Individuals Rep 2.txt").size(), 2001u);
    EXPECT_EQ(ReadLines("Full Population Data (CV).txt").size(), 36u);
    EXPECT_EQ(ReadLines("Full Info.txt").size(), 29u);
}

// A full disk, stood in for by a file-size limit (the same short writes): each
// individual file is reported once however many records fail, and the whole
// files that do not fit are reported and leave neither a cut file nor a
// temporary one.
TEST_F(DataFiles, FullDiskIsReportedOncePerFile) {
    std::strcpy(gFile, "Full");
    rlimit saved, small;
    getrlimit(RLIMIT_FSIZE, &saved);
    small = saved;
    small.rlim_cur = 16 * 1024;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string err = RunTwoReplicates(2000);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    for (const char* name : {"Full Individuals Rep 1.txt", "Full Individuals Rep 2.txt"}) {
        std::vector<std::string> lines = StderrLinesNaming(err, name);
        ASSERT_EQ(lines.size(), 1u) << name << "\n" << err;
        EXPECT_NE(lines[0].find(std::strerror(EFBIG)), std::string::npos) << lines[0];
    }
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_EQ(ReadLines("Full Info.txt").size(), 29u);
}

// The population files are written whole under a temporary name and put in
// place at the end; those of an earlier run on the base are gone from the
// start, so a run killed on the way leaves none that belongs to another run.
TEST_F(DataFiles, PopulationFilesAreCompleteOrAbsent) {
    for (const char* name : {"Sim1 Population Data.txt", "Sim1 Population Data (CV).txt"})
        std::ofstream(name) << "an earlier run\n";
    SetFiles();
    EXPECT_FALSE(fs::exists("Sim1 Population Data.txt"));
    EXPECT_FALSE(fs::exists("Sim1 Population Data (CV).txt"));
    StoreRow(0, 10);
    CloseFiles();
    EXPECT_EQ(ReadLines("Sim1 Population Data.txt").size(), 36u);
    EXPECT_EQ(ReadLines("Sim1 Population Data (CV).txt").size(), 36u);
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
}

// Records of a replicate that has ended are on the disk, not in a buffer,
// while the file is still open for the rest of the run.
TEST_F(DataFiles, EndedReplicateIsFlushed) {
    gReplicates = 2;
    SetFiles();
    Vobble v;
    for (int i = 0; i < 3; i++) OutputVobbleData(v);
    FlushIndividualFile();
    EXPECT_EQ(ReadLines("Sim1 Individuals Rep 1.txt").size(), 4u);
    CloseFiles();
}

}  // namespace
