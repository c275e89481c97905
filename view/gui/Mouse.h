// The mouse in the 3-D view: dragging with the left button turns the camera
// around its reference point (left and right) and tilts it (up and down, within
// the same -90 to 90 as the keys); the wheel moves the reference point forward
// and back along the view.
#pragma once

// Pixels of drag per degree of turn or tilt.
const int kDragPixelsPerDegree = 2;
// Field units per notch of the wheel.
const double kWheelStep = 25;

// Registers the mouse callbacks on the current GLUT window.
void RegisterMouse();
// The GLUT callbacks, also called by the tests.
void MouseButton(int button, int state, int x, int y);
void MouseMotion(int x, int y);
