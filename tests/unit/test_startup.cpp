// The start of both programs: the clock seed and the standard descriptors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "run/StartUp.h"

namespace {

// Runs started together differ in the nanoseconds and the process id, often
// by one or a few: every such neighbour must give its own seed.
TEST(ClockSeed, NeighbouringClocksAndProcessesGiveDistinctSeeds) {
    std::set<uint32_t> seeds;
    int made = 0;
    for (uint64_t second : {1700000000ull, 1700000001ull})
        for (uint64_t nano = 0; nano < 40; nano++)
            for (uint64_t pid = 1000; pid < 1040; pid++) {
                seeds.insert(MixSeed(second, nano * 1000, pid));
                made++;
            }
    EXPECT_EQ(static_cast<int>(seeds.size()), made);
    // Swapping a step of the clock for a step of the process id is no collision.
    EXPECT_NE(MixSeed(5, 1, 2), MixSeed(5, 2, 1));
}

TEST(ClockSeed, TwoReadingsInOneProcessDiffer) {
    uint32_t first = ClockSeed();
    uint32_t second = first;
    for (int i = 0; i < 1000 && second == first; i++) second = ClockSeed();
    EXPECT_NE(first, second);
}

bool IsDevNull(int fd) {
    struct stat opened, null;
    return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == null.st_rdev;
}

// With standard error closed, the next file opened would otherwise become
// descriptor 2 and receive the program's messages.
TEST(StandardStreams, ClosedDescriptorIsTakenByDevNull) {
    int saved = dup(2);
    ASSERT_GE(saved, 0);
    close(2);
    OpenClosedStandardStreams();
    bool isNull = IsDevNull(2);
    int next = open("/dev/zero", O_RDONLY);
    dup2(saved, 2);
    close(saved);
    EXPECT_TRUE(isNull);
    EXPECT_GT(next, 2);
    if (next >= 0) close(next);
}

TEST(StandardStreams, OpenDescriptorsAreLeftAlone) {
    struct stat before, after;
    ASSERT_EQ(fstat(2, &before), 0);
    OpenClosedStandardStreams();
    ASSERT_EQ(fstat(2, &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_dev, after.st_dev);
}

}  // namespace
