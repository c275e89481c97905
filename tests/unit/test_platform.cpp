// The random source, the simulated clock's arithmetic and the key-state poll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/KeyState.h"
#include "platform/Paths.h"
#include "platform/Random.h"

namespace {

TEST(Random, PortableSequenceForKnownSeeds) {
    uint32_t saved = RandState();
    SRand(1);
    const int first[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int expected : first) EXPECT_EQ(Rand(), expected);
    // Reseeding repeats the sequence exactly.
    SRand(12345);
    int a[5];
    for (int& v : a) v = Rand();
    SRand(12345);
    for (int v : a) EXPECT_EQ(Rand(), v);
    SetRandState(saved);
}

TEST(Random, FifteenBitRange) {
    uint32_t saved = RandState();
    SRand(42);
    int lo = 1 << 20, hi = -1;
    for (int i = 0; i < 200000; i++) {
        int v = Rand();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, kRandMax);
    SetRandState(saved);
}

// The clock is steps × 0.01, never a running sum; whole time units must come out
// exact so that the schedule's equality tests fire.
TEST(Clock, WholeTimeUnitsAreExact) {
    for (int steps = 1; steps <= 200000; steps++) {
        double clock = steps * 0.01;
        bool whole = static_cast<int>(clock) == clock;
        ASSERT_EQ(whole, steps % 100 == 0) << steps;
        if (whole) {
            ASSERT_EQ(clock, steps / 100) << steps;
        }
    }
    EXPECT_EQ(100 * 0.01, 1.0);
    EXPECT_EQ(10000 * 0.01, 100.0);
    EXPECT_EQ(200000 * 0.01, 2000.0);
}

TEST(Clock, OutputStepsFallOnWholeMultiples) {
    for (int outputStep : {1, 10, 20, 50, 100}) {
        for (int steps = 1; steps <= 200000; steps++) {
            double rows = steps * 0.01 / outputStep;
            bool due = static_cast<int>(rows) == rows;
            ASSERT_EQ(due, steps % (100 * outputStep) == 0) << steps << " step " << outputStep;
        }
    }
}

TEST(KeyState, FedByEventsCaseFree) {
    KeyStateReset();
    EXPECT_EQ(GetKeyState(VK_ESCAPE), 0);
    KeyStatePress(VirtualKeyFromChar('P'));
    EXPECT_LT(GetKeyState('P'), 0);
    // Pressed with Shift, released without: the key must not stay down.
    KeyStateRelease(VirtualKeyFromChar('p'));
    EXPECT_EQ(GetKeyState('P'), 0);

    struct Case {
        int c, vk;
    };
    const Case cases[] = {{'a', 'A'}, {'Z', 'Z'}, {',', VK_OEM_COMMA}, {'.', VK_OEM_PERIOD},
                          {' ', VK_SPACE}, {27, VK_ESCAPE}, {'#', 0},
                          {'=', VK_OEM_PLUS}, {'+', VK_OEM_PLUS}, {'-', VK_OEM_MINUS},
                          {'_', VK_OEM_MINUS}};
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromChar(c.c), c.vk) << c.c;

    KeyStatePress(VK_LEFT);
    KeyStatePress(VK_ESCAPE);
    EXPECT_LT(GetKeyState(VK_LEFT), 0);
    KeyStateReset();
    EXPECT_EQ(GetKeyState(VK_LEFT), 0);
    EXPECT_EQ(GetKeyState(VK_ESCAPE), 0);
    // Codes outside the table are never down.
    KeyStatePress(-3);
    KeyStatePress(999);
    EXPECT_EQ(GetKeyState(999), 0);
}

TEST(KeyState, EveryPressIsKeptUntilTaken) {
    KeyStateReset();
    EXPECT_FALSE(KeyStateTakePress('O'));
    // A tap that starts and ends between two polls.
    KeyStatePress('O');
    KeyStateRelease('O');
    EXPECT_EQ(GetKeyState('O'), 0);
    EXPECT_TRUE(KeyStateTakePress('O'));
    EXPECT_FALSE(KeyStateTakePress('O')) << "one press is taken once";
    for (int tap = 0; tap < 2; tap++) {
        KeyStatePress('O');
        KeyStateRelease('O');
    }
    EXPECT_TRUE(KeyStateTakePress('O'));
    EXPECT_TRUE(KeyStateTakePress('O')) << "two taps between two polls";
    EXPECT_FALSE(KeyStateTakePress('O'));

    // Auto-repeated presses of a held key are not new presses.
    KeyStatePress('O');
    EXPECT_TRUE(KeyStateTakePress('O'));
    KeyStatePress('O');
    EXPECT_FALSE(KeyStateTakePress('O'));
    EXPECT_GE(KeyStateHeldSeconds('O'), 0.0);
    EXPECT_LT(KeyStateHeldSeconds('O'), 1.0);
    KeyStateRelease('O');
    EXPECT_EQ(KeyStateHeldSeconds('O'), 0.0);

    KeyStatePress('W');
    KeyStateReset();
    EXPECT_FALSE(KeyStateTakePress('W')) << "a reset forgets presses not yet taken";

    // The server's auto-repeat of a key held for a while: a release and a new
    // press at once. The hold goes on.
    KeyStatePress('P');
    EXPECT_TRUE(KeyStateTakePress('P'));
    usleep(300000);
    KeyStateRelease('P');
    KeyStatePress('P');
    EXPECT_FALSE(KeyStateTakePress('P'));
    EXPECT_GE(KeyStateHeldSeconds('P'), 0.3);
    KeyStateRelease('P');
    usleep(60000);
    KeyStatePress('P');
    EXPECT_TRUE(KeyStateTakePress('P')) << "pressed again after a real release";
    KeyStateReset();
}

TEST(Paths, TexturesBesideTheExecutable) {
    EXPECT_EQ(NativePath("Textures\\"), "Textures/");
    std::string dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    EXPECT_NE(dir.back(), '/');
}

// Both forms of an option's value, a value left out, and arguments that are
// not the option (a longer name that starts the same included).
TEST(CommandLine, OptionValues) {
    struct Case {
        std::vector<std::string> args;
        bool taken;
        std::string value;
        bool missing;
        int next;  // the index after the option
    } cases[] = {
        {{"p", "--out", "dir"}, true, "dir", false, 2},
        {{"p", "--out=dir"}, true, "dir", false, 1},
        {{"p", "--out="}, true, "", false, 1},
        {{"p", "--out"}, true, "", true, 1},
        {{"p", "--output", "dir"}, false, "", false, 1},
        {{"p", "dir"}, false, "", false, 1},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        int i = 1;
        std::string value;
        bool missing = false;
        EXPECT_EQ(OptionValue("--out", static_cast<int>(argv.size()), argv.data(), &i, &value, &missing),
                  c.taken) << c.args[1];
        EXPECT_EQ(value, c.value) << c.args[1];
        EXPECT_EQ(missing, c.missing) << c.args[1];
        EXPECT_EQ(i, c.next) << c.args[1];
    }
}

void ShortUsage(FILE* out) { std::fputs("Usage: tool X\n", out); }

// A bad argument is told with the program's name and either a pointer to
// --help or the usage itself; --help and --version are answered only when
// asked, help first.
TEST(CommandLine, UsageErrorsAndStandardOptions) {
    SetCommandLine("tool", ShortUsage, " for the keys");
    testing::internal::CaptureStderr();
    EXPECT_EQ(UsageError("bad key 'x'"), kExitUsage);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: bad key 'x'\nTry 'tool --help' for the keys.\n");
    SetCommandLine("tool", ShortUsage, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(UsageError("no file"), kExitUsage);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: no file\nUsage: tool X\n");

    EXPECT_EQ(AnswerStandardOptions(), -1);
    EXPECT_FALSE(StandardOption("--helpful"));
    EXPECT_TRUE(StandardOption("--version"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(AnswerStandardOptions(), kExitDone);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("tool (Roduzuz) ", 0), 0u);
    EXPECT_TRUE(StandardOption("-h"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(AnswerStandardOptions(), kExitDone);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Usage: tool X\n");
}

}  // namespace
