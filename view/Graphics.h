// The 3-D view: the full-screen window and its frame loop, the chase camera
// and the keys (Graphics.cpp), and the drawing of the field with target mode
// (GraphicsScene.cpp).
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

// Opens the view and runs the frame loop until the run is over or stopped and
// its banner has been shown, or the window was closed from outside; the
// window is destroyed by then, and the caller closes the files.
int Graphics();
// GL state, textures and display lists for the current window; the part of
// Graphics that needs a window but not the main loop.
void SetUpView();
// Graphics up to its main loop: the full-screen window, the view's GL state,
// its callbacks, and gExitFlag = 1 for the first replicate.
void OpenView();

// One frame: the simulation steps, the keys, the camera, the scene, the overlay.
void display();
// The simulation side of a frame: sets up a replicate when one is due, then,
// unless paused, takes gStepsPerFrame steps with their output checks, fewer
// when the replicate ends (the next one starts in the next frame).
void RunFrameSteps();
// The rest of a frame once the run goes on: keys, camera, scene, overlay, swap.
void DrawFrame();
void changeSize(int width, int height);

// Eases the eye `iterations` times towards its goal around the steered
// reference point and derives the view's orientation and tilt.
void DoCamera2(int iterations);
// Loads the view transformation of the current camera.
void SetCamera2();
// Mode keys: each acts in the first frame after its press, however short;
// held, it acts again at each change of the wall-clock second once it has been
// down for a whole second.
void CheckKeyboard1();
// Escape, the camera keys and Space; read every frame.
void CheckKeyboard2();
// Shows the frame; counts frames per second and re-opens the toggle keys when
// the wall-clock second changes.
void SwapMyBuffers();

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
