// Fuzz driver of the settings-file reader: any bytes as a settings file, then,
// when they parse, their values through the settings table's checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "output/ReadData.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (ReadData(), true);
    (void)ready;
    SettingsFile file;
    file.name = "fuzz.txt";
    std::string message;
    if (ParseSettingsText(std::string(reinterpret_cast<const char*>(data), size), &file, &message))
        CheckSettingsFileValues(file);
    return 0;
}
