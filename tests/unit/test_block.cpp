// The field: the grid reset, the floor tiles, the obstacle blocks on the regular
// grid and at random places, and the bounded random placement.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/unit/WorldFixture.h"

namespace {

using Field = WorldTest;

const long kSquareCells = 101 * 101;

long CountCells(int value) {
    long n = 0;
    for (int i = 0; i < kWorldCells; i++) n += FieldCell(i % MaxX, i / MaxX) == value;
    return n;
}

// Random blocks may touch (lie side by side) but never share a cell.
void ExpectBlocksApart(size_t firstBlock) {
    for (size_t a = firstBlock; a < gBlocks.size(); a++)
        for (size_t b = a + 1; b < gBlocks.size(); b++) {
            bool apart = std::abs(gBlocks[a].X - gBlocks[b].X) > 100 ||
                         std::abs(gBlocks[a].Y - gBlocks[b].Y) > 100;
            ASSERT_TRUE(apart) << "blocks " << a << " and " << b;
        }
}

TEST_F(Field, ClearWorldResetsGridAndReplicateState) {
    ClearField(true);
    SetFieldCells(0, 0, MaxX - 1, kWorldCells / MaxX - 1, kCellFloor);
    gAlleleCount[22] = 5;
    gAlleleFreq[0] = 0.5;
    gIndex[9] = 3;
    gChromosomeNumber[100] = 7;
    gChromosomePosition[3] = 8;
    gCentromere[26] = 9;
    gDeathRateCounter = gRepRateCounter = 4;
    gMasterClockInt = 1234;
    gMasterClock = 12.34;
    gNumberOfRoduzuz = gTotalNewRoduzuz = 17;
    gLook[39] = 1;
    ClearWorld();
    EXPECT_EQ(CountCells(kCellOutside), kWorldCells);
    EXPECT_EQ(gAlleleCount[22], 0);
    EXPECT_EQ(gAlleleFreq[0], 0);
    EXPECT_EQ(gIndex[9], 0);
    EXPECT_EQ(gChromosomeNumber[100], 0);
    EXPECT_EQ(gChromosomePosition[3], 0);
    EXPECT_EQ(gCentromere[26], 0);
    EXPECT_EQ(gDeathRateCounter, 0);
    EXPECT_EQ(gRepRateCounter, 0);
    EXPECT_EQ(gMasterClockInt, 0);
    EXPECT_EQ(gMasterClock, 0);
    EXPECT_EQ(gNumberOfRoduzuz, 0);
    EXPECT_EQ(gTotalNewRoduzuz, 0);
    EXPECT_EQ(gLook[39], 0);
}

TEST_F(Field, TilesAndRegularBlocksForEveryFieldSize) {
    struct Case {
        int fieldX, fieldY;
        int tilesX, tilesY;    // tiles along x and along y
        int blocksX, blocksY;  // regular blocks along x and along y
    };
    const Case cases[] = {
        {1000, 1000, 8, 8, 2, 2},   {2000, 2000, 18, 18, 4, 4}, {3000, 3000, 28, 28, 7, 7},
        {1000, 3000, 8, 28, 2, 7},  {3000, 2000, 28, 18, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fieldX << " x " << c.fieldY);
        BuildField(c.fieldX, c.fieldY, false);
        EXPECT_EQ(CountCells(kCellBlock), 0);
        uint32_t before = RandState();
        SetBlocks();
        const size_t tiles = c.tilesX * c.tilesY, blocks = c.blocksX * c.blocksY;
        ASSERT_EQ(gBlocks.size(), tiles + blocks);

        // Both lists are laid column by column, rows varying fastest.
        for (size_t i = 0; i < tiles; i++) {
            const Block& b = gBlocks[i];
            EXPECT_EQ(b.X, 100 + static_cast<int>(i / c.tilesY) * 100) << "tile " << i;
            EXPECT_EQ(b.Y, 100 + static_cast<int>(i % c.tilesY) * 100) << "tile " << i;
            EXPECT_EQ(b.Type, 0);
            EXPECT_EQ(b.Texture, 1);
        }
        // One texture draw per block, in placement order.
        SetRandState(before);
        for (size_t j = 0; j < blocks; j++) {
            const Block& b = gBlocks[tiles + j];
            EXPECT_EQ(b.X, 200 + static_cast<int>(j / c.blocksY) * 400) << "block " << j;
            EXPECT_EQ(b.Y, 200 + static_cast<int>(j % c.blocksY) * 400) << "block " << j;
            EXPECT_EQ(b.Type, 1);
            EXPECT_EQ(b.Texture, 4 + static_cast<int>(Rand() / 32768.0 * 4.0)) << "block " << j;
        }

        long floorArea = static_cast<long>(c.fieldX - 199) * (c.fieldY - 199);
        EXPECT_EQ(CountCells(kCellBlock), static_cast<long>(blocks) * kSquareCells);
        EXPECT_EQ(CountCells(kCellFloor), floorArea - static_cast<long>(blocks) * kSquareCells);
        EXPECT_EQ(CountCells(kCellOutside), kWorldCells - floorArea);
        EXPECT_EQ(Cell(100, 100), kCellFloor);
        EXPECT_EQ(Cell(c.fieldX - 100, c.fieldY - 100), kCellFloor);
        EXPECT_EQ(Cell(99, 500), kCellOutside);
        EXPECT_EQ(Cell(c.fieldX - 99, 500), kCellOutside);
        EXPECT_EQ(Cell(500, c.fieldY - 99), kCellOutside);
        EXPECT_EQ(Cell(200, 200), kCellBlock);
        EXPECT_EQ(Cell(300, 300), kCellBlock);
        EXPECT_EQ(Cell(301, 250), kCellFloor);
    }
}

TEST_F(Field, TilingDrawsNothing) {
    uint32_t before = RandState();
    BuildField(3000, 3000, false);
    EXPECT_EQ(RandState(), before);
}

TEST_F(Field, RandomBlocksStandApartOnTheFloor) {
    for (uint32_t seed = 1; seed <= 5; seed++) {
        SRand(seed);
        BuildField(2000, 2000, true, 1, 25);
        const size_t tiles = 324;
        ASSERT_EQ(gBlocks.size(), tiles + 25) << "seed " << seed;
        for (size_t j = tiles; j < gBlocks.size(); j++) {
            const Block& b = gBlocks[j];
            EXPECT_TRUE(b.X >= 100 && b.X + 100 <= 1899) << b.X;
            EXPECT_TRUE(b.Y >= 100 && b.Y + 100 <= 1899) << b.Y;
            EXPECT_TRUE(b.Texture >= 4 && b.Texture <= 7);
            EXPECT_EQ(b.Type, 1);
        }
        ExpectBlocksApart(tiles);
        EXPECT_EQ(CountCells(kCellBlock), 25 * kSquareCells);
    }
}

TEST_F(Field, RandomBlockDrawsXThenY) {
    BuildField(2000, 2000, false);
    gRandomBlocks = 1;
    gSetBlocks = 1;
    uint32_t start = RandState();
    int x = Rand() % 1700 + 100;
    int y = Rand() % 1700 + 100;
    SetRandState(start);
    SetBlocks();
    ASSERT_EQ(gBlocks.size(), 325u);
    EXPECT_EQ(gBlocks.back().X, x);
    EXPECT_EQ(gBlocks.back().Y, y);
}

// The densest settings the settings screen accepts fill the field before all
// blocks are placed; the placement must still end, keeping what it placed.
TEST_F(Field, DensestRandomSettingsTerminate) {
    struct Case {
        int field, blocks;
    };
    const Case cases[] = {{1000, 70}, {2000, 280}, {3000, 630}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " field, " << c.blocks << " blocks");
        BuildField(c.field, c.field, true, 1, c.blocks);
        const size_t tiles = static_cast<size_t>((c.field - 200) / 100) * ((c.field - 200) / 100);
        ASSERT_GE(gBlocks.size(), tiles);
        long placed = static_cast<long>(gBlocks.size() - tiles);
        EXPECT_GT(placed, 0);
        EXPECT_LE(placed, c.blocks);
        ExpectBlocksApart(tiles);
        EXPECT_EQ(CountCells(kCellBlock), placed * kSquareCells);
    }
}

TEST_F(Field, BlockWithoutAPlaceStopsThePlacementAfterTenThousandDraws) {
    BuildField(1000, 1000, false);
    // Cover every corner the random placement can draw.
    SetFieldCells(100, 100, 900, 900, kCellBlock);
    gRandomBlocks = 1;
    gSetBlocks = 5;
    uint32_t expected = StateAfterDraws(2 * 10000);
    SetBlocks();
    EXPECT_EQ(gBlocks.size(), 64u);
    EXPECT_EQ(RandState(), expected);
}

TEST_F(Field, KillBlockListEmptiesTheListButLeavesTheGrid) {
    BuildField(2000, 2000, true);
    KillBlockList();
    EXPECT_TRUE(gBlocks.empty());
    EXPECT_EQ(Cell(200, 200), kCellBlock);
    EXPECT_EQ(Cell(100, 100), kCellFloor);
}

// The bits that the indexed mode reads hold, cell for cell, what the grid holds
// (0 floor, 1 block, 2 outside), and the field built in the indexed mode from
// the same draws has the same blocks and the same bits. Random blocks touch
// the squares of the map of blocks in every way.
TEST_F(Field, BitsHoldTheGridsFieldInBothModes) {
    struct Case {
        int field;
        bool blocks;
        int random, count;
    } cases[] = {{1000, true, 0, 0}, {2000, true, 1, 200}, {3000, true, 1, 400}, {3000, false, 0, 0}};
    // Cells where the bits and the grid disagree.
    auto differences = [] {
        long n = 0;
        for (long i = 0; i < kWorldCells; i++) {
            const int fromBits = BitAt(gFloorBits, i)   ? kCellFloor
                                 : BitAt(gBlockBits, i) ? kCellBlock
                                                        : kCellOutside;
            n += fromBits != gWorld[i];
        }
        return n;
    };
    auto bitsHash = [] {
        uint64_t h = 0;
        for (long w = 0; w < kFieldWords; w++) h = h * 1099511628211ull ^ gFloorBits[w] ^ gBlockBits[w] << 1;
        return h;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SRand(77);
        SetFullScans(true);
        BuildField(c.field, c.field, c.blocks, c.random, c.count);
        EXPECT_EQ(differences(), 0);
        const uint64_t plainBits = bitsHash();
        const std::vector<Block> plainBlocks = gBlocks;

        SRand(77);
        SetFullScans(false);
        BuildField(c.field, c.field, c.blocks, c.random, c.count);
        EXPECT_FALSE(GridHoldsField());
        EXPECT_EQ(bitsHash(), plainBits);
        ASSERT_EQ(gBlocks.size(), plainBlocks.size());
        for (size_t k = 0; k < gBlocks.size(); k++) {
            EXPECT_EQ(gBlocks[k].X, plainBlocks[k].X);
            EXPECT_EQ(gBlocks[k].Y, plainBlocks[k].Y);
            EXPECT_EQ(gBlocks[k].Texture, plainBlocks[k].Texture);
        }
        // Switching to the plain mode writes the grid from the bits.
        SetFullScans(true);
        EXPECT_TRUE(GridHoldsField());
        EXPECT_EQ(differences(), 0);
        SetFullScans(false);
    }
}

}  // namespace
