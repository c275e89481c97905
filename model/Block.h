// The field: floor tiles and obstacle blocks, held both as records in gBlocks
// (for drawing) and as cells for the model: values in the world grid gWorld,
// and bits (model/Field.h).
#pragma once

struct Block {
    int X;        // corner column with the smallest coordinates
    int Y;        // corner row
    int Texture;  // 1 floor tile; 4..7 obstacle block
    int Type;     // 0 floor tile, 1 obstacle block
};

// Grid cell values.
const int kCellFloor = 0;
const int kCellBlock = 1;
const int kCellOutside = 2;

// Resets the grid and the per-replicate state; first call of every replicate set-up.
void ClearWorld();
// Lays the floor tiles.
void TileWorld();
// Marks the square with corner (x, y) as `type` and appends its record.
void NewBlock(int type, int x, int y);
// Places the obstacle blocks (regular grid or random).
void SetBlocks();
// Lays the field anew from the records in gBlocks, in their order (a state
// carries the records, not the 41 MB of cells): the cells as the set-up left
// them, in both search modes.
void LayFieldFromBlocks();
// Empties gBlocks; the grid is left for the next ClearWorld.
void KillBlockList();
