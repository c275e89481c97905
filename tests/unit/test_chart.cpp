// Charts of the population data files: the reader on files the program wrote
// (replicates and output steps varied) and on a table of malformed files; the
// pages built from several files; and the images themselves, with pixels of a
// PNG sampled where the data puts its line, the paths of an SVG counted, and a
// PDF made.
#include <gtest/gtest.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "run/SeededRun.h"
#include "chart/ChartFiles.h"
#include "chart/PopulationCharts.h"
#include "chart/PopulationData.h"
#include "chart/RunSettings.h"
#include "run/Schedule.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp needs a writable, NUL-ended copy of the pattern and fills in the XXXXXX in place; the
// returned string is the folder it created.
std::string TempDir(const char* name) {
    std::string pattern = std::string("/tmp/roduzuz-") + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    EXPECT_NE(mkdtemp(buffer.data()), nullptr);
    return buffer.data();
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary, so line ends are written exactly as the text gives them.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The value the file holds for v ("%g").
double AsWritten(double v) {
    // Printing with %g keeps six significant digits, so 0.1234567 comes back as 0.123457.
    // Comparing against this value makes the cell check exact.
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return std::strtod(text, nullptr);
}

struct RunCase {
    int replicates;
    int outputStep;
    double stopTime;
};

class ReaderOnRuns : public ::testing::TestWithParam<RunCase> {};

// Every cell read back equals the in-memory table the file was written from.
TEST_P(ReaderOnRuns, ReadsBackTheTableTheRunWrote) {
    const RunCase c = GetParam();
    std::string dir = TempDir("chart-run");
    auto figures = seeded::Run(dir, 7,
                               {"sFilename=Run", "nRoduzuz=30", "nReplicates=" + std::to_string(c.replicates),
                                "nOutputStep=" + std::to_string(c.outputStep),
                                "fSimEnd=" + std::to_string(static_cast<int>(c.stopTime))},
                               false);
    ASSERT_TRUE(figures.settingsOk) << figures.message;

    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationData(dir + "/Run Population Data.txt", &data, &error)) << error;
    // One row per output step plus time 0: a stop time of 200 with step 100 gives rows at 0, 100
    // and 200.
    const int rows = static_cast<int>(c.stopTime / c.outputStep) + 1;
    EXPECT_EQ(data.replicates, c.replicates);
    ASSERT_EQ(data.Rows(), rows);
    for (int i = 0; i < rows; i++) EXPECT_EQ(data.times[i], i * c.outputStep);
    // All 34 columns come in the order of gIndexName, and 23 of them count as traits.
    ASSERT_EQ(data.columns.size(), 34u);
    EXPECT_EQ(TraitColumns(data), 23);
    for (int col = 0; col < 34; col++) {
        EXPECT_EQ(data.columns[col], gIndexName[col]);
        // The in-memory table is indexed by replicate, row and column, while the read data is
        // indexed by column, replicate and row.
        for (int r = 0; r < c.replicates; r++)
            for (int i = 0; i < rows; i++)
                ASSERT_EQ(data.values[col][r][i], AsWritten(gItem[r][i][col]))
                    << "column " << col << " replicate " << r << " row " << i;
    }
    // Every replicate of a finished run is marked as having run.
    for (int r = 0; r < c.replicates; r++) EXPECT_TRUE(data.ran[r]);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(StepsAndReplicates, ReaderOnRuns,
                         ::testing::Values(RunCase{1, 1, 20}, RunCase{3, 1, 20}, RunCase{1, 100, 200},
                                           RunCase{3, 100, 200}, RunCase{3, 10, 100}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             // Names look like 3Replicates_Step100. The stop time is not part of
                             // the name, so no two cases may differ by it alone.
                             return std::to_string(info.param.replicates) + "Replicates_Step" +
                                    std::to_string(info.param.outputStep);
                         });

// A small well-formed file: 2 replicates, 3 rows, columns A and N.
const char* const kGood =
    "Time\t0\t1\t2\t\n"
    "Time\t0\t10\t20\t\n"
    "A\t0.5\t0.6\t0.7\t\n"
    "A\t0.5\t0.4\t0.3\t\n"
    "N\t20\t25\t30\t\n"
    "N\t20\t15\t10\t\n";

TEST(Reader, TakesWhatOlderAndHandSavedFilesCarry) {
    // Windows line ends, no trailing tab, a blank line at the end, the texts
    // another runtime writes for values that are not numbers.
    const std::string text =
        "Time\t0\t1\r\nTime\t0\t10\r\nA\t-1.#IND\t1\r\nN\tnan\t1.#INF\r\n\r\n";
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ParsePopulationData(text, "old.txt", &data, &error)) << error;
    EXPECT_EQ(data.replicates, 1);  // the first column has one line
    // The first column is A; "-1.#IND" reads as NaN, while the next cell is an ordinary 1.
    EXPECT_TRUE(std::isnan(data.values[0][0][0]));
    EXPECT_EQ(data.values[0][0][1], 1);
    // The times are the values of the second Time line.
    EXPECT_EQ(data.times, (std::vector<double>{0, 10}));
}

TEST(Reader, ReplicatesThatNeverRanAreMarked) {
    const std::string text = "Time\t0\t1\t\nTime\t0\t10\t\nN\t20\t22\t\nN\t0\t0\t\nN\t20\t0\t\n";
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ParsePopulationData(text, "stopped.txt", &data, &error)) << error;
    ASSERT_EQ(data.replicates, 3);
    // The second replicate's N is zero at every time, so it is taken as never run.
    EXPECT_EQ(data.ran, (std::vector<bool>{true, false, true}));
    // The series of a column holds a line only for the replicates that ran: 2 of 3.
    EXPECT_EQ(ColumnSeries(data, 0).lines.size(), 2u);
}

// Where N is 0 the allele frequencies and the means over organisms are
// undefined: NaN, so the mean over replicates is the survivors' (0.5, not
// 0.25); counts and rates stay numbers.
TEST(Reader, ValuesWithoutOrganismsAreUndefined) {
    const std::string text =
        "Time\t0\t1\t\nTime\t0\t10\t\nSpeed\t0.5\t0.5\t\nSpeed\t0.5\t0\t\n"
        "N\t20\t22\t\nN\t20\t0\t\nrR\t0\t1\t\nrR\t0\t0\t\navSp\t3\t3\t\navSp\t3\t0\t\n";
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ParsePopulationData(text, "extinct.txt", &data, &error)) << error;
    // The columns are Speed (0), N (1), rR (2) and avSp (3). The second replicate has N = 0 at
    // time 10, so Speed and avSp are NaN there.
    EXPECT_TRUE(std::isnan(data.values[0][1][1]));
    EXPECT_TRUE(std::isnan(data.values[3][1][1]));
    EXPECT_EQ(data.values[1][1][1], 0);  // N itself
    EXPECT_EQ(data.values[2][1][1], 0);  // a rate
    // At time 0, where N is 20, the value stays as it is.
    EXPECT_EQ(data.values[0][1][0], 0.5);
    EXPECT_EQ(data.ran, (std::vector<bool>{true, true}));
    ChartRequest request;
    // With a default request, the first panel's first series is the Speed column.
    const ChartPage page = PopulationChart({data}, request);
    const ChartSeries& speed = page.panels[0].series[0];
    ASSERT_EQ(speed.lines.size(), 2u);
    EXPECT_TRUE(std::isnan(speed.lines[1][1]));  // a gap, not a dip to 0
}

// A run stopped in its second replicate: its settings file says where, and
// the reader, the pages and their subtitle take it from there; nothing past
// the stop is a number, and the third replicate never ran.
TEST(Reader, StopComesFromTheSettingsFileBeside) {
    std::string dir = TempDir("chart-stop");
    ReadData();
    // Defaults are read and captured before the run, so its settings file can be compared with
    // them.
    CaptureDefaultSettings();
    static int steps;
    steps = 0;
    seeded::Run(dir, 3,
                {"sFilename=S", "nRoduzuz=30", "nReplicates=3", "fSimEnd=20", "nOutputStep=10"}, false,
                [] { RunAllReplicates([] {
                         // Each replicate runs 2000 steps (fSimEnd 20 at 100 steps per unit), so
                         // step 3234 is step 1234 of replicate 2, at time 12.34.
                         if (++steps == 2000 + 1234) gExitFlag = 2;
                     }); });
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationData(dir + "/S Population Data.txt", &data, &error)) << error;
    // The stop comes from the settings file written beside the population file.
    EXPECT_EQ(data.stoppedReplicate, 2);
    EXPECT_EQ(data.stoppedStep, 1234);
    EXPECT_EQ(data.ran, (std::vector<bool>{true, true, false}));
    const int n = data.Column("N");
    // With nOutputStep 10 the rows are at 0, 10 and 20; replicate index 1 is the second replicate.
    EXPECT_GT(data.values[n][1][1], 0);  // time 10, reached
    EXPECT_TRUE(std::isnan(data.values[n][1][2]));  // time 20, past the stop
    // Reached takes a 0-based replicate and a row. The first replicate finished, so its time 20
    // counts as reached.
    EXPECT_FALSE(data.Reached(1, 2));
    EXPECT_TRUE(data.Reached(0, 2));
    EXPECT_EQ(StopText(data), "stopped at replicate 2, time 12.34");
    EXPECT_EQ(ChartSubtitle({data}).rfind("stopped at replicate 2, time 12.34; ", 0), 0u)
        << ChartSubtitle({data});
    ChartRequest request;
    request.kind = ChartKind::kPopulation;
    EXPECT_EQ(PopulationChart({data}, request).panels[0].series[0].lines.size(), 2u);
    // Replicate 3 never started: no individual file of it.
    EXPECT_TRUE(fs::exists(dir + "/S Individuals Rep 2.txt"));
    EXPECT_FALSE(fs::exists(dir + "/S Individuals Rep 3.txt"));
    fs::remove_all(dir);
}

struct BadCase {
    const char* what;
    std::string text;
    const char* message;  // expected after "bad.txt"
};

TEST(Reader, MalformedFilesNameTheFileAndTheLine) {
    const std::string good = kGood;
    // Line numbers count from 1, and cell numbers count the label as cell 1, so in "N\t20\t\t10"
    // the empty cell is 3. Cutting the good text before its second N line leaves N one line short
    // of A's two.
    const std::vector<BadCase> cases = {
        {"empty", "", "bad.txt: is empty"},
        {"one line", "Time\t0\t\n", "bad.txt: ends after 1 line(s)"},
        {"individual file", "Rep\tClock\tAge\t\n1\t2\t3\t\n", "bad.txt:1: expected the label \"Time\", found \"Rep\""},
        {"second time line", "Time\t0\t1\t\nTome\t0\t10\t\nA\t1\t1\t\n", "bad.txt:2: expected the label \"Time\""},
        {"no rows", "Time\t\nTime\t\nA\t\n", "bad.txt:1: no output rows"},
        {"time lines differ", "Time\t0\t1\t\nTime\t0\t\nA\t1\t1\t\n", "bad.txt:2: expected 2 values after the label, found 1"},
        {"times go back", "Time\t0\t1\t\nTime\t10\t0\t\nA\t1\t1\t\n", "bad.txt:2: times must increase"},
        {"no columns", "Time\t0\t\nTime\t0\t\n", "bad.txt: has the two \"Time\" lines but no column lines"},
        {"short line", good.substr(0, good.find("N\t20\t25")) + "N\t20\t25\t\nN\t20\t15\t10\t\n",
         "bad.txt:5: expected 3 values after the label, found 2"},
        {"word in a cell", good.substr(0, good.find("N\t20\t15")) + "N\t20\tmany\t10\t\n",
         "bad.txt:6: cell 3 \"many\" is not a number"},
        {"empty cell", good.substr(0, good.find("N\t20\t15")) + "N\t20\t\t10\t\n",
         "bad.txt:6: cell 3 \"\" is not a number"},
        {"replicate missing", good.substr(0, good.find("N\t20\t15")), "bad.txt:5: column \"N\" has 1 line(s), but \"A\" has 2"},
        {"blank line inside", "Time\t0\t\nTime\t0\t\n\nA\t1\t\n", "bad.txt:3: a line without a label"},
    };
    for (const BadCase& c : cases) {
        PopulationData data;
        std::string error;
        EXPECT_FALSE(ParsePopulationData(c.text, "bad.txt", &data, &error)) << c.what;
        // Only the start of the error is fixed; more may follow it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
    }
    PopulationData data;
    std::string error;
    // The content is the good file, so the coefficient-of-variation file is refused by its name
    // alone.
    EXPECT_FALSE(ParsePopulationData(good, "Sim1 Population Data (CV).txt", &data, &error));
    EXPECT_NE(error.find("coefficient-of-variation"), std::string::npos) << error;
    EXPECT_FALSE(ReadPopulationData("/nonexistent/x.txt", &data, &error));
    // The system's reason for the failure is appended to the path.
    EXPECT_EQ(error, "/nonexistent/x.txt: cannot be opened: No such file or directory");
}

PopulationData Parsed(const std::string& text, const std::string& path) {
    PopulationData data;
    std::string error;
    // Fails the calling test when the text does not parse, and still returns what was read.
    EXPECT_TRUE(ParsePopulationData(text, path, &data, &error)) << error;
    return data;
}

TEST(Pages, SeveralFilesAreOneColourEachNamedAfterTheirRun) {
    std::vector<PopulationData> files = {Parsed(kGood, "a/Low Population Data.txt"),
                                         Parsed(kGood, "b/High Population Data.txt")};
    ChartRequest request;
    request.kind = ChartKind::kPopulation;
    // Each file becomes one series with its own colour, named after its file name without the
    // folder and " Population Data.txt".
    ChartPage page = PopulationChart(files, request);
    ASSERT_EQ(page.panels.size(), 1u);
    const auto& sets = page.panels[0].series;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "Low");
    EXPECT_EQ(sets[1].name, "High");
    EXPECT_NE(sets[0].colour, sets[1].colour);
    EXPECT_EQ(sets[1].lines, (std::vector<std::vector<double>>{{20, 25, 30}, {20, 15, 10}}));
    // The names of all the files, joined with +.
    EXPECT_EQ(ChartFilesName(files), "Low+High");

    request.kind = ChartKind::kAlleles;
    // The allele kind gives one panel per trait column, and this file's only trait is A.
    EXPECT_EQ(PopulationChart(files, request).panels.size(), 1u) << "one trait column (A)";
    request.kind = ChartKind::kRates;
    EXPECT_EQ(PopulationChart(files, request).panels.size(), 8u);
    // N is a column of the file but not a trait, and B is not in the file at all; only A is known.
    EXPECT_EQ(UnknownTraits(files[0], {"A", "N", "B"}), (std::vector<std::string>{"N", "B"}));
}

TEST(Pages, TitleNamesTheSettingsThatDifferFromTheDefaults) {
    const std::string defaults = "Start Date and Time: x\nGraphics: On\nNumber Replicates: 1\nOutput Step: 10\n"
                                 "Migration Switch: Off\nStop Date and Time: y\n";
    const std::string run = "Start Date and Time: z\nGraphics: Off\nNumber Replicates: 3\nOutput Step: 10\n"
                            "Migration Switch: On\nNumber Of Migrants: 30\nStop Date and Time: w\n";
    // Gives the lines that differ from the defaults or are missing from them, in the run's order
    // and joined by ", "; the start and stop date lines never count.
    EXPECT_EQ(DifferingLines(run, defaults), "Number Replicates: 3, Migration Switch: On, Number Of Migrants: 30");
    EXPECT_EQ(DifferingLines(defaults, defaults), "");

    // The real information files: the defaults captured by the writer itself.
    std::string dir = TempDir("chart-title");
    seeded::Run(dir, 3, {"sFilename=T", "nRoduzuz=20", "nReplicates=2", "fSimEnd=20"}, false);
    ReadData();
    CaptureDefaultSettings();
    std::string differ;
    ASSERT_TRUE(SettingsThatDiffer(dir + "/T Population Data.txt", &differ));
    // With the settings file beside it, the differences are named by key.
    EXPECT_EQ(differ, "nRoduzuz=20, fSimEnd=20, nReplicates=2");
    // A run older than the settings file: its information file.
    fs::remove(dir + "/T Settings.txt");
    ASSERT_TRUE(SettingsThatDiffer(dir + "/T Population Data.txt", &differ));
    // Without the settings file, the information file's labels are used instead, in the same
    // order.
    EXPECT_EQ(differ, "Start Number Of Roduzuz: 20, Time to end simulations: 20, Number Replicates: 2");
    // No files exist for that run name, so it fails.
    EXPECT_FALSE(SettingsThatDiffer(dir + "/None Population Data.txt", &differ));
    fs::remove_all(dir);
}

// ---- images ----

struct Image {
    // Owns the cairo surface; data points into it and is valid until the destructor destroys the
    // surface.
    cairo_surface_t* surface;
    int width, height, stride;
    unsigned char* data;
    explicit Image(const std::string& path) {
        surface = cairo_image_surface_create_from_png(path.c_str());
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        stride = cairo_image_surface_get_stride(surface);
        data = cairo_image_surface_get_data(surface);
    }
    ~Image() { cairo_surface_destroy(surface); }
    void Pixel(int x, int y, int* r, int* g, int* b) const {
        // Cairo's image formats hold each pixel as one native-endian 32-bit word with red in bits
        // 16 to 23, so shifting gives the channels whatever the byte order. stride can exceed four
        // bytes per pixel.
        uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
        *r = (p >> 16) & 255, *g = (p >> 8) & 255, *b = p & 255;
    }
    bool Dark(int x, int y) const {
        int r, g, b;
        Pixel(x, y, &r, &g, &b);
        return std::max({r, g, b}) < 170;  // black, antialiased over two pixels
    }
    // The line's blue (31, 119, 180), antialiased onto white.
    bool Blue(int x, int y) const {
        int r, g, b;
        Pixel(x, y, &r, &g, &b);
        // At full strength b − r is 149; blending toward white narrows that gap, hence the margin
        // of 60.
        return b > 150 && b - r > 60;
    }
};

// One trait, one replicate: a straight line from 0.2 at time 0 to 0.8 at
// time 100; the allele panel's y axis runs from 0 to 1.
const char* const kLine =
    "Time\t0\t1\t2\t\n"
    "Time\t0\t50\t100\t\n"
    "Speed\t0.2\t0.5\t0.8\t\n"
    "N\t10\t10\t10\t\n";

TEST(Images, PngHasItsAxesAndTheLineWhereTheDataPutsIt) {
    std::string dir = TempDir("chart-png");
    std::string path = dir + "/Line Population Data.txt";
    WriteText(path, kLine);
    std::vector<PopulationData> files(1);
    std::string error;
    ASSERT_TRUE(ReadPopulationData(path, &files[0], &error)) << error;
    ChartFileOptions options;
    options.folder = dir;
    options.width = 800;
    options.height = 600;
    std::vector<std::string> written, errors;
    ASSERT_TRUE(WriteChartFiles(files, options, &written, &errors)) << errors[0];
    // Three files are written, and the first is the allele plot as a PNG.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], dir + "/Line Plot Alleles.png");
    Image image(written[0]);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);

    // The frame of the one panel: the rows and columns that are mostly dark.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    // Rows and columns with more than half their pixels dark are the frame's lines, and the
    // outermost of them give its edges.
    for (int y = 0; y < image.height; y++) {
        int dark = 0;
        for (int x = 0; x < image.width; x++) dark += image.Dark(x, y);
        if (dark > image.width / 2) top = std::min(top, y), bottom = std::max(bottom, y);
    }
    for (int x = 0; x < image.width; x++) {
        int dark = 0;
        for (int y = 0; y < image.height; y++) dark += image.Dark(x, y);
        if (dark > image.height / 2) left = std::min(left, x), right = std::max(right, x);
    }
    ASSERT_LT(left, 150);
    ASSERT_GT(right, 650);
    ASSERT_LT(top, 200);
    ASSERT_GT(bottom, 450);
    // Inside the frame, 2% of the range is kept free above 1 and below 0.
    auto yOf = [&](double v) { return bottom - (v + 0.02) / 1.04 * (bottom - top); };
    for (double f : {0.25, 0.5, 0.75}) {
        // Time runs from 0 to 100 across the frame, so at fraction f the line stands at 0.2 + 0.6
        // f; at f = 0.25 that is 0.35.
        int x = static_cast<int>(left + f * (right - left));
        double v = 0.2 + 0.6 * f;
        // The drawn range runs from −0.02 to 1.02, 1.04 wide, so v = 0.5 falls half-way between
        // bottom and top.
        int expected = static_cast<int>(std::lround(yOf(v)));
        bool near = false;
        // Antialiasing may shift the line, so any blue pixel within 2 rows counts.
        for (int y = expected - 2; y <= expected + 2; y++) near = near || image.Blue(x, y);
        EXPECT_TRUE(near) << "no line at x " << x << " near y " << expected;
        int elsewhere = 0;
        // Three rows next to the frame are skipped, and any blue more than 4 rows from the
        // expected line fails the check.
        for (int y = top + 3; y < bottom - 3; y++) elsewhere += std::abs(y - expected) > 4 && image.Blue(x, y);
        EXPECT_EQ(elsewhere, 0) << "line pixels away from the data at x " << x;
    }
    fs::remove_all(dir);
}

// Unfilled strokes of the first palette colour in an SVG, by width.
void CountStrokes(const std::string& svg, int* thin, int* thick) {
    std::regex style(R"re(style="([^"]*)")re");
    // The colour is the line's blue, written in percent: 31/255 is 12.156863%, and likewise for
    // green and blue.
    std::regex width(R"(stroke-width:([0-9.]+))");
    *thin = *thick = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), style); it != std::sregex_iterator(); ++it) {
        std::string s = (*it)[1];
        // Only unfilled paths stroked in that blue are counted, as thick when their width is above
        // 2 and thin otherwise.
        if (s.find("fill:none") == std::string::npos ||
            s.find("stroke:rgb(12.156863%,46.666667%,70.588235%)") == std::string::npos)
            continue;
        std::smatch w;
        // An ASSERT needs the void return this helper has, and it ends only the helper, not the
        // test.
        ASSERT_TRUE(std::regex_search(s, w, width)) << s;
        (std::stod(w[1]) > 2 ? *thick : *thin) += 1;
    }
}

TEST(Images, SvgHasAPathPerReplicateAndTheMeanAndPdfIsMade) {
    std::string dir = TempDir("chart-svg");
    std::string path = dir + "/Three Population Data.txt";
    WriteText(path,
              "Time\t0\t1\t2\t\nTime\t0\t10\t20\t\n"
              "N\t20\t25\t30\t\nN\t20\t15\t10\t\nN\t20\t21\t22\t\n");
    std::vector<PopulationData> files(1);
    std::string error;
    ASSERT_TRUE(ReadPopulationData(path, &files[0], &error)) << error;
    ChartRequest request;
    request.kind = ChartKind::kPopulation;
    ASSERT_TRUE(WriteChart(PopulationChart(files, request), dir + "/n.svg", ChartFormat::kSvg, 800, 600, &error))
        << error;
    std::ifstream in(dir + "/n.svg");
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int thin = 0, thick = 0;
    CountStrokes(svg, &thin, &thick);
    EXPECT_EQ(thin, 3 + 1) << "a thin path per replicate and the legend's sample";
    EXPECT_EQ(thick, 1 + 1) << "the mean and the legend's sample";

    ASSERT_TRUE(WriteChart(PopulationChart(files, request), dir + "/n.pdf", ChartFormat::kPdf, 800, 600, &error))
        << error;
    std::ifstream pdf(dir + "/n.pdf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    // A PDF starts with %PDF- and carries %%EOF, and the size shows that the page has content.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_GT(bytes.size(), 2000u);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

    // A missing folder makes the write fail, with the path and the system's reason as the error.
    EXPECT_FALSE(WriteChart(PopulationChart(files, request), dir + "/missing/n.png", ChartFormat::kPng, 800,
                            600, &error));
    EXPECT_EQ(error, dir + "/missing/n.png: No such file or directory");
    fs::remove_all(dir);
}

}  // namespace
