// The 15-bit linear congruential generator: next = next * 1103515245 + 12345
// modulo 2^32, result (next / 65536) % 32768.
#include "platform/Random.h"

namespace {
uint32_t next = 1;
uint32_t seed = 1;
}

int Rand() {
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
}

void SRand(uint32_t value) {
    next = value;
    seed = value;
}

uint32_t RandSeed() { return seed; }

uint32_t RandState() { return next; }

void SetRandState(uint32_t state) { next = state; }
