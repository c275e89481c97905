// The measures table walked against everything that shows a measure: a
// population of known figures written to the population data file, where each
// row's label heads its column with the figure that its computation gives; the
// file read back by the charts' reader and drawn on the pages the rows name;
// the README's list of the file's columns; and the table's own slots, places
// and overlay lines, each taken once.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "chart/PopulationCharts.h"
#include "chart/PopulationData.h"
#include "settings/MeasuresTable.h"
#include "tests/unit/LifeFixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int m = 0; m < kMeasureRowCount; m++) labels.push_back(kMeasureRows[m].label);
    return labels;
}

class Measures : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        char pattern[] = "/tmp/roduzuz-measures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(dir_);
        std::strcpy(gEndChar, "\n");
        std::strcpy(gFilePath, "");
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
        LifeTest::TearDown();
    }
    // One output row of a population of four (one male, two eggs), 3 births
    // and 1 death over an output step of 2, written and read back.
    PopulationData WrittenAndRead() {
        gOutputStep = 2;
        gStopTime = 10;
        gFileOut[kInfoFile] = false;
        SetFiles();
        Add(Member(1.0, 3, 2, 50, 4));
        Add(Member(2.0, 5, 4, 30, 2));
        Add(Member(2.0, 0, 1, 10, 0));
        Add(Member(2.0, 0, 1, 110, 0));
        gRepRateCounter = 3;
        gDeathRateCounter = 1;
        gMasterClock = 0;
        WriteFirstPopulation();
        CloseFiles();
        PopulationData data;
        std::string error;
        EXPECT_TRUE(ReadPopulationData("Sim1 Population Data.txt", &data, &error)) << error;
        return data;
    }
    static Vobble Member(double gender, int size, int speed, double range, double eggs) {
        Vobble v = Made(1000, 1000, size, gender);
        v.IntSpeed = speed;
        v.Record[kSensRange] = range;
        v.Record[kNumEggsLaid] = eggs;
        return v;
    }
    fs::path dir_, previous_;
};

// Each label over the figure that the population above gives it.
TEST_F(Measures, EachRowHeadsItsColumnWithItsFigure) {
    const PopulationData data = WrittenAndRead();
    const std::map<std::string, double> expected = {
        {"N", 4},      {"rR", 1.5},  {"avSp", 2},   {"avSR", 50}, {"avSz", 2},
        {"pMale", 0.25}, {"dR", 0.5}, {"avFit", 1.5}, {"r", 1},    {"unused", 0}};
    ASSERT_EQ(data.columns.size(), static_cast<size_t>(kTraitCount + kMeasureRowCount));
    EXPECT_EQ(TraitColumns(data), kTraitCount);
    for (int m = 0; m < kMeasureRowCount; m++) {
        const MeasureRow& row = kMeasureRows[m];
        const int column = kTraitCount + m;
        EXPECT_EQ(data.columns[column], row.label) << "column " << column;
        EXPECT_EQ(gIndexName[column], std::string(row.label));
        ASSERT_EQ(expected.count(row.label), 1u) << row.label << " has no expected figure here";
        EXPECT_EQ(data.values[column][0][0], expected.at(row.label)) << row.label;
        EXPECT_EQ(MeasureValue(row), expected.at(row.label)) << row.label;
    }
}

// Every row with a chart is a panel of its page, drawn from its own column,
// in its place; rows without a chart are on no page.
TEST_F(Measures, EachChartedRowIsAPanelOfItsPage) {
    const std::vector<PopulationData> files = {WrittenAndRead()};
    struct Page {
        ChartKind kind;
        MeasureChart chart;
    } pages[] = {{ChartKind::kPopulation, MeasureChart::Population}, {ChartKind::kRates, MeasureChart::Rates}};
    std::set<std::string> charted;
    for (const Page& p : pages) {
        ChartRequest request;
        request.kind = p.kind;
        const ChartPage page = PopulationChart(files, request);
        const std::vector<const MeasureRow*> rows = ChartMeasures(p.chart);
        ASSERT_EQ(page.panels.size(), rows.size());
        for (size_t i = 0; i < rows.size(); i++) {
            const ChartPanel& panel = page.panels[i];
            const std::string named = p.kind == ChartKind::kRates ? panel.title : panel.yLabel;
            EXPECT_EQ(named, rows[i]->axisTitle);
            EXPECT_EQ(panel.yFromZero, rows[i]->fromZero) << rows[i]->label;
            ASSERT_EQ(panel.series.size(), 1u) << rows[i]->label;
            const int column = files[0].Column(rows[i]->label);
            EXPECT_EQ(panel.series[0].lines, files[0].values[column]) << rows[i]->label;
            charted.insert(rows[i]->label);
        }
    }
    for (int m = 0; m < kMeasureRowCount; m++)
        EXPECT_EQ(charted.count(kMeasureRows[m].label) == 1, kMeasureRows[m].chart != MeasureChart::None)
            << kMeasureRows[m].label;
}

// Slots, chart places and overlay lines are each taken once, without gaps.
TEST(MeasuresTable, SlotsPlacesAndLinesTakenOnce) {
    std::vector<int> slotRows(kMeasureSlots, 0);
    std::map<MeasureChart, std::vector<int>> places;
    std::vector<int> lines;
    for (int m = 0; m < kMeasureRowCount; m++) {
        const MeasureRow& row = kMeasureRows[m];
        if (row.read == nullptr) {
            ASSERT_TRUE(row.slot >= 0 && row.slot < kMeasureSlots) << row.label;
            slotRows[row.slot]++;
        }
        if (row.chart != MeasureChart::None) {
            places[row.chart].push_back(row.chartPlace);
            EXPECT_NE(row.axisTitle, nullptr) << row.label;
        } else {
            EXPECT_EQ(row.chartPlace, 0) << row.label;
        }
        if (row.overlayLine > 0) {
            lines.push_back(row.overlayLine);
            EXPECT_NE(row.overlay, nullptr) << row.label;
        }
    }
    for (int s = 0; s < kMeasureSlots; s++) EXPECT_EQ(slotRows[s], 1) << "slot " << s;
    lines.push_back(0);
    places[MeasureChart::None] = lines;
    for (auto& [chart, taken] : places) {
        std::sort(taken.begin(), taken.end());
        const int first = chart == MeasureChart::None ? 0 : 1;
        for (size_t i = 0; i < taken.size(); i++) EXPECT_EQ(taken[i], first + static_cast<int>(i));
    }
}

// The README names the file's columns after the traits, in file order, and
// the sweep's measures, those marked for sweeps.
TEST(MeasuresTable, TheReadmeListsTheColumns) {
    std::ifstream in(std::string(RODUZUZ_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto listed = [&text](const std::string& start, const std::string& end) {
        const size_t from = text.find(start);
        const size_t to = text.find(end, from);
        EXPECT_NE(from, std::string::npos) << start;
        std::vector<std::string> names;
        if (from == std::string::npos || to == std::string::npos) return names;
        const std::string part = text.substr(from, to - from);
        const std::regex quoted("`([^`]+)`");
        for (std::sregex_iterator i(part.begin(), part.end(), quoted), e; i != e; ++i)
            names.push_back((*i)[1]);
        return names;
    };
    EXPECT_EQ(listed("**Population data.**", "The lines of one column"), Labels());
    std::vector<std::string> swept;
    for (int m = 0; m < kMeasureRowCount; m++)
        if (kMeasureRows[m].inSweeps) swept.push_back(kMeasureRows[m].label);
    EXPECT_EQ(listed("measures are the population file's columns", "(the two"), swept);
}

}  // namespace
