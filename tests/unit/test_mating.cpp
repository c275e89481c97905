// Mating and reproduction on a hand-built world: the mate search (range, approach
// limit, contact, clutch size, colour choice, line of sight), the clutch and its
// eggs, allele mutation, and the random draws of gamete formation.
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "tests/unit/LifeFixture.h"

namespace {

class Mating : public LifeTestInBothModes {
protected:
    // Calls the mate search for the male at index 0 and reports whether he mated.
    static bool SearchFromFirst() { return CheckForMate(gRoduzuz[0], 0); }
};

INSTANTIATE_TEST_SUITE_P(Modes, Mating, ::testing::Bool(), ModeName);

// ---- mate search ----

TEST_P(Mating, FemalesAreSeenWithinTwiceTheSquaredRangeAndApproachedBelow400) {
    struct Case {
        const char* what;
        double range;
        int dx;
        bool steps;
    } cases[] = {
        {"range 12 reaches 288", 12, 288, true}, {"range 12 misses 289", 12, 289, false},
        {"approach below 400", 50, 399, true},   {"no approach at 400", 50, 400, false},
        {"beyond contact", 50, 11, true},
    };
    for (const Case& c : cases) {
        ClearLists();
        Vobble m = Male(1000, 1000);
        m.Record[kSensRange] = c.range;
        Add(m);
        Add(FertileFemale(1000 + c.dx, 1000));
        EXPECT_FALSE(SearchFromFirst()) << c.what;
        // A step moves him one unit toward her along X and costs him 0.04 of SHT; without a step
        // he keeps all 50 that Male gives him.
        EXPECT_EQ(gRoduzuz[0].X, c.steps ? 1001 : 1000) << c.what;
        EXPECT_DOUBLE_EQ(gRoduzuz[0].Record[kSHTunit], c.steps ? 50 - 0.04 : 50) << c.what;
        // FertileFemale starts at 3.0 and a contact lowers her flag to 2.0, so an unchanged 3.0
        // shows that no case here came into contact.
        EXPECT_EQ(gRoduzuz[1].Record[kFertFlag], 3.0) << c.what << ": no contact, still fertile";
    }
}

// The two distances in each case are the sums of the female's offsets. For 300 east against 200
// south, the southern one is nearer and he steps along Y. For 200 against 300 he steps along X. At
// 250 against 250 the eastern one, added first, wins the tie.
TEST_P(Mating, HeApproachesTheNearestAndTiesKeepTheEarlier) {
    struct Case {
        int eastDx, southDy;
        int x, y;
    } cases[] = {{300, 200, 1000, 1001}, {200, 300, 1001, 1000}, {250, 250, 1001, 1000}};
    for (const Case& c : cases) {
        ClearLists();
        Add(Male(1000, 1000));
        Add(FertileFemale(1000 + c.eastDx, 1000));
        Add(FertileFemale(1000, 1000 + c.southDy));
        EXPECT_FALSE(SearchFromFirst());
        EXPECT_EQ(gRoduzuz[0].X, c.x) << c.eastDx << " " << c.southDy;
        EXPECT_EQ(gRoduzuz[0].Y, c.y) << c.eastDx << " " << c.southDy;
    }
}

// Neither female may draw him. The one at 1005 is in contact range but has flag 2.0, and the one
// at 1030 lies behind a blocked cell. So he neither steps nor mates, and no egg joins the three
// members.
TEST_P(Mating, OnlyFertileVisibleFemalesCount) {
    Add(Male(1000, 1000));
    Vobble waiting = FertileFemale(1005, 1000);
    waiting.Record[kFertFlag] = 2.0;
    Add(waiting);
    Add(FertileFemale(1000, 1030));
    SetCell(1000, 1020, kCellBlock);
    EXPECT_FALSE(SearchFromFirst());
    EXPECT_EQ(gRoduzuz[0].X, 1000);
    EXPECT_EQ(gRoduzuz[0].Y, 1000);
    EXPECT_EQ(gRoduzuz[2].Record[kFertFlag], 3.0);
    EXPECT_EQ(gRoduzuz.size(), 3u);
}

TEST_P(Mating, ContactBelowElevenLaysTheClutchHerStoresAllow) {
    // Size 3: she keeps 27 STR and 1 SHT and 1 LNG.
    struct Case {
        const char* what;
        int dx, dy;
        double str, sht, lng;
        double invSTR, invSHT, invLNG;
        // Eggs come out as the smallest, over STR, SHT and LNG, of (store minus what she keeps)
        // divided by the investment and truncated. "two of each": (39−27)/6 = 2, (13−1)/6 = 2,
        // (13−1)/6 = 2. "truncated": (12.9−1)/6 = 1.98 gives 1. "other investments": 15/5, 12/4
        // and 9/3 are all 3. A store at or below what she keeps gives 0. The offset (7, 8) lies
        // about 10.6 away, inside contact.
        int eggs;
    } cases[] = {
        {"two of each", 10, 0, 39, 13, 13, 6, 6, 6, 2},
        {"smallest store decides", 0, 10, 39, 19, 100, 6, 6, 6, 2},
        {"truncated", 7, 8, 39, 12.9, 13, 6, 6, 6, 1},
        {"other investments", -10, 0, 42, 13, 10, 5, 4, 3, 3},
        {"LNG allows none", 10, 0, 39, 13, 6.9, 6, 6, 6, 0},
        {"below her own structure", 10, 0, 26, 13, 13, 6, 6, 6, 0},
        {"far below her structure", 10, 0, 20, 13, 13, 6, 6, 6, 0},
    };
    for (const Case& c : cases) {
        ClearLists();
        // Eggs take codes counting on from this total, so with 2 here they must be 3, 4 and so on.
        gTotalNewRoduzuz = 2;
        gMasterClockInt = 1000;
        // Together with her fertility period of 7, this clock gives the fertility time of 17 that
        // a contact sets.
        gMasterClock = 10.0;
        Vobble m = Male(1000, 1000);
        m.Record[kCode] = 1;
        // His own egg count starts at 4, so the test shows that a clutch adds to the father's
        // count as well as hers.
        m.Record[kNumEggsLaid] = 4;
        Add(m);
        Vobble f = FertileFemale(1000 + c.dx, 1000 + c.dy);
        f.Record[kCode] = 2;
        f.Record[kSTRunit] = c.str;
        f.Record[kSHTunit] = c.sht;
        f.Record[kLNGunit] = c.lng;
        f.Record[kEggInvestSTR] = c.invSTR;
        f.Record[kEggInvestSHT] = c.invSHT;
        f.Record[kEggInvestLNG] = c.invLNG;
        f.Record[kFertTimePer] = 7;
        Add(f);

        // The search reports a mating only when an egg is laid. A contact with no egg still lowers
        // her flag and sets her fertility time, as the next checks show.
        EXPECT_EQ(SearchFromFirst(), c.eggs > 0) << c.what;
        const Vobble& he = gRoduzuz[0];
        const Vobble& she = gRoduzuz[1];
        EXPECT_EQ(she.Record[kFertFlag], 2.0) << c.what;
        EXPECT_EQ(she.Record[kFertTime], 17.0) << c.what;
        EXPECT_EQ(he.X, 1000) << c.what << ": contact, no step";
        EXPECT_EQ(he.Record[kNumEggsLaid], 4 + c.eggs) << c.what;
        EXPECT_EQ(she.Record[kNumEggsLaid], c.eggs) << c.what;
        // Male and FertileFemale both start with 2 reproductive events, and only a laid clutch
        // spends one from each parent.
        EXPECT_EQ(he.Record[kRepEvntsRem], c.eggs > 0 ? 1 : 2) << c.what;
        EXPECT_EQ(she.Record[kRepEvntsRem], c.eggs > 0 ? 1 : 2) << c.what;
        EXPECT_DOUBLE_EQ(she.Record[kSTRunit], c.str - c.eggs * c.invSTR) << c.what;
        EXPECT_DOUBLE_EQ(she.Record[kSHTunit], c.sht - c.eggs * c.invSHT) << c.what;
        EXPECT_DOUBLE_EQ(she.Record[kLNGunit], c.lng - c.eggs * c.invLNG) << c.what;
        // This is an ASSERT so that the egg loop below never indexes past the end of the list.
        ASSERT_EQ(gRoduzuz.size(), 2u + c.eggs) << c.what;
        EXPECT_EQ(gNumberOfRoduzuz, 2 + c.eggs) << c.what;
        // This counter grows by the number of eggs, not by one per mating.
        EXPECT_EQ(gRepRateCounter, c.eggs) << c.what;
        EXPECT_EQ(gTotalNewRoduzuz, 2 + c.eggs) << c.what;
        for (int k = 0; k < c.eggs; k++) {
            // Eggs are appended after the two parents in laying order, so egg k has code 3 + k.
            const Vobble& egg = gRoduzuz[2 + k];
            EXPECT_EQ(egg.Record[kCode], 3 + k) << c.what;
            EXPECT_EQ(egg.Record[kParent1], 1) << c.what;
            EXPECT_EQ(egg.Record[kParent2], 2) << c.what;
            EXPECT_EQ(egg.X, she.X) << c.what;
            EXPECT_EQ(egg.Y, she.Y) << c.what;
            EXPECT_EQ(egg.IntSize, 0) << c.what;
            EXPECT_EQ(egg.Record[kAge], 0) << c.what;
            EXPECT_EQ(egg.Record[kSTRunit], c.invSTR) << c.what;
            EXPECT_EQ(egg.Record[kSHTunit], c.invSHT) << c.what;
            EXPECT_EQ(egg.Record[kLNGunit], c.invLNG) << c.what;
            // An egg's heading is a whole multiple of 45 degrees.
            EXPECT_EQ(std::fmod(egg.Record[kDir], 45.0), 0.0) << c.what;
        }
    }
}

// The first female is in contact but can lay nothing. She loses fertility all the same, and the
// search moves on to the second, which lays her one egg. The search ends there, so the third, also
// in contact, keeps her flag of 3.0. That gives 4 members plus 1 egg.
TEST_P(Mating, AnEmptyContactCostsHerFertilityAndTheSearchGoesOn) {
    Add(Male(1000, 1000));
    Add(FertileFemale(1005, 1000, 0));  // in contact, no egg possible
    Add(FertileFemale(1000, 1006, 1));  // in contact, one egg
    Add(FertileFemale(1000, 1007, 1));  // in contact, not reached
    EXPECT_TRUE(SearchFromFirst());
    EXPECT_EQ(gRoduzuz[1].Record[kFertFlag], 2.0);
    EXPECT_EQ(gRoduzuz[2].Record[kFertFlag], 2.0);
    EXPECT_EQ(gRoduzuz[2].Record[kNumEggsLaid], 1);
    EXPECT_EQ(gRoduzuz[3].Record[kFertFlag], 3.0);
    EXPECT_EQ(gRoduzuz[3].Record[kNumEggsLaid], 0);
    EXPECT_EQ(gRoduzuz.size(), 5u);
}

// Each enabled channel needs her colour at or above the population mean, and a disabled channel is
// not looked at. A NaN mean fails every comparison. An infinite mean is above any finite colour,
// so both reject her.
TEST_P(Mating, ColourChoiceAcceptsTheMeanAndAbove) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        bool red, green;
        double meanRed, meanGreen;
        double red1, green1;
        bool mates;
    } cases[] = {
        {"at the mean", true, false, 0.5, 0, 0.5, 0, true},
        {"above the mean", true, false, 0.5, 0, 0.6, 0, true},
        {"below the mean", true, false, 0.5, 0, 0.4, 0, false},
        {"off channel ignored", false, false, 0.5, 0, 0.4, 0, true},
        {"second channel fails", true, true, 0.5, 0.5, 0.5, 0.4, false},
        {"both pass", true, true, 0.5, 0.5, 0.5, 0.9, true},
        {"no number as mean", true, false, nan, 0, 1.0, 0, false},
        {"infinite mean", true, false, std::numeric_limits<double>::infinity(), 0, 1.0, 0, false},
    };
    for (const Case& c : cases) {
        ClearLists();
        gMateColor1 = c.red;
        gMateColor2 = c.green;
        gAverageColor1 = c.meanRed;
        gAverageColor2 = c.meanGreen;
        Add(Male(1000, 1000));
        Vobble f = FertileFemale(1005, 1000);
        f.Record[kColor1] = c.red1;
        f.Record[kColor2] = c.green1;
        Add(f);
        EXPECT_EQ(SearchFromFirst(), c.mates) << c.what;
        EXPECT_EQ(gRoduzuz[1].Record[kFertFlag], c.mates ? 2.0 : 3.0) << c.what;
        // A default FertileFemale lays two eggs here, so a mating takes the list from 2 to 4.
        EXPECT_EQ(gRoduzuz.size(), c.mates ? 4u : 2u) << c.what;
    }
}

TEST_P(Mating, AMatingEndsTheMalesTurnAndSkipsHisBookkeeping) {
    // Movement is made free so that his later death can only come from his empty SHT and LNG
    // stores.
    gEnergyCostMovement = 0;
    Vobble m = Male(1000, 1000);
    m.Record[kSHTunit] = 0;
    m.Record[kLNGunit] = 0;
    m.Record[kRepEvntsRem] = 1;
    m.Record[kCode] = 1;
    Add(m);
    // She can lay three eggs, which would take the list to five. Her colour equals the mean set
    // below, which the colour test above shows is accepted.
    Vobble f = FertileFemale(1000, 1005, 3);
    f.Record[kCode] = 2;
    f.Record[kColor1] = 0.3;
    Add(f);
    gMateColor1 = true;
    gAverageColor1 = 0.3;
    // One pass of actions over every member, the newly laid eggs included.
    VobbleAction();
    // He mated with SHT and LNG at 0 and his last event spent: alive, unmoved.
    ASSERT_EQ(gRoduzuz.size(), 5u);
    EXPECT_EQ(gRoduzuz[0].Record[kRepEvntsRem], 0);
    EXPECT_EQ(gRoduzuz[0].X, 1000);
    EXPECT_EQ(gRoduzuz[0].Y, 1000);
    // The three eggs were visited in the same pass: they count in the mean.
    double sum = 0;
    for (const Vobble& v : gRoduzuz) sum += v.Record[kColor1];
    // Five members here are the two parents and three eggs.
    EXPECT_DOUBLE_EQ(gAverageColor1, sum / 5);
    for (int k = 2; k < 5; k++) EXPECT_EQ(gRoduzuz[k].Record[kAge], 0);
    // His next turn is a walk, and he dies then, starved before spent.
    VobbleAction();
    ASSERT_EQ(gRoduzuz.size(), 4u);
    // He is removed on his second turn, and the list closes up, so the female with code 2 now sits
    // first.
    EXPECT_EQ(gRoduzuz[0].Record[kCode], 2);
}

// ---- mutation ----

TEST_P(Mating, MutateSwapsBetweenTheTraitsTwoValues) {
    // Each trait code swaps between its two values. A value that is neither, such as 0.3 for code
    // 21, comes out as 1.0. Codes 0 and 99 return their input unchanged.
    struct Case {
        int code;
        double in, out;
    } cases[] = {
        {21, 1.0, 0.0},  {21, 0.0, 1.0}, {11, 20.0, 1.0}, {11, 1.0, 20.0}, {16, 2.0, 1.0},
        {16, 1.0, 2.0},  {20, 0.5, 2.0}, {10, 0.5, 0.0},  {10, 0.0, 0.5},  {21, 0.3, 1.0},
        {0, 0.7, 0.7},   {99, 1.0, 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(Mutate(c.code, c.in), c.out) << c.code << " " << c.in;
}

// ---- gamete formation ----

// A gene map with both arms in use on every chromosome: 12 loci, centromere 5,
// gene g on chromosome g % 27 at locus 1, 4, 7 or 10.
class Meiosis : public LifeTest {
protected:
    // Worked from the loop: gene 30 goes on chromosome 30 % 27 = 3 at loci[30 / 27] = loci[1] = 4,
    // which is on the arm below the centromere at 5. Genes 54 and up sit at loci 7 and 10 on the
    // other arm.
    void SetUp() override {
        LifeTest::SetUp();
        gNumberOfLoci = 12;
        for (int c = 0; c < gNumberOfChromosomes; c++) gCentromere[c] = 5;
        const int loci[4] = {1, 4, 7, 10};
        int g = 0;
        for (int t = 0; t < gNumberOfTraits; t++) {
            for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
                traitOf_[g] = t;
                gChromosomeNumber[g] = g % gNumberOfChromosomes;
                gChromosomePosition[g] = loci[g / gNumberOfChromosomes];
            }
        }
    }

    // Each gene is heterozygous. Where g is a multiple of highEvery, Allele1 holds the trait's
    // high value and Allele2 the low value. Elsewhere the two are reversed, so the two parents
    // differ gene by gene.
    Vobble Parent(double gender, int highEvery) const {
        Vobble v = Made(1000, 1000, 3, gender);
        for (int g = 0; g < gNumberOfGenes; g++) {
            const int t = traitOf_[g];
            v.GeneTrait[g] = gTraitCodeNumber[t];
            v.GeneChromosome[g] = gChromosomeNumber[g];
            v.GenePosition[g] = gChromosomePosition[g];
            const bool high = g % highEvery == 0;
            v.Allele1[g] = high ? gTraitHighValue[t] : gTraitLowValue[t];
            v.Allele2[g] = high ? gTraitLowValue[t] : gTraitHighValue[t];
        }
        return v;
    }

    // The draws of one offspring as the rules state them, from the current
    // random state: eight mutation draws per gene, then per chromosome the
    // father's crossovers and the mother's, then one gamete draw per gene,
    // then the heading.
    struct Expected {
        // Chromatids 0 and 1 are copies of the father's Allele1, and 2 and 3 copies of his
        // Allele2. Chromatids 4 to 7 are the same for the mother.
        std::vector<double> chromatid[8];
        std::vector<double> allele1, allele2;
        double dir = 0;
        int exchanges = 0;
        int crossoversAtAGene = 0;
    };
    Expected Replay(const Vobble& father, const Vobble& mother) const {
        Expected e;
        const int n = gNumberOfGenes;
        for (auto& c : e.chromatid) c.assign(n, 0);
        for (int g = 0; g < n; g++) {
            const int t = traitOf_[g];
            const double source[8] = {father.Allele1[g], father.Allele1[g], father.Allele2[g],
                                      father.Allele2[g], mother.Allele1[g], mother.Allele1[g],
                                      mother.Allele2[g], mother.Allele2[g]};
            for (int k = 0; k < 8; k++) {
                double value = source[k];
                // The draw r runs from 1 to 10000 and mutation needs r below the factor. A factor
                // of 0 or 1 therefore never mutates, and 3000 mutates for r up to 2999. A mutated
                // value becomes low if it was high, and high otherwise.
                if (Rand() % 10000 + 1 < gMutationFactor)
                    value = value == gTraitHighValue[t] ? gTraitLowValue[t] : gTraitHighValue[t];
                e.chromatid[k][g] = value;
            }
        }
        // Each pair joins an Allele1 copy (0 or 1) with an Allele2 copy (2 or 3), so crossing is
        // only between the two different alleles of one parent.
        const int pairs[4][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}};
        // With no crossover events allowed, not one draw is made. With 1, the count draw is still
        // made per parent and chromosome, but it is always 0.
        if (gCrossoverEvents > 0) {
            for (int c = 0; c < gNumberOfChromosomes; c++) {
                for (int first : {0, 4}) {
                    const int events = Rand() % gCrossoverEvents;
                    for (int k = 0; k < events; k++) {
                        int p = Rand() % gNumberOfLoci;
                        while (p == gCentromere[c]) p = Rand() % gNumberOfLoci;
                        const int q = Rand() % 4;
                        std::vector<double>& a = e.chromatid[first + pairs[q][0]];
                        std::vector<double>& b = e.chromatid[first + pairs[q][1]];
                        for (int g = 0; g < n; g++) {
                            if (gChromosomeNumber[g] != c) continue;
                            const int pos = gChromosomePosition[g];
                            if (pos == p) e.crossoversAtAGene++;
                            // A point on the low arm swaps the loci below it, and a point on the
                            // high arm the loci above it. With the centromere at 5, point 3 swaps
                            // locus 1 only, and point 8 swaps locus 10 only. A point at a gene's
                            // own locus is counted but never swaps that gene.
                            const bool beyond = p < gCentromere[c] ? pos < p : pos > p;
                            if (!beyond) continue;
                            // Only swaps that change a value count as exchanges, since equal
                            // alleles swap to the same thing.
                            if (a[g] != b[g]) e.exchanges++;
                            std::swap(a[g], b[g]);
                        }
                    }
                }
            }
        }
        e.allele1.resize(n);
        e.allele2.resize(n);
        for (int g = 0; g < n; g++) {
            // r runs from 1 to 16 and picks one father chromatid from (r−1)/4 and one mother
            // chromatid from 4 + (r−1)%4. For example, r = 7 takes father chromatid 1 and mother
            // chromatid 6.
            const int r = Rand() % 16 + 1;
            e.allele1[g] = e.chromatid[(r - 1) / 4][g];
            e.allele2[g] = e.chromatid[4 + (r - 1) % 4][g];
        }
        // The heading is the last draw, one of 0, 45, … 315.
        e.dir = 45 * (Rand() % 8);
        return e;
    }

    // This maps each gene index to its trait index and is filled in trait order by SetUp.
    int traitOf_[104] = {};
};

TEST_F(Meiosis, OffspringFollowsTheStatedDrawsOfMutationCrossoverAndGametes) {
    // These eight arrays are checked against the replayed chromatids after mutation and crossover.
    const double* const work[8] = {gGene1traitLocus, gGene2traitLocus, gGene3traitLocus,
                                   gGene4traitLocus, gGene5traitLocus, gGene6traitLocus,
                                   gGene7traitLocus, gGene8traitLocus};
    struct Setting {
        int mutationFactor, crossoverEvents;
    } settings[] = {{0, 0}, {0, 1}, {9, 3}, {3000, 3}, {1, 10}, {0, 2}};
    for (const Setting& s : settings) {
        gMutationFactor = s.mutationFactor;
        gCrossoverEvents = s.crossoverEvents;
        int exchanges = 0;
        int atAGene = 0;
        for (uint32_t seed = 1; seed <= 25; seed++) {
            ClearLists();
            Add(Parent(1.0, 2));
            Add(Parent(2.0, 3));
            SRand(seed);
            const Expected e = Replay(gRoduzuz[0], gRoduzuz[1]);
            // The state after the replay is saved so that the real call, started from the same
            // seed, can be held to exactly the same number of draws.
            const uint32_t after = RandState();
            exchanges += e.exchanges;
            atAGene += e.crossoversAtAGene;
            double highBefore[24];
            // This saves the first 24 entries of the allele count so that the kid's high alleles
            // can be checked as the only addition per trait.
            std::copy(gAlleleCount, gAlleleCount + 24, highBefore);

            SRand(seed);
            const Vobble kid = NewVobble2(gRoduzuz[0], gRoduzuz[1]);
            EXPECT_EQ(RandState(), after) << "no draw more or less, seed " << seed;
            // The kid is both returned and appended to the list, and the two copies must agree.
            const Vobble& stored = gRoduzuz.back();
            EXPECT_EQ(stored.Allele1, kid.Allele1);
            EXPECT_EQ(stored.Record, kid.Record);
            double highAdded[24] = {};
            for (int g = 0; g < gNumberOfGenes; g++) {
                ASSERT_EQ(kid.Allele1[g], e.allele1[g]) << "gene " << g << " seed " << seed;
                ASSERT_EQ(kid.Allele2[g], e.allele2[g]) << "gene " << g << " seed " << seed;
                for (int k = 0; k < 8; k++) ASSERT_EQ(work[k][g], e.chromatid[k][g]) << k << " " << g;
                EXPECT_EQ(kid.GeneTrait[g], gRoduzuz[0].GeneTrait[g]);
                EXPECT_EQ(kid.GeneChromosome[g], gChromosomeNumber[g]);
                EXPECT_EQ(kid.GenePosition[g], gChromosomePosition[g]);
                const int t = traitOf_[g];
                highAdded[t] += (kid.Allele1[g] == gTraitHighValue[t]) + (kid.Allele2[g] == gTraitHighValue[t]);
            }
            for (int t = 0; t < gNumberOfTraits; t++)
                EXPECT_EQ(gAlleleCount[t] - highBefore[t], highAdded[t]) << "trait " << t;
            EXPECT_EQ(kid.Record[kDir], e.dir);
        }
        // Over 25 seeds with several events, at least one exchange and one point on a gene's own
        // locus are expected. With 0 or 1 events, nothing ever crosses.
        if (s.crossoverEvents > 1) {
            EXPECT_GT(exchanges, 0) << s.crossoverEvents;
            EXPECT_GT(atAGene, 0) << "a crossover on a gene's own locus was exercised";
        } else {
            EXPECT_EQ(exchanges, 0);
        }
    }
}

TEST_F(Meiosis, WithoutMutationOrCrossoverTheChromatidsAreCopies) {
    gMutationFactor = 1;  // r < 1 never holds
    // Both settings allow no crossover, since a count drawn modulo 1 is always 0.
    for (int events : {0, 1}) {
        gCrossoverEvents = events;
        ClearLists();
        Add(Parent(1.0, 2));
        Add(Parent(2.0, 3));
        NewVobble2(gRoduzuz[0], gRoduzuz[1]);
        const Vobble& father = gRoduzuz[0];
        const Vobble& mother = gRoduzuz[1];
        const Vobble& kid = gRoduzuz[2];
        for (int g = 0; g < gNumberOfGenes; g++) {
            EXPECT_EQ(gGene1traitLocus[g], father.Allele1[g]);
            EXPECT_EQ(gGene2traitLocus[g], father.Allele1[g]);
            EXPECT_EQ(gGene3traitLocus[g], father.Allele2[g]);
            EXPECT_EQ(gGene4traitLocus[g], father.Allele2[g]);
            EXPECT_EQ(gGene5traitLocus[g], mother.Allele1[g]);
            EXPECT_EQ(gGene6traitLocus[g], mother.Allele1[g]);
            EXPECT_EQ(gGene7traitLocus[g], mother.Allele2[g]);
            EXPECT_EQ(gGene8traitLocus[g], mother.Allele2[g]);
            // Each allele is one of its parent's two.
            EXPECT_TRUE(kid.Allele1[g] == father.Allele1[g] || kid.Allele1[g] == father.Allele2[g]);
            EXPECT_TRUE(kid.Allele2[g] == mother.Allele1[g] || kid.Allele2[g] == mother.Allele2[g]);
        }
    }
}

TEST_F(Meiosis, EggOfKnownParentsExpressesItsGenesAndHatchesOnTime) {
    gMutationFactor = 0;
    gMasterClockInt = 1000;
    gMasterClock = 10.0;
    // Parents homozygous at every gene, so that crossover and the gamete draw
    // cannot change what the egg inherits: high at the traits listed.
    auto homozygous = [&](double genderAllele, std::vector<int> high) {
        // Parent with highEvery 1 makes every gene heterozygous, and the loop below then
        // overwrites both alleles, making each gene homozygous.
        Vobble v = Parent(genderAllele, 1);
        for (int g = 0; g < gNumberOfGenes; g++) {
            const int t = traitOf_[g];
            bool isHigh = false;
            for (int h : high) isHigh = isHigh || h == t;
            v.Allele1[g] = v.Allele2[g] = isHigh ? gTraitHighValue[t] : gTraitLowValue[t];
            // Trait index 7 carries the gender allele in this map, and both of its alleles are set
            // to the allele given.
            if (t == 7) v.Allele1[g] = v.Allele2[g] = genderAllele;
        }
        return v;
    };
    for (double motherGender : {2.0, 1.0}) {
        ClearLists();
        // The father is high at traits 0, 3 and 4, and the mother only at 4. The egg takes one
        // allele from each, so it is high-and-low at 0 and 3 and high at both alleles of 4.
        Add(homozygous(2.0, {0, 3, 4}));  // egg hatching, speed, red
        Vobble mother = homozygous(motherGender, {4});
        mother.Record[kEggInvestSTR] = 6;
        mother.X = 1234;
        mother.Y = 987;
        Add(mother);
        NewVobble2(gRoduzuz[0], gRoduzuz[1]);
        const Vobble& egg = gRoduzuz.at(2);
        EXPECT_EQ(egg.Record[kEggHatchPer], 3);
        EXPECT_DOUBLE_EQ(egg.Record[kEggHatchTime], 15.0);  // 10 + 3 + 6 / 3
        EXPECT_EQ(egg.Record[kSpeed], 5);
        EXPECT_EQ(egg.IntSpeed, 5);
        EXPECT_EQ(egg.Record[kColor1], 1.0);
        EXPECT_EQ(egg.Record[kColor2], 0.0);
        EXPECT_EQ(egg.Record[kSensRange], 10);
        EXPECT_EQ(egg.Record[kAdultSize], 1);
        EXPECT_EQ(egg.Record[kRepEvntsRem], 1);
        EXPECT_EQ(egg.Record[kFertTimePer], 5);
        EXPECT_EQ(egg.X, 1234);
        EXPECT_EQ(egg.Y, 987);
        // Equal gender alleles make a female, a juvenile; unequal ones a male.
        EXPECT_EQ(egg.Record[kGender], motherGender == 2.0 ? 2.0 : 1.0);
        // A female egg starts with fertility flag 1.0 and a male one with 0.0.
        EXPECT_EQ(egg.Record[kFertFlag], motherGender == 2.0 ? 1.0 : 0.0);
    }
}

}  // namespace
