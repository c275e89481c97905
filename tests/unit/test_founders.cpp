// Founders and migrants (lattice places, genomes, start states, codes, the
// order of their draws, the bounded search) and the bottleneck event.
#include <map>
#include <vector>

#include "tests/unit/WorldFixture.h"

namespace {

using Founders = WorldTest;

// The five start states CheckStartState tells apart; the state test needs each of them at least
// once among 400 organisms.
enum StartState { kEgg, kJuvenile, kAdultMale, kWaitingFemale, kFertileFemale };

// Checks the record of a founder or migrant made at clock `clock` against the
// rules for its start state, and returns that state.
StartState CheckStartState(const Vobble& v, double clock) {
    const auto& r = v.Record;
    // A gender value of 2 counts as female, which expression gives when the gender gene's two
    // alleles agree.
    const bool female = r[kGender] == 2.0;
    EXPECT_EQ(v.IntSize, r[kSize]);
    EXPECT_TRUE(v.IntSize >= 0 && v.IntSize <= r[kAdultSize]);
    // gIndexName2 is read at field + 2 throughout these tests to label a record field.
    for (int field : {kNumEggsLaid, kParent1, kParent2, kCauseDth, kPosX, kPosY})
        EXPECT_EQ(r[field], 0) << gIndexName2[field + 2];
    const int dir = static_cast<int>(r[kDir]);
    // The heading must be whole and one of the eight multiples of 45 from 0 to 315, the same set
    // as the creators' Rand() % 8 * 45 draw.
    EXPECT_TRUE(dir == r[kDir] && dir % 45 == 0 && dir >= 0 && dir <= 315) << r[kDir];

    // Size 0 is an egg. Its stores hold exactly one egg's investment. Its hatch time adds a third
    // of the STR investment, so hatch period 3 at clock 50 with STR investment 6 gives 3 + 50 + 2
    // = 55.
    if (v.IntSize == 0) {
        EXPECT_EQ(r[kAge], 0);
        EXPECT_EQ(r[kFertFlag], female ? 1 : 0);
        EXPECT_EQ(r[kFertTime], 0);
        EXPECT_EQ(r[kSHTunit], r[kEggInvestSHT]);
        EXPECT_EQ(r[kLNGunit], r[kEggInvestLNG]);
        EXPECT_EQ(r[kSTRunit], r[kEggInvestSTR]);
        EXPECT_EQ(r[kEggHatchTime], r[kEggHatchPer] + clock + r[kEggInvestSTR] / 3);
        return kEgg;
    }
    // Hatched: half the life span at adult size, in proportion below it.
    EXPECT_EQ(r[kAge], v.IntSize / r[kAdultSize] * gLifeSpan * 0.5);
    EXPECT_EQ(r[kEggHatchTime], 0);
    const bool adult = v.IntSize == r[kAdultSize];
    // Flag 3 marks a fertile female, and only adult females may carry it.
    if (r[kFertFlag] == 3) {
        EXPECT_TRUE(female && adult);
        EXPECT_EQ(r[kFertTime], 0);
        // Stores for k eggs on top of her own, the same k for all three.
        double k = (r[kSHTunit] - 10) / r[kEggInvestSHT];
        // k must be a whole number from 1 to 5. With an SHT investment of 6 and k = 3, SHT is 28,
        // LNG is 3 × its investment + 1, and STR adds the growth value for her size.
        EXPECT_TRUE(k == static_cast<int>(k) && k >= 1 && k <= 5) << k;
        EXPECT_EQ(r[kLNGunit], k * r[kEggInvestLNG] + 1);
        EXPECT_EQ(r[kSTRunit], k * r[kEggInvestSTR] + gGrowthParameter[v.IntSize]);
        return kFertileFemale;
    }
    // Any other hatched organism starts with base stores of 10 SHT, 1 LNG and the growth value for
    // its size, e.g. 64 for size 4.
    EXPECT_EQ(r[kSHTunit], 10);
    EXPECT_EQ(r[kLNGunit], 1);
    EXPECT_EQ(r[kSTRunit], gGrowthParameter[v.IntSize]);
    // Juveniles keep the egg's fertility flag: 1 for females, 0 for males.
    if (!adult) {
        EXPECT_EQ(r[kFertFlag], female ? 1 : 0);
        EXPECT_EQ(r[kFertTime], 0);
        return kJuvenile;
    }
    if (!female) {
        EXPECT_EQ(r[kFertFlag], 0);
        EXPECT_EQ(r[kFertTime], 0);
        return kAdultMale;
    }
    EXPECT_EQ(r[kFertFlag], 2);
    // The fertility time lies at clock + 1 + wait, with wait from 0 to one less than the period.
    // At clock 50 with period 5, the allowed times are 51 to 55.
    double wait = r[kFertTime] - clock - 1;
    EXPECT_TRUE(wait == static_cast<int>(wait) && wait >= 0 &&
                wait < static_cast<int>(r[kFertTimePer]))
        << r[kFertTime];
    return kWaitingFemale;
}

// Genes carry the replicate's map and their trait's values; the traits are
// those the shared expression gives for the alleles.
void CheckGenome(const Vobble& v) {
    // g walks the genes in trait order, so trait t owns the next gTraitGeneNumber[t] genes after
    // those of the traits before it.
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            EXPECT_EQ(v.GeneTrait[g], gTraitCodeNumber[t]);
            EXPECT_EQ(v.GeneChromosome[g], gChromosomeNumber[g]);
            EXPECT_EQ(v.GenePosition[g], gChromosomePosition[g]);
            for (double a : {v.Allele1[g], v.Allele2[g]})
                EXPECT_TRUE(a == gTraitHighValue[t] || a == gTraitLowValue[t]) << "gene " << g;
        }
    // Slot 101 lies past the 101 genes and must sum to zero across both allele arrays.
    EXPECT_EQ(v.Allele1[101] + v.Allele2[101], 0);
    // A copy holding only the alleles is re-expressed, so any other adjustment the creators made
    // to a trait field would show up as a mismatch here.
    Vobble expressed;
    expressed.Allele1 = v.Allele1;
    expressed.Allele2 = v.Allele2;
    ExpressTraits(expressed);
    for (int t = 0; t < gNumberOfTraits; t++) {
        int code = gTraitCodeNumber[t];
        EXPECT_EQ(v.Record[code], expressed.Record[code]) << gIndexName[t];
    }
    EXPECT_EQ(v.IntSpeed, expressed.IntSpeed);
}

// High alleles in the population, per trait.
std::vector<double> CountHighAlleles() {
    // Counts from 0 to 2 per gene, summed over all living organisms, to compare with the running
    // gAlleleCount.
    std::vector<double> count(gNumberOfTraits, 0);
    for (const Vobble& v : gRoduzuz) {
        int g = 0;
        for (int t = 0; t < gNumberOfTraits; t++)
            for (int k = 0; k < gTraitGeneNumber[t]; k++, g++)
                count[t] += (v.Allele1[g] == gTraitHighValue[t]) + (v.Allele2[g] == gTraitHighValue[t]);
    }
    return count;
}

TEST_F(Founders, StartInEveryStateWithMatchingRecords) {
    struct Case {
        double clock;
        int count;
    };
    // Founders at the start, migrants later in the replicate.
    const Case cases[] = {{0, 400}, {50, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock);
        BuildField(2000, 2000, true);
        SetGenes();
        // The clock must be set before SetRoduzuz, which writes hatch and fertility times from it.
        gMasterClock = c.clock;
        SetRoduzuz(c.count);
        ASSERT_EQ(static_cast<int>(gRoduzuz.size()), c.count);
        EXPECT_EQ(gNumberOfRoduzuz, c.count);
        std::map<StartState, int> seen;
        for (size_t i = 0; i < gRoduzuz.size(); i++) {
            SCOPED_TRACE(testing::Message() << "organism " << i);
            // Codes run from 1 in creation order.
            EXPECT_EQ(gRoduzuz[i].Record[kCode], i + 1.0);
            seen[CheckStartState(gRoduzuz[i], c.clock)]++;
            CheckGenome(gRoduzuz[i]);
        }
        for (StartState s : {kEgg, kJuvenile, kAdultMale, kWaitingFemale, kFertileFemale})
            EXPECT_GT(seen[s], 0) << "state " << s;
        std::vector<double> high = CountHighAlleles();
        // gAlleleCount must already equal a full recount right after creation.
        for (int t = 0; t < gNumberOfTraits; t++) EXPECT_EQ(gAlleleCount[t], high[t]) << t;
    }
}

// Replays the draws from the saved state in the order creation must make them. Per gene, trait by
// trait, come two alleles. Then come size, the flag and time for adult females, the store
// multiplier for flag 3, and the heading.
TEST_F(Founders, DrawsFollowTheOrderOfCreation) {
    SetGenes();
    uint32_t start = RandState();
    for (int i = 0; i < 60; i++) NewVobble(500, 700);
    const uint32_t end = RandState();
    SetRandState(start);
    for (const Vobble& v : gRoduzuz) {
        const auto& r = v.Record;
        int g = 0;
        for (int t = 0; t < gNumberOfTraits; t++)
            for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
                // An odd draw gives the high allele.
                EXPECT_EQ(v.Allele1[g], Rand() % 2 == 1 ? gTraitHighValue[t] : gTraitLowValue[t]);
                EXPECT_EQ(v.Allele2[g], Rand() % 2 == 1 ? gTraitHighValue[t] : gTraitLowValue[t]);
            }
        // Size is uniform from 0 to adult size inclusive, e.g. Rand() % 11 for adult size 10.
        EXPECT_EQ(v.IntSize, Rand() % (static_cast<int>(r[kAdultSize]) + 1));
        if (r[kGender] == 2 && v.IntSize == r[kAdultSize]) {
            // Adult females are waiting (2) or fertile (3) with equal chance.
            EXPECT_EQ(r[kFertFlag], Rand() % 2 + 2);
            if (r[kFertFlag] == 2) {
                EXPECT_EQ(r[kFertTime], Rand() % static_cast<int>(r[kFertTimePer]) + 0.0 + 1);
            }
        }
        if (r[kFertFlag] == 3) {
            // The store multiplier is drawn only after the flag, and only for flag 3.
            EXPECT_EQ(r[kSHTunit], (Rand() % 5 + 1) * r[kEggInvestSHT] + 10);
        }
        EXPECT_EQ(r[kDir], (Rand() % 8) * 45);
        EXPECT_EQ(v.X, 500);
        EXPECT_EQ(v.Y, 700);
    }
    // Matching the end state proves creation made no draw beyond those replayed.
    EXPECT_EQ(RandState(), end);
}

TEST_F(Founders, StandOnlyOnFreeLatticePoints) {
    struct Case {
        int field, randomBlocks, setBlocks;
    };
    // The last case fills a 3000 field with 630 blocks placed at random.
    const Case cases[] = {{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}, {3000, 1, 630}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " field, random " << c.randomBlocks);
        BuildField(c.field, c.field, true, c.randomBlocks, c.setBlocks);
        SetGenes();
        SetRoduzuz(500);
        ASSERT_EQ(gRoduzuz.size(), 500u);
        for (const Vobble& v : gRoduzuz) {
            // Organisms stand on the 100-unit lattice, at least one step in from each edge, and on
            // a floor cell.
            EXPECT_TRUE(v.X % 100 == 0 && v.X >= 100 && v.X <= c.field - 100) << v.X;
            EXPECT_TRUE(v.Y % 100 == 0 && v.Y >= 100 && v.Y <= c.field - 100) << v.Y;
            EXPECT_EQ(Cell(v.X, v.Y), kCellFloor) << v.X << "," << v.Y;
        }
    }
}

TEST_F(Founders, FewFreeLatticePointsAreFoundAndShared) {
    // One tile of floor: its four lattice points are the only free ones.
    gFieldX = gFieldY = 2000;
    NewBlock(0, 1000, 1000);
    SetGenes();
    SetRoduzuz(50);
    ASSERT_EQ(gRoduzuz.size(), 50u);
    for (const Vobble& v : gRoduzuz) {
        // Fifty organisms on four points show that a lattice point can hold several.
        EXPECT_TRUE(v.X == 1000 || v.X == 1100) << v.X;
        EXPECT_TRUE(v.Y == 1000 || v.Y == 1100) << v.Y;
    }
}

TEST_F(Founders, NoFreeLatticePointEndsTheCallAfterTenThousandDraws) {
    // A cleared grid has no floor at all.
    SetGenes();
    // Each attempt draws x and y, so 10000 failed attempts use 20000 draws. The first organism's
    // failure ends the whole call for all five, and no code is used.
    uint32_t expected = StateAfterDraws(2 * 10000);
    SetRoduzuz(5);
    EXPECT_TRUE(gRoduzuz.empty());
    EXPECT_EQ(gNumberOfRoduzuz, 0);
    EXPECT_EQ(gTotalNewRoduzuz, 0);
    EXPECT_EQ(RandState(), expected);
}

TEST_F(Founders, MigrantsContinueTheCodes) {
    BuildField(2000, 2000, true);
    SetGenes();
    SetRoduzuz(20);
    gTotalNewRoduzuz += 5;  // offspring born meanwhile
    gMasterClock = 50;
    SetRoduzuz(30);
    ASSERT_EQ(gRoduzuz.size(), 50u);
    EXPECT_EQ(gNumberOfRoduzuz, 50);
    for (int i = 0; i < 20; i++) EXPECT_EQ(gRoduzuz[i].Record[kCode], i + 1);
    // Migrants continue from gTotalNewRoduzuz. That is 20 founders plus 5 offspring, so the codes
    // run 26 to 55, and index i holds i + 6.
    for (int i = 20; i < 50; i++) EXPECT_EQ(gRoduzuz[i].Record[kCode], i + 6);
    EXPECT_EQ(gTotalNewRoduzuz, 55);
}

// ---- bottleneck ----

TEST_F(Founders, BottleneckKillsItsShareAtRandom) {
    struct Case {
        int population;
        double percent;
        int killed;
    };
    const Case cases[] = {
        {200, 70, 140}, {3, 50, 1}, {1, 99, 0}, {10, 99, 9},
        // The share is taken in floating point and truncated: 100 × 0.29 is just below 29.
        {100, 29, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.population << " at " << c.percent << " %");
        EmptyLists();
        ClearWorld();
        SetGenes();
        for (int i = 0; i < c.population; i++) NewVobble(500, 500);
        gBottleneckPercent = c.percent;

        uint32_t start = RandState();
        std::vector<double> expectedCodes;
        for (const Vobble& v : gRoduzuz) expectedCodes.push_back(v.Record[kCode]);
        // Each kill draws Rand() % survivors and removes that one, and the others keep their
        // order.
        for (int k = 0; k < c.killed; k++)
            expectedCodes.erase(expectedCodes.begin() + Rand() % expectedCodes.size());
        // Rewinding makes BottleneckEvent see the same draws as this replay.
        SetRandState(start);

        BottleneckEvent();
        ASSERT_EQ(gRoduzuz.size(), expectedCodes.size());
        for (size_t i = 0; i < gRoduzuz.size(); i++) {
            EXPECT_EQ(gRoduzuz[i].Record[kCode], expectedCodes[i]);
            // Survivors carry no cause of death.
            EXPECT_EQ(gRoduzuz[i].Record[kCauseDth], 0);
        }
    }
}

TEST_F(Founders, BottleneckOnAnEmptyPopulationDoesNothing) {
    uint32_t start = RandState();
    BottleneckEvent();
    EXPECT_TRUE(gRoduzuz.empty());
    // An empty population uses no draws at all.
    EXPECT_EQ(RandState(), start);
}

}  // namespace
