#include "run/StartUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

void OpenClosedStandardStreams() {
    // Descriptors are handed out lowest first, so with 0 to fd - 1 open the
    // new one gets number fd.
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
    }
}

namespace {
// The finaliser of splitmix64: every input bit reaches every output bit, so
// neighbouring clock readings and process ids land far apart.
uint64_t Scramble(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}
}  // namespace

uint32_t MixSeed(uint64_t seconds, uint64_t nanoseconds, uint64_t pid) {
    uint64_t h = Scramble(seconds);
    h = Scramble(h ^ nanoseconds);
    h = Scramble(h ^ pid);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t ClockSeed() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return MixSeed(static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec),
                   static_cast<uint64_t>(getpid()));
}
