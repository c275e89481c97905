// placeholder until this unit is built; every routine here is replaced.
#include "output/SettingsTable.h"
int ReadWhole(const char*) { return 0; }
double ReadReal(const char*) { return 0; }
bool CommitSettings(SettingsSource&, const char** message) { *message = ""; return true; }
