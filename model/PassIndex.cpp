// The two indexes of an organism pass. The food index (bit sets per band of
// rows and of columns) is checked against the food's positions as each pass
// starts and rebuilt when they changed (they never change during a pass); the
// list of fertile organisms is made as each pass starts and kept current
// through it. Why the searches stay exact is told in PassIndex.h.
#include "model/PassIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/Globals.h"

bool gPassIndexesActive = false;
std::vector<int> gFertileFiled;
int gFertileTracked = 0;
std::vector<FoodMemo> gFoodMemos;
uint64_t gFoodGeneration = 0;

namespace {

// Food: per band of kFoodBand rows, and per band of as many columns, the set of
// items lying in it, as bits over the item indices (word w, bit b = item
// 64 w + b). A query box is a range of row bands and a range of column bands;
// for any range, the union of its sets is the union of two precomputed unions of
// 2^level bands that cover it (sparse tables), so a query costs a few word
// operations per 64 items whatever its size, and the items of the box come out
// of the bits in ascending index, which is the order of the full scan, without
// a sort. The tables are rebuilt only when a pass starts with another layout
// (sFoodLayout holds the position of every item, by index).
const int kFoodBand = 32;
const int kFoodBands = (std::max(MaxX, MaxY) + kFoodBand - 1) / kFoodBand;
std::vector<std::pair<int, int>> sFoodLayout;
bool sFoodBuilt = false;
int sFoodWords = 0;   // words per set
int sFoodLevels = 0;  // levels of each table: unions of 1, 2, 4, ... bands
// sFoodRows[(level * kFoodBands + band) * sFoodWords + w]: word w of the union of
// row bands band .. band + 2^level - 1 (columns alike in sFoodColumns).
std::vector<uint64_t> sFoodRows, sFoodColumns;
// A bit set for every item not eaten (and perhaps for some eaten ones), made
// as each pass starts; an item eaten during the pass has its bit cleared.
// sFoodLastLive is the set of the pass before.
std::vector<uint64_t> sFoodLive, sFoodLastLive;
// The food list as it stood when the tables and sFoodLive last matched it, as
// of the last build and the eating told since (FoodEatenInPass marks the copy
// as the search marks the item). A pass that finds the list as it was then
// (most do: food is restocked once per time unit) keeps both as they are, for
// a compare of a few kilobytes instead of a look at every item; eating that
// was not told makes the lists differ, and the next pass builds anew.
std::vector<Resource> sFoodSeen;

int FoodBand(int c) { return c < 0 ? 0 : std::min(c / kFoodBand, kFoodBands - 1); }

void BuildFoodTable(std::vector<uint64_t>& table, bool rows) {
    const int words = sFoodWords;
    table.assign(static_cast<size_t>(sFoodLevels) * kFoodBands * words, 0);
    for (int i = 0; i < static_cast<int>(sFoodLayout.size()); i++) {
        const int band = FoodBand(rows ? sFoodLayout[i].second : sFoodLayout[i].first);
        table[static_cast<size_t>(band) * words + (i >> 6)] |= uint64_t{1} << (i & 63);
    }
    for (int level = 1; level < sFoodLevels; level++) {
        const int half = 1 << (level - 1);
        uint64_t* to = table.data() + static_cast<size_t>(level) * kFoodBands * words;
        const uint64_t* from = table.data() + static_cast<size_t>(level - 1) * kFoodBands * words;
        for (int band = 0; band + 2 * half <= kFoodBands; band++) {
            for (int w = 0; w < words; w++)
                to[band * words + w] = from[band * words + w] | from[(band + half) * words + w];
        }
    }
}

bool FoodAsSeen() {
    // (An empty list has no storage to compare: memcmp may not be given it.)
    return sFoodBuilt && sFoodSeen.size() == gResources.size() &&
           (gResources.empty() ||
            std::memcmp(sFoodSeen.data(), gResources.data(), gResources.size() * sizeof(Resource)) == 0);
}

void NoteFoodSeen() { sFoodSeen.assign(gResources.begin(), gResources.end()); }

void BuildFood() {
    if (FoodAsSeen()) return;
    const int n = static_cast<int>(gResources.size());
    bool moved = !sFoodBuilt || static_cast<int>(sFoodLayout.size()) != n;
    sFoodLastLive.swap(sFoodLive);
    sFoodLive.assign((n + 63) / 64, 0);
    // Without a branch per item: this runs at the start of every pass.
    const Resource* items = gResources.data();
    if (!moved) {
        int differ = 0;
        for (int i = 0; i < n; i++)
            differ |= (sFoodLayout[i].first ^ items[i].X) | (sFoodLayout[i].second ^ items[i].Y);
        moved = differ != 0;
    }
    for (int w = 0; w < static_cast<int>(sFoodLive.size()); w++) {
        uint64_t live = 0;
        const int end = std::min(n - 64 * w, 64);
        for (int b = 0; b < end; b++) live |= static_cast<uint64_t>(items[64 * w + b].Eaten == 0) << b;
        sFoodLive[w] = live;
    }
    bool revived = moved;
    for (size_t w = 0; !revived && w < sFoodLive.size(); w++) revived = (sFoodLive[w] & ~sFoodLastLive[w]) != 0;
    if (revived) gFoodGeneration += 1;
    if (moved) {
        sFoodLayout.clear();
        for (const Resource& r : gResources) sFoodLayout.emplace_back(r.X, r.Y);
        sFoodBuilt = true;
        sFoodWords = (n + 63) / 64;
        sFoodLevels = 1;
        while ((2 << (sFoodLevels - 1)) <= kFoodBands) sFoodLevels += 1;
        BuildFoodTable(sFoodRows, true);
        BuildFoodTable(sFoodColumns, false);
    }
    NoteFoodSeen();
}

// Word pointers of the two unions of 2^level bands that cover bands b0 .. b1.
void CoverBands(const std::vector<uint64_t>& table, int b0, int b1, const uint64_t*& lo,
                const uint64_t*& hi) {
    const int level = 31 - __builtin_clz(static_cast<unsigned>(b1 - b0 + 1));
    const uint64_t* base = table.data() + static_cast<size_t>(level) * kFoodBands * sFoodWords;
    lo = base + static_cast<size_t>(b0) * sFoodWords;
    hi = base + static_cast<size_t>(b1 - (1 << level) + 1) * sFoodWords;
}

// The food memos (gFoodMemos, PassIndex.h): a memo holds every item not eaten
// then within reach + kMemoMargin + 1 of the place it was made at, by
// ascending index. Anyone within kMemoMargin of that place, looking as far, in
// the same generation, finds in it every item it can see (by the triangle
// inequality), so a memo is kept per list slot and checked at each use; a
// death that moves the slots, or anything else that moved an organism, only
// costs a new memo. A generation lasts while no item moves and none eaten is
// put back (both checked as each pass starts; items are restocked between
// passes); gFoodGeneration counts them, so that the memos know which one they
// were made in.
//
// Makes the memo anew at (x, y): the items not eaten within reach + kMemoMargin
// + 1. Kept out of line: most searches find their memo still good.
__attribute__((noinline)) void RenewMemo(FoodMemo& memo, int x, int y, int reach) {
    memo.x = x;
    memo.y = y;
    memo.reach = reach;
    memo.generation = gFoodGeneration;
    const int far = reach + kMemoMargin;
    const long long farLimit = (far + 1LL) * (far + 1LL);
    const uint64_t *rowLo, *rowHi, *colLo, *colHi;
    CoverBands(sFoodRows, FoodBand(y - far), FoodBand(y + far), rowLo, rowHi);
    CoverBands(sFoodColumns, FoodBand(x - far), FoodBand(x + far), colLo, colHi);
    // The items of the box are written in turn and kept or not without a
    // branch: many of them lie in the box's corners, beyond the circle,
    // and which ones is hard to foretell.
    const std::pair<int, int>* at = sFoodLayout.data();
    std::vector<FoodSpot>& items = memo.items;
    size_t count = 0;
    for (int w = 0; w < sFoodWords; w++) {
        uint64_t bits = (rowLo[w] | rowHi[w]) & (colLo[w] | colHi[w]) & sFoodLive[w];
        if (bits == 0) continue;
        if (items.size() < count + 64) items.resize(count + 64);
        FoodSpot* out = items.data();
        for (; bits != 0; bits &= bits - 1) {
            const int i = w * 64 + __builtin_ctzll(bits);
            const long long dx = at[i].first - x, dy = at[i].second - y;
            out[count] = FoodSpot{at[i].first, at[i].second, i};
            count += dx * dx + dy * dy <= farLimit;
        }
    }
    memo.count = count;
}

// Fertile organisms (gFertileFiled, PassIndex.h): few are fertile at any time
// (a female stays fertile only until the first male meets her; about one on a
// default field), so a search reads their places from the list itself, where
// they are always current. Elements from gFertileTracked on were appended
// since and are taken in by CatchUp.

// Organisms appended since the last look, after every tracked one.
void CatchUp() {
    const int n = static_cast<int>(gRoduzuz.size());
    const Vobble* list = gRoduzuz.data();
    for (int i = gFertileTracked; i < n; i++) {
        if (IsFertile(list[i])) gFertileFiled.push_back(i);
    }
    gFertileTracked = n;
}

void BuildFertile() {
    gFertileFiled.clear();
    gFertileTracked = 0;
    CatchUp();
}

// Tracked organism i is fertile: filed in order unless it is already.
void FileFertile(int i) {
    const auto at = std::lower_bound(gFertileFiled.begin(), gFertileFiled.end(), i);
    if (at == gFertileFiled.end() || *at != i) gFertileFiled.insert(at, i);
}

}  // namespace

void BeginPassIndexes() {
    gPassIndexesActive = !FullScans();
    if (!gPassIndexesActive) return;
    BuildFood();
    BuildFertile();
}

void EndPassIndexes() { gPassIndexesActive = false; }

void ForgetPassIndexes() {
    sFoodBuilt = false;
    sFoodLayout.clear();
    sFoodSeen.clear();
    sFoodLive.clear();
    sFoodLastLive.clear();
    gFoodMemos.clear();
    gFoodGeneration += 1;
    gFertileFiled.clear();
    gFertileTracked = 0;
}

void PassIndexFertile(int i) {
    if (!gPassIndexesActive) return;
    if (gFertileTracked < static_cast<int>(gRoduzuz.size())) CatchUp();
    FileFertile(i);
}

void PassIndexErase(int i) {
    if (!gPassIndexesActive) return;
    // The memos follow their organisms down the list (a memo in the wrong
    // slot would only be made again).
    if (i < static_cast<int>(gFoodMemos.size())) gFoodMemos.erase(gFoodMemos.begin() + i);
    if (i >= gFertileTracked) return;  // never taken in: nothing filed
    gFertileFiled.erase(std::remove(gFertileFiled.begin(), gFertileFiled.end(), i), gFertileFiled.end());
    for (int& j : gFertileFiled) j -= j > i;
    gFertileTracked -= 1;
}

FoodSpots FoodAroundRenewed(int slot, int x, int y, int reach) {
    if (reach < 0) return FoodSpots{nullptr, nullptr};
    if (!gPassIndexesActive) BuildFood();
    if (slot >= static_cast<int>(gFoodMemos.size())) gFoodMemos.resize(slot + 1);
    FoodMemo& memo = gFoodMemos[slot];
    if (!MemoServes(memo, x, y, reach)) RenewMemo(memo, x, y, reach);
    return memo.Spots();
}

void FoodEatenInPass(int k) {
    if (!gPassIndexesActive) return;
    sFoodLive[k >> 6] &= ~(uint64_t{1} << (k & 63));
    sFoodSeen[k].Eaten = 1;
}

void FertileNear(int x, int y, int reach, std::vector<int>& out) {
    out.clear();
    if (reach < 0) return;
    if (!gPassIndexesActive) BuildFertile();
    else if (gFertileTracked < static_cast<int>(gRoduzuz.size())) CatchUp();
    // Every element that lies within distance reach of (x, y), as the mate
    // search measures distance (the square root of the summed squares,
    // correctly rounded), has dx^2 + dy^2 <= (reach + 1)^2. Those no longer
    // fertile leave the list on the way.
    const long long limit = (reach + 1LL) * (reach + 1LL);
    size_t kept = 0;
    for (const int j : gFertileFiled) {
        const Vobble& f = gRoduzuz[j];
        if (!IsFertile(f)) continue;
        gFertileFiled[kept++] = j;
        const long long dx = f.X - x, dy = f.Y - y;
        if (dx * dx + dy * dy <= limit) out.push_back(j);
    }
    gFertileFiled.resize(kept);
}
