// Shared fixture of the world tests: built-in defaults, empty lists, a cleared
// grid and a fixed seed. The generator's state is restored afterwards so that
// no case leaks its draws into another.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "model/Field.h"
#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/Random.h"

// A cell of the field as the mode it was laid in holds it (the grid in the
// plain mode, the bits in the indexed one).
inline int Cell(int x, int y) { return FieldCell(x, y); }

// The generator's state after n more draws; the current state is kept.
inline uint32_t StateAfterDraws(long n) {
    uint32_t now = RandState();
    for (long i = 0; i < n; i++) Rand();
    uint32_t after = RandState();
    SetRandState(now);
    return after;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = RandState();
        SRand(20240611);
        InitGlobals();
        ReadData();
        // Deaths in these tests must not write individual records.
        gFileOut[3] = false;
        EmptyLists();
        ClearWorld();
    }

    void TearDown() override {
        EmptyLists();
        SetRandState(saved_);
    }

    static void EmptyLists() {
        gRoduzuz.clear();
        gBlocks.clear();
        gResources.clear();
    }

    // A fresh field of the given size, laid as a replicate's set-up lays it.
    static void BuildField(int fieldX, int fieldY, bool blocks, int randomBlocks = 0,
                           int setBlocks = 25) {
        EmptyLists();
        gFieldX = fieldX;
        gFieldY = fieldY;
        gRandomBlocks = randomBlocks;
        gSetBlocks = setBlocks;
        ClearWorld();
        TileWorld();
        if (blocks) SetBlocks();
    }

private:
    uint32_t saved_ = 0;
};
