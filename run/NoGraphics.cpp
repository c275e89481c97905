// placeholder until this unit is built; every routine here is replaced.
#include "run/NoGraphics.h"
void NoGraphics() {}
void CheckKeyboard3() {}
