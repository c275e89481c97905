// The one writer the model calls: the record of an organism that leaves the
// population, appended to the individual file of the current replicate.
#pragma once

#include "model/Vobble.h"

// Appends v's record line to the individual file of the current replicate.
void OutputVobbleData(Vobble& v);
