// placeholder until this unit is built; every routine here is replaced.
#include "output/DataFiles.h"
void SetFiles() {}
void WriteFirstPopulation() {}
void WriteData() {}
void ParseData() {}
void CloseFiles() {}
void OutputVobbleData(Vobble&) {}
void OutputInfoStart() {}
void OutputInfoEnd() {}
