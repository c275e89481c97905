// The field of one replicate: the world grid reset to "outside", the floor tiles
// laid on it, and the obstacle blocks placed on the floor, each kept both as a
// record in gBlocks (drawn by the view) and as cells (tested by the model):
// values in gWorld for the plain search mode, bits for the indexed one.
#include <algorithm>
#include <iterator>

#include "model/Field.h"
#include "model/Globals.h"
#include "platform/Random.h"

namespace {

// Position draws allowed for one random block. The settings accept so many
// blocks that the field can fill up before all are placed; without a bound the
// search for a free place would never end.
const int kBlockPlacementDraws = 10000;

void SetRegularBlocks() {
    for (int x = 200; x <= gFieldX - 300; x += 400)
        for (int y = 200; y <= gFieldY - 300; y += 400) NewBlock(1, x, y);
}

// Places one block at a random free place; false when none was found within
// the allowed draws.
bool PlaceRandomBlock() {
    for (int draw = 0; draw < kBlockPlacementDraws; draw++) {
        int x = Rand() % (gFieldX - 300) + 100;
        int y = Rand() % (gFieldY - 300) + 100;
        if (!SquareHoldsBlock(x, y)) {
            NewBlock(1, x, y);
            return true;
        }
    }
    return false;
}

}  // namespace

void ClearWorld() {
    // The plain mode reads the grid; the indexed mode only the bits, and leaves
    // the grid alone.
    ClearField(FullScans());
    for (int t = 0; t < gNumberOfTraits; t++) {
        gAlleleCount[t] = 0;
        gAlleleFreq[t] = 0;
    }
    std::fill(std::begin(gIndex), std::end(gIndex), 0.0);
    std::fill(std::begin(gChromosomeNumber), std::end(gChromosomeNumber), 0);
    std::fill(std::begin(gCentromere), std::end(gCentromere), 0);
    std::fill(std::begin(gChromosomePosition), std::end(gChromosomePosition), 0);
    gDeathRateCounter = 0;
    gRepRateCounter = 0;
    gMasterClock = 0;
    gMasterClockInt = 0;
    gNumberOfRoduzuz = 0;
    gTotalNewRoduzuz = 0;
    std::fill(std::begin(gLook), std::end(gLook), 0.0);
}

void TileWorld() {
    for (int x = BlockSize; x <= gFieldX - 2 * BlockSize; x += BlockSize)
        for (int y = BlockSize; y <= gFieldY - 2 * BlockSize; y += BlockSize) NewBlock(0, x, y);
}

void NewBlock(int type, int x, int y) {
    int texture = 1;
    if (type == 1) texture = 4 + static_cast<int>(Rand() / 32768.0 * 4.0);
    SetFieldCells(x, y, x + BlockSize, y + BlockSize, type);
    gBlocks.push_back(Block{x, y, texture, type});
}

void SetBlocks() {
    if (gRandomBlocks == 0) {
        SetRegularBlocks();
        return;
    }
    // A block that finds no place ends the placement; the blocks placed so far stay.
    for (int i = 0; i < gSetBlocks; i++)
        if (!PlaceRandomBlock()) return;
}

void LayFieldFromBlocks() {
    ClearField(FullScans());
    for (const Block& b : gBlocks) SetFieldCells(b.X, b.Y, b.X + BlockSize, b.Y + BlockSize, b.Type);
}

void KillBlockList() { gBlocks.clear(); }
