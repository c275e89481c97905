// The headless run window: two progress bars and the Escape key, driving the
// run schedule step by step between passes of the toolkit's main loop.
#pragma once

void NoGraphics();
void CheckKeyboard3();
