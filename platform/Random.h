// The program's one random source: the portable 15-bit generator of the C
// standard, so that draws are the same on every platform (the C library's own
// rand has 31 bits on Linux). Nothing else in the program draws random numbers.
#pragma once

#include <cstdint>

const int kRandMax = 32767;

// Next value, uniform in 0 .. 32767.
int Rand();
// Sets the generator's state; called once at start-up (and by tests).
void SRand(uint32_t seed);
// The seed last given to SRand: the run's seed, recorded with its settings.
uint32_t RandSeed();
// The raw state, so tests can save and restore it.
uint32_t RandState();
void SetRandState(uint32_t state);
