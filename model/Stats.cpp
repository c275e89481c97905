// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
void TotalStats() {}
void FinalStats() {}
