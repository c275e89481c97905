// Food: creation in kind and size order on free floor cells away from the edge,
// restocking of eaten items only, and the empty cases.
#include <vector>

#include "tests/unit/WorldFixture.h"

namespace {

using Food = WorldTest;

// Every item lies on a floor cell at least 101 cells inside the field.
void ExpectOnFreeFloor() {
    for (size_t i = 0; i < gResources.size(); i++) {
        const Resource& r = gResources[i];
        // Bounds are inclusive: with gFieldX = 2000 an item may lie at x 101 through 1899, the
        // same span NextFreePlace draws from.
        ASSERT_TRUE(r.X >= 101 && r.X <= gFieldX - 101) << "item " << i << " x " << r.X;
        ASSERT_TRUE(r.Y >= 101 && r.Y <= gFieldY - 101) << "item " << i << " y " << r.Y;
        ASSERT_EQ(Cell(r.X, r.Y), kCellFloor) << "item " << i;
    }
}

// The place the next draws give, redrawn while the cell is not floor.
void NextFreePlace(int& x, int& y) {
    do {
        // Each try takes one draw for x, then one for y; a non-floor cell throws both away. With
        // gFieldX = 2000, Rand() % 1799 + 101 gives 101..1899.
        x = Rand() % (gFieldX - 201) + 101;
        y = Rand() % (gFieldY - 201) + 101;
    } while (Cell(x, y) != kCellFloor);
}

TEST_F(Food, ItemsComeInKindAndSizeOrderOnFreeFloor) {
    struct Case {
        int field, randomBlocks, setBlocks;
        int counts[9];
    };
    // counts are indexed 3*(kind-1)+size-1. The first case totals 275, and the other two total
    // 1000 each, with zero counts mixed in.
    const Case cases[] = {
        {2000, 0, 25, {20, 10, 5, 50, 40, 30, 50, 40, 30}},
        {1000, 1, 70, {0, 3, 0, 1, 0, 0, 0, 0, 996}},
        {3000, 1, 630, {111, 111, 111, 111, 111, 111, 111, 111, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " field");
        BuildField(c.field, c.field, true, c.randomBlocks, c.setBlocks);
        int total = 0;
        // The chained assignment stores each count in gSetResources and adds it to the expected
        // total in the same step.
        for (int k = 0; k < 9; k++) total += gSetResources[k] = c.counts[k];
        SetResources();
        ASSERT_EQ(static_cast<int>(gResources.size()), total);
        size_t i = 0;
        // Items must come kind by kind, and by size within a kind. A zero count adds no items, so
        // i only moves past the groups that exist.
        for (int kind = 1; kind <= 3; kind++)
            for (int size = 1; size <= 3; size++)
                for (int n = 0; n < c.counts[3 * (kind - 1) + size - 1]; n++, i++) {
                    EXPECT_EQ(gResources[i].Kind, kind) << "item " << i;
                    EXPECT_EQ(gResources[i].Size, size) << "item " << i;
                    EXPECT_EQ(gResources[i].Eaten, 0) << "item " << i;
                }
        ExpectOnFreeFloor();
    }
}

TEST_F(Food, PlacesFollowTheDrawsXThenYWithRedraws) {
    BuildField(2000, 2000, true);
    // The generator is rewound after the expected places are drawn, so SetResources gets the same
    // draws. This matches only if it draws nothing besides the places.
    uint32_t start = RandState();
    std::vector<std::pair<int, int>> expected(275);
    for (auto& p : expected) NextFreePlace(p.first, p.second);
    SetRandState(start);
    SetResources();
    ASSERT_EQ(gResources.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(gResources[i].X, expected[i].first) << "item " << i;
        EXPECT_EQ(gResources[i].Y, expected[i].second) << "item " << i;
    }
}

TEST_F(Food, OnlyTheFreeCellsOfASmallFloorAreUsed) {
    // The field size is set directly and floor exists only where NewBlock lays kind-0 tiles. The
    // kind-1 block covers the first tile, so every item must land in the second tile's span, x
    // 1101..1200 and y 1000..1100.
    gFieldX = gFieldY = 2000;
    // Two tiles of floor side by side; a block covers the first one.
    NewBlock(0, 1000, 1000);
    NewBlock(0, 1100, 1000);
    NewBlock(1, 1000, 1000);
    SetResources();
    ASSERT_EQ(gResources.size(), 275u);
    for (const Resource& r : gResources) {
        EXPECT_TRUE(r.X >= 1101 && r.X <= 1200) << r.X;
        EXPECT_TRUE(r.Y >= 1000 && r.Y <= 1100) << r.Y;
    }
}

TEST_F(Food, RestockingMovesOnlyEatenItems) {
    BuildField(2000, 2000, true);
    SetResources();
    // Items 0, 3, 6 and so on are marked eaten, about a third of the list.
    for (size_t i = 0; i < gResources.size(); i += 3) gResources[i].Eaten = 1;
    const std::vector<Resource> before = gResources;

    uint32_t start = RandState();
    std::vector<std::pair<int, int>> places;
    // Places are drawn for the eaten items only, in list order, so item i takes places[i / 3].
    for (size_t i = 0; i < before.size(); i += 3) {
        places.emplace_back();
        NextFreePlace(places.back().first, places.back().second);
    }
    SetRandState(start);
    ReplenishResources();

    ASSERT_EQ(gResources.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
        const Resource& r = gResources[i];
        EXPECT_EQ(r.Eaten, 0) << "item " << i;
        EXPECT_EQ(r.Kind, before[i].Kind);
        EXPECT_EQ(r.Size, before[i].Size);
        const int wantX = i % 3 == 0 ? places[i / 3].first : before[i].X;
        const int wantY = i % 3 == 0 ? places[i / 3].second : before[i].Y;
        EXPECT_EQ(r.X, wantX) << "item " << i;
        EXPECT_EQ(r.Y, wantY) << "item " << i;
    }
    ExpectOnFreeFloor();

    // Nothing eaten: restocking draws nothing and moves nothing.
    const std::vector<Resource> settled = gResources;
    // An unchanged generator state proves that restocking with nothing eaten made no draws at all.
    start = RandState();
    ReplenishResources();
    EXPECT_EQ(RandState(), start);
    for (size_t i = 0; i < settled.size(); i++) EXPECT_EQ(gResources[i].X, settled[i].X);
}

TEST_F(Food, NoCountsMeansNoFood) {
    BuildField(2000, 2000, true);
    for (int k = 0; k < 9; k++) gSetResources[k] = 0;
    // Zero counts must cost no draws, in placing and in restocking alike.
    uint32_t start = RandState();
    SetResources();
    ReplenishResources();
    EXPECT_TRUE(gResources.empty());
    EXPECT_EQ(RandState(), start);
}

TEST_F(Food, KillResourceListEmptiesTheList) {
    BuildField(1000, 1000, true);
    SetResources();
    ASSERT_FALSE(gResources.empty());
    KillResourceList();
    EXPECT_TRUE(gResources.empty());
}

}  // namespace
