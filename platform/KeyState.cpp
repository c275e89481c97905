// The key-state table behind GetKeyState.
#include "platform/KeyState.h"

#include <cctype>
#include <chrono>

namespace {
bool gKeyDown[256];
int gKeyPresses[256];   // presses not yet taken by KeyStateTakePress
double gKeyDownSince[256];
double gKeyUpSince[256];
// The X server's auto-repeat of a held key, which starts after the key has
// been down for a while, comes as a release and a new press at the same
// moment; a press this soon after the release of a key held that long
// continues the hold.
const double kRepeatGap = 0.05;
const double kRepeatDelay = 0.2;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Valid(int vk) { return vk > 0 && vk < 256; }
}  // namespace

short GetKeyState(int virtualKey) {
    return Valid(virtualKey) && gKeyDown[virtualKey] ? static_cast<short>(0x8000) : 0;
}

void KeyStatePress(int virtualKey) {
    if (!Valid(virtualKey) || gKeyDown[virtualKey]) return;  // auto-repeat of a held key
    gKeyDown[virtualKey] = true;
    double now = Now();
    double up = gKeyUpSince[virtualKey], since = gKeyDownSince[virtualKey];
    if (since > 0 && up - since >= kRepeatDelay && now - up < kRepeatGap) return;
    gKeyPresses[virtualKey] += 1;
    gKeyDownSince[virtualKey] = now;
}

void KeyStateRelease(int virtualKey) {
    if (!Valid(virtualKey) || !gKeyDown[virtualKey]) return;
    gKeyDown[virtualKey] = false;
    gKeyUpSince[virtualKey] = Now();
}

void KeyStateReset() {
    for (bool& down : gKeyDown) down = false;
    for (int& presses : gKeyPresses) presses = 0;
    for (double& since : gKeyDownSince) since = 0;
}

bool KeyStateTakePress(int virtualKey) {
    if (!Valid(virtualKey) || gKeyPresses[virtualKey] == 0) return false;
    gKeyPresses[virtualKey] -= 1;
    return true;
}

double KeyStateHeldSeconds(int virtualKey) {
    if (!Valid(virtualKey) || !gKeyDown[virtualKey]) return 0;
    return Now() - gKeyDownSince[virtualKey];
}

int VirtualKeyFromChar(int c) {
    if (c >= 'a' && c <= 'z') return std::toupper(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    switch (c) {
        case ' ': return VK_SPACE;
        case 27: return VK_ESCAPE;
        case ',': case '<': return VK_OEM_COMMA;
        case '.': case '>': return VK_OEM_PERIOD;
        case '=': case '+': return VK_OEM_PLUS;
        case '-': case '_': return VK_OEM_MINUS;
        default: return 0;
    }
}
