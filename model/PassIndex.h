// Spatial indexes for the organism pass (VobbleAction), so that the food search
// and the mate search look only at the elements that can pass their distance
// tests instead of at whole lists.
//
// Why the results stay exactly those of full scans: an element that fails a
// search's distance test is skipped with no side effect (the line-of-sight
// test is pure), so leaving it out changes nothing; every element that can
// pass lies within a distance `reach` of the searcher, and the queries return
// all of those, in ascending list index, which is the order of the full scan.
// The searches then run their own exact tests on each candidate, reading its
// state at that moment.
//
// Both indexes are made current as a pass starts, so changes between passes
// (restocking, migrants, the bottleneck, the 3-D view's target mode marking
// food eaten or killing organisms) need no hooks.
//  - Food: positions change only in SetResources and ReplenishResources, which
//    never run during a pass; an item keeps its index, and Eaten is read by the
//    search itself. Which items are not eaten is taken as each pass starts
//    (unless the list is byte for byte as the last pass left it), and the
//    search reports what it eats (FoodEatenInPass), so that eaten items need
//    not be looked at. The index of positions is kept from pass to pass while
//    every item lies where it lay (checked as each pass starts).
//  - Fertile organisms (FertFlag 3): during a pass an organism moves, and
//    becomes fertile, only in its own turn (a male's contact only ends a
//    female's fertility, and the search reads FertFlag itself, so an organism
//    filed but no longer fertile costs a look and changes nothing). Their
//    places are read from the list at each query, so moves need no report.
//    Deaths erase from the list and eggs are appended. The pass reports each
//    organism fertile after its turn and each death (PassIndexFertile,
//    PassIndexErase); appended elements are taken in as found before the next
//    query.
#pragma once

#include <vector>

#include "model/Globals.h"

// Builds both indexes from gResources and gRoduzuz; the searches use them,
// kept current by the calls below, until EndPassIndexes. Does nothing in the
// plain mode. Outside a pass (a test calling a search directly) each query
// builds what it needs from the lists as they stand.
void BeginPassIndexes();
void EndPassIndexes();

// Drops everything the indexes remember between passes (built food tables,
// food memos), as a new process has them: for a run continued from a saved
// state, which must go on the same whatever this process ran before.
void ForgetPassIndexes();

// Organism i has FertFlag 3 after its turn (it may have had it before).
void PassIndexFertile(int i);
// Organism i has been erased from gRoduzuz; later ones moved down by one.
void PassIndexErase(int i);

// A food item as the food index holds it: the place it lay at when filed
// (items move only between passes) and its index in gResources.
struct FoodSpot {
    int x, y;
    int index;
};
struct FoodSpots {
    const FoodSpot* first;
    const FoodSpot* last;
    const FoodSpot* begin() const { return first; }
    const FoodSpot* end() const { return last; }
};
// The food items around (x, y), by ascending index in gResources: among them
// every item not eaten within distance reach of (x, y), measured as the food
// search measures it (so with dx^2 + dy^2 <= (reach + 1)^2), and some further
// away or eaten since, which the caller tells apart itself. Valid until the
// next call. A negative reach gives none. slot is the searcher's index in
// gRoduzuz, under which the items around its place are remembered for its
// next search. (Inline below: most searches find their memo good.)
inline FoodSpots FoodAround(int slot, int x, int y, int reach);
// Food item k was eaten during the pass: later searches may leave it out.
void FoodEatenInPass(int k);
// Every organism with FertFlag 3 within distance reach of (x, y), measured as
// the mate search measures it, and perhaps a few more just beyond or no longer
// fertile, by ascending index in gRoduzuz, into out (replaced).
void FertileNear(int x, int y, int reach, std::vector<int>& out);

// ---- read by the inline questions below (model/PassIndex.cpp) ----
// Whether a pass is on (between BeginPassIndexes and EndPassIndexes).
extern bool gPassIndexesActive;
// Fertile organisms: the list indices of every tracked organism with FertFlag
// 3, ascending, and perhaps of some that no longer have it (dropped when a
// search finds them). Organisms from gFertileTracked on were appended since
// the last look at the list.
extern std::vector<int> gFertileFiled;
extern int gFertileTracked;

// The food around an organism's place, remembered from one pass to the next:
// organisms move a few cells per step, and food moves only when restocked.
// The memo of list slot i serves organism i (model/PassIndex.cpp tells how).
struct FoodMemo {
    int x = 0, y = 0;
    int reach = -1;
    uint64_t generation = 0;
    // The first `count` of `items` are the memo; the rest is room kept.
    std::vector<FoodSpot> items;
    size_t count = 0;
    FoodSpots Spots() const { return FoodSpots{items.data(), items.data() + count}; }
};
extern std::vector<FoodMemo> gFoodMemos;
extern uint64_t gFoodGeneration;
const int kMemoMargin = 64;

inline bool MemoServes(const FoodMemo& memo, int x, int y, int reach) {
    const long long mx = x - memo.x, my = y - memo.y;
    return memo.generation == gFoodGeneration && memo.reach == reach &&
           mx * mx + my * my <= kMemoMargin * kMemoMargin;
}

// FoodAround when the memo must be made (or the indexes are not on).
FoodSpots FoodAroundRenewed(int slot, int x, int y, int reach);

inline FoodSpots FoodAround(int slot, int x, int y, int reach) {
    if (gPassIndexesActive && reach >= 0 && slot < static_cast<int>(gFoodMemos.size()) &&
        MemoServes(gFoodMemos[slot], x, y, reach))
        return gFoodMemos[slot].Spots();
    return FoodAroundRenewed(slot, x, y, reach);
}

// Whether a mate search may find a fertile organism at all: no, in a pass
// that has looked at every organism and filed none. Most passes are so for
// most of their length (a female stays fertile only until a male meets her).
inline bool FertileMayBeNear() {
    return !gPassIndexesActive || !gFertileFiled.empty() ||
           gFertileTracked < static_cast<int>(gRoduzuz.size());
}
