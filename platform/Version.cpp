// The version text of --version.
#include "platform/Version.h"

#include <cstdio>

#include "BuildInfo.h"

const char* RoduzuzVersion() { return RODUZUZ_VERSION; }

void PrintVersion(const char* program) {
    std::printf("%s (Roduzuz) %s\n", program, RoduzuzVersion());
}
