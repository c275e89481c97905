// Writing and checking the envelope of a saved state, and the bounded reads of
// its body.
#include "run/StateFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/Crc32.h"
#include "platform/Version.h"

namespace {

// Lowest byte first, keeping only the low bytes of value: 0x01020304 with 4 bytes gives 04 03 02
// 01.
void PutLittle(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

uint64_t GetLittle(const unsigned char* p, int bytes) {
    uint64_t value = 0;
    // Works from the last byte back, each shift making room for the next: 04 03 02 01 gives
    // 0x01020304 again.
    for (int i = bytes - 1; i >= 0; i--) value = value << 8 | p[i];
    return value;
}

// The next line of text at *at (without its newline); false when there is no
// newline within the first limit bytes.
bool NextLine(const std::string& bytes, size_t* at, std::string* line) {
    const size_t limit = 200;
    size_t end = bytes.find('\n', *at);
    // A newline more than 200 bytes on counts as none.
    if (end == std::string::npos || end - *at > limit) return false;
    *line = bytes.substr(*at, end - *at);
    *at = end + 1;
    return true;
}

// "<word> <value>" with the value after the word and one blank.
bool Field(const std::string& line, const char* word, std::string* value) {
    const size_t n = std::strlen(word);
    // The word must be followed by a blank and at least one more byte: with word "size", "size
    // 120" gives "120", while "sizes 1" and "size " fail.
    if (line.compare(0, n, word) != 0 || line.size() <= n + 1 || line[n] != ' ') return false;
    *value = line.substr(n + 1);
    return true;
}

}  // namespace

// A negative value goes as its 32-bit pattern, -1 as FF FF FF FF; StateReader::Whole casts it
// back.
void StateWriter::Whole(int32_t value) { PutLittle(bytes_, static_cast<uint32_t>(value), 4); }
void StateWriter::Count(uint32_t value) { PutLittle(bytes_, value, 4); }
void StateWriter::Flag(bool value) { bytes_.push_back(value ? 1 : 0); }
// The bit pattern is copied whole, so the same bits read back.
void StateWriter::Real(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLittle(bytes_, bits, 8);
}
// Length first, then the bytes with no terminator, so zeros and newlines inside survive.
void StateWriter::Text(const std::string& value) {
    Count(static_cast<uint32_t>(value.size()));
    bytes_ += value;
}
void StateWriter::Reals(const double* values, int n) {
    for (int i = 0; i < n; i++) Real(values[i]);
}
void StateWriter::Wholes(const int* values, int n) {
    for (int i = 0; i < n; i++) Whole(values[i]);
}

bool StateReader::Take(void* out, size_t size) {
    // After a failure, or when too few bytes are left, out is zero-filled and nothing is consumed,
    // so later reads give zeros and the first problem stays; callers can read on and check Failed
    // once.
    if (Failed() || size > left_) {
        if (!Failed()) problem_ = "its body ends early";
        std::memset(out, 0, size);
        return false;
    }
    std::memcpy(out, p_, size);
    p_ += size;
    left_ -= size;
    return true;
}

int32_t StateReader::Whole() { return static_cast<int32_t>(Count()); }

uint32_t StateReader::Count() {
    unsigned char b[4];
    Take(b, 4);
    return static_cast<uint32_t>(GetLittle(b, 4));
}

// Over max the reader fails and returns 0, so a loop over a damaged count runs no times.
uint32_t StateReader::Count(uint32_t max, const char* what) {
    uint32_t n = Count();
    if (n > max) {
        Fail(std::string("it gives ") + std::to_string(n) + " " + what + " (at most " +
             std::to_string(max) + ")");
        return 0;
    }
    return n;
}

double StateReader::Real() {
    unsigned char b[8];
    Take(b, 8);
    uint64_t bits = GetLittle(b, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool StateReader::Flag() {
    unsigned char b = 0;
    Take(&b, 1);
    // Any byte other than 0 or 1 fails the reader, and the value comes back false.
    if (b > 1) Fail("a yes-or-no field holds " + std::to_string(b));
    return b == 1;
}

std::string StateReader::Text() {
    uint32_t n = Count();
    if (Failed()) return std::string();
    // A failed length read gives an empty string; a length beyond the bytes left fails before
    // anything is built, so a damaged length reserves no memory.
    if (n > left_) {
        Fail("its body ends early");
        return std::string();
    }
    std::string value(p_, n);
    p_ += n;
    left_ -= n;
    return value;
}

void StateReader::Reals(double* values, int n) {
    for (int i = 0; i < n; i++) values[i] = Real();
}
void StateReader::Wholes(int* values, int n) {
    for (int i = 0; i < n; i++) values[i] = Whole();
}

void StateReader::Fail(const std::string& problem) {
    if (!Failed()) problem_ = problem;
}

std::string StateFileBytes(const std::string& body) {
    char crc[16];
    // Eight lowercase hex digits, zero-padded; the checksum and the size cover the body alone, not
    // the header lines.
    std::snprintf(crc, sizeof crc, "%08" PRIx32, Crc32(body.data(), body.size()));
    std::string bytes = std::string(kStateMagic) + "\n";
    bytes += "format " + std::to_string(kStateFormat) + "\n";
    bytes += std::string("program ") + RoduzuzVersion() + "\n";
    bytes += "size " + std::to_string(body.size()) + "\n";
    bytes += std::string("crc32 ") + crc + "\n";
    return bytes + body;
}

// Checks run in header order and the first failure sets *problem; *body is written only once every
// check has passed.
bool StateFileBody(const std::string& bytes, std::string* body, std::string* problem) {
    size_t at = 0;
    std::string line, value;
    if (!NextLine(bytes, &at, &line) || line != kStateMagic) {
        *problem = "not a saved state of Roduzuz (its first line is not \"" +
                   std::string(kStateMagic) + "\")";
        return false;
    }
    if (!NextLine(bytes, &at, &line) || !Field(line, "format", &value)) {
        *problem = "cut short or damaged in its header (no format line)";
        return false;
    }
    // The format is compared as text, so any other spelling of the number is refused as well.
    if (value != std::to_string(kStateFormat)) {
        *problem = "written in state format " + value.substr(0, 20) + "; this program reads format " +
                   std::to_string(kStateFormat);
        return false;
    }
    if (!NextLine(bytes, &at, &line) || !Field(line, "program", &value)) {
        *problem = "cut short or damaged in its header (no program line)";
        return false;
    }
    if (value != RoduzuzVersion()) {
        *problem = "saved by Roduzuz " + value.substr(0, 40) + "; this is Roduzuz " +
                   RoduzuzVersion() + ", which continues only its own states";
        return false;
    }
    std::string sizeText, crcText;
    if (!NextLine(bytes, &at, &line) || !Field(line, "size", &sizeText) ||
        !NextLine(bytes, &at, &line) || !Field(line, "crc32", &crcText)) {
        *problem = "cut short or damaged in its header (no size or crc32 line)";
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long size = std::strtoull(sizeText.c_str(), &end, 10);
    // strtoull skips leading blanks and takes a sign, turning "-1" into the largest value;
    // requiring a digit first refuses both, errno catches overflow, and *end a trailing character.
    if (*end != '\0' || errno != 0 || sizeText[0] < '0' || sizeText[0] > '9') {
        *problem = "damaged in its header (size \"" + sizeText.substr(0, 30) + "\")";
        return false;
    }
    unsigned long crc = std::strtoul(crcText.c_str(), &end, 16);
    // strtoul has already parsed, but the value is used only when the text is exactly eight
    // lowercase hex digits, as StateFileBytes writes them.
    if (crcText.size() != 8 || crcText.find_first_not_of("0123456789abcdef") != std::string::npos) {
        *problem = "damaged in its header (crc32 \"" + crcText.substr(0, 30) + "\")";
        return false;
    }
    // at now stands past the five header lines, so have counts only the body's bytes.
    const size_t have = bytes.size() - at;
    if (have < size) {
        *problem = "cut short: " + std::to_string(have) + " of its " + std::to_string(size) +
                   " bytes are there";
        return false;
    }
    // Bytes after the body are refused rather than ignored.
    if (have > size) {
        *problem = "damaged: " + std::to_string(have - size) + " bytes follow its end";
        return false;
    }
    if (Crc32(bytes.data() + at, size) != crc) {
        *problem = "damaged: its checksum does not match its contents";
        return false;
    }
    body->assign(bytes, at, size);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* problem) {
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    bytes->clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, fp)) > 0) bytes->append(buffer, got);
    const bool failed = std::ferror(fp) != 0;
    // errno is taken before fclose can change it.
    const int error = errno;
    std::fclose(fp);
    if (failed) *problem = std::strerror(error);
    return !failed;
}
