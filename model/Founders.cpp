// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
void SetRoduzuz(int) {}
void NewVobble(int, int) {}
void BottleneckEvent() {}
