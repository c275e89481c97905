// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
bool CheckForMate(Vobble&, int) { return false; }
Vobble NewVobble2(Vobble&, Vobble&) { return Vobble(); }
double Mutate(int, double allele) { return allele; }
