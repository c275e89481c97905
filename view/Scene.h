// The 3-D view's drawing without any toolkit (OpenGL and GLU only): the view
// state beyond the model's globals, the GL set-up, the chase camera, and the
// field with target mode (Scene.cpp). The window, keys, mouse and frame loop
// that drive it sit in view/gui/; an off-screen renderer can use this alone.
#pragma once

#include "model/Vobble.h"

// ---- view state beyond the model's globals ----
// Simulation steps taken per frame (fast-forward), one of kSpeeds.
extern int gStepsPerFrame;
const int kSpeeds[] = {1, 2, 5, 10, 20, 50, 100};
// The key table is shown over the view.
extern bool gHelpShown;
// The information view found a Vobble under the crosshair in the last frame
// that drew it (gLook holds its record); otherwise it says "Nothing here".
extern bool gLookFound;

// The next speed up or down from gStepsPerFrame; stays at the ends.
void FasterSteps();
void SlowerSteps();

// GL state, textures and display lists for the current GL context.
void SetUpView();

// Eases the eye `iterations` times towards its goal around the steered
// reference point and derives the view's orientation and tilt.
void DoCamera2(int iterations);
// Loads the view transformation of the current camera.
void SetCamera2();

// ---- scene ----
const double kTargetRadius = 27;

void DrawBlocks();
void DrawResources();
void DrawRoduzuz();
void DrawVobble(Vobble& v);
void DrawEgg(Vobble& v);
// The display list of a hatched Vobble's model, 0 for none.
int BodyListFor(const Vobble& v);
// The crosshair; with the information view on, the first Vobble under it is
// marked and copied to gLook.
void DrawCrosshair();
void LookAt(Vobble& v);
// Kills the Roduzuz or removes the food under the crosshair.
void Target();
// The point of the field straight ahead of the camera.
void CrosshairPoint(double& cx, double& cy);
