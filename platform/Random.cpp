// The generator's state and seed (the draws themselves are in the header).
#include "platform/Random.h"

uint32_t gRandNext = 1;

namespace {
uint32_t sSeed = 1;
}

void SRand(uint32_t value) {
    gRandNext = value;
    sSeed = value;
}

uint32_t RandSeed() { return sSeed; }
