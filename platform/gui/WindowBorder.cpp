/*
 * Fixes where the current GL context's X window sits for full-screen use, through Xlib calls on
 * the display and drawable that GLX reports as current. Both public routines first ask
 * CurrentWindow for that pair and do nothing when either is missing. Each change is flushed at
 * once so the server applies it without waiting for a later request.
 */
#include "platform/gui/WindowBorder.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
bool CurrentWindow(Display** display, Window* window) {
    *display = glXGetCurrentDisplay();
    *window = glXGetCurrentDrawable();
    return *display != nullptr && *window != 0;
}
}  // namespace

void ClearWindowBorder() {
    Display* display;
    Window window;
    if (!CurrentWindow(&display, &window)) return;
    XSetWindowBorderWidth(display, window, 0);
    XFlush(display);
}

bool PlaceFullScreenWindow() {
    Display* display;
    Window window;
    if (!CurrentWindow(&display, &window)) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return false;
    Screen* screen = a.screen;
    if (a.width != WidthOfScreen(screen) || a.height != HeightOfScreen(screen)) return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, RootWindowOfScreen(screen), 0, 0, &x, &y, &child);
    // A window already at the root's origin needs no move, so false: nothing was done.
    if (x == 0 && y == 0) return false;
    // Under a window manager the window sits in a frame of its own; only a
    // window of the root itself is moved.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    // Under a window manager the parent is a frame, not the root, and the window is left alone.
    if (parent != root) return false;
    XMoveWindow(display, window, 0, 0);
    XFlush(display);
    return true;
}
