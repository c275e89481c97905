// The program's one random source: the portable 15-bit generator of the C
// standard, so that draws are the same on every platform (the C library's own
// rand has 31 bits on Linux). Nothing else in the program draws random numbers.
#pragma once

#include <cstdint>

const int kRandMax = 32767;

// The generator's state: next = next * 1103515245 + 12345 modulo 2^32 before
// each draw, which is (next / 65536) % 32768. Kept in the header so that a
// draw is a few instructions in the caller rather than a call.
extern uint32_t gRandNext;

// Next value, uniform in 0 .. 32767.
inline int Rand() {
    gRandNext = gRandNext * 1103515245u + 12345u;
    return static_cast<int>((gRandNext / 65536u) % 32768u);
}
// Sets the generator's state; called once at start-up (and by tests).
void SRand(uint32_t seed);
// The seed last given to SRand: the run's seed, recorded with its settings.
uint32_t RandSeed();
// The raw state, so tests can save and restore it.
inline uint32_t RandState() { return gRandNext; }
inline void SetRandState(uint32_t state) { gRandNext = state; }
