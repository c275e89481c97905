// The two search modes of the core, the plain full scans (SetFullScans) and the
// pass indexes, must give the same results to the bit: seeded whole runs write
// the same files in both (and the plain ones the files the model wrote before
// the indexes existed), every step of a crowded run leaves the same state, and
// food and females right at the edges of what a search can reach are found
// alike near the cell edges of the grids.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "model/Field.h"
#include "tests/unit/LifeFixture.h"

namespace {

uint64_t Fnv1a(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SpeedModes : public ::testing::Test {
protected:
    void SetUp() override {
        savedRand_ = RandState();
        char pattern[] = "/tmp/roduzuz-speed-modes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        SetFullScans(false);
        gRoduzuz.clear();
        gResources.clear();
        gBlocks.clear();
        SetRandState(savedRand_);
    }
    std::string dir_;

private:
    uint32_t savedRand_ = 0;
};

struct GoldenFile {
    const char* name;
    uint64_t fnv1a;
};

// Hashes of the files that the plain model wrote for these runs before the
// pass indexes were added (roduzuz-batch --seed S with the same settings). A
// change of the model's behaviour changes them on purpose; then the failure
// message shows the new value.
TEST_F(SpeedModes, SeededRunsWriteTheSameFilesInBothModes) {
    const std::vector<std::string> denseFood = {
        "nLNGSmall=73",   "nLNGMedium=36",  "nLNGLarge=18",   "nSHTSmall=182", "nSHTMedium=145",
        "nSHTLarge=109", "nSTRSmall=182", "nSTRMedium=145", "nSTRLarge=110"};
    struct Case {
        const char* what;
        uint32_t seed;
        std::vector<std::string> settings;
        std::vector<GoldenFile> golden;
    } cases[] = {
        {"regular blocks, migration, bottleneck, 2 replicates",
         11,
         {"fSimEnd=60", "nReplicates=2", "bMigration=on", "fMigrantTime=20", "bBottleneck=on",
          "fBottleneckTime=40"},
         {{"Sim1 Individuals Rep 1.txt", 0x8a4c70af2a2a7a26ull},
          {"Sim1 Individuals Rep 2.txt", 0x68eef8ce9ef4b4c9ull},
          {"Sim1 Population Data (CV).txt", 0x3f57d4da46be2221ull},
          {"Sim1 Population Data.txt", 0xd10c04dc7ecce219ull}}},
        {"random blocks, colour choice, small field, 3 replicates",
         12,
         {"nLength=1000", "nWidth=1000", "bBlocksEven=off", "nBlocksNumber=30", "bMateRed=on",
          "bMateGreen=on", "bMateBlue=on", "fSimEnd=40", "nReplicates=3", "nRoduzuz=150"},
         {{"Sim1 Individuals Rep 1.txt", 0x2f5e8d67ce389a7eull},
          {"Sim1 Individuals Rep 2.txt", 0x8298d87f5e48ff55ull},
          {"Sim1 Individuals Rep 3.txt", 0x3b6cf227138de74cull},
          {"Sim1 Population Data (CV).txt", 0x01c42417cfae0b29ull},
          {"Sim1 Population Data.txt", 0xa5e69127ea2f4a18ull}}},
        {"dense: 500 founders, 1000 food items, 3000 x 3000",
         13,
         {"nRoduzuz=500", "nLength=3000", "nWidth=3000", "fSimEnd=30"},
         {{"Sim1 Individuals Rep 1.txt", 0x7a2911751cb82917ull},
          {"Sim1 Population Data (CV).txt", 0x7c450138da3c5f71ull},
          {"Sim1 Population Data.txt", 0x50fe4e5a6b62be74ull}}},
        {"crowded: 500 founders on 1000 x 1000 without blocks",
         14,
         {"bBlocksSwitch=off", "nLength=1000", "nWidth=1000", "nRoduzuz=500", "fSimEnd=30"},
         {{"Sim1 Individuals Rep 1.txt", 0x76bb558aa6082de7ull},
          {"Sim1 Population Data (CV).txt", 0x7c450138da3c5f71ull},
          {"Sim1 Population Data.txt", 0x8c6f6b6785e82489ull}}},
    };
    cases[2].settings.insert(cases[2].settings.end(), denseFood.begin(), denseFood.end());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plainDir = dir_ + "/" + std::to_string(c.seed) + "-plain";
        const std::string fastDir = dir_ + "/" + std::to_string(c.seed) + "-indexed";
        const seeded::RunFigures plain = seeded::Run(plainDir, c.seed, c.settings, true);
        ASSERT_TRUE(plain.settingsOk) << plain.message;
        const seeded::RunFigures fast = seeded::Run(fastDir, c.seed, c.settings, false);
        ASSERT_TRUE(fast.settingsOk) << fast.message;

        std::string why;
        EXPECT_TRUE(seeded::SameFiles(plainDir, fastDir, &why)) << why;
        EXPECT_EQ(fast.steps, plain.steps);
        for (const GoldenFile& g : c.golden) {
            const std::string bytes = FileBytes(plainDir + "/" + g.name);
            ASSERT_FALSE(bytes.empty()) << g.name;
            char hex[32];
            std::snprintf(hex, sizeof hex, "0x%016llx",
                          static_cast<unsigned long long>(Fnv1a(bytes)));
            EXPECT_EQ(Fnv1a(bytes), g.fnv1a) << g.name << " now hashes to " << hex;
        }
    }
}

// Everything the model keeps about the population, the food and the random
// source, as one hash. Genomes are left out: they never change after laying,
// and an egg's genome shows in its record and in the allele counts.
uint64_t StateHash() {
    std::string bytes;
    auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    for (const Vobble& v : gRoduzuz) {
        put(v.Record.data(), v.Record.size() * sizeof(double));
        const int ints[4] = {v.X, v.Y, v.IntSpeed, v.IntSize};
        put(ints, sizeof ints);
    }
    for (const Resource& r : gResources) put(&r, sizeof r);
    const uint32_t rand = RandState();
    put(&rand, sizeof rand);
    const double counters[] = {static_cast<double>(gNumberOfRoduzuz),
                               static_cast<double>(gTotalNewRoduzuz),
                               gRepRateCounter,
                               gDeathRateCounter,
                               gAverageColor1,
                               gAverageColor2,
                               gAverageColor3};
    put(counters, sizeof counters);
    for (int t = 0; t < gNumberOfTraits; t++) put(&gAlleleCount[t], sizeof(double));
    return Fnv1a(bytes);
}

// The state hash after every step of the first `steps` steps of a replicate.
std::vector<uint64_t> StepHashes(const std::vector<std::string>& settings, int steps, bool fullScans) {
    seeded::StartAsNewProcess();
    GivenSettings source(settings);
    const char* message = nullptr;
    EXPECT_TRUE(CommitSettings(source, &message)) << message;
    for (bool& on : gFileOut) on = false;
    SetFullScans(fullScans);
    SRand(99);
    PrepareRun();
    SetUpReplicate();
    std::vector<uint64_t> hashes;
    for (int s = 0; s < steps; s++) {
        TakeTimeStep();
        hashes.push_back(StateHash());
    }
    gRoduzuz.clear();
    gResources.clear();
    gBlocks.clear();
    return hashes;
}

TEST_F(SpeedModes, EveryStepLeavesTheSameStateInBothModes) {
    struct Case {
        const char* what;
        std::vector<std::string> settings;
    } cases[] = {
        // Many females in contact at once, eggs and deaths in the same passes.
        {"crowded small field, colour choice", {"bBlocksSwitch=off", "nLength=1000", "nWidth=1000",
                                                "nRoduzuz=500", "bMateGreen=on"}},
        {"random blocks, lean food",
         {"bBlocksEven=off", "nBlocksNumber=40", "nRoduzuz=400", "nSHTSmall=5", "nSHTMedium=5",
          "nSHTLarge=5", "nSTRSmall=200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint64_t> plain = StepHashes(c.settings, 1000, true);
        const std::vector<uint64_t> fast = StepHashes(c.settings, 1000, false);
        ASSERT_EQ(plain.size(), fast.size());
        size_t step = 0;
        while (step < plain.size() && plain[step] == fast[step]) step++;
        EXPECT_EQ(step, plain.size()) << "the modes part after step " << step + 1;
    }
}

// ---- edges of the queries, on a hand-built floor ----

class QueryEdges : public LifeTest {
protected:
    void TearDown() override {
        SetFullScans(false);
        LifeTest::TearDown();
    }

    // Runs one pass from the current lists in both modes; expects the same
    // outcome and leaves the indexed one in place.
    static void PassInBothModes(const char* what) {
        const std::vector<Vobble> roduzuz = gRoduzuz;
        const std::vector<Resource> resources = gResources;
        const uint32_t rand = RandState();
        SetFullScans(true);
        VobbleAction();
        const uint64_t plain = StateHash();
        gRoduzuz = roduzuz;
        gResources = resources;
        SetRandState(rand);
        SetFullScans(false);
        VobbleAction();
        EXPECT_EQ(StateHash(), plain) << what;
    }
};

// Organisms stand on and beside the cell edges of both grids (multiples of 64
// and 128) and look at food at exactly their sensing range, or just beyond. A
// range with a fraction reaches items whose distance lies between its floor
// and the range itself.
TEST_F(QueryEdges, FoodAtTheSensingRangeIsSeenFromEveryCell) {
    struct Offset {
        double range;
        int dx, dy;
        bool seen;  // d <= range
    } offsets[] = {{50, 50, 0, true},    {50, -50, 0, true},   {50, 0, 50, true},
                   {50, 0, -50, true},   {50, 30, 40, true},   {50, -30, -40, true},
                   {50, 40, -30, true},  {50, 51, 0, false},   {50, 0, -51, false},
                   {50, 36, 36, false},  {50, -35, 35, true},  {50.5, 50, 7, true},
                   {50.5, -7, -50, true}, {50.5, 50, 8, false}, {50.5, 51, 0, false}};
    const int origins[] = {1024, 1023, 1087, 1088, 1151, 1152};
    for (int ox : origins) {
        for (int oy : {1024, 1023}) {
            for (const Offset& o : offsets) {
                ClearLists();
                Vobble v = Made(ox, oy, 2, 2.0);  // an adult female: she looks for food
                v.Record[kSensRange] = o.range;
                Add(v);
                // Small STR items: her stores are far from full.
                AddFood(3, 1, ox + o.dx, oy + o.dy);
                const std::string what = std::to_string(ox) + "," + std::to_string(oy) + " + " +
                                         std::to_string(o.dx) + "," + std::to_string(o.dy) +
                                         " range " + std::to_string(o.range);
                PassInBothModes(what.c_str());
                // One step towards seen food; otherwise the walk north.
                const int ux = (o.dx > 0) - (o.dx < 0), uy = (o.dy > 0) - (o.dy < 0);
                EXPECT_EQ(gRoduzuz[0].X, o.seen ? ox + ux : ox) << what;
                EXPECT_EQ(gRoduzuz[0].Y, o.seen ? oy + uy : oy - 1) << what;
            }
        }
    }
}

// Food eaten and put back at the very cell it lay on (a restock may draw the
// same place) is seen again by an organism that looked there while it was
// eaten; the indexed mode remembers what it saw from one pass to the next.
TEST_F(QueryEdges, FoodPutBackInItsPlaceIsSeenAgain) {
    ClearLists();
    Add(Made(1000, 1000, 2, 2.0));
    AddFood(3, 1, 1020, 1001);
    gResources[0].Eaten = 1;
    SetFullScans(false);
    VobbleAction();  // nothing to see: the walk north
    ASSERT_EQ(gRoduzuz[0].X, 1000);
    ASSERT_EQ(gRoduzuz[0].Y, 999);
    gResources[0].Eaten = 0;
    PassInBothModes("put back");
    EXPECT_EQ(gRoduzuz[0].X, 1001);
    EXPECT_EQ(gRoduzuz[0].Y, 1000);
}

// The indexed searches walk lines of sight their own way (by pointer, a row
// eight cells at a time); every line, whatever its slope, length or direction,
// must be blocked exactly when the plain walk says so.
TEST_F(QueryEdges, BothLineOfSightWalksAgree) {
    // Single block cells around (1000, 1000), each on some of the lines below.
    const int blocks[][2] = {{1003, 1000}, {1000, 1009}, {990, 1017}, {1020, 996}, {1013, 1013}};
    for (const auto& b : blocks) SetCell(b[0], b[1], kCellBlock);
    int lines = 0, blocked = 0;
    for (int dx = -24; dx <= 24; dx++) {
        for (int dy = -24; dy <= 24; dy++) {
            const int x2 = 1000, y2 = 1000, x1 = x2 + dx, y1 = y2 + dy;
            const bool plain = BlockingPath(x1, y1, x2, y2);
            ASSERT_EQ(BlockingPathFast(x1, y1, x2, y2), plain)
                << "from " << x2 << "," << y2 << " to " << x1 << "," << y1;
            lines += 1;
            blocked += plain;
        }
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(blocked, lines / 20);
    EXPECT_LT(blocked, lines - lines / 20);
}

// A fertile female matters below 400 and within 2 x SensRange^2.
TEST_F(QueryEdges, FemalesAtTheApproachLimitAreFoundFromEveryCell) {
    struct Offset {
        double range;
        int dx, dy;
        bool approached;
    } offsets[] = {
        {50, 399, 0, true},   {50, -399, 0, true},   {50, 0, 399, true},   {50, 0, -399, true},
        {50, 400, 0, false},  {50, 0, -400, false},  {50, 282, 282, true}, {50, -283, 283, false},
        {12, 288, 0, true},   {12, 0, -288, true},   {12, -289, 0, false}, {12, 203, 203, true},
        {12, 204, -204, false}, {3, 18, 0, true},    {3, 0, 19, false},
        // Distances between the whole part of the reach and the limit itself.
        {50, 399, 10, true},  {50, -10, 399, true},  {12.5, 312, 10, true}, {12.5, 312, 20, false},
    };
    const int origins[] = {1024, 1023, 1151, 1152};
    for (int ox : origins) {
        for (const Offset& o : offsets) {
            ClearLists();
            Vobble m = Male(ox, 1000);
            m.Record[kSensRange] = o.range;
            Add(m);
            Add(FertileFemale(ox + o.dx, 1000 + o.dy));
            const std::string what = std::to_string(ox) + " + " + std::to_string(o.dx) + "," +
                                     std::to_string(o.dy) + " range " + std::to_string(o.range);
            PassInBothModes(what.c_str());
            // An approach sets his heading towards her, and his walk then
            // repeats the step; otherwise he walks north.
            const int ux = (o.dx > 0) - (o.dx < 0), uy = (o.dy > 0) - (o.dy < 0);
            EXPECT_EQ(gRoduzuz[0].X, o.approached ? ox + 2 * ux : ox) << what;
            EXPECT_EQ(gRoduzuz[0].Y, o.approached ? 1000 + 2 * uy : 999) << what;
        }
    }
}

}  // namespace
