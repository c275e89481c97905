// The view's camera and keys: easing, the camera keys and their limits, the
// toggle keys and their once-a-second pacing, the slow-camera gate, and what
// Space does in target mode. Keys are fed into the key-state table the way the
// window's key events feed it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "output/DataFiles.h"
#include "platform/KeyState.h"
#include "platform/gui/KeyEventsGlut.h"
#include "view/gui/Graphics.h"
#include "view/gui/Mouse.h"
#include "view/Overlay.h"
#include "run/SeededRun.h"
#include "bench/ViewRun.h"

using namespace viewtest;

namespace {

// Fixture shared by every test here: each test starts from the start values ReadData gives the
// camera and toggles, such as target angle 135.5 and reference point (100, 100, 500), with no key
// down and no Roduzuz or food left over.
class ViewKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ReadData();
        KeyStateReset();
        gRoduzuz.clear();
        gResources.clear();
    }
    // Clearing again afterwards keeps a key left down, or a world built by one test, from acting
    // in the next test's frames.
    void TearDown() override {
        KeyStateReset();
        gRoduzuz.clear();
        gResources.clear();
    }
};

// Camera with the eye on the ground, so that the aim is exactly below it.
void AimAt(double x, double y) {
    gCameraPosX = x;
    gCameraPosY = y;
    gCameraPosZ = 0;
    gCameraTilt = -45;
    gCameraOrientation = 0;
}

// A Vobble on grid cell (x, y) with the fields the targeting code reads; code is the mark the
// tests use to tell the survivors apart.
Vobble At(int x, int y, double code) {
    Vobble v;
    v.X = x;
    v.Y = y;
    v.Record[kAge] = 3;
    v.Record[kGender] = 1;
    v.Record[kCode] = code;
    return v;
}

// Worked numbers: (2/3)^5 is about 0.132, so after five iterations about 13% of each gap remains.
// The eye rises about 0.707 * 0.868 = 0.614 above the reference point, so the tilt comes to about
// atan(0.614) - 90, near -58.5 degrees.
TEST_F(ViewKeys, CameraEasesAFixedShareOfTheGapEachFrame) {
    // From the start values: the goal lies at distance 1 from the reference
    // point (100, 100, 500) at angle 135.5 + 180, raised by sin 45.
    DoCamera2(5);
    double a = (135.5 + 180) * M_PI / 180;
    double goalX = 100 + std::sin(a), goalY = 100 - std::cos(a), goalZ = 500 + std::sin(M_PI / 4);
    double left = std::pow(2.0 / 3.0, 5);  // softness 2: a third of the gap per iteration
    EXPECT_NEAR(gCameraPosX, goalX + (100 - goalX) * left, 1e-9);
    EXPECT_NEAR(gCameraPosY, goalY + (100 - goalY) * left, 1e-9);
    EXPECT_NEAR(gCameraPosZ, goalZ + (500 - goalZ) * left, 1e-9);
    EXPECT_NEAR(gCameraPosXGoal, goalX, 1e-12);
    EXPECT_NEAR(gCameraTilt, std::atan(gCameraPosZ - 500) * 180 / M_PI - 90, 1e-9);
    double orientation = 270 - std::atan2(gCameraPosY - 100, gCameraPosX - 100) * 180 / M_PI;
    EXPECT_NEAR(gCameraOrientation, std::fmod(orientation, 360), 1e-9);
}

// Each case puts the eye in a known direction from the reference point and checks the orientation
// derived from it; the eye stays level with that point, so the tilt is always -90.
TEST_F(ViewKeys, OrientationIsFoldedIntoZeroTo360) {
    struct Case {
        const char* name;
        double posX, posY, angle, dist, orientation;
    } cases[] = {
        // Eye straight behind in -y: 270 + 90 is exactly 360 and stays.
        {"exactly 360 kept", 100, 99, -180, 1, 360},
        // Eye behind in -x and -y: 270 + 135 = 405 folds to 45.
        {"above 360 folded", 99, 99, 0, 0, 45},
        // Eye in +x: 270 - 0.
        {"inside the range", 101, 100, 0, 0, 270},
    };
    // ReadData before each case brings back the reference point and softness that the case does
    // not set.
    for (const Case& c : cases) {
        ReadData();
        gCameraPosX = c.posX;
        gCameraPosY = c.posY;
        gCameraPosZ = 500;
        gCameraTargetAngle = c.angle;
        gCameraTargetDist = c.dist;
        gCameraTargetTilt = 0;
        DoCamera2(5);
        // A fold by fmod would turn 360 into 0, so the boundary case is compared exactly: the code
        // folds only values above 360.
        if (c.orientation == 360) {
            EXPECT_EQ(gCameraOrientation, 360.0) << c.name;
        } else {
            EXPECT_NEAR(gCameraOrientation, c.orientation, 1e-9) << c.name;
        }
        EXPECT_NEAR(gCameraTilt, -90, 1e-9) << c.name << ": eye level with its reference point";
    }
}

// Each case sets one value, presses one key for one CheckKeyboard2 frame, then checks. Angles move
// in whole degrees (135.5 becomes 136, the half degree dropped), and the tilt and height keys stop
// at their limits instead of passing them.
TEST_F(ViewKeys, CameraKeysAndTheirLimits) {
    struct Case {
        const char* name;
        int key;
        std::function<void()> before;
        std::function<void()> check;
    } cases[] = {
        {"Left drops the half degree", VK_LEFT, [] { gCameraTargetAngle = 135.5; },
         [] { EXPECT_EQ(gCameraTargetAngle, 136); }},
        {"Left wraps at 360", VK_LEFT, [] { gCameraTargetAngle = 359; },
         [] { EXPECT_EQ(gCameraTargetAngle, 0); }},
        {"Right goes below 0", VK_RIGHT, [] { gCameraTargetAngle = 0; },
         [] { EXPECT_EQ(gCameraTargetAngle, -1); }},
        {"Right keeps the sign of the angle", VK_RIGHT, [] { gCameraTargetAngle = -359; },
         [] { EXPECT_EQ(gCameraTargetAngle, 0); }},
        {"Up moves 5 along the view", VK_UP, [] { gCameraOrientation = 90; },
         [] {
             // Orientation 90 makes the view point along +x, so 5 forward from (100, 100) lands at
             // x = 105.
             EXPECT_NEAR(gCameraTargetX, 105, 1e-9);
             EXPECT_NEAR(gCameraTargetY, 100, 1e-9);
         }},
        {"Down moves 3 back", VK_DOWN, [] { gCameraOrientation = 0; },
         [] {
             // Orientation 0 makes the view point along +y, so 3 back lands at y = 97.
             EXPECT_NEAR(gCameraTargetX, 100, 1e-9);
             EXPECT_NEAR(gCameraTargetY, 97, 1e-9);
         }},
        {"L lowers the tilt to -90", 'L', [] { gCameraTargetTilt = -89; },
         [] { EXPECT_EQ(gCameraTargetTilt, -90); }},
        {"L stops at -90", 'L', [] { gCameraTargetTilt = -90; },
         [] { EXPECT_EQ(gCameraTargetTilt, -90); }},
        {"period raises the tilt to 90", VK_OEM_PERIOD, [] { gCameraTargetTilt = 89; },
         [] { EXPECT_EQ(gCameraTargetTilt, 90); }},
        {"period stops at 90", VK_OEM_PERIOD, [] { gCameraTargetTilt = 90; },
         [] { EXPECT_EQ(gCameraTargetTilt, 90); }},
        {"K at 2000 still raises", 'K', [] { gCameraPosZ = 2000; },
         [] {
             // The eye and the target rise together by 5; the limit is tested before the move, so
             // 2000 itself may still go up.
             EXPECT_EQ(gCameraPosZ, 2005);
             EXPECT_EQ(gCameraTargetZ, 505);
         }},
        {"K above 2000 does nothing", 'K', [] { gCameraPosZ = 2000.5; },
         [] {
             EXPECT_EQ(gCameraPosZ, 2000.5);
             EXPECT_EQ(gCameraTargetZ, 500);
         }},
        {"comma at 5 still lowers", VK_OEM_COMMA, [] { gCameraPosZ = 5; },
         [] {
             // The lowering is allowed while the eye is at least 5 up, so from exactly 5 it
             // reaches 0 and never goes below.
             EXPECT_EQ(gCameraPosZ, 0);
             EXPECT_EQ(gCameraTargetZ, 495);
         }},
        {"comma below 5 does nothing", VK_OEM_COMMA, [] { gCameraPosZ = 4.5; },
         [] {
             EXPECT_EQ(gCameraPosZ, 4.5);
             EXPECT_EQ(gCameraTargetZ, 500);
         }},
    };
    // Releasing after the frame leaves the key table empty for the next case; the trace names the
    // failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadData();
        c.before();
        KeyStatePress(c.key);
        CheckKeyboard2();
        KeyStateRelease(c.key);
        c.check();
    }
}

// The slow-camera gate counts frames and lets the camera keys act only on every tenth, while Space
// is read on every frame. Left stays held throughout, so it also drives the last check.
TEST_F(ViewKeys, SlowCameraActsEveryTenthFrameButSpaceEveryFrame) {
    gSlowCamera = true;
    KeyStatePress(VK_LEFT);
    for (int frame = 1; frame <= 9; frame++) CheckKeyboard2();
    EXPECT_EQ(gCameraTargetAngle, 135.5) << "gate closed for nine frames";
    CheckKeyboard2();
    EXPECT_EQ(gCameraTargetAngle, 136) << "open on the tenth";
    CheckKeyboard2();
    EXPECT_EQ(gCameraTargetAngle, 136);

    // At the second frame after the gate opened, the gate is shut again, so only a Space read
    // outside the gate can kill the Vobble at the aim.
    gTargetMode = true;
    AimAt(500, 500);
    gRoduzuz = {At(500, 500, 1)};
    KeyStatePress(VK_SPACE);
    CheckKeyboard2();  // second frame since the gate opened: still closed
    EXPECT_TRUE(gRoduzuz.empty()) << "Space acts while the camera gate is closed";

    // With the gate off, the held Left acts on the next frame, taking 136 to 137.
    gSlowCamera = false;
    CheckKeyboard2();
    EXPECT_EQ(gCameraTargetAngle, 137) << "every frame again with slow camera off";
}

// Space is held through both frames: nothing happens outside target mode, and the same held key
// acts as soon as target mode is on.
TEST_F(ViewKeys, SpaceActsOnlyInTargetMode) {
    AimAt(500, 500);
    gRoduzuz = {At(500, 500, 1)};
    KeyStatePress(VK_SPACE);
    gTargetMode = false;
    CheckKeyboard2();
    EXPECT_EQ(gRoduzuz.size(), 1u);
    gTargetMode = true;
    CheckKeyboard2();
    EXPECT_TRUE(gRoduzuz.empty());
}

// Three Vobbles: one far off, one at the aim and one 5 away. A tap pressed and released between
// frames counts as a press for the next frame only, and one press kills only one of them.
TEST_F(ViewKeys, SpaceTapBetweenTwoFramesActsOnceAndOnlyThen) {
    AimAt(500, 500);
    gRoduzuz = {At(900, 900, 1), At(500, 500, 2), At(505, 500, 3)};
    gTargetMode = false;
    KeyStatePress(VK_SPACE);
    KeyStateRelease(VK_SPACE);
    CheckKeyboard2();
    gTargetMode = true;
    CheckKeyboard2();
    EXPECT_EQ(gRoduzuz.size(), 3u) << "a tap outside target mode does not act later";
    KeyStatePress(VK_SPACE);
    KeyStateRelease(VK_SPACE);
    CheckKeyboard2();
    EXPECT_EQ(gRoduzuz.size(), 2u) << "a tap released before the frame still acts";
    CheckKeyboard2();
    EXPECT_EQ(gRoduzuz.size(), 2u) << "once: the neighbour left for the next frame stays";
}

// Each case sets all nine flags, presses its keys for one CheckKeyboard1 frame and compares all
// nine after it; memcmp compares the bools byte by byte.
TEST_F(ViewKeys, ToggleKeys) {
    struct Flags {
        bool wire, pause, target, vobbles, overlay, info, alleles, graph, slow;
        bool operator==(const Flags& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    };
    // The field order must match the Flags declaration, because the structs are compared byte for
    // byte.
    auto read = [] {
        return Flags{gPolygonMode, gPauseAction, gTargetMode, gVobbleTarget, gOverlay,
                     gVobbleInfo, gAlleleLook, gGraphLook, gSlowCamera};
    };
    auto write = [](const Flags& f) {
        gPolygonMode = f.wire;
        gPauseAction = f.pause;
        gTargetMode = f.target;
        gVobbleTarget = f.vobbles;
        gOverlay = f.overlay;
        gVobbleInfo = f.info;
        gAlleleLook = f.alleles;
        gGraphLook = f.graph;
        gSlowCamera = f.slow;
    };
    //                      wire   pause  target vobbl  overl  info   allel  graph  slow
    const Flags start{false, false, false, true, true, false, false, true, false};
    struct Case {
        const char* name;
        std::string keys;
        Flags before, after;
    } cases[] = {
        {"W wireframe", "W", start, {true, false, false, true, true, false, false, true, false}},
        {"P pause", "P", start, {false, true, false, true, true, false, false, true, false}},
        {"T target mode", "T", start, {false, false, true, true, true, false, false, true, false}},
        {"T leaves the information view", "T",
         {false, false, true, true, true, true, false, true, false},
         {false, false, false, true, true, false, false, true, false}},
        {"R food or Roduzuz, information off", "R",
         {false, false, true, true, true, true, false, true, false},
         {false, false, true, false, true, false, false, true, false}},
        {"O overlay", "O", start, {false, false, false, true, false, false, false, true, false}},
        {"I opens the information view in Vobble target mode", "I",
         {false, false, false, false, true, false, false, true, false},
         {false, false, true, true, true, true, false, true, false}},
        {"I closes it, target mode stays", "I",
         {false, false, true, true, true, true, false, true, false},
         {false, false, true, true, true, false, false, true, false}},
        {"A allele panel", "A", start, {false, false, false, true, true, false, true, true, false}},
        {"G field drawing", "G", start, {false, false, false, true, true, false, false, false, false}},
        {"C slow camera", "C", start, {false, false, false, true, true, false, false, true, true}},
        {"T then I in one frame", "TI", start,
         {false, false, true, true, true, true, false, true, false}},
        {"keys not in the table do nothing", "XZ", start, start},
    };
    // KeyStateReset both clears the previous case's keys and stands in for releasing them.
    for (const Case& c : cases) {
        write(c.before);
        KeyStateReset();
        for (char k : c.keys) KeyStatePress(k);
        CheckKeyboard1();
        EXPECT_TRUE(read() == c.after) << c.name;
    }
}

// SwapMyBuffers compares the local second (tm_sec) with gFPStimer. On a change it publishes the
// frame count, here 41 earlier frames plus this one giving 42, starts the count again and clears
// gKeyCheck.
TEST_F(ViewKeys, FrameCountAndTogglePacingFollowTheWallClockSecond) {
    gFPStimer = -1;  // no second matches: this swap starts a new second
    gFPScounter = 41;
    gKeyCheck = 1;
    SwapMyBuffers();
    EXPECT_EQ(gFPS, 42);
    EXPECT_EQ(gFPScounter, 0);
    EXPECT_EQ(gKeyCheck, 0);
    std::time_t now = std::time(nullptr);
    EXPECT_EQ(gFPStimer, std::localtime(&now)->tm_sec);

    // Within the same second the count grows and the toggle keys stay shut.
    for (int attempt = 0; attempt < 3; attempt++) {
        // The first swap starts a new second and the next two only count, giving 2; if the second
        // changes between them, the attempt is thrown away, up to three times.
        gFPStimer = -1;
        SwapMyBuffers();
        gKeyCheck = 1;
        double second = gFPStimer;
        SwapMyBuffers();
        SwapMyBuffers();
        if (gFPStimer != second) continue;  // the clock ticked in between: try again
        EXPECT_EQ(gFPScounter, 2);
        EXPECT_EQ(gKeyCheck, 1);
        return;
    }
    FAIL() << "the clock ticked during every attempt";
}

// Steady time is used to measure spans between frames, because it does not jump with clock
// changes.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits until the wall clock is between `from` and `to` into its second.
void WaitForFractionOfSecond(double from, double to) {
    // The pacing follows the system clock's whole seconds, so the fraction is taken from system
    // time since the epoch; the loop checks again every 2 ms.
    for (;;) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        double fraction = std::chrono::duration<double>(now).count();
        fraction -= static_cast<long long>(fraction);
        if (fraction >= from && fraction < to) return;
        usleep(2000);
    }
}

// These tests call display() as the window does; gExitFlag 1 lets the frames step the run, and
// TearDown puts back the flags the tests may have flipped.
class RunningView : public ViewKeys {
protected:
    void SetUp() override {
        ViewKeys::SetUp();
        gExitFlag = 1;
        gGraphLook = true;
        display();  // the first frame sets up a replicate and takes the clock's second
    }
    void TearDown() override {
        gPauseAction = false;
        gOverlay = true;
        gExitFlag = 0;
        ViewKeys::TearDown();
    }
};

// Three taps, each a few frames apart, each flip the overlay exactly once, so separate taps are
// not held back by the once-a-second pacing.
TEST_F(RunningView, TapReleasedBeforeTheNextFrameActsInIt) {
    for (int tap = 1; tap <= 3; tap++) {
        bool before = gOverlay;
        KeyStatePress('O');
        KeyStateRelease('O');
        display();
        EXPECT_NE(gOverlay, before) << "tap " << tap;
        display();
        display();
        EXPECT_NE(gOverlay, before) << "tap " << tap << ": one tap, one flip";
    }
}

TEST_F(RunningView, HeldKeyRepeatsAtTheSecondsOnceHeldForOne) {
    // Pressed 0.3 to 0.6 into a second and held for three: it acts at once,
    // then at the second change after it has been down a whole second, and
    // at the next one; not at the change 0.4 to 0.7 s after the press.
    WaitForFractionOfSecond(0.3, 0.6);
    // About 200 frames a second are drawn while P is held for three seconds; a flip of
    // gPauseAction marks each time the key acted.
    KeyStatePress('P');
    double start = Seconds();
    std::vector<double> flips;
    bool last = gPauseAction;
    while (Seconds() < start + 3) {
        display();
        if (gPauseAction != last) flips.push_back(Seconds() - start);
        last = gPauseAction;
        usleep(5000);
    }
    KeyStateRelease('P');
    // Three flips: at the press, about 1.4 to 1.7 s later, and one second after that.
    ASSERT_EQ(flips.size(), 3u);
    EXPECT_LT(flips[0], 0.1) << "the press acts in the next frame";
    // The change of second 1.4 to 1.7 s after the press, and the next one;
    // a busy machine may make a frame late by a fraction of a second.
    EXPECT_GT(flips[1], 1.4);
    EXPECT_LT(flips[1], 1.95);
    EXPECT_NEAR(flips[2] - flips[1], 1.0, 0.25);
}

// The speeds step along 1, 2, 5, 10, 20, 50 and 100: six presses of plus take 1 to 100, and 20
// with "--+" goes 10, 5, 10. From 3, which lies between steps, minus goes down to 2 and plus up to
// 5.
TEST_F(ViewKeys, PlusAndMinusStepThroughTheSpeeds) {
    struct Case {
        const char* name;
        int from;
        std::string keys;
        int to;
    } cases[] = {
        {"plus", 1, "+", 2},
        {"equals is the same key", 2, "=", 5},
        {"up to the top", 1, "++++++", 100},
        {"stays at the top", 100, "+", 100},
        {"minus", 100, "-", 50},
        {"stays at the bottom", 1, "-", 1},
        {"down and up", 20, "--+", 10},
        {"from a value between", 3, "-", 2},
        {"and up from it", 3, "+", 5},
    };
    for (const Case& c : cases) {
        gStepsPerFrame = c.from;
        // Each key is tapped and read in its own frame, so several presses in a row all count
        // within one second.
        for (char k : c.keys) {
            KeyStatePress(VirtualKeyFromChar(k));
            KeyStateRelease(VirtualKeyFromChar(k));
            CheckKeyboard1();
        }
        EXPECT_EQ(gStepsPerFrame, c.to) << c.name;
    }
    // The speed is a global, so it is put back to one step per frame for the tests that follow.
    gStepsPerFrame = 1;
}

TEST_F(ViewKeys, HShowsAndHidesTheKeyTable) {
    gHelpShown = false;
    KeyStatePress('H');
    CheckKeyboard1();
    EXPECT_TRUE(gHelpShown);
    KeyStateRelease('H');
    // Lower-case h maps to the same virtual key as H; releasing H first makes this a fresh press
    // that toggles the table off again.
    KeyStatePress(VirtualKeyFromChar('h'));
    CheckKeyboard1();
    EXPECT_FALSE(gHelpShown);
}

// With 30 steps a frame and 100 steps a replicate, the fourth frame takes only 10 steps. Reaching
// the replicate end moves the counter to 2 and leaves flag 1; the fifth frame starts the new
// replicate from 0, and the eighth ends the run with flag 2.
TEST_F(ViewKeys, FramesTakeTheStepsPerFrameAndStopAtAReplicateEnd) {
    gStopTime = 1;  // 100 steps a replicate
    gOutputStep = 1;
    gReplicates = 2;
    gReplicateCounter = 1;
    gStepsPerFrame = 30;
    gExitFlag = 1;
    const struct {
        int rep, clock, flag;
    } frames[] = {  // the replicate end advances the counter at once
        {1, 30, 0}, {1, 60, 0}, {1, 90, 0}, {2, 100, 1},
        {2, 30, 0}, {2, 60, 0}, {2, 90, 0}, {2, 100, 2}};
    int frame = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(++frame);
        RunFrameSteps();
        EXPECT_EQ(gReplicateCounter, f.rep);
        EXPECT_EQ(gMasterClockInt, f.clock);
        EXPECT_EQ(gExitFlag, f.flag);
    }
    // With pause on and the flag set back to 1, the frame sets up a new replicate but takes no
    // step.
    gPauseAction = true;
    gExitFlag = 1;
    RunFrameSteps();
    EXPECT_EQ(gMasterClockInt, 0) << "paused: set up, but no step";
    gPauseAction = false;
    gStepsPerFrame = 1;
    gExitFlag = 0;
}

// The same seeded run is made at 1 and at 50 steps per frame through view frames, and once without
// them; every folder must match the first one file for file.
TEST_F(ViewKeys, RunWritesTheSameFilesAtAnySpeed) {
    char folder[] = "/tmp/roduzuz-speeds-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::vector<std::string> settings = {"fSimEnd=10", "nReplicates=2", "nOutputStep=1",
                                               "nRoduzuz=120"};
    std::vector<std::string> dirs;
    for (int speed : {1, 50}) {
        // The 2000 frames at one step each draw the overlay but not the field,
        // which would take most of the time here; the 40 at 50 draw both.
        seeded::sViewField = speed != 1;
        gStepsPerFrame = speed;
        std::string dir = std::string(folder) + "/speed" + std::to_string(speed);
        // Ten time units of 100 steps in each of 2 replicates make 2000 steps: 2000 frames at
        // speed 1, 40 at speed 50.
        seeded::RunFigures run = seeded::Run(dir, 5, settings, false, seeded::DriveViewFrames);
        ASSERT_TRUE(run.settingsOk) << run.message;
        dirs.push_back(dir);
    }
    gStepsPerFrame = 1;
    seeded::sViewField = true;
    std::string batch = std::string(folder) + "/batch";
    ASSERT_TRUE(seeded::Run(batch, 5, settings, false).settingsOk);
    dirs.push_back(batch);
    for (size_t k = 1; k < dirs.size(); k++) {
        std::string why;
        EXPECT_TRUE(seeded::SameFiles(dirs[0], dirs[k], &why)) << dirs[k] << ": " << why;
    }
    // Asks for at least four files, so two empty folders cannot pass as equal.
    EXPECT_GE(seeded::FileNames(dirs[0]).size(), 4u);
    std::filesystem::remove_all(folder);
    // The runs leave their own settings and world in the globals, so the start values are built
    // again for the next test.
    InitGlobals();
    ReadData();
}

// ---- mouse ----

TEST_F(ViewKeys, LeftDragTurnsAndTiltsTheCamera) {
    // A drag turns the camera half a degree per pixel, in the same direction as the Right arrow
    // for a move to the right, and tilts it half a degree per pixel moving down. The angle still
    // moves in whole degrees, so any remainder waits for the next motion.
    gCameraTargetAngle = 135.5;
    gCameraTargetTilt = 45;
    MouseMotion(300, 300);
    EXPECT_EQ(gCameraTargetAngle, 135.5) << "no button down, no drag";
    MouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    MouseMotion(120, 100);  // 20 pixels right: 10 degrees as the Right arrow turns
    EXPECT_EQ(gCameraTargetAngle, 125);
    MouseMotion(121, 100);
    EXPECT_EQ(gCameraTargetAngle, 125) << "half a degree is kept for later";
    MouseMotion(118, 100);
    EXPECT_EQ(gCameraTargetAngle, 126);
    MouseMotion(118, 110);  // 10 pixels down: tilt up by 5
    EXPECT_EQ(gCameraTargetTilt, 50);
    // A drag far past the window gives a tilt clamped to 90, and to -90 the other way.
    MouseMotion(118, 1000);
    EXPECT_EQ(gCameraTargetTilt, 90) << "within the keys' limits";
    MouseMotion(118, -1000);
    EXPECT_EQ(gCameraTargetTilt, -90);
    MouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 118, -1000);
    MouseMotion(500, 500);
    EXPECT_EQ(gCameraTargetAngle, 126) << "released: no drag";
    EXPECT_EQ(gCameraTargetTilt, -90);
}

// Button 3 moves the target kWheelStep forward along the view, +x at orientation 90, and button 4
// moves it back. Only presses act: two presses of 4 with no release between both move it, from
// +kWheelStep to -kWheelStep.
TEST_F(ViewKeys, WheelMovesAlongTheView) {
    gCameraOrientation = 90;
    MouseButton(3, GLUT_DOWN, 10, 10);
    MouseButton(3, GLUT_UP, 10, 10);
    EXPECT_NEAR(gCameraTargetX, 100 + kWheelStep, 1e-9);
    EXPECT_NEAR(gCameraTargetY, 100, 1e-9);
    MouseButton(4, GLUT_DOWN, 10, 10);
    MouseButton(4, GLUT_DOWN, 10, 10);
    EXPECT_NEAR(gCameraTargetX, 100 - kWheelStep, 1e-9);
}

TEST_F(ViewKeys, GlutKeysMapToTheVirtualKeys) {
    EXPECT_EQ(VirtualKeyFromGlutSpecial(GLUT_KEY_LEFT), VK_LEFT);
    EXPECT_EQ(VirtualKeyFromGlutSpecial(GLUT_KEY_RIGHT), VK_RIGHT);
    EXPECT_EQ(VirtualKeyFromGlutSpecial(GLUT_KEY_UP), VK_UP);
    EXPECT_EQ(VirtualKeyFromGlutSpecial(GLUT_KEY_DOWN), VK_DOWN);
    // Special keys with no virtual key map to 0, which the key-state table ignores.
    EXPECT_EQ(VirtualKeyFromGlutSpecial(GLUT_KEY_F1), 0);
}

// ---- target mode ----

class TargetMode : public ViewKeys {
protected:
    // Every target-mode test aims at (500, 500) and starts with no confirmation message from an
    // earlier kill.
    void SetUp() override {
        ViewKeys::SetUp();
        AimAt(500, 500);
        ClearConfirmation();
    }
};

// The neighbours lie 5, 10 and 27 from the aim, and the far one is 900 away. Only distances under
// 27 count, and each call kills one: first code 2, then code 3, which now holds code 2's old
// place. The confirmation adds up the kills, and the third call finds no one in range.
TEST_F(TargetMode, OneCallKillsTheFirstOfTwoNeighbours) {
    gRoduzuz = {At(900, 900, 1), At(505, 500, 2), At(500, 510, 3), At(527, 500, 4)};
    gVobbleTarget = true;
    Target();
    ASSERT_EQ(gRoduzuz.size(), 3u);
    EXPECT_EQ(gRoduzuz[0].Record[kCode], 1);
    EXPECT_EQ(gRoduzuz[1].Record[kCode], 3) << "moved into the killed one's place, left for now";
    EXPECT_STREQ(CurrentConfirmation(), "Killed 1 Vobble");
    Target();
    EXPECT_STREQ(CurrentConfirmation(), "Killed 2 Roduzuz") << "kills in quick succession add up";
    ASSERT_EQ(gRoduzuz.size(), 2u);
    EXPECT_EQ(gRoduzuz[1].Record[kCode], 4) << "distance exactly 27 survives";
    Target();
    EXPECT_EQ(gRoduzuz.size(), 2u);
}

// Food at distance 26 is marked eaten, food at exactly 27 is not, and the item already eaten
// (about 22 away) stays eaten but is not counted in the message. The Roduzuz at the aim is
// untouched because the target is food.
TEST_F(TargetMode, FoodWithin27IsMarkedEaten) {
    gResources = {{500, 526, 0, 1, 1}, {527, 500, 0, 2, 2}, {480, 490, 1, 3, 3}, {700, 700, 0, 1, 3}};
    gVobbleTarget = false;
    gRoduzuz = {At(500, 500, 1)};
    Target();
    EXPECT_EQ(gResources[0].Eaten, 1);
    EXPECT_EQ(gResources[1].Eaten, 0) << "distance exactly 27";
    EXPECT_EQ(gResources[2].Eaten, 1) << "eaten stays eaten";
    EXPECT_EQ(gResources[3].Eaten, 0);
    EXPECT_EQ(gRoduzuz.size(), 1u) << "food target leaves the Roduzuz alone";
    EXPECT_STREQ(CurrentConfirmation(), "Removed 1 food item") << "what was eaten already is not counted";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// SetFiles opens its files under gFile's name in the working folder, so the test moves into a
// fresh temporary folder and comes back after reading the individuals file. The killed Vobble's
// record must carry the predator cause and its place, 510 and 500.
TEST_F(TargetMode, KilledVobbleIsRecordedWithCause5) {
    char folder[] = "/tmp/roduzuz-target-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    std::strcpy(gFile, "Target");
    SetFiles();
    Vobble victim = At(510, 500, 77);
    gRoduzuz = {victim};
    gVobbleTarget = true;
    Target();
    EXPECT_TRUE(gRoduzuz.empty());
    CloseFiles();
    std::string individuals = ReadAll("Target Individuals Rep 1.txt");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_NE(individuals.find("Killed_By_Predator\t"), std::string::npos) << individuals;
    EXPECT_NE(individuals.find("\t510\t500\t"), std::string::npos) << "its place is written";
    InitGlobals();  // CloseFiles released the world grid
}

}  // namespace

// The window, and with it the GL context, is opened first, because SetUpView and changeSize draw
// into it; glutInit also takes its own options out of argv before GoogleTest reads the rest.
int main(int argc, char** argv) {
    OpenTestWindow(&argc, argv);
    InitGlobals();
    ReadData();
    // No texture folder: the view opens without images all the same.
    std::strcpy(gTexFilePath, "no-textures-here\\");
    SetUpView();
    // Setting the projection for 800 x 600 here matches the window's size, so the tests' frames
    // draw as in the real view.
    changeSize(800, 600);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
