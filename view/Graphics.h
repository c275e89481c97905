// The 3-D view: the full-screen window and its frame loop.
#pragma once

// Opens the view and runs the frame loop; never returns.
int Graphics();
