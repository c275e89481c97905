// Key-state poll: "is this key down at this moment", asked with Windows
// virtual-key codes. The table is fed by our own windows' key press and
// release events, so a key pressed in another application is never seen.
// A tap that starts and ends between two polls is not seen by GetKeyState;
// KeyStateTakePress keeps every press until it is taken.
#pragma once

const int VK_SPACE = 0x20;
const int VK_ESCAPE = 0x1B;
const int VK_HOME = 0x24;
const int VK_LEFT = 0x25;
const int VK_UP = 0x26;
const int VK_RIGHT = 0x27;
const int VK_DOWN = 0x28;
const int VK_OEM_PLUS = 0xBB;   // the key of '=' and '+'
const int VK_OEM_COMMA = 0xBC;
const int VK_OEM_MINUS = 0xBD;  // the key of '-' and '_'
const int VK_OEM_PERIOD = 0xBE;

// Negative (high bit set) while the key is down, 0 otherwise.
short GetKeyState(int virtualKey);

void KeyStatePress(int virtualKey);
void KeyStateRelease(int virtualKey);
// Forgets every key, e.g. when our window loses the focus.
void KeyStateReset();

// True once for every press (a change from up to down) not yet taken, so a tap
// shorter than the time between two polls is still seen, and two taps between
// two polls are taken by two calls.
bool KeyStateTakePress(int virtualKey);
// Seconds since the key went down; 0 while it is up.
double KeyStateHeldSeconds(int virtualKey);

// Virtual-key code of a character key; letters are case-free ('p' and 'P' give
// 'P'). Returns 0 for keys the program does not use.
int VirtualKeyFromChar(int c);
