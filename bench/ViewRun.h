// A whole run driven by the 3-D view's frames in the current GLUT window, as
// the view's main loop drives it but without its end (no banner, no exit):
// the frame's simulation steps, then the keys, camera, scene and overlay. For
// seeded::Run, shared by the view benchmark and the tests of fast-forward.
#pragma once

#include <GL/freeglut.h>

#include "model/Globals.h"
#include "view/Graphics.h"

namespace seeded {

// Frames drawn by the last DriveViewFrames.
inline long sViewFrames = 0;
// Whether the frames draw the field (the G key's switch), as Graphics starts.
inline bool sViewField = true;

inline void DriveViewFrames() {
    sViewFrames = 0;
    gExitFlag = 1;
    gGraphLook = sViewField;  // the settings leave it off
    for (;;) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunFrameSteps();
        if (gExitFlag == 2) return;
        DrawFrame();
        glutMainLoopEvent();
        sViewFrames++;
    }
}

}  // namespace seeded
