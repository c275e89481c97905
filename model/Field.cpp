// The field's two forms, the world grid and the bits, kept in step as the field
// is built, and the reads of the indexed mode (see Field.h).
#include "model/Field.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The grid does not hold the field: it was laid in the indexed mode.
bool sGridBehind = false;
// Words of the bit planes that may hold a set bit; ClearField clears only these.
long sDirtyLo = 0, sDirtyHi = 0;

// Which squares of kTile x kTile cells hold a block cell (or held one since the
// field was cleared): a bit per square, a word per row of squares, a few
// hundred bytes in all, so that a line of sight can ask in a read or two
// whether its box holds a block. Most do not: blocks cover a few per cent of
// the floor.
const int kTile = 64;
const int kGridRows = (kWorldCells + MaxX - 1) / MaxX;
const int kTileColumns = (MaxX + kTile - 1) / kTile;
const int kTileRows = (kGridRows + kTile - 1) / kTile;
static_assert(kTileColumns <= 64, "a row of squares in one word");
uint64_t sBlockTiles[kTileRows];

// Columns c0..c1 of a row of squares, as bits.
uint64_t TileColumns(int c0, int c1) { return (~uint64_t{0} >> (63 - c1)) & (~uint64_t{0} << c0); }

void MarkBlockTiles(int y, int x0, int x1) { sBlockTiles[y / kTile] |= TileColumns(x0 / kTile, x1 / kTile); }

// Cells i0..i1 of the grid's order are block cells; a run may wrap into the
// next rows of the grid.
void MarkBlockRun(long i0, long i1) {
    if (i0 < 0 || i1 >= kWorldCells) return;
    for (long i = i0; i <= i1;) {
        const int y = static_cast<int>(i / MaxX);
        const int x0 = static_cast<int>(i % MaxX);
        const int x1 = static_cast<int>(std::min<long>(i1 - static_cast<long>(y) * MaxX, MaxX - 1));
        MarkBlockTiles(y, x0, x1);
        i = static_cast<long>(y + 1) * MaxX;
    }
}

bool BoxInGrid(int x0, int y0, int x1, int y1) { return x0 >= 0 && y0 >= 0 && x1 < MaxX && y1 < kGridRows; }

// Whether a block cell may lie in the box of columns x0..x1 and rows y0..y1,
// which lies in the grid.
bool BoxMayHoldBlock(int x0, int y0, int x1, int y1) {
    uint64_t rows = 0;
    for (int r = y0 / kTile; r <= y1 / kTile; r++) rows |= sBlockTiles[r];
    return (rows & TileColumns(x0 / kTile, x1 / kTile)) != 0;
}

// Whether any of the n cells (x0 + k dx, y0 + k dy), k = 0 .. n - 1, all in
// the grid, is a block cell. A line that may meet a block mostly runs through
// squares without any, and its cells there (each in another row of the bits,
// so each a read of its own) are passed over.
bool AnyBlockAlong(int x0, int y0, int dx, int dy, int n) {
    unsigned x = x0, y = y0;
    long i = CellIndex(x0, y0);
    const long step = static_cast<long>(dy) * MaxX + dx;
    for (int k = 0; k < n; k++, x += dx, y += dy, i += step) {
        if ((sBlockTiles[y / kTile] >> (x / kTile) & 1) && BitAt(gBlockBits, i)) return true;
    }
    return false;
}

// Bits i0 .. i0 + n - 1 set (on) or cleared.
void SetBitRun(uint64_t* bits, long i0, long n, bool on) {
    const long i1 = i0 + n - 1;
    for (long w = i0 >> 6; w <= i1 >> 6; w++) {
        uint64_t mask = ~uint64_t{0};
        if (w == i0 >> 6) mask &= ~uint64_t{0} << (i0 & 63);
        if (w == i1 >> 6) mask &= ~uint64_t{0} >> (63 - (i1 & 63));
        if (on) bits[w] |= mask;
        else bits[w] &= ~mask;
    }
    sDirtyLo = std::min(sDirtyLo, i0 >> 6);
    sDirtyHi = std::max(sDirtyHi, (i1 >> 6) + 1);
}

// Whether any of bits i0 .. i0 + n - 1 is set.
bool AnyBitInRun(const uint64_t* bits, long i0, long n) {
    const long w0 = i0 >> 6, w1 = (i0 + n - 1) >> 6;
    const uint64_t first = ~uint64_t{0} << (i0 & 63);
    const uint64_t last = ~uint64_t{0} >> (63 - ((i0 + n - 1) & 63));
    if (w0 == w1) return (bits[w0] & first & last) != 0;
    if (bits[w0] & first) return true;
    for (long w = w0 + 1; w < w1; w++)
        if (bits[w]) return true;
    return (bits[w1] & last) != 0;
}

// Whether any of n bits from i0 on, step apart, is set.
bool AnyBitAlong(const uint64_t* bits, long i0, long step, int n) {
    for (int k = 0; k < n; k++, i0 += step)
        if (BitAt(bits, i0)) return true;
    return false;
}

}  // namespace

int FieldCell(int x, int y) {
    const long i = CellIndex(x, y);
    if (!sGridBehind) return gWorld[i];
    if (BitAt(gFloorBits, i)) return kCellFloor;
    return BitAt(gBlockBits, i) ? kCellBlock : kCellOutside;
}

void AllocateFieldBits() {
    if (gFloorBits != nullptr) return;
    // Zeroed pages from the system: nothing is touched before it is laid.
    gFloorBits = static_cast<uint64_t*>(std::calloc(kFieldWords, sizeof(uint64_t)));
    gBlockBits = static_cast<uint64_t*>(std::calloc(kFieldWords, sizeof(uint64_t)));
    sDirtyLo = kFieldWords;
    sDirtyHi = 0;
    // Nothing is laid yet: the next ClearWorld lays the grid if it is wanted.
    sGridBehind = false;
}

void ReleaseFieldBits() {
    std::free(gFloorBits);
    std::free(gBlockBits);
    gFloorBits = gBlockBits = nullptr;
    sGridBehind = false;
}

void ClearField(bool keepGrid) {
    if (sDirtyLo < sDirtyHi) {
        const size_t bytes = (sDirtyHi - sDirtyLo) * sizeof(uint64_t);
        std::memset(gFloorBits + sDirtyLo, 0, bytes);
        std::memset(gBlockBits + sDirtyLo, 0, bytes);
    }
    sDirtyLo = kFieldWords;
    sDirtyHi = 0;
    std::memset(sBlockTiles, 0, sizeof sBlockTiles);
    if (keepGrid) std::fill(gWorld, gWorld + kWorldCells, kCellOutside);
    sGridBehind = !keepGrid;
}

void SetFieldCells(int x0, int y0, int x1, int y1, int value) {
    for (int r = y0; r <= y1; r++) {
        const long i0 = CellIndex(x0, r);
        const long n = x1 - x0 + 1;
        if (!sGridBehind) std::fill(gWorld + i0, gWorld + i0 + n, value);
        SetBitRun(gFloorBits, i0, n, value == kCellFloor);
        SetBitRun(gBlockBits, i0, n, value == kCellBlock);
        if (value == kCellBlock) MarkBlockRun(i0, i0 + n - 1);
    }
}

bool GridHoldsField() { return !sGridBehind; }

void BringGridUpToDate() {
    if (!sGridBehind || gWorld == nullptr) return;
    for (long i = 0; i < kWorldCells; i++) {
        gWorld[i] = BitAt(gFloorBits, i) ? kCellFloor : BitAt(gBlockBits, i) ? kCellBlock : kCellOutside;
    }
    sGridBehind = false;
}

bool SquareHoldsBlock(int x, int y) {
    for (int r = y; r <= y + BlockSize; r++) {
        if (FullScans()) {
            const int* row = gWorld + CellIndex(0, r);
            for (int c = x; c <= x + BlockSize; c++)
                if (row[c] == kCellBlock) return true;
        } else if (AnyBitInRun(gBlockBits, CellIndex(x, r), BlockSize + 1)) {
            return true;
        }
    }
    return false;
}

bool BlockingPathFast(int x1, int y1, int x2, int y2) {
    if (x1 != x2) {
        // Anchored at the looker, one cell per column; y is linear in x, so
        // the two end samples bound the rows.
        const int slope = (y1 - y2) / (x1 - x2);
        const int from = std::min(x1, x2);
        const int to = std::max(x1, x2);
        const int yFrom = (from - x2) * slope + y2;
        const int yTo = (to - x2) * slope + y2;
        const long i0 = CellIndex(from, yFrom);
        // A box that wraps around the grid's rows has every cell read.
        const int yLow = std::min(yFrom, yTo), yHigh = std::max(yFrom, yTo);
        const bool inGrid = BoxInGrid(from, yLow, to, yHigh);
        if (inGrid && !BoxMayHoldBlock(from, yLow, to, yHigh)) return false;
        if (slope == 0) return AnyBitInRun(gBlockBits, i0, to - from + 1);
        if (!inGrid) return AnyBitAlong(gBlockBits, i0, static_cast<long>(slope) * MaxX + 1, to - from + 1);
        return AnyBlockAlong(from, yFrom, 1, slope, to - from + 1);
    }
    const int from = std::min(y1, y2);
    const int to = std::max(y1, y2);
    if (!BoxInGrid(x2, from, x2, to)) return AnyBitAlong(gBlockBits, CellIndex(x2, from), MaxX, to - from + 1);
    if (!BoxMayHoldBlock(x2, from, x2, to)) return false;
    return AnyBlockAlong(x2, from, 0, 1, to - from + 1);
}
