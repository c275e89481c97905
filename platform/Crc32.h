// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) of our own,
// for the checksum of saved states: every build of the program, the browser's
// included, has it without a compression library.
#pragma once

#include <cstddef>
#include <cstdint>

// The checksum of size bytes at data. To checksum pieces one after another,
// pass the result of the previous piece as crc.
uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
