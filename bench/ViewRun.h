// A whole run driven by the 3-D view's frames in the current GLUT window, as
// the view's main loop drives it but without its end (no banner, no exit):
// the frame's simulation steps, then the keys, camera, scene and overlay. For
// seeded::Run, shared by the view benchmark and the tests of fast-forward.
#pragma once

#include <GL/freeglut.h>

#include <cstdio>
#include <string>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "view/gui/Graphics.h"

namespace seeded {

// Frames drawn by the last DriveViewFrames.
inline long sViewFrames = 0;
// Whether the frames draw the field (the G key's switch), as Graphics starts.
inline bool sViewField = true;
// When not empty: the scene of every sShotEvery-th frame is written there as a
// PPM picture (frame-NNNNN.ppm), without the overlay, for comparing what two
// builds draw.
inline std::string sShotDir;
inline int sShotEvery = 25;

// Draws the frame's scene as DrawFrame will and reads it back before it is
// shown; the camera is put back so that the frame itself moves it as usual.
inline void WriteShot(long frame) {
    const double saved[] = {gCameraPosX, gCameraPosY, gCameraPosZ, gCameraTilt, gCameraOrientation};
    DoCamera2(5);
    SetCamera2();
    DrawBlocks();
    DrawResources();
    DrawRoduzuz();
    gCameraPosX = saved[0];
    gCameraPosY = saved[1];
    gCameraPosZ = saved[2];
    gCameraTilt = saved[3];
    gCameraOrientation = saved[4];
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    std::string pixels(static_cast<size_t>(w) * h * 3, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05ld.ppm", frame);
    FILE* f = std::fopen((sShotDir + name).c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6 %d %d 255\n", w, h);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
}

inline void DriveViewFrames() {
    sViewFrames = 0;
    gExitFlag = 1;
    gGraphLook = sViewField;  // the settings leave it off
    for (;;) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunFrameSteps();
        if (gExitFlag == 2) return;
        if (!sShotDir.empty() && gGraphLook && sViewFrames % sShotEvery == 0) WriteShot(sViewFrames);
        DrawFrame();
        glutMainLoopEvent();
        sViewFrames++;
    }
}

}  // namespace seeded
