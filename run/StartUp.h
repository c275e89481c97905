// What both programs do first, before any file is opened: make sure the
// standard descriptors are taken, and pick a seed when none was given.
#pragma once

#include <cstdint>

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no output file opened later can take its number and receive messages
// meant for the terminal.
void OpenClosedStandardStreams();

// A seed for a run without a given one: the clock's seconds and nanoseconds
// and the process id mixed into 32 bits, so runs started in the same second,
// even side by side, draw different numbers.
uint32_t ClockSeed();
// The mixing itself, apart from where its inputs come from.
uint32_t MixSeed(uint64_t seconds, uint64_t nanoseconds, uint64_t pid);
