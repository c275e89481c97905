#include "view/gui/Mouse.h"

#include <GL/freeglut.h>

#include <cmath>

#include "model/Globals.h"

namespace {

const double kDegToRad = 0.0174532925199432;
// GLUT reports the wheel as buttons 3 (away from the user) and 4.
const int kWheelUp = 3;
const int kWheelDown = 4;

bool gDragging = false;
int gLastX = 0, gLastY = 0;
// Drag not yet turned into whole degrees.
int gRestX = 0, gRestY = 0;

// Whole degrees, as the arrow keys keep the angle.
void Turn(int degrees) {
    gCameraTargetAngle = static_cast<int>(gCameraTargetAngle + degrees) % 360;
}

void Tilt(int degrees) {
    double tilt = gCameraTargetTilt + degrees;
    if (tilt > 90) tilt = 90;
    if (tilt < -90) tilt = -90;
    gCameraTargetTilt = tilt;
}

void MoveAlongView(double distance) {
    double o = gCameraOrientation * kDegToRad;
    gCameraTargetX += distance * std::sin(o);
    gCameraTargetY += distance * std::cos(o);
}

}  // namespace

void RegisterMouse() {
    glutMouseFunc(MouseButton);
    glutMotionFunc(MouseMotion);
}

void MouseButton(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON) {
        gDragging = state == GLUT_DOWN;
        gLastX = x;
        gLastY = y;
        gRestX = gRestY = 0;
    } else if (state == GLUT_DOWN && button == kWheelUp) {
        MoveAlongView(kWheelStep);
    } else if (state == GLUT_DOWN && button == kWheelDown) {
        MoveAlongView(-kWheelStep);
    }
}

// Dragging to the right turns the camera as the Right arrow does, dragging
// down tilts it as the period key does.
void MouseMotion(int x, int y) {
    if (!gDragging) return;
    gRestX += x - gLastX;
    gRestY += y - gLastY;
    gLastX = x;
    gLastY = y;
    int turn = gRestX / kDragPixelsPerDegree;
    int tilt = gRestY / kDragPixelsPerDegree;
    gRestX -= turn * kDragPixelsPerDegree;
    gRestY -= tilt * kDragPixelsPerDegree;
    if (turn != 0) Turn(-turn);
    if (tilt != 0) Tilt(tilt);
}
