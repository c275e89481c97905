// Fuzz driver of the sweep-file reader: any bytes as a sweep file, planned
// into runs when they parse, and the combinations checked when there are few.
#include <cstddef>
#include <cstdint>
#include <string>

#include "output/ReadData.h"
#include "sweep/SweepPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (ReadData(), true);
    (void)ready;
    ClearSweep();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ParseSweepText(text, "fuzz.txt").empty()) return 0;
    if (!PlanSweep().empty()) return 0;
    // Each check commits a whole settings set; a few show the path, many
    // would only slow the search.
    if (gSweepRuns.size() <= 16) CheckCombinations();
    return 0;
}
