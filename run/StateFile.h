// The envelope of a saved state (".rzs") and the primitives its body is made
// of. The file starts with readable lines (a magic line, the format, the
// program's version, the size and CRC-32 of the body), then the body: little-
// endian binary numbers and length-prefixed texts. The reader checks every
// line, the size and the checksum before it looks at the body, and every read
// of the body against the bytes left, so no input can make it read out of
// bounds; a refusal is one message naming the file and what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const char* const kStateMagic = "Roduzuz saved state";
const int kStateFormat = 1;
const char* const kStateSuffix = ".rzs";

// The body as it is written, piece by piece.
class StateWriter {
public:
    void Whole(int32_t value);
    void Count(uint32_t value);
    void Real(double value);
    void Flag(bool value);
    void Text(const std::string& value);
    void Reals(const double* values, int n);
    void Wholes(const int* values, int n);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The body as it is read: each read that would run past the end, or any
// later one, yields zero and sets Failed(); the first problem is kept.
class StateReader {
public:
    StateReader(const char* data, size_t size) : p_(data), left_(size) {}
    int32_t Whole();
    uint32_t Count();
    // A count of at most max items; more sets a problem.
    uint32_t Count(uint32_t max, const char* what);
    double Real();
    bool Flag();
    std::string Text();
    void Reals(double* values, int n);
    void Wholes(int* values, int n);
    // A problem found by the caller in what it read.
    void Fail(const std::string& problem);
    bool Failed() const { return !problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    bool AtEnd() const { return left_ == 0; }

private:
    bool Take(void* out, size_t size);
    const char* p_;
    size_t left_;
    std::string problem_;
};

// The whole file: header lines, then the body.
std::string StateFileBytes(const std::string& body);
// Checks the header, size and checksum of bytes read from a file and gives the
// body; false with what is wrong (without the file's name).
bool StateFileBody(const std::string& bytes, std::string* body, std::string* problem);
// Reads a whole file; false with the system's reason.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* problem);
