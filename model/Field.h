// The field as the organism pass and the placements read it. The world grid
// gWorld (one int per cell) is what the plain search mode reads. The indexed
// mode reads a compact copy instead: a bit per cell for "floor" (value 0) and
// one for "block" (value 1), 1.3 MB each against the grid's 41 MB, so that the
// cells a step or a line of sight asks for are mostly in the cache. The bits
// are laid over the cells' grid index (y * MaxX + x), so cell (x, y) is the
// same cell in both whatever x is.
//
// Both are written as the field is built (ClearWorld, TileWorld, NewBlock) and
// are unchanged for the rest of the replicate. The bits are always laid. The
// grid is laid when the plain mode is on as the field is cleared; in the
// indexed mode nothing reads it, so it is left as it was, which spares the
// 41 MB fill and the first touch of its memory. Switching to the plain mode
// over such a field first writes the grid from the bits (SetFullScans).
#pragma once

#include <cstdint>

#include "model/Globals.h"

const long kFieldWords = (kWorldCells + 63) / 64;

inline long CellIndex(int x, int y) { return static_cast<long>(y) * MaxX + x; }
inline bool BitAt(const uint64_t* bits, long i) { return bits[i >> 6] >> (i & 63) & 1; }

// Whether organisms may stand on cell (x, y), and food and founders be put there.
inline bool CellIsFloor(int x, int y) {
    if (FullScans()) return gWorld[CellIndex(x, y)] == kCellFloor;
    return BitAt(gFloorBits, CellIndex(x, y));
}

// The value of cell (x, y) as the grid has it (kCellFloor, kCellBlock or
// kCellOutside), from the grid when it holds the field, else from the bits.
int FieldCell(int x, int y);

// Allocates the bits (all cells outside) if they are not; called by InitGlobals.
void AllocateFieldBits();
// Frees them with the grid at the end of the program.
void ReleaseFieldBits();

// Every cell outside. keepGrid: the grid too, else only the bits (the grid
// then no longer holds the field until SetFullScans(true) writes it).
void ClearField(bool keepGrid);
// Cells x0..x1 of rows y0..y1 (both ends included) become `value`, in the bits
// and, when it holds the field, in the grid: the one way to change the field
// after ClearField, so that both stay in step.
void SetFieldCells(int x0, int y0, int x1, int y1, int value);
inline void SetFieldCell(int x, int y, int value) { SetFieldCells(x, y, x, y, value); }
// Whether the grid holds the field (it is behind only in the indexed mode).
bool GridHoldsField();
// Writes the field into the grid from the bits, if it is behind.
void BringGridUpToDate();

// Whether any block cell lies in the square x..x + BlockSize, y..y + BlockSize.
bool SquareHoldsBlock(int x, int y);

// The line of sight of the indexed mode: the same cells as BlockingPath, read
// from the bits; a line whose box holds no block at all is answered without
// looking at its cells.
bool BlockingPathFast(int x1, int y1, int x2, int y2);
