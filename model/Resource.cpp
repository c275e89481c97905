// placeholder until this unit is built; every routine here is replaced.
#include "model/Globals.h"
void NewResource(int, int, int, int) {}
void SetResources() {}
void ReplenishResources() {}
void KillResourceList() { gResources.clear(); }
