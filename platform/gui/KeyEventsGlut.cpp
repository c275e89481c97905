// GLUT key events into the key-state table. Auto-repeat is ignored, so a held
// key gives one press and one release. GLUT reports a shifted letter as upper
// case on press but may report it lower case on release; VirtualKeyFromChar is
// case-free, so the key is released either way.
#include "platform/gui/KeyEventsGlut.h"

#include <GL/freeglut.h>

#include "platform/KeyState.h"

namespace {

void KeyDown(unsigned char key, int, int) { KeyStatePress(VirtualKeyFromChar(key)); }
void KeyUp(unsigned char key, int, int) { KeyStateRelease(VirtualKeyFromChar(key)); }
void SpecialDown(int key, int, int) { KeyStatePress(VirtualKeyFromGlutSpecial(key)); }
void SpecialUp(int key, int, int) { KeyStateRelease(VirtualKeyFromGlutSpecial(key)); }

// Releases of keys let go outside the window never arrive; forgetting every
// key when the pointer leaves keeps none stuck down.
void Entry(int state) {
    if (state == GLUT_LEFT) KeyStateReset();
}

}  // namespace

int VirtualKeyFromGlutSpecial(int key) {
    switch (key) {
        case GLUT_KEY_LEFT: return VK_LEFT;
        case GLUT_KEY_RIGHT: return VK_RIGHT;
        case GLUT_KEY_UP: return VK_UP;
        case GLUT_KEY_DOWN: return VK_DOWN;
        case GLUT_KEY_HOME: return VK_HOME;
        default: return 0;
    }
}

void RegisterGlutKeyEvents() {
    glutIgnoreKeyRepeat(1);
    glutKeyboardFunc(KeyDown);
    glutKeyboardUpFunc(KeyUp);
    glutSpecialFunc(SpecialDown);
    glutSpecialUpFunc(SpecialUp);
    glutEntryFunc(Entry);
}
