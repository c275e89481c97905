// Bounded, non-blocking reading of input text files, and the text helpers the
// readers' messages share.
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char* KindOfFile(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string SizeText(long long bytes) {
    if (bytes >= (1LL << 30) && bytes % (1LL << 30) == 0) return std::to_string(bytes >> 30) + " GB";
    if (bytes >= (1LL << 20) && bytes % (1LL << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

int OpenRegularFile(const std::string& path, long long limit, std::string* why) {
    // Standard input is whatever the user made it (a pipe too); the read
    // holds it to the limit.
    if (path == "-") {
        struct stat info;
        if (fstat(STDIN_FILENO, &info) == 0 && !S_ISDIR(info.st_mode)) return STDIN_FILENO;
        *why = "standard input is closed or a folder";
        return -1;
    }
    // O_NONBLOCK keeps the open of a named pipe with no writer from waiting;
    // the kind of file is then read from the open descriptor itself.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *why = std::string("it is ") + KindOfFile(info.st_mode) + ", not a regular file";
    } else if (info.st_size > limit) {
        *why = "it is larger than " + SizeText(limit);
    } else {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    close(fd);
    return -1;
}

bool ReadTextFile(const std::string& path, long long limit, std::string* text, std::string* why) {
    int fd = OpenRegularFile(path, limit, why);
    if (fd < 0) return false;
    text->clear();
    // Held once: grown in place rather than by doubling past the file's size.
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) text->reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    ssize_t got;
    bool ok = true;
    // A file that grows while read is held to the limit too.
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            ok = false;
            break;
        }
        if (static_cast<long long>(text->size()) + got > limit) {
            *why = "it is larger than " + SizeText(limit);
            ok = false;
            break;
        }
        text->append(buffer, static_cast<size_t>(got));
    }
    if (fd != STDIN_FILENO) close(fd);
    if (!ok) text->clear();
    return ok;
}

std::string NormalizedText(const std::string& text) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    out.reserve(text.size() - start);
    for (size_t i = start; i < text.size(); i++) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') i++;
        }
    }
    return out;
}

int LineOfNul(const std::string& text) {
    size_t nul = text.find('\0');
    if (nul == std::string::npos) return 0;
    int line = 1;
    for (size_t i = 0; i < nul; i++) line += text[i] == '\n';
    return line;
}

std::string Echo(const std::string& text) {
    const size_t kShown = 80;
    // Count characters, not bytes: continuation bytes of UTF-8 are 10xxxxxx.
    size_t characters = 0, cut = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == kShown) {
            cut = i;
            break;
        }
        characters++;
    }
    if (cut == 0) return text;
    return text.substr(0, cut) + "\xE2\x80\xA6";
}
