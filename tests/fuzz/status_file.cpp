// Fuzz driver of the reader of a sweep run's status.tsv, which --resume and
// --collect trust for what became of the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sweep/SweepRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunRecord record;
    ParseStatusText(std::string(reinterpret_cast<const char*>(data), size), &record);
    RunStateName(record.state);
    return 0;
}
