// The organism turn on a hand-built world: food search and eating, the random
// walk, the step towards a target, line of sight, the end-of-step bookkeeping,
// hatching, the walk over a changing list, and removal.
#include <cmath>
#include <vector>

#include "tests/unit/LifeFixture.h"

namespace {

// Every test here runs twice, once per mode chosen by the boolean parameter; the line-of-sight
// test calls a different walk in each mode, the others expect the same results in both.
class Turn : public LifeTestInBothModes {
protected:
    // A hatched female below her adult size: she searches food, walks and grows.
    static Vobble Juvenile(int x, int y) {
        Vobble v = Made(x, y, 2, 2.0);
        // Adult size 4 above her size 2 keeps her growing; flag 1 is the juvenile state that the
        // fertility test turns into 2 or 3 once adult size is reached.
        v.Record[kAdultSize] = 4;
        v.Record[kFertFlag] = 1;
        return v;
    }
    static Vobble Juvenile(int x, int y, double sht, double lng, double str) {
        Vobble v = Juvenile(x, y);
        v.Record[kSHTunit] = sht;
        v.Record[kLNGunit] = lng;
        v.Record[kSTRunit] = str;
        return v;
    }
    // at() throws when the list is empty, so a case where the organism was removed fails instead
    // of reading past the list.
    static Vobble& Only() { return gRoduzuz.at(0); }
};

INSTANTIATE_TEST_SUITE_P(Modes, Turn, ::testing::Bool(), ModeName);

// ---- food search ----

TEST_P(Turn, EatsOnlyWithinDistanceBelowEleven) {
    struct Case {
        int dx, dy;
        bool eaten;
    } cases[] = {{10, 0, true}, {11, 0, false}, {0, -10, true}, {-11, 0, false},
                 {7, 7, true},  {8, 8, false},  {-6, 9, true}, {0, 0, true}};
    // Eating reach is a distance below 11: (7, 7) lies about 9.9 away and is eaten, (-6, 9) about
    // 10.8 and is eaten, (8, 8) about 11.3 and is not.
    for (const Case& c : cases) {
        ClearLists();
        Add(Juvenile(1000, 1000));
        AddFood(1, 1, 1000 + c.dx, 1000 + c.dy);
        VobbleAction();
        EXPECT_EQ(gResources[0].Eaten != 0, c.eaten) << c.dx << "," << c.dy;
        // A kind-1 item of size 1 adds one unit to LNG from 5; an uneaten item is still in sight,
        // so the step heads for it and the bookkeeping that could change LNG is skipped.
        EXPECT_EQ(Only().Record[kLNGunit], c.eaten ? 6.0 : 5.0) << c.dx << "," << c.dy;
    }
}

TEST_P(Turn, EatingFillsTheStoreOfTheKind) {
    // Movement costs nothing here, so the stores show the meal alone: kind 1 adds its size to LNG
    // (5 + 3 = 8), kind 2 adds five per size to SHT (50 + 10 = 60, 50 + 15 = 65), kind 3 five per
    // size to STR (8 + 5 = 13).
    gEnergyCostMovement = 0;
    struct Case {
        int kind, size;
        double sht, str, lng;
    } cases[] = {{1, 3, 50, 8, 8}, {2, 2, 60, 8, 5}, {3, 1, 50, 13, 5}, {2, 3, 65, 8, 5}};
    for (const Case& c : cases) {
        ClearLists();
        Add(Juvenile(1000, 1000));
        AddFood(c.kind, c.size, 1003, 1004);
        VobbleAction();
        ASSERT_TRUE(gResources[0].Eaten);
        EXPECT_EQ(Only().Record[kSHTunit], c.sht) << c.kind << c.size;
        EXPECT_EQ(Only().Record[kSTRunit], c.str) << c.kind << c.size;
        EXPECT_EQ(Only().Record[kLNGunit], c.lng) << c.kind << c.size;
    }
}

// The chosen target shows in the step taken: one cell east or one cell south.
TEST_P(Turn, BestScoreChoosesTheTargetAndTiesKeepTheEarlierItem) {
    struct Item {
        int kind, size, dx, dy;
    };
    struct Case {
        const char* what;
        Item first, second;
        int attField;
        double att;
        int expectX, expectY;
    } cases[] = {
        {"equal scores, east first", {2, 1, 30, 0}, {2, 1, 0, 30}, kResAttSHTSm, 0, 1001, 1000},
        {"equal scores, south first", {2, 1, 0, 30}, {2, 1, 30, 0}, kResAttSHTSm, 0, 1000, 1001},
        // 3 + 4 + 10 * (1 - 20/50) = 13 against 6 + 0 + 10 * (1 - 12/50) = 13.6
        {"size and nearness beat attraction", {1, 1, 20, 0}, {3, 2, 0, 12}, kResAttLNGSm, 4, 1000, 1001},
        // 3 + 5 + 6 = 14 against 13.6
        {"attraction beats size", {1, 1, 20, 0}, {3, 2, 0, 12}, kResAttLNGSm, 5, 1001, 1000},
        // 9 + 2 + 4 = 15 against 3 + 0 + 7.8 = 10.8
        {"large SHT attraction", {2, 3, 30, 0}, {3, 1, 0, 11}, kResAttSHTLg, 2, 1001, 1000},
        // 3 + 0 + 0 at the edge of the range against nothing
        {"item at the sensing range", {1, 1, 50, 0}, {1, 1, 0, 51}, kResAttLNGSm, 0, 1001, 1000},
    };
    for (const Case& c : cases) {
        ClearLists();
        Vobble v = Juvenile(1000, 1000);
        v.Record[c.attField] = c.att;
        Add(v);
        AddFood(c.first.kind, c.first.size, 1000 + c.first.dx, 1000 + c.first.dy);
        AddFood(c.second.kind, c.second.size, 1000 + c.second.dx, 1000 + c.second.dy);
        VobbleAction();
        EXPECT_EQ(Only().X, c.expectX) << c.what;
        EXPECT_EQ(Only().Y, c.expectY) << c.what;
        // Headings are compass degrees with y growing southward: 90 is the step east to x + 1, 180
        // the step south to y + 1.
        EXPECT_EQ(Only().Record[kDir], c.expectX == 1001 ? 90 : 180) << c.what;
        // The only charge is 0.04 for the one cell walked: nothing is within eating reach and the
        // bookkeeping is skipped while heading for food.
        EXPECT_DOUBLE_EQ(Only().Record[kSHTunit], 50 - 0.04) << c.what;
    }
}

TEST_P(Turn, UnseenFoodLeavesTheOrganismToItsWalk) {
    Add(Juvenile(1000, 1000));
    AddFood(1, 1, 1051, 1000);  // beyond the range of 50
    AddFood(1, 1, 1020, 1000);
    gResources[1].Eaten = 1;  // eaten items cannot be sensed
    // The block sits between the organism and the item at 1040, so that item is out of sight; with
    // the other two out of range or eaten, nothing is a target.
    SetCell(1030, 1000, kCellBlock);
    AddFood(1, 1, 1040, 1000);  // behind a block
    VobbleAction();
    // The walk goes north with heading 0.
    EXPECT_EQ(Only().X, 1000);
    EXPECT_EQ(Only().Y, 999);
}

TEST_P(Turn, FullStoresRefuseFood) {
    // Size 2, investments 6: LNG is full above 121, SHT above 224 (and only
    // when LNG is full too), STR above 147.
    struct Case {
        int kind, size;
        double sht, lng, str;
        bool eaten;
    } cases[] = {
        {1, 2, 50, 119, 8, true},    {1, 2, 50, 120, 8, false},
        {2, 1, 219, 5, 8, true},     {2, 1, 220, 5, 8, true},
        {2, 1, 220, 120, 8, true},   {2, 1, 220, 120.5, 8, false},
        {2, 1, 219, 120.5, 8, true}, {3, 1, 50, 5, 142, true},
        {3, 1, 50, 5, 143, false},
    };
    // SHT 220 + 5 = 225 goes above 224 yet is eaten while LNG is 5 or 120; only with LNG 120.5 is
    // it refused, and 219 + 5 = 224 is eaten even then.
    for (const Case& c : cases) {
        ClearLists();
        Add(Juvenile(1000, 1000, c.sht, c.lng, c.str));
        // Every item lies 5 cells away, inside eating reach; the cap is tested on the store after
        // the meal: LNG 119 + 2 = 121 is not above 121 and is eaten, 120 + 2 = 122 is refused; STR
        // 142 + 5 = 147 passes, 143 + 5 = 148 does not.
        AddFood(c.kind, c.size, 1005, 1000);
        VobbleAction();
        EXPECT_EQ(gResources[0].Eaten != 0, c.eaten)
            << "kind " << c.kind << " sht " << c.sht << " lng " << c.lng << " str " << c.str;
    }
}

TEST_P(Turn, LaterItemsSeeTheStoresAsEatingLeftThem) {
    Vobble v = Juvenile(1000, 1000);
    v.Record[kLNGunit] = 117;
    Add(v);
    AddFood(1, 2, 1001, 1000);  // 119
    AddFood(1, 2, 1002, 1000);  // 121, still not above 121
    AddFood(1, 1, 1003, 1000);  // 122 would be above
    // The three items are eaten one after another within one step, each checked against the LNG
    // the earlier meals left.
    VobbleAction();
    EXPECT_TRUE(gResources[0].Eaten);
    EXPECT_TRUE(gResources[1].Eaten);
    EXPECT_FALSE(gResources[2].Eaten);
}

TEST_P(Turn, SatedAdultMaleSkipsTheFoodSearch) {
    // Size 3: sated when SHT > 1.5 * 4 and LNG > 6.
    struct Case {
        double sht, lng;
        bool eats;
    } cases[] = {{50, 7, false}, {50, 6, true}, {6, 7, true}, {6.5, 7, false}};
    for (const Case& c : cases) {
        ClearLists();
        // Each hungry case sits exactly on a bound: LNG 6 is not above 6 and SHT 6 is not above
        // 1.5 × 4, so either store alone sends him to eat.
        Vobble m = Male(1000, 1000);
        m.Record[kSHTunit] = c.sht;
        m.Record[kLNGunit] = c.lng;
        Add(m);
        AddFood(2, 1, 1005, 1000);
        VobbleAction();
        EXPECT_EQ(gResources[0].Eaten != 0, c.eats) << c.sht << " " << c.lng;
    }
    // A sated male does not head for food out of reach either: he walks north.
    ClearLists();
    Vobble m = Male(1000, 1000);
    m.Record[kLNGunit] = 7;
    Add(m);
    // Food 30 cells east is in sight but out of reach; a hungry organism would step east, so the
    // move to row 999 in column 1000 is the walk.
    AddFood(2, 1, 1030, 1000);
    VobbleAction();
    EXPECT_EQ(Only().X, 1000);
    EXPECT_EQ(Only().Y, 999);
}

TEST_P(Turn, HungryMaleStepsTowardsAFemaleThenTowardsFoodAndPaysTwice) {
    Vobble m = Male(1000, 1000);
    m.IntSpeed = 2;
    Add(m);
    Add(FertileFemale(1030, 1000));
    AddFood(2, 1, 1000, 1030);
    VobbleAction();
    // Two cells east towards her, then the diagonal (west and south) towards the food.
    EXPECT_EQ(gRoduzuz[0].X, 1000);
    EXPECT_EQ(gRoduzuz[0].Y, 1002);
    EXPECT_EQ(gRoduzuz[0].Record[kDir], 225);
    // Each of the two moves covers IntSpeed 2 cells at 0.04 per cell, hence 2 × 2 × 0.04; the
    // final heading 225 is that of the second, south-west move.
    EXPECT_DOUBLE_EQ(gRoduzuz[0].Record[kSHTunit], 50 - 2 * 2 * 0.04);
}

// ---- random walk ----

TEST_P(Turn, WalkStepBounceAndBlockForEveryHeading) {
    struct Case {
        int dir;
        int stepX, stepY;      // offsets with speed 3
        int bounceX, bounceY;  // offsets with size 2
        int after;
    } cases[] = {
        {0, 0, -3, 0, 16, 180},    {45, 3, -3, -10, 10, 225}, {90, 3, 0, -16, 0, 270},
        {135, 3, 3, -10, -10, 315}, {180, 0, 3, 0, -16, 0},   {225, -3, 3, 10, -10, 45},
        {270, -3, 0, 16, 0, 90},   {315, -3, -3, 10, 10, 135},
    };
    for (const Case& c : cases) {
        for (int blocked = 0; blocked <= 2; blocked++) {
            ClearLists();
            // A floor band over rows 900 to 1099 across the width gives every case the same open
            // ground, so the only obstacles are the cells set below.
            SetFieldCells(0, 900, MaxX - 1, 1099, kCellFloor);
            Vobble v = Made(1000, 1000, 2, 2.0);
            v.IntSpeed = 3;
            v.Record[kDir] = c.dir;
            Add(v);
            // One block on the step's cell sends the organism along the bounce offset with the
            // heading turned by 180; an outside cell at the bounce target as well leaves it in
            // place.
            if (blocked >= 1) SetCell(1000 + c.stepX, 1000 + c.stepY, kCellBlock);
            if (blocked >= 2) SetCell(1000 + c.bounceX, 1000 + c.bounceY, kCellOutside);
            VobbleAction();
            const Vobble& w = Only();
            const int ex = blocked == 0 ? c.stepX : blocked == 1 ? c.bounceX : 0;
            const int ey = blocked == 0 ? c.stepY : blocked == 1 ? c.bounceY : 0;
            EXPECT_EQ(w.X, 1000 + ex) << c.dir << " blocked " << blocked;
            EXPECT_EQ(w.Y, 1000 + ey) << c.dir << " blocked " << blocked;
            EXPECT_EQ(w.Record[kDir], blocked == 1 ? c.after : c.dir) << c.dir;
            // A bounce is charged like the step, 3 × 0.04; only the case that ends in place costs
            // nothing.
            EXPECT_DOUBLE_EQ(w.Record[kSHTunit], blocked == 2 ? 50 : 50 - 3 * 0.04) << c.dir;
        }
    }
}

TEST_P(Turn, FieldEdgeBouncesLikeAWall) {
    Add(Made(100, 100, 2, 2.0));
    VobbleAction();
    // The step north from row 100 meets the field's edge and comes out like the size-2 bounce of
    // heading 0 above: 16 cells south, heading 180.
    EXPECT_EQ(Only().X, 100);
    EXPECT_EQ(Only().Y, 116);
    EXPECT_EQ(Only().Record[kDir], 180);
}

TEST_P(Turn, TurnsOnTheSpotFreeOfChargeOrWalks) {
    int turns = 0;
    int walks = 0;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        for (double dir : {0.0, 315.0}) {
            ClearLists();
            Vobble v = Made(1000, 1000, 2, 2.0);
            v.Record[kBehavTurn] = 10;
            v.Record[kDir] = dir;
            Add(v);
            // The two draws are made here first and the generator is reseeded, so VobbleAction
            // starts from the same sequence; the prediction assumes these are the first two
            // numbers it draws for the turn decision.
            SRand(seed);
            const int p = Rand() % 100 + 1;
            // With kBehavTurn 10 a turn happens for p from 1 to 9, since p runs from 1 to 100 and
            // the test is strictly 10 > p.
            const bool turn = 10 > p;
            const int parity = Rand() % 2;
            SRand(seed);
            VobbleAction();
            const Vobble& w = Only();
            if (turn) {
                turns++;
                // Even parity turns clockwise by 45, odd anticlockwise; 315 + 45 wraps to 0 and 0
                // - 45 to 315.
                double expected = dir + (parity == 0 ? 45 : -45);
                if (expected >= 360) expected -= 360;
                if (expected < 0) expected += 360;
                EXPECT_EQ(w.Record[kDir], expected) << seed;
                EXPECT_EQ(w.X, 1000);
                EXPECT_EQ(w.Y, 1000);
                EXPECT_EQ(w.Record[kSHTunit], 50);
            } else {
                walks++;
                EXPECT_EQ(w.Record[kDir], dir);
                EXPECT_NE(w.Y, 1000);
                EXPECT_DOUBLE_EQ(w.Record[kSHTunit], 50 - 0.04);
            }
        }
    }
    // 60 seeds and two headings give 120 runs; more than two of each outcome makes sure both
    // branches were checked.
    EXPECT_GT(turns, 2);
    EXPECT_GT(walks, 2);
}

TEST_P(Turn, HeadingOffTheCompassDoesNotMove) {
    Vobble v = Made(1000, 1000, 2, 2.0);
    // 30 is not a multiple of 45, so it matches none of the eight step headings, and the organism
    // neither moves nor pays.
    v.Record[kDir] = 30;
    Add(v);
    VobbleAction();
    EXPECT_EQ(Only().X, 1000);
    EXPECT_EQ(Only().Y, 1000);
    EXPECT_EQ(Only().Record[kSHTunit], 50);
}

// ---- one step towards a target ----

TEST_P(Turn, TakeAStepCases) {
    struct Cell {
        int x, y;
    };
    struct Case {
        const char* what;
        int tx, ty;
        std::vector<Cell> blocks;
        bool moved;
        int x, y;
        double dir;  // -1: kept
    } cases[] = {
        {"1 capped", 1000, 1003, {}, true, 1000, 1003, 180},
        {"1", 1000, 1100, {}, true, 1000, 1005, 180},
        {"1 blocked", 1000, 1100, {{1000, 1005}}, false, 1000, 1000, -1},
        {"2", 1100, 1000, {}, true, 1005, 1000, 90},
        {"2 blocked", 1100, 1000, {{1005, 1000}}, false, 1000, 1000, -1},
        {"3", 900, 1000, {}, true, 995, 1000, 270},
        {"4", 1000, 900, {}, true, 1000, 995, 0},
        {"5", 1100, 1002, {}, true, 1005, 1002, 135},
        {"5 second", 1100, 1002, {{1005, 1002}}, true, 1005, 1000, -1},
        {"5 third", 1100, 1002, {{1005, 1002}, {1005, 1000}}, true, 1000, 1002, -1},
        {"5 third on a block", 1100, 1002, {{1005, 1002}, {1005, 1000}, {1000, 1002}}, true, 1000, 1002, -1},
        {"6", 900, 1100, {}, true, 995, 1005, 225},
        {"6 third", 900, 1100, {{995, 1005}, {995, 1000}}, true, 1000, 1005, -1},
        {"7", 1100, 900, {}, true, 1005, 995, 45},
        {"7 second", 1100, 900, {{1005, 995}}, true, 1005, 1000, -1},
        {"8", 900, 997, {}, true, 995, 997, 315},
        {"8 second", 900, 900, {{995, 995}}, true, 995, 1000, -1},
        {"8 third", 900, 900, {{995, 995}, {995, 1000}}, true, 1000, 995, -1},
        {"at the target", 1000, 1000, {}, false, 1000, 1000, -1},
    };
    for (const Case& c : cases) {
        // The band is repainted per case, wiping the previous case's blocks; the organism is a
        // local never added to the list, so no list clearing is needed.
        SetFieldCells(0, 800, MaxX - 1, 1199, kCellFloor);
        for (const Cell& b : c.blocks) SetCell(b.x, b.y, kCellBlock);
        Vobble v = Made(1000, 1000, 2, 2.0);
        v.IntSpeed = 5;
        // -1 is not a heading the step writes, so a case expecting -1 shows the step left the
        // heading untouched.
        v.Record[kDir] = -1;
        // The step never overshoots: with speed 5 the target 3 cells south is reached exactly, and
        // for target (1100, 1002) the diagonal move stops y after 2 cells while x moves 5.
        EXPECT_EQ(TakeAStep(c.tx, c.ty, v), c.moved) << c.what;
        // When the diagonal cell is blocked the move falls back to x alone, then to y alone; only
        // the first choice sets the heading, and the y-only fallback is taken even onto a block,
        // still returning true.
        EXPECT_EQ(v.X, c.x) << c.what;
        EXPECT_EQ(v.Y, c.y) << c.what;
        EXPECT_EQ(v.Record[kDir], c.dir) << c.what;
    }
}

// ---- line of sight ----

TEST_P(Turn, BlockingPathSamplesTheLineFromTheLooker) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;  // thing looked at, looker
        int bx, by, value;   // the one marked cell
        bool blocked;
    } cases[] = {
        {"same column, between", 1000, 1040, 1000, 1000, 1000, 1020, kCellBlock, true},
        {"same column, beside", 1000, 1040, 1000, 1000, 1001, 1020, kCellBlock, false},
        {"same column, outside cell", 1000, 1040, 1000, 1000, 1000, 1020, kCellOutside, false},
        {"same column, at the thing", 1000, 1040, 1000, 1000, 1000, 1040, kCellBlock, true},
        {"looker on a block", 1000, 1040, 1000, 1000, 1000, 1000, kCellBlock, true},
        {"shallow: looker's row", 1050, 1020, 1000, 1000, 1025, 1000, kCellBlock, true},
        {"shallow: true line unseen", 1050, 1020, 1000, 1000, 1025, 1010, kCellBlock, false},
        {"shallow, other looker: its row", 1000, 1000, 1050, 1020, 1025, 1020, kCellBlock, true},
        {"shallow, other looker", 1000, 1000, 1050, 1020, 1025, 1000, kCellBlock, false},
        {"steep: on a sample", 1010, 1035, 1000, 1000, 1005, 1015, kCellBlock, true},
        {"steep: between samples", 1010, 1035, 1000, 1000, 1005, 1016, kCellBlock, false},
        {"steep: last sample", 1010, 1035, 1000, 1000, 1010, 1030, kCellBlock, true},
        {"steep, negative slope", 990, 1030, 1000, 1000, 995, 1015, kCellBlock, true},
        {"clear", 990, 1030, 1000, 1000, 1200, 1200, kCellBlock, false},
    };
    // Each case repaints the floor and marks one cell; a block on the looker's or the thing's own
    // cell counts as blocking, an outside cell does not.
    for (const Case& c : cases) {
        SetFieldCells(0, 900, MaxX - 1, 1299, kCellFloor);
        SetCell(c.bx, c.by, c.value);
        // Each mode's own walk: the grid's in the plain mode, the bits' in the other.
        const bool blocked = FullScans() ? BlockingPath(c.x1, c.y1, c.x2, c.y2)
                                         : BlockingPathFast(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(blocked, c.blocked) << c.what;
    }
}

// ---- end-of-step bookkeeping ----

TEST_P(Turn, ConversionStorageAndGrowthInTheirOrder) {
    // With movement free, the walk leaves SHT alone and every expected store comes from the
    // end-of-step bookkeeping.
    gEnergyCostMovement = 0;
    // A juvenile of size 2 (adult 4) with investments 6 unless stated: storage
    // above 10 * 2 * 6 + 4 = 124; growth to 3 needs STR >= 27 and SHT > 4.
    struct Case {
        const char* what;
        double sht, lng, str, invSHT;
        double expSHT, expLNG;
        int expSize;
    } cases[] = {
        {"reserve to short-term", 5, 2, 8, 6, 95, 1, 2},
        {"storage", 130, 2, 8, 6, 30, 2.9, 2},
        {"no storage at the threshold", 124, 2, 8, 6, 124, 2, 2},
        {"reserve, then storage", 9, 1, 8, 1, -1, 0.9, 2},
        {"growth draws on the reserve", 50, 2, 27, 6, 136, 1, 3},
        {"no growth below the structure", 50, 2, 26.9, 6, 50, 2, 2},
        {"no growth at the energy threshold", 4, 0, 27, 6, 4, 0, 2},
        {"growth without reserve", 5, 0, 27, 6, 1, 0, 3},
        {"one size per step", 50, 0, 1000, 6, 46, 0, 3},
    };
    // Traced from the cases: one LNG unit turns into 90 SHT (5 + 90 = 95), storage moves 100 SHT
    // into 0.9 LNG (130 to 30, 2 to 2.9), and growing one size charges 4 SHT (5 to 1, 50 to 46, 50
    // + 90 - 4 = 136).
    for (const Case& c : cases) {
        ClearLists();
        Vobble v = Juvenile(1000, 1000, c.sht, c.lng, c.str);
        v.Record[kEggInvestSHT] = c.invSHT;
        Add(v);
        // With investment 1 the storage threshold drops to 10 × 2 × 1 + 4 = 24, so in the
        // reserve-then-storage case 9 + 90 = 99 is above it and SHT ends at -1 with LNG 1 - 1 +
        // 0.9 = 0.9.
        VobbleAction();
        ASSERT_EQ(gRoduzuz.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(Only().Record[kSHTunit], c.expSHT) << c.what;
        EXPECT_DOUBLE_EQ(Only().Record[kLNGunit], c.expLNG) << c.what;
        EXPECT_EQ(Only().IntSize, c.expSize) << c.what;
        EXPECT_EQ(Only().Record[kSTRunit], c.str) << c.what << ": growth uses no structure";
    }
}

TEST_P(Turn, FertilityStartsAtAdultSizeAndRipensOnTime) {
    struct Case {
        const char* what;
        double gender, flag, fertTime, fertTimePer;
        int size;
        double str;
        double expFlag, expFertTime;
    } cases[] = {
        // clock 1.00
        {"grows up this step", 2, 1, 0, 5, 3, 64, 2, 6.0},
        {"juvenile stays juvenile", 2, 1, 0, 5, 3, 27, 1, 0},
        {"zero timer ripens at once", 2, 1, 0, 0, 4, 64, 3, 1.0},
        {"ripens at its time", 2, 2, 1.0, 5, 4, 64, 3, 1.0},
        {"waits before its time", 2, 2, 1.01, 5, 4, 64, 2, 1.01},
        {"males have no timer", 1, 0, 0, 5, 3, 64, 0, 0},
    };
    for (const Case& c : cases) {
        ClearLists();
        Vobble v = Made(1000, 1000, c.size, c.gender);
        v.Record[kAdultSize] = 4;
        v.Record[kFertFlag] = c.flag;
        v.Record[kFertTime] = c.fertTime;
        v.Record[kFertTimePer] = c.fertTimePer;
        v.Record[kSTRunit] = c.str;
        Add(v);
        VobbleAction();
        // Flag 1 marks a juvenile, 2 an adult waiting for its time and 3 a ripe one; on reaching
        // adult size the time becomes the clock plus kFertTimePer, 1 + 5 = 6, or the flag goes
        // straight to 3 when that period is 0.
        EXPECT_EQ(Only().Record[kFertFlag], c.expFlag) << c.what;
        EXPECT_DOUBLE_EQ(Only().Record[kFertTime], c.expFertTime) << c.what;
    }
}

TEST_P(Turn, DeathsAfterTheStoresAreSettledFirstCauseRecorded) {
    CaptureRecords();
    struct Case {
        const char* what;
        double sht, lng, rep, age;
        const char* cause;  // nullptr: lives on
    } cases[] = {
        {"starved", 0, 0, 2, 1, "Starved_To_Death"},
        {"reserve saves it", -5, 0.5, 2, 1, nullptr},
        {"SHT left", 0.5, 0, 2, 1, nullptr},
        {"spent", 50, 5, 0, 1, "Mated_Max_Times"},
        {"below zero is not spent", 50, 5, -1, 1, nullptr},
        {"old", 50, 5, 2, 100, "Old_Age"},
        {"not yet old", 50, 5, 2, 99.5, nullptr},
        {"starved, spent and old", 0, 0, 0, 100, "Starved_To_Death"},
        {"spent and old", 50, 5, 0, 100, "Mated_Max_Times"},
    };
    // CaptureRecords keeps every record written since the test began, so written carries the count
    // from earlier cases and each case may add at most one.
    size_t written = 0;
    for (const Case& c : cases) {
        ClearLists();
        Vobble v = Made(1000, 1000, 2, 2.0);
        v.Record[kSHTunit] = c.sht;
        v.Record[kLNGunit] = c.lng;
        // A count of 0 ends the organism, while -1 and 2 do not.
        v.Record[kRepEvntsRem] = c.rep;
        v.Record[kAge] = c.age;
        Add(v);
        // Causes are taken in a fixed order, starvation before spent reproduction before old age,
        // as the combined cases show; age 99.5 stays below 100 after the step.
        VobbleAction();
        const bool dies = c.cause != nullptr;
        EXPECT_EQ(gRoduzuz.empty(), dies) << c.what;
        EXPECT_EQ(gNumberOfRoduzuz, dies ? 0 : 1) << c.what;
        EXPECT_EQ(gDeathRateCounter, dies ? 1 : 0) << c.what;
        const auto records = Records();
        ASSERT_EQ(records.size(), written + (dies ? 1 : 0)) << c.what;
        if (dies) {
            EXPECT_EQ(records.back().at(kCauseColumn), c.cause) << c.what;
        }
        written = records.size();
    }
}

TEST_P(Turn, HeadingForFoodSkipsTheBookkeeping) {
    Vobble v = Juvenile(1000, 1000);
    v.Record[kSHTunit] = 0;
    v.Record[kLNGunit] = 0;
    v.Record[kAge] = 100;  // old as well
    Add(v);
    AddFood(2, 1, 1030, 1000);
    VobbleAction();
    ASSERT_EQ(gRoduzuz.size(), 1u);
    // One cell walked towards the item costs 0.04 and nothing else happens: with both stores empty
    // and age 100 it is still alive, so none of the death checks ran.
    EXPECT_DOUBLE_EQ(Only().Record[kSHTunit], -0.04);
    // Without food in sight it walks, and the bookkeeping removes it.
    gResources[0].Eaten = 1;
    VobbleAction();
    EXPECT_TRUE(gRoduzuz.empty());
}

// ---- hatching ----

TEST_P(Turn, EggHatchesWhenItsTimeIsDueAndKeepsItsBookkeeping) {
    // Sensing and basal costs are switched on, yet the hatchling's SHT ends at exactly -4, so
    // neither is taken from SHT in the step it hatches.
    gEnergyCostSensing = 0.000025;
    gEnergyCostBasal = 0.001;
    for (double late : {0.0, 0.01}) {
        ClearLists();
        Vobble egg = Made(1000, 1000, 0, 2.0);
        egg.Record[kAge] = 0;
        egg.Record[kAdultSize] = 3;
        egg.Record[kFertFlag] = 1;
        egg.Record[kSHTunit] = egg.Record[kLNGunit] = egg.Record[kSTRunit] = 6;
        // late 0 makes the hatch time equal the clock, which hatches; 0.01 later leaves the egg
        // unhatched.
        egg.Record[kEggHatchTime] = gMasterClock + late;
        Add(egg);
        VobbleAction();
        const Vobble& w = Only();
        if (late == 0) {
            EXPECT_EQ(w.Record[kAge], 0.01);
            EXPECT_EQ(w.IntSize, 1);
            // Hatching sets the live IntSize to 1 while Record[kSize] stays 0.
            EXPECT_EQ(w.Record[kSize], 0);
            // Its first bookkeeping: 6 + 90 from the reserve, then 100 into storage
            // (above 10 * 1 * 6 + 2).
            EXPECT_DOUBLE_EQ(w.Record[kSHTunit], -4);
            EXPECT_DOUBLE_EQ(w.Record[kLNGunit], 5.9);
        } else {
            // An egg not yet due does not age, move or touch its stores.
            EXPECT_EQ(w.Record[kAge], 0);
            EXPECT_EQ(w.IntSize, 0);
            EXPECT_EQ(w.Record[kSHTunit], 6);
            EXPECT_EQ(w.Record[kLNGunit], 6);
            EXPECT_EQ(w.X, 1000);
            EXPECT_EQ(w.Y, 1000);
        }
    }
}

// ---- the pass over a changing list ----

TEST_P(Turn, EveryOrganismBehindADeathIsVisitedOnce) {
    gEnergyCostMovement = 0;
    // The deaths at indexes 2 and 3 lie next to each other, so the pass must move on correctly
    // after two removals in a row to reach code 4.
    const bool starves[] = {true, false, true, true, false, false, true};
    for (int k = 0; k < 7; k++) {
        Vobble v = Made(500 + 100 * k, 1000, 2, 2.0);
        v.Record[kCode] = k;
        if (starves[k]) v.Record[kSHTunit] = v.Record[kLNGunit] = 0;
        Add(v);
    }
    VobbleAction();
    ASSERT_EQ(gRoduzuz.size(), 3u);
    EXPECT_EQ(gNumberOfRoduzuz, 3);
    EXPECT_EQ(gDeathRateCounter, 4);
    const double survivors[] = {1, 4, 5};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(gRoduzuz[k].Record[kCode], survivors[k]);
        // Each starts at age 1 and one visit adds 0.01; a second visit would show 1.02.
        EXPECT_DOUBLE_EQ(gRoduzuz[k].Record[kAge], 1.01) << "visited exactly once";
        EXPECT_EQ(gRoduzuz[k].Y, 999);
    }
}

TEST_P(Turn, ColourMeansCoverEveryVisitedOrganism) {
    gMateColor1 = true;
    gAverageColor2 = 0.7;  // channel off: keeps its mean
    Vobble egg = Made(1000, 1000, 0, 2.0);
    egg.Record[kAge] = 0;
    // Hatch time 50 keeps the egg unhatched this step, yet its colour still enters the sum.
    egg.Record[kEggHatchTime] = 50;
    egg.Record[kColor1] = 0.2;
    Vobble dying = Made(1100, 1000, 2, 2.0);
    dying.Record[kColor1] = 0.4;
    dying.Record[kSHTunit] = dying.Record[kLNGunit] = 0;
    Vobble living = Made(1200, 1000, 2, 2.0);
    living.Record[kColor1] = 0.6;
    living.Record[kColor2] = 0.1;
    Add(egg);
    Add(dying);
    Add(living);
    VobbleAction();
    ASSERT_EQ(gNumberOfRoduzuz, 2);
    // The sum 0.2 + 0.4 + 0.6 takes all three visited organisms, including the one that starves,
    // while the divisor is the two left after the pass.
    EXPECT_DOUBLE_EQ(gAverageColor1, (0.2 + 0.4 + 0.6) / 2);
    EXPECT_EQ(gAverageColor2, 0.7);
    EXPECT_EQ(gCountColor2, 0);

    // A pass that leaves nobody leaves a mean that is no number: infinite
    // after a positive sum, NaN after a zero sum.
    for (double colour : {0.4, 0.0}) {
        ClearLists();
        dying.Record[kColor1] = colour;
        Add(dying);
        VobbleAction();
        EXPECT_FALSE(std::isfinite(gAverageColor1)) << colour;
    }
}

// ---- removal ----

TEST_P(Turn, KillVobbleTakesItsHighAllelesAndKeepsTheOrder) {
    for (int k = 0; k < 3; k++) {
        Vobble v = Made(1000, 1000, 2, 2.0);
        v.Record[kCode] = k + 1;
        Add(v);
    }
    Vobble& v = gRoduzuz[1];
    v.GeneTrait[0] = 21;  // egg hatching, high 1.0
    v.Allele1[0] = 1.0;
    v.Allele2[0] = 0.0;
    v.GeneTrait[33] = 16;  // gender, high 2.0
    v.Allele1[33] = v.Allele2[33] = 2.0;
    v.GeneTrait[98] = 10;  // reproduction events, high 0.5
    v.Allele1[98] = 0.0;
    v.Allele2[98] = 0.5;
    std::fill(gAlleleCount, gAlleleCount + 23, 5.0);
    v.Record[kCauseDth] = 6;
    // The three slots carry one, two and one alleles at their trait's high value, and the counts
    // at 0, 7 and 22 fall by those numbers while entry 1 stays at 5.
    KillVobble(v, 1);
    EXPECT_EQ(gAlleleCount[0], 4);
    EXPECT_EQ(gAlleleCount[7], 3);
    EXPECT_EQ(gAlleleCount[22], 4);
    EXPECT_EQ(gAlleleCount[1], 5);
    EXPECT_EQ(gNumberOfRoduzuz, 2);
    EXPECT_EQ(gDeathRateCounter, 1);
    ASSERT_EQ(gRoduzuz.size(), 2u);
    EXPECT_EQ(gRoduzuz[0].Record[kCode], 1);
    EXPECT_EQ(gRoduzuz[1].Record[kCode], 3);
}

TEST_P(Turn, KillVobbleListEmptiesThePopulationWithoutCountingDeaths) {
    for (int k = 0; k < 4; k++) Add(Made(1000, 1000, 2, 2.0));
    gAlleleCount[3] = 7;
    KillVobbleList();
    EXPECT_TRUE(gRoduzuz.empty());
    EXPECT_EQ(gNumberOfRoduzuz, 0);
    EXPECT_EQ(gDeathRateCounter, 0);
    // The count left at 7 shows the alleles of the removed organisms are not subtracted.
    EXPECT_EQ(gAlleleCount[3], 7);
}

TEST_P(Turn, RecordsAreWrittenUnderTheSwitchAndTheFitnessCutoff) {
    CaptureRecords();
    gFitnessOutput = 3;
    // With cutoff 3 a record is written when NumEggsLaid is at least 3: codes 2 (3 eggs), 3 (5)
    // and 5 (4) are written, codes 1 (2) and 4 (0) are not.
    const double eggs[] = {2, 3, 5, 0, 4};
    for (int k = 0; k < 5; k++) {
        Vobble v = Made(1000, 1000, 2, 2.0);
        v.Record[kCode] = k + 1;
        v.Record[kNumEggsLaid] = eggs[k];
        Add(v);
    }
    for (int k = 0; k < 3; k++) {
        // Each removal shifts the list, so index 0 is the next organism each time: codes 1, 2 and
        // 3 die here, the rest go in KillVobbleList.
        gRoduzuz[0].Record[kCauseDth] = 6;
        KillVobble(gRoduzuz[0], 0);
    }
    KillVobbleList();
    const auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    // Code#, NumEggsLaid and cause of each record, in the order of the deaths.
    const char* const expected[3][3] = {{"2", "3", "Bottleneck_Event"},
                                        {"3", "5", "Bottleneck_Event"},
                                        {"5", "4", "End_of_Sim"}};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(records[k].at(kCodeColumn), expected[k][0]);
        EXPECT_EQ(records[k].at(8), expected[k][1]);
        EXPECT_EQ(records[k].at(kCauseColumn), expected[k][2]);
    }

    // With the individual files switched off nothing is written, whatever the cutoff.
    gFileOut[3] = false;
    // Cutoff 0 would let every record through, so the count staying at 3 comes from the switch
    // alone.
    gFitnessOutput = 0;
    Add(Made(1000, 1000, 2, 2.0));
    Add(Made(1000, 1000, 2, 2.0));
    KillVobble(gRoduzuz[0], 0);
    KillVobbleList();
    EXPECT_EQ(Records().size(), 3u);
}

}  // namespace
