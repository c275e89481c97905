// The 3-D view's window (GLUT): the full-screen window and its frame loop, the
// keys and the toggles, around the drawing of view/Scene.h.
#pragma once

#include "view/Scene.h"

// Opens the view and runs the frame loop until the run is over or stopped and
// its banner has been shown, or the window was closed from outside; the
// window is destroyed by then, and the caller closes the files.
int Graphics();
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

// Mode keys: each acts in the first frame after its press, however short;
// held, it acts again at each change of the wall-clock second once it has been
// down for a whole second.
void CheckKeyboard1();
// Escape, the camera keys and Space; read every frame.
void CheckKeyboard2();
// Shows the frame; counts frames per second and re-opens the toggle keys when
// the wall-clock second changes.
void SwapMyBuffers();
