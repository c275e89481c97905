// Population statistics: the sums of TotalStats and the figures, rates and
// allele frequencies of FinalStats.
#include "tests/unit/LifeFixture.h"

namespace {

class Stats : public LifeTest {
protected:
    static Vobble Member(double gender, int size, int speed, double range, double eggs) {
        Vobble v = Made(1000, 1000, size, gender);
        v.IntSpeed = speed;
        v.Record[kSpeed] = speed + 0.7;  // the figure uses the whole cells per step
        v.Record[kSize] = 9;             // and the live size class, not the drawn one
        v.Record[kSensRange] = range;
        v.Record[kNumEggsLaid] = eggs;
        if (size == 0) v.Record[kAge] = 0;
        return v;
    }
    static void Figures() {
        TotalStats();
        FinalStats();
    }
};

TEST_F(Stats, MeansOverThePopulationEggsIncluded) {
    Add(Member(1.0, 3, 2, 50, 4));
    Add(Member(2.0, 5, 4, 30, 2));
    Add(Member(2.0, 0, 1, 10, 0));
    Add(Member(2.0, 0, 1, 110, 0));
    Figures();
    EXPECT_EQ(gIndex[4], 2.0);    // avSz: (3 + 5 + 0 + 0) / 4
    EXPECT_EQ(gIndex[5], 0.25);   // pMale: one male in four
    EXPECT_EQ(gIndex[2], 2.0);    // avSp: (2 + 4 + 1 + 1) / 4
    EXPECT_EQ(gIndex[3], 50.0);   // avSR: 200 / 4
    EXPECT_EQ(gIndex[8], 1.5);    // avFit: 6 / 4
    EXPECT_EQ(gIndex[1], 0.0);
    EXPECT_EQ(gIndex[6], 0.0);
}

TEST_F(Stats, RatesPerTimeUnitAndAFreshStartEachInterval) {
    gOutputStep = 2;
    Add(Member(1.0, 3, 2, 50, 0));
    gRepRateCounter = 3;
    gDeathRateCounter = 1;
    Figures();
    EXPECT_EQ(gIndex[0], 1.5);  // rR
    EXPECT_EQ(gIndex[7], 0.5);  // dR
    EXPECT_EQ(gIndex[9], 1.0);  // r
    EXPECT_EQ(gRepRateCounter, 0);
    EXPECT_EQ(gDeathRateCounter, 0);
    Figures();
    EXPECT_EQ(gIndex[0], 0.0);
    EXPECT_EQ(gIndex[7], 0.0);
    EXPECT_EQ(gIndex[9], 0.0);
}

TEST_F(Stats, EndOfReplicateDeathsAreNoDeathRate) {
    gOutputStep = 1;
    for (int k = 0; k < 3; k++) Add(Member(1.0, 3, 2, 50, 0));
    KillVobble(gRoduzuz[0], 0);
    KillVobbleList();
    Figures();
    EXPECT_EQ(gIndex[7], 1.0);
}

TEST_F(Stats, AlleleFrequencyIsTheShareOfHighCopies) {
    for (int k = 0; k < 10; k++) Add(Member(2.0, 2, 1, 20, 0));
    gAlleleCount[1] = 20;  // 5 genes: 20 of 100 copies
    gAlleleCount[7] = 5;   // gender, 1 gene: 5 of 20
    gAlleleCount[22] = 60;  // 3 genes: all 60
    Figures();
    EXPECT_EQ(gAlleleFreq[1], 0.2);
    EXPECT_EQ(gAlleleFreq[7], 0.25);
    EXPECT_EQ(gAlleleFreq[22], 1.0);
    EXPECT_EQ(gAlleleFreq[0], 0.0);
}

TEST_F(Stats, AnEmptyPopulationGivesZeroMeansAndFrequencies) {
    gOutputStep = 10;
    Add(Member(1.0, 3, 2, 50, 4));
    Figures();
    ASSERT_GT(gIndex[3], 0);
    KillVobble(gRoduzuz[0], 0);
    gAlleleCount[4] = 3;  // left over; no population to share it
    gRepRateCounter = 2;
    Figures();
    for (int k : {2, 3, 4, 5, 8}) EXPECT_EQ(gIndex[k], 0.0) << k;
    for (int t = 0; t < gNumberOfTraits; t++) EXPECT_EQ(gAlleleFreq[t], 0.0) << t;
    EXPECT_EQ(gIndex[0], 0.2);
    EXPECT_EQ(gIndex[7], 0.1);
    EXPECT_DOUBLE_EQ(gIndex[9], 0.1);
}

}  // namespace
