// Defaults and constant tables set by ReadData.
#include <gtest/gtest.h>

#include <cstring>

#include "model/Globals.h"
#include "output/ReadData.h"

namespace {

class Defaults : public ::testing::Test {
protected:
    // Each test starts from freshly initialised globals with ReadData's defaults.
    void SetUp() override {
        InitGlobals();
        ReadData();
    }
};

TEST_F(Defaults, UserParameters) {
    EXPECT_STREQ(gFile, "Sim1");
    EXPECT_TRUE(gGraphics);
    EXPECT_EQ(gSetRoduzuz, 200);
    EXPECT_TRUE(gBlocksSwitch);
    EXPECT_EQ(gRandomBlocks, 0);
    EXPECT_EQ(gSetBlocks, 25);
    EXPECT_EQ(gStopTime, 100);
    EXPECT_EQ(gReplicates, 1);
    EXPECT_EQ(gOutputStep, 10);
    EXPECT_EQ(gOutputPrint, 10);
    EXPECT_EQ(gEnergyCostBasal, 0.001);
    EXPECT_EQ(gEnergyCostSensing, 0.000025);
    EXPECT_EQ(gEnergyCostMovement, 0.04);
    // Nine resource amounts, 275 in all.
    const int resources[9] = {20, 10, 5, 50, 40, 30, 50, 40, 30};
    int total = 0;
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(gSetResources[i], resources[i]) << i;
        total += gSetResources[i];
    }
    EXPECT_EQ(total, 275);
    EXPECT_EQ(gSupplyRate, 100);
    EXPECT_EQ(gMutationRate, 0.1);
    EXPECT_EQ(gCrossoverEvents, 3);
    EXPECT_EQ(gLifeSpan, 100);
    for (bool on : gFileOut) EXPECT_TRUE(on);
    EXPECT_EQ(gFitnessOutput, 0);
    EXPECT_FALSE(gMigrationSwitch);
    EXPECT_EQ(gNumberOfMigrants, 30);
    EXPECT_EQ(gMigrantTime, 50);
    EXPECT_FALSE(gMateColor1 || gMateColor2 || gMateColor3);
    EXPECT_FALSE(gBottleneckSwitch);
    EXPECT_EQ(gBottleneckTime, 50);
    EXPECT_EQ(gBottleneckPercent, 70);
    EXPECT_EQ(gFieldX, 2000);
    EXPECT_EQ(gFieldY, 2000);
    EXPECT_EQ(gNumberOfChromosomes, 27);
    EXPECT_EQ(gNumberOfLoci, 99);
    EXPECT_EQ(gNumberOfTraits, 23);
    EXPECT_EQ(gNumberOfGenes, 101);
}

TEST_F(Defaults, TraitTable) {
    struct Row {
        const char* name;
        int code, genes;
        double high, low;
    };
    // Each row gives a trait's name, its record field, gene count and the high and low allele
    // values.
    const Row rows[23] = {
        {"Egg.Hatching", 21, 3, 1, 0},  {"Sensing.Range", 11, 5, 20, 1},
        {"Adult.Size", 25, 5, 1, 0},    {"Speed", 23, 5, 1, 0},
        {"Red.Color", 3, 5, 1, 0},      {"Green.Color", 4, 5, 1, 0},
        {"Blue.Color", 5, 5, 1, 0},     {"Gender", 16, 1, 2, 1},
        {"Egg.Inv.STR", 13, 3, 5, 1},   {"Egg.Inv.SHT", 14, 3, 5, 1},
        {"Egg.Inv.LNG", 15, 3, 5, 1},   {"Fert.Timer", 20, 5, 2, 0.5},
        {"R.Att.smLNG", 26, 5, 1, 0},   {"R.Att.mdLNG", 27, 5, 1, 0},
        {"R.Att.lgLNG", 28, 5, 1, 0},   {"R.Att.smSHT", 29, 5, 1, 0},
        {"R.Att.mdSHT", 30, 5, 1, 0},   {"R.Att.lgSHT", 31, 5, 1, 0},
        {"R.Att.smSTR", 32, 5, 1, 0},   {"R.Att.mdSTR", 33, 5, 1, 0},
        {"R.Att.lgSTR", 34, 5, 1, 0},   {"Behav.Turn", 17, 5, 1, 0},
        {"Rep.Events", 10, 3, 0.5, 0},
    };
    int genes = 0;
    for (int t = 0; t < 23; t++) {
        SCOPED_TRACE(t);
        EXPECT_STREQ(gIndexName[t], rows[t].name);
        EXPECT_EQ(gTraitCodeNumber[t], rows[t].code);
        EXPECT_EQ(gTraitGeneNumber[t], rows[t].genes);
        EXPECT_EQ(gTraitHighValue[t], rows[t].high);
        EXPECT_EQ(gTraitLowValue[t], rows[t].low);
        genes += gTraitGeneNumber[t];
    }
    // The trait gene counts must add up to the 101 genes.
    EXPECT_EQ(genes, gNumberOfGenes);
}

TEST_F(Defaults, DerivedValuesAndNameTables) {
    EXPECT_EQ(gC1ColorMax, 10);
    EXPECT_EQ(gC2ColorMax, 10);
    EXPECT_EQ(gC3ColorMax, 10);
    EXPECT_EQ(gMutationFactor, 9);
    // Growth is size cubed and energy doubles from 1, both from index 1, and index 11 repeats
    // index 10.
    const double growth[12] = {0, 1, 8, 27, 64, 125, 216, 343, 512, 729, 1000, 1000};
    const double energy[12] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 512};
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(gGrowthParameter[i], growth[i]) << i;
        EXPECT_EQ(gEnergyParameter[i], energy[i]) << i;
    }
    const char* indexNames[11] = {"N",     "rR",     "unused", "avSp",  "avSR", "avSz",
                                  "pMale", "unused", "dR",     "avFit", "r"};
    // gIndexName continues past the 23 trait names with 11 output column names.
    for (int k = 0; k < 11; k++) EXPECT_STREQ(gIndexName[23 + k], indexNames[k]);
    EXPECT_STREQ(gIndexName2[0], "Rep");
    EXPECT_STREQ(gIndexName2[2], "Age");
    EXPECT_STREQ(gIndexName2[28], "ResAtt.LNG.Sm");
    EXPECT_STREQ(gIndexName2[37], "Code#");
    EXPECT_STREQ(gIndexName2[40], "CauseDth");
}

TEST_F(Defaults, LetterWidths) {
    struct Case {
        int code;
        double raw;
    };
    const Case cases[] = {{1, 0}, {31, 0}, {' ', 2}, {'!', 1.5}, {'0', 5.25}, {'@', 6},
                          {'F', 4.5}, {'P', 5.25}, {'S', 5.5}, {'_', 17}, {'`', 18},
                          {'i', 1}, {'p', 4.5}, {'|', 1.25}, {'~', 4.5}};
    EXPECT_EQ(gLetterWidth[0], 0);
    // Widths are stored as (raw + 2) / 10.25, so '@' gives 8 / 10.25, but code 0 stays 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(gLetterWidth[c.code], (c.raw + 2.0) / 10.25) << c.code;
}

TEST_F(Defaults, RunAndViewState) {
    EXPECT_EQ(gReplicateCounter, 1);
    EXPECT_EQ(gExitFlag, 0);
    EXPECT_FALSE(gPauseAction);
    EXPECT_EQ(gCameraPosX, 100);
    EXPECT_EQ(gCameraPosZ, 500);
    EXPECT_EQ(gCameraTargetAngle, 135.5);
    EXPECT_EQ(gCameraMovementSoftness, 2.0);
    EXPECT_EQ(gCameraTargetTilt, 45);
    EXPECT_TRUE(gOverlay);
    EXPECT_TRUE(gVobbleTarget);
    EXPECT_FALSE(gTargetMode);
    EXPECT_EQ(gScreenWidth, 800);
    EXPECT_EQ(gScreenHeight, 600);
    // Lists are reserved ahead at the sizes ReadData sets up.
    EXPECT_GE(gRoduzuz.capacity(), 2000u);
    EXPECT_GE(gBlocks.capacity(), 630u);
    EXPECT_GE(gResources.capacity(), 1000u);
    ASSERT_NE(gWorld, nullptr);
}

TEST(MutationFactor, FollowsTheRate) {
    // Without the fixture, ReadData sets up what MutationFactorFor needs.
    ReadData();
    struct Case {
        double rate;
        int factor;
    };
    // rate / 101 × 10000, truncated
    const Case cases[] = {{0.1, 9}, {0, 0}, {1, 99}, {5, 495}, {0.5, 49}};
    for (const Case& c : cases) EXPECT_EQ(MutationFactorFor(c.rate), c.factor) << c.rate;
}

}  // namespace
