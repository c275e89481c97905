// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
void ClearWorld() { gMasterClock = 0; gMasterClockInt = 0; }
void TileWorld() {}
void NewBlock(int, int, int) {}
void SetBlocks() {}
void KillBlockList() { gBlocks.clear(); }
