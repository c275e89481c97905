// Fuzz driver of the population-data reader (the charts' and the sweep
// tables' input): any bytes as a population data file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chart/PopulationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PopulationData table;
    std::string error;
    if (ParsePopulationData(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt",
                            &table, &error))
        TraitColumns(table);
    return 0;
}
