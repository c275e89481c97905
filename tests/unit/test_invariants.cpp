// Seeded whole runs through the run schedule: at every whole time unit (every
// output step among them) the allele counts equal a recount of the living, the
// population count equals the list, and nobody stands outside the field.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "model/Field.h"
#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/Random.h"
#include "run/Schedule.h"

namespace {

class Invariants : public ::testing::Test {
protected:
    void SetUp() override {
        savedRand_ = RandState();
        InitGlobals();
        ReadData();
        // Whole runs here keep to the model: no output files or table.
        for (bool& on : gFileOut) on = false;
        gRoduzuz.clear();
        gResources.clear();
        gBlocks.clear();
    }
    void TearDown() override {
        gRoduzuz.clear();
        gResources.clear();
        gBlocks.clear();
        SetRandState(savedRand_);
    }

    static void CheckState(double clock) {
        double recount[24] = {};
        for (const Vobble& v : gRoduzuz) {
            for (int g = 0; g < gNumberOfGenes; g++) {
                for (int t = 0; t < gNumberOfTraits; t++) {
                    if (v.GeneTrait[g] != gTraitCodeNumber[t]) continue;
                    recount[t] += (v.Allele1[g] == gTraitHighValue[t]) + (v.Allele2[g] == gTraitHighValue[t]);
                }
            }
        }
        for (int t = 0; t < gNumberOfTraits; t++)
            ASSERT_EQ(gAlleleCount[t], recount[t]) << "trait " << t << " at " << clock;
        ASSERT_EQ(gNumberOfRoduzuz, static_cast<int>(gRoduzuz.size())) << "at " << clock;
        for (const Vobble& v : gRoduzuz) {
            ASSERT_TRUE(v.X >= 100 && v.X <= gFieldX - 100 && v.Y >= 100 && v.Y <= gFieldY - 100)
                << "code " << v.Record[kCode] << " at (" << v.X << ", " << v.Y << ") at " << clock;
            ASSERT_NE(FieldCell(v.X, v.Y), kCellOutside) << "at " << clock;
        }
    }

    struct Run {
        std::vector<int> population;  // at every output step, replicate after replicate
        int migrations = 0;           // steps that made a migrant's worth of organisms
        int bottlenecks = 0;          // steps that lost more than half the population
    };

    // Runs every replicate through the schedule, checking the state after each
    // whole time unit's step but before the output check can end the replicate.
    static Run RunChecked() {
        Run run;
        PrepareRun();
        gReplicateCounter = 1;
        gExitFlag = 1;
        while (gExitFlag == 1) {
            SetUpReplicate();
            CheckState(0);
            if (::testing::Test::HasFatalFailure()) return run;
            run.population.push_back(gNumberOfRoduzuz);
            do {
                const int before = gNumberOfRoduzuz;
                const int madeBefore = gTotalNewRoduzuz;
                TakeTimeStep();
                if (gTotalNewRoduzuz - madeBefore >= gNumberOfMigrants) run.migrations++;
                if (gNumberOfRoduzuz < before / 2) run.bottlenecks++;
                if (gMasterClockInt % 100 == 0) {
                    CheckState(gMasterClock);
                    if (::testing::Test::HasFatalFailure()) return run;
                    if (gMasterClockInt % (100 * gOutputStep) == 0)
                        run.population.push_back(gNumberOfRoduzuz);
                }
                OutputCheck();
            } while (gExitFlag <= 0);
        }
        return run;
    }

private:
    uint32_t savedRand_ = 0;
};

TEST_F(Invariants, MultipleReplicatesWithMigrationAndBottleneck) {
    struct Config {
        const char* what;
        int field;
        int randomBlocks;
        bool colour;
        int founders;
        double stop, migrant, bottleneck;
    } configs[] = {
        {"regular blocks", 2000, 0, false, 200, 40, 10, 20},
        {"random blocks, small field, colour choice", 1000, 1, true, 150, 40, 20, 10},
    };
    for (const Config& c : configs) {
        SCOPED_TRACE(c.what);
        ReadData();
        for (bool& on : gFileOut) on = false;
        gFieldX = gFieldY = c.field;
        gRandomBlocks = c.randomBlocks;
        gSetBlocks = 20;
        gMateColor1 = gMateColor3 = c.colour;
        gSetRoduzuz = c.founders;
        gReplicates = 3;
        gStopTime = c.stop;
        gMigrationSwitch = true;
        gMigrantTime = c.migrant;
        gBottleneckSwitch = true;
        gBottleneckTime = c.bottleneck;
        SRand(777);
        const Run run = RunChecked();
        if (HasFatalFailure()) return;
        // Three replicates of stop / 10 output steps, each with its time-0 row.
        ASSERT_EQ(run.population.size(), 3 * (c.stop / 10 + 1));
        EXPECT_EQ(run.migrations, 3);
        EXPECT_EQ(run.bottlenecks, 3);
        EXPECT_EQ(gExitFlag, 2);
        EXPECT_EQ(gReplicateCounter, 3);
        EXPECT_TRUE(gRoduzuz.empty());
    }
}

TEST_F(Invariants, SeededDefaultReplicateRunsToItsEnd) {
    SRand(12345);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> population = RunChecked().population;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (HasFatalFailure()) return;
    ASSERT_EQ(population.size(), 11u);
    EXPECT_EQ(population[0], 200);
    EXPECT_EQ(gMasterClock, 100.0);
    EXPECT_EQ(gExitFlag, 2);
    std::printf("population at time 0, 10, ..., 100:");
    for (int n : population) std::printf(" %d", n);
    std::printf("\nwall time %.1f s (with the checks)\n", seconds);
}

}  // namespace
