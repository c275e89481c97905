// placeholder until this unit is built; every routine here is replaced.
#include "view/Graphics.h"
int Graphics() { return 1; }
