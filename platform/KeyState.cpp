// The key-state table behind GetKeyState.
#include "platform/KeyState.h"

#include <cctype>

namespace {
bool gKeyDown[256];

bool Valid(int vk) { return vk > 0 && vk < 256; }
}  // namespace

short GetKeyState(int virtualKey) {
    return Valid(virtualKey) && gKeyDown[virtualKey] ? static_cast<short>(0x8000) : 0;
}

void KeyStatePress(int virtualKey) {
    if (Valid(virtualKey)) gKeyDown[virtualKey] = true;
}

void KeyStateRelease(int virtualKey) {
    if (Valid(virtualKey)) gKeyDown[virtualKey] = false;
}

void KeyStateReset() {
    for (bool& down : gKeyDown) down = false;
}

int VirtualKeyFromChar(int c) {
    if (c >= 'a' && c <= 'z') return std::toupper(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    switch (c) {
        case ' ': return VK_SPACE;
        case 27: return VK_ESCAPE;
        case ',': case '<': return VK_OEM_COMMA;
        case '.': case '>': return VK_OEM_PERIOD;
        default: return 0;
    }
}
