// The gene map of a replicate and the expression of alleles into traits.
#include <set>
#include <utility>

#include "tests/unit/WorldFixture.h"

namespace {

using GeneMap = WorldTest;

TEST_F(GeneMap, PlacesAreDistinctAndCentromeresLieOffTheGenes) {
    // Sixty seeds check that the rules hold for any map, not one lucky draw.
    for (uint32_t seed = 1; seed <= 60; seed++) {
        SRand(seed);
        SetGenes();
        std::set<std::pair<int, int>> places;
        for (int g = 0; g < gNumberOfGenes; g++) {
            int c = gChromosomeNumber[g], p = gChromosomePosition[g];
            ASSERT_TRUE(c >= 0 && c < gNumberOfChromosomes) << "seed " << seed << " gene " << g;
            ASSERT_TRUE(p >= 0 && p < gNumberOfLoci) << "seed " << seed << " gene " << g;
            places.insert({c, p});
            // Unplaced genes hold (0, 0) while the earlier ones are drawn, so
            // only the last gene can ever end up there.
            if (g < gNumberOfGenes - 1) {
                EXPECT_FALSE(c == 0 && p == 0) << "seed " << seed << " gene " << g;
            }
        }
        // All 101 genes get distinct (chromosome, locus) pairs out of 27 × 99.
        EXPECT_EQ(places.size(), 101u) << "seed " << seed;
        for (int c = 0; c < gNumberOfChromosomes; c++) {
            ASSERT_TRUE(gCentromere[c] >= 0 && gCentromere[c] < gNumberOfLoci);
            // No gene may sit on its chromosome's centromere.
            EXPECT_EQ(places.count({c, gCentromere[c]}), 0u) << "seed " << seed << " chr " << c;
        }
    }
}

TEST_F(GeneMap, DrawsChromosomeBeforeLocusAndRepeatsForASeed) {
    uint32_t start = RandState();
    // Gene 0's place comes from two draws, chromosome mod 27 and then locus mod 99.
    int chromosome = Rand() % 27, locus = Rand() % 99;
    // The check holds only when the first pair is not (0, 0), which the map gives to no gene but
    // the last.
    ASSERT_FALSE(chromosome == 0 && locus == 0) << "pick another seed";
    SetRandState(start);
    SetGenes();
    EXPECT_EQ(gChromosomeNumber[0], chromosome);
    EXPECT_EQ(gChromosomePosition[0], locus);

    // The map and centromeres are saved so a second run from the same state can be compared with
    // them.
    int firstNumber[101], firstPosition[101], firstCentromere[27];
    for (int g = 0; g < 101; g++) {
        firstNumber[g] = gChromosomeNumber[g];
        firstPosition[g] = gChromosomePosition[g];
    }
    for (int c = 0; c < 27; c++) firstCentromere[c] = gCentromere[c];
    SetRandState(start);
    SetGenes();
    for (int g = 0; g < 101; g++) {
        EXPECT_EQ(gChromosomeNumber[g], firstNumber[g]);
        EXPECT_EQ(gChromosomePosition[g], firstPosition[g]);
    }
    for (int c = 0; c < 27; c++) EXPECT_EQ(gCentromere[c], firstCentromere[c]);
}

// ---- expression ----

class Expression : public WorldTest {
protected:
    // An organism whose trait t has its first highs(t) alleles high (counted
    // gene by gene, first allele then second) and the rest low.
    template <class HighCount>
    static Vobble Make(HighCount highs) {
        Vobble v;
        int g = 0;
        for (int t = 0; t < gNumberOfTraits; t++) {
            // left counts down over alleles in gene order, Allele1 before Allele2. For a 3-gene
            // trait, highs 4 makes genes 0 and 1 fully high and gene 2 low.
            int left = highs(t);
            for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
                v.GeneTrait[g] = gTraitCodeNumber[t];
                v.Allele1[g] = left-- > 0 ? gTraitHighValue[t] : gTraitLowValue[t];
                v.Allele2[g] = left-- > 0 ? gTraitHighValue[t] : gTraitLowValue[t];
            }
        }
        ExpressTraits(v);
        return v;
    }
};

TEST_F(Expression, AllLowAndAllHighGenomesSpanTheTraitRanges) {
    struct Row {
        int field;
        double allLow, allHigh;
    };
    // Traits are allele sums, some raised to a floor of 1. Sensing range is 10 alleles × 1 = 10
    // low and 10 × 20 = 200 high. Adult size, speed and Rep.Events rise from 0 to 1.
    const Row rows[] = {
        {kEggHatchPer, 0, 6},   {kSensRange, 10, 200},   {kAdultSize, 1, 10},
        {kSpeed, 1, 10},        {kColor1, 0, 1},         {kColor2, 0, 1},
        {kColor3, 0, 1},        {kGender, 2, 2},         {kEggInvestSTR, 6, 30},
        {kEggInvestSHT, 6, 30}, {kEggInvestLNG, 6, 30},  {kFertTimePer, 5, 20},
        {kResAttLNGSm, 0, 10},  {kResAttLNGMd, 0, 10},   {kResAttLNGLg, 0, 10},
        {kResAttSHTSm, 0, 10},  {kResAttSHTMd, 0, 10},   {kResAttSHTLg, 0, 10},
        {kResAttSTRSm, 0, 10},  {kResAttSTRMd, 0, 10},   {kResAttSTRLg, 0, 10},
        {kBehavTurn, 0, 10},    {kRepEvntsRem, 1, 3},
    };
    Vobble low = Make([](int) { return 0; });
    Vobble high = Make([](int t) { return 2 * gTraitGeneNumber[t]; });
    std::set<int> traitFields;
    for (const Row& r : rows) {
        EXPECT_EQ(low.Record[r.field], r.allLow) << gIndexName2[r.field + 2];
        EXPECT_EQ(high.Record[r.field], r.allHigh) << gIndexName2[r.field + 2];
        traitFields.insert(r.field);
    }
    EXPECT_EQ(low.IntSpeed, 1);
    EXPECT_EQ(high.IntSpeed, 10);
    // State fields are left for the creators.
    for (int k = 0; k < kRecordFields; k++) {
        if (traitFields.count(k)) continue;
        EXPECT_EQ(low.Record[k], 0) << gIndexName2[k + 2];
        EXPECT_EQ(high.Record[k], 0) << gIndexName2[k + 2];
    }
}

TEST_F(Expression, RepEventsAreRaisedToOneThenTruncated) {
    // Six alleles of 0 or 0.5: the sum truncated, but never below 1.
    const double expected[7] = {1, 1, 1, 1, 2, 2, 3};
    for (int highs = 0; highs <= 6; highs++) {
        Vobble v = Make([highs](int t) { return t == 22 ? highs : 0; });
        EXPECT_EQ(v.Record[kRepEvntsRem], expected[highs]) << highs << " high alleles";
    }
}

TEST_F(Expression, SpeedAndColourFollowTheirHighAlleles) {
    for (int highs = 0; highs <= 10; highs++) {
        // Speed is trait 3 and green is trait 5, with 10 alleles each. Speed is the high count
        // raised to 1. Green is the count over ten, so 7 highs give 0.7.
        Vobble v = Make([highs](int t) { return (t == 3 || t == 5) ? highs : 0; });
        double speed = highs < 1 ? 1 : highs;
        EXPECT_EQ(v.Record[kSpeed], speed);
        EXPECT_EQ(v.IntSpeed, static_cast<int>(speed));
        EXPECT_EQ(v.Record[kColor2], highs / 10.0);
        EXPECT_EQ(v.Record[kColor1], 0.0);
    }
}

TEST_F(Expression, GenderGeneMakesAFemaleWhenItsAllelesAgree) {
    struct Case {
        double allele1, allele2, gender;
    };
    const Case cases[] = {{1, 1, 2}, {2, 2, 2}, {1, 2, 1}, {2, 1, 1}};
    // Traits 0 to 6 hold 3 + 6 × 5 = 33 genes, so gene 33 is the single gender gene.
    const int genderGene = 33;
    for (const Case& c : cases) {
        Vobble v = Make([](int) { return 0; });
        // Zeroing the record leaves gender to this expression call alone.
        for (double& f : v.Record) f = 0;
        v.Allele1[genderGene] = c.allele1;
        v.Allele2[genderGene] = c.allele2;
        ExpressTraits(v);
        EXPECT_EQ(v.Record[kGender], c.gender) << c.allele1 << "/" << c.allele2;
    }
}

}  // namespace
