// CRC-32 by a table of 256 remainders, made once on first use.
#include "platform/Crc32.h"

namespace {

struct CrcTable {
    uint32_t entry[256];
    CrcTable() {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};

}  // namespace

uint32_t Crc32(const void* data, size_t size, uint32_t crc) {
    static const CrcTable table;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; i++) crc = table.entry[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
