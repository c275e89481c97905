// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
void VobbleAction() {}
bool TakeAStep(int, int, Vobble&) { return false; }
bool BlockingPath(int, int, int, int) { return false; }
void KillVobble(Vobble&, int index) { gRoduzuz.erase(gRoduzuz.begin() + index); }
void KillVobbleList() { gRoduzuz.clear(); }
