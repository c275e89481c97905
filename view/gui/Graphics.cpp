// The view window and its frame loop: one simulation step per frame (more when
// fast-forwarded), the keys polled through the platform key state, the chase
// camera, and the end of the program inside a frame once the run is over or the
// user pressed Escape.
#include "view/gui/Graphics.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "chart/gui/LiveChart.h"
#include "chart/gui/ViewChart.h"
#include "model/Globals.h"
#include "platform/KeyState.h"
#include "platform/gui/KeyEventsGlut.h"
#include "platform/gui/WindowBorder.h"
#include "run/Schedule.h"
#include "view/Draw.h"
#include "view/gui/Mouse.h"
#include "view/Overlay.h"
#include "view/TextureManager.h"

namespace {

const double kDegToRad = 0.0174532925199432;

int gWindow = 1;

bool Down(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// Down now, or tapped since the last frame. The press is taken either way, so
// that it cannot act later (Space pressed outside target mode must not kill
// once target mode is on).
bool DownOrTapped(int virtualKey) {
    bool tapped = KeyStateTakePress(virtualKey);
    return Down(virtualKey) || tapped;
}

// A press acts in the next frame however short it was; a held key repeats at
// the changes of the wall-clock second, from its first whole second on.
bool Toggled(int virtualKey) {
    if (KeyStateTakePress(virtualKey)) return true;
    return gKeyCheck == 0 && Down(virtualKey) && KeyStateHeldSeconds(virtualKey) >= 1;
}

// ---- the end of the view ----
// Once the run is over, or stopped, the banner shows until a key or a click,
// or for seven seconds of the whole-second clock; then the window is destroyed
// and the main loop returns. The window is gone from the screen before the
// caller closes the files and opens the Results window, which otherwise would
// open behind a window nobody removes.
bool gBannerComplete = true;
std::time_t gBannerUntil = 0;
bool gBannerShown = false;
bool gViewClosing = false;
const int kBannerSeconds = 7;
const useconds_t kBannerPollMicroseconds = 20000;

void CloseView() {
    if (gViewClosing) return;
    gViewClosing = true;
    glutDestroyWindow(gWindow);
    glutLeaveMainLoop();
}

void BannerDisplay() {
    if (gViewClosing) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBanner(gBannerComplete);
    glutSwapBuffers();
}

void BannerIdle() {
    if (std::time(nullptr) >= gBannerUntil)
        CloseView();
    else
        usleep(kBannerPollMicroseconds);
}

void BannerKey(unsigned char, int, int) { CloseView(); }
void BannerSpecialKey(int, int, int) { CloseView(); }
void BannerClick(int, int state, int, int) {
    if (state == GLUT_DOWN) CloseView();
}

// The window shows nothing but the banner from now on, and waits for a key, a
// click or the end of its time without stepping or drawing the field.
void StartBanner(bool complete) {
    gBannerShown = true;
    gBannerComplete = complete;
    gBannerUntil = std::time(nullptr) + kBannerSeconds;
    glutDisplayFunc(BannerDisplay);
    glutIdleFunc(BannerIdle);
    glutKeyboardFunc(BannerKey);
    glutSpecialFunc(BannerSpecialKey);
    glutMouseFunc(BannerClick);
    glutMotionFunc(nullptr);
    BannerDisplay();
}

void CameraKeys() {
    if (Down(VK_LEFT))
        gCameraTargetAngle = static_cast<int>(gCameraTargetAngle + 1) % 360;
    if (Down(VK_RIGHT))
        gCameraTargetAngle = static_cast<int>(gCameraTargetAngle - 1) % 360;
    double o = gCameraOrientation * kDegToRad;
    if (Down(VK_UP)) {
        gCameraTargetX += 5 * std::sin(o);
        gCameraTargetY += 5 * std::cos(o);
    }
    if (Down(VK_DOWN)) {
        gCameraTargetX -= 3 * std::sin(o);
        gCameraTargetY -= 3 * std::cos(o);
    }
    if (Down('L') && gCameraTargetTilt >= -89) gCameraTargetTilt -= 1;
    if (Down(VK_OEM_PERIOD) && gCameraTargetTilt <= 89) gCameraTargetTilt += 1;
    if (Down('K') && gCameraPosZ <= 2000) {
        gCameraTargetZ += 5;
        gCameraPosZ += 5;
    }
    if (Down(VK_OEM_COMMA) && gCameraPosZ >= 5) {
        gCameraTargetZ -= 5;
        gCameraPosZ -= 5;
    }
}

}  // namespace

int Graphics() {
    OpenView();
    glutMainLoop();
    return 0;
}

void OpenView() {
    static char name[] = "Roduzuz";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    // Closing the window through the window manager returns from the main
    // loop instead of ending the process there, so that the caller still
    // completes and closes the output files.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(gScreenWidth, gScreenHeight);
    gWindow = glutCreateWindow("Roduzuz!");
    glutFullScreen();
    ClearWindowBorder();
    SetUpView();
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutReshapeFunc(changeSize);
    RegisterGlutKeyEvents();
    RegisterMouse();
    gExitFlag = 1;
    gGraphLook = true;
}

void changeSize(int width, int height) {
    if (height == 0) height = 1;
    PlaceFullScreenWindow();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    gluPerspective(45, static_cast<double>(width) / height, 10.0, 5500.0);
}

void display() {
    if (gViewClosing) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RunFrameSteps();
    if (gExitFlag == 2) {
        StartBanner(true);
        return;
    }
    DrawFrame();
}

void RunFrameSteps() {
    if (gExitFlag == 1) SetUpReplicate();
    if (gPauseAction) return;
    for (int i = 0; i < gStepsPerFrame && gExitFlag == 0; i++) {
        TakeTimeStep();
        OutputCheck();
        LiveChartAfterStep();
    }
}

void DrawFrame() {
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode ? GL_LINE : GL_FILL);
    CheckKeyboard2();
    if (gBannerShown) return;
    CheckKeyboard1();
    gKeyCheck = 1;
    if (gGraphLook) {
        DoCamera2(5);
        SetCamera2();
        DrawBlocks();
        DrawResources();
        DrawRoduzuz();
        if (gTargetMode) DrawCrosshair();
    }
    if (gOverlay) RenderOverlay();
    RenderChartPanel();
    RenderMarks();
    glColor3f(1, 1, 1);
    SwapMyBuffers();
}

void CheckKeyboard1() {
    if (Toggled('W')) gPolygonMode = !gPolygonMode;
    if (Toggled('P')) gPauseAction = !gPauseAction;
    if (Toggled('T')) {
        if (gVobbleInfo) gVobbleInfo = false;
        gTargetMode = !gTargetMode;
    }
    if (Toggled('R')) {
        gVobbleTarget = !gVobbleTarget;
        gVobbleInfo = false;
    }
    if (Toggled('O')) gOverlay = !gOverlay;
    if (Toggled('I')) {
        if (!gVobbleInfo) {
            gTargetMode = true;
            gVobbleTarget = true;
        }
        gVobbleInfo = !gVobbleInfo;
    }
    if (Toggled('A')) gAlleleLook = !gAlleleLook;
    if (Toggled('G')) gGraphLook = !gGraphLook;
    if (Toggled('C')) gSlowCamera = !gSlowCamera;
    if (Toggled(VK_OEM_PLUS)) FasterSteps();
    if (Toggled(VK_OEM_MINUS)) SlowerSteps();
    if (Toggled('H')) gHelpShown = !gHelpShown;
    if (Toggled('V')) gChartLook = !gChartLook;
}

void CheckKeyboard2() {
    if (DownOrTapped(VK_ESCAPE)) {
        StartBanner(false);
        return;
    }
    if (gSlowCamera) gSlowCameraCount += 1;
    if (gSlowCameraCount == 10 || !gSlowCamera) {
        CameraKeys();
        gSlowCameraCount = 0;
    }
    if (DownOrTapped(VK_SPACE) && gTargetMode) Target();
}

void SwapMyBuffers() {
    glutSwapBuffers();
    gFPScounter += 1;
    std::time_t now = std::time(nullptr);
    int second = std::localtime(&now)->tm_sec;
    if (second != gFPStimer) {
        gFPS = gFPScounter;
        gFPStimer = second;
        gFPScounter = 0;
        gKeyCheck = 0;
    }
}
