// A small hand-built world for the tests of the organism turn, mating and
// statistics: a 2000 x 2000 floor without tiles or blocks, empty lists, zero
// counters, and organisms made by hand with plain round numbers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/Field.h"
#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/ReadData.h"
#include "platform/Random.h"

class LifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRand_ = RandState();
        SRand(20240601u);
        InitGlobals();
        ReadData();
        // Grid and bits alike, so that a test may switch the search mode.
        ClearField(true);
        SetFieldCells(100, 100, 1900, 1900, kCellFloor);
        ClearLists();
        gMasterClockInt = 100;
        gMasterClock = gMasterClockInt * 0.01;
        // Running costs off unless a test wants them, so that stores move only
        // by what the test is about; movement keeps its default cost.
        gEnergyCostSensing = 0;
        gEnergyCostBasal = 0;
        gFileOut[3] = false;
    }
    void TearDown() override {
        ClearLists();
        if (fp40 != nullptr) std::fclose(fp40);
        fp40 = nullptr;
        SetRandState(savedRand_);
    }

    static void ClearLists() {
        gRoduzuz.clear();
        gResources.clear();
        gNumberOfRoduzuz = 0;
        gTotalNewRoduzuz = 0;
        gRepRateCounter = 0;
        gDeathRateCounter = 0;
        std::fill(gAlleleCount, gAlleleCount + 24, 0.0);
        gCountColor1 = gCountColor2 = gCountColor3 = 0;
        gAverageColor1 = gAverageColor2 = gAverageColor3 = 0;
    }

    static void SetCell(int x, int y, int value) { SetFieldCell(x, y, value); }

    // A hatched organism of the given size class, grown up (AdultSize = size),
    // with modest stores that no bookkeeping line acts on, heading 0, never
    // turning, speed 1 and sensing range 50.
    static Vobble Made(int x, int y, int size, double gender) {
        Vobble v;
        v.X = x;
        v.Y = y;
        v.IntSize = size;
        v.IntSpeed = 1;
        double* r = v.Record.data();
        r[kAge] = 1.0;
        r[kGender] = gender;
        r[kAdultSize] = size;
        r[kSpeed] = 1;
        r[kSensRange] = 50;
        r[kEggInvestSTR] = r[kEggInvestSHT] = r[kEggInvestLNG] = 6;
        r[kFertTimePer] = 5;
        r[kEggHatchPer] = 3;
        r[kRepEvntsRem] = 2;
        r[kSHTunit] = 50;
        r[kLNGunit] = 5;
        r[kSTRunit] = gGrowthParameter[size];
        r[kFertFlag] = gender == 2.0 ? 2.0 : 0.0;
        r[kFertTime] = 1000;
        return v;
    }
    static Vobble Male(int x, int y, int size = 3) { return Made(x, y, size, 1.0); }
    static Vobble Female(int x, int y, int size = 3) { return Made(x, y, size, 2.0); }
    // A fertile adult female carrying the stores for `eggs` eggs of 6 units each.
    static Vobble FertileFemale(int x, int y, int eggs = 2, int size = 3) {
        Vobble f = Female(x, y, size);
        f.Record[kFertFlag] = 3.0;
        f.Record[kSTRunit] = gGrowthParameter[size] + 6 * eggs;
        f.Record[kSHTunit] = 1 + 6 * eggs;
        f.Record[kLNGunit] = 1 + 6 * eggs;
        return f;
    }

    static int Add(const Vobble& v) {
        gRoduzuz.push_back(v);
        gNumberOfRoduzuz += 1;
        return static_cast<int>(gRoduzuz.size()) - 1;
    }
    static int AddFood(int kind, int size, int x, int y) {
        gResources.push_back(Resource{x, y, 0, kind, size});
        return static_cast<int>(gResources.size()) - 1;
    }

    // Individual records of replicate 1 go to a scratch file from now on.
    static void CaptureRecords() {
        fp40 = std::tmpfile();
        gReplicateCounter = 1;
        gFileOut[3] = true;
        std::strcpy(gEndChar, "\n");
    }
    // The records written so far, each as its cells.
    static std::vector<std::vector<std::string>> Records() {
        std::fflush(fp40);
        std::rewind(fp40);
        std::vector<std::vector<std::string>> records;
        char line[4096];
        while (std::fgets(line, sizeof line, fp40) != nullptr) {
            std::vector<std::string> cells;
            std::istringstream in(line);
            std::string cell;
            while (std::getline(in, cell, '\t')) cells.push_back(cell);
            records.push_back(cells);
        }
        return records;
    }
    // Columns of a record: "Code#" and the cause of death.
    static const int kCodeColumn = 37;
    static const int kCauseColumn = 40;

private:
    uint32_t savedRand_ = 0;
};

// The same cases in both search modes of the core (the parameter: the plain
// mode on), so that the indexed searches are held to every rule the plain
// ones are.
class LifeTestInBothModes : public LifeTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        SetFullScans(GetParam());
    }
    void TearDown() override {
        SetFullScans(false);
        LifeTest::TearDown();
    }
};

inline std::string ModeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Plain" : "Indexed";
}
