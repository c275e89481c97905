// Food on the field: creating the items of a replicate, putting eaten items back
// at new places, and clearing the list. An item keeps its index in gResources
// for the whole replicate; restocking moves it rather than replacing it.
#include "model/Field.h"
#include "model/Globals.h"
#include "platform/Random.h"

namespace {

// A random floor cell at least 101 cells from each edge of the field. Most of
// the floor is free of blocks, so the redraws always end.
void DrawFreePlace(int& x, int& y) {
    do {
        x = Rand() % (gFieldX - 201) + 101;
        y = Rand() % (gFieldY - 201) + 101;
    } while (!CellIsFloor(x, y));
}

}  // namespace

void NewResource(int kind, int size, int x, int y) {
    gResources.push_back(Resource{x, y, 0, kind, size});
}

void SetResources() {
    for (int kind = 1; kind <= 3; kind++) {
        for (int size = 1; size <= 3; size++) {
            int count = gSetResources[3 * (kind - 1) + (size - 1)];
            for (int i = 0; i < count; i++) {
                int x, y;
                DrawFreePlace(x, y);
                NewResource(kind, size, x, y);
            }
        }
    }
}

void ReplenishResources() {
    for (Resource& r : gResources) {
        if (!r.Eaten) continue;
        r.Eaten = 0;
        DrawFreePlace(r.X, r.Y);
    }
}

void KillResourceList() { gResources.clear(); }
