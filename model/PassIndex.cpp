// The two indexes of an organism pass. The food index (bit sets per band of
// rows and of columns) is checked against the food's positions as each pass
// starts and rebuilt when they changed (they never change during a pass); the
// grid of fertile organisms is built as each pass starts and kept current
// through it. Why the searches stay exact is told in PassIndex.h.
#include "model/PassIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/Globals.h"

namespace {

// A square grid over the whole world grid, of cells Size x Size. Positions
// outside it fall into the border cells: the mapping stays monotone, so a query
// box still covers every cell an element inside the box can be filed under.
// (The edge is a constant so that the divisions compile to multiplications.)
template <int Size>
class CellGrid {
public:
    static constexpr int kColumns = (MaxX + Size - 1) / Size;
    static constexpr int kRows = (MaxY + Size - 1) / Size;
    static constexpr int kCells = kColumns * kRows;

    static int Column(int x) { return Band(x, kColumns); }
    static int Row(int y) { return Band(y, kRows); }
    static int Cell(int x, int y) { return Row(y) * kColumns + Column(x); }

private:
    static int Band(int c, int n) { return c < 0 ? 0 : std::min(c / Size, n - 1); }
};

// Cell edge: a mate query spans up to 399. Fewer, larger cells measured faster
// than a finer grid: a visit to a cell costs more than the distance test of a
// few more elements.
using FertileGrid = CellGrid<512>;

bool sActive = false;

// An element filed in a cell, with the position it was filed at, so that a
// query can leave out those beyond its circle without touching the lists.
struct Filed {
    int x, y;
    int index;
};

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
// The food list as it stood when the tables and sFoodLive last matched it: at
// the end of the last pass (its eating told to sFoodLive) or of the last
// build. A pass that finds the list as it was then (most do: food is restocked
// once per time unit) keeps both as they are, for a compare of a few
// kilobytes instead of a look at every item.
std::vector<Resource> sFoodSeen;

// The food around an organism's place, remembered from one pass to the next:
// organisms move a few cells per step, and food moves only when restocked. A
// memo holds every item not eaten then within reach + kMemoMargin + 1 of the
// place it was made at, by ascending index. Anyone within kMemoMargin of that
// place, looking as far, in the same generation, finds in it every item it can
// see (by the triangle inequality), so a memo is kept per list slot and
// checked at each use; a death that moves the slots, or anything else that
// moved an organism, only costs a new memo. A generation lasts while no item
// moves and none eaten is put back (both checked as each pass starts; items
// are restocked between passes); sFoodGeneration counts them, so that the
// memos know which one they were made in.
struct FoodMemo {
    int x = 0, y = 0;
    int reach = -1;
    uint64_t generation = 0;
    std::vector<FoodSpot> items;
};
std::vector<FoodMemo> sFoodMemos;
uint64_t sFoodGeneration = 0;
const int kMemoMargin = 24;

int FoodBand(int c) { return c < 0 ? 0 : std::min(c / kFoodBand, kFoodBands - 1); }

// Fertile organisms: per cell those filed there, in any order, and a bit per
// cell that holds any (most cells hold none); per tracked list index the cell it
// is filed under, or -1. Elements from sTracked on were appended since and are
// taken in by CatchUp.
static_assert(FertileGrid::kCells <= 64, "one bit per cell of the fertile grid");
std::vector<std::vector<Filed>> sFertileCells;
uint64_t sFertileOccupied = 0;
std::vector<int> sFiledCell;
int sTracked = 0;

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
    return sFoodBuilt && sFoodSeen.size() == gResources.size() &&
           std::memcmp(sFoodSeen.data(), gResources.data(), gResources.size() * sizeof(Resource)) == 0;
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
    if (revived) sFoodGeneration += 1;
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

Filed& EntryOf(int i) {
    std::vector<Filed>& cell = sFertileCells[sFiledCell[i]];
    return *std::find_if(cell.begin(), cell.end(), [i](const Filed& f) { return f.index == i; });
}

void Unfile(int i) {
    std::vector<Filed>& cell = sFertileCells[sFiledCell[i]];
    EntryOf(i) = cell.back();
    cell.pop_back();
    if (cell.empty()) sFertileOccupied &= ~(uint64_t{1} << sFiledCell[i]);
    sFiledCell[i] = -1;
}

// Files tracked element i, fertile, by its present place.
__attribute__((noinline)) void FileFertile(int i, const Vobble& v) {
    const int cell = FertileGrid::Cell(v.X, v.Y);
    if (cell == sFiledCell[i]) {
        Filed& entry = EntryOf(i);
        entry.x = v.X;
        entry.y = v.Y;
        return;
    }
    if (sFiledCell[i] >= 0) Unfile(i);
    sFertileCells[cell].push_back(Filed{v.X, v.Y, i});
    sFertileOccupied |= uint64_t{1} << cell;
    sFiledCell[i] = cell;
}

// Files tracked element i by its present state. Most organisms are neither
// fertile nor filed, at the cost of two reads.
inline void File(int i) {
    const Vobble& v = gRoduzuz[i];
    if (v.Record.data()[kFertFlag] == kFemaleFertile) {
        FileFertile(i, v);
    } else if (sFiledCell[i] >= 0) {
        Unfile(i);
    }
}

void CatchUp() {
    const int n = static_cast<int>(gRoduzuz.size());
    if (sTracked >= n) return;
    sFiledCell.resize(n, -1);
    for (int i = sTracked; i < n; i++) File(i);
    sTracked = n;
}

void BuildFertile() {
    sFertileCells.resize(FertileGrid::kCells);
    for (uint64_t bits = sFertileOccupied; bits != 0; bits &= bits - 1)
        sFertileCells[__builtin_ctzll(bits)].clear();
    sFertileOccupied = 0;
    const int n = static_cast<int>(gRoduzuz.size());
    sFiledCell.assign(n, -1);
    for (int i = 0; i < n; i++) {
        const Vobble& v = gRoduzuz[i];
        if (v.Record.data()[kFertFlag] == kFemaleFertile) FileFertile(i, v);
    }
    sTracked = n;
}

// Puts the indices a query gathered (each once, all below n) in ascending
// order; the cells of a query come in grid order, so the indices do not. A few
// are sorted by insertion; many are marked in a bit set over 0 .. n - 1 and read
// out in order, which costs n / 64 words instead of a sort.
void PutInOrder(std::vector<int>& found, int n) {
    const size_t kFew = 32;
    if (found.size() <= kFew) {
        for (size_t k = 1; k < found.size(); k++) {
            const int i = found[k];
            size_t j = k;
            for (; j > 0 && found[j - 1] > i; j--) found[j] = found[j - 1];
            found[j] = i;
        }
        return;
    }
    static std::vector<uint64_t> words;
    words.assign((n + 63) / 64, 0);
    for (int i : found) words[i >> 6] |= uint64_t{1} << (i & 63);
    found.clear();
    for (size_t w = 0; w < words.size(); w++) {
        for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
            found.push_back(static_cast<int>(w * 64) + __builtin_ctzll(bits));
    }
}

}  // namespace

void BeginPassIndexes() {
    sActive = !FullScans();
    if (!sActive) return;
    BuildFood();
    BuildFertile();
}

void EndPassIndexes() {
    if (sActive) NoteFoodSeen();
    sActive = false;
}

void PassIndexRefresh(int i) {
    if (!sActive) return;
    if (sTracked < static_cast<int>(gRoduzuz.size())) CatchUp();
    File(i);
}

void PassIndexErase(int i) {
    if (!sActive) return;
    // The memos follow their organisms down the list (a memo in the wrong
    // slot would only be made again).
    if (i < static_cast<int>(sFoodMemos.size())) sFoodMemos.erase(sFoodMemos.begin() + i);
    if (i >= sTracked) return;  // never taken in: nothing filed
    if (sFiledCell[i] >= 0) Unfile(i);
    for (int j = i + 1; j < sTracked; j++) {
        if (sFiledCell[j] >= 0) EntryOf(j).index = j - 1;
    }
    sFiledCell.erase(sFiledCell.begin() + i);
    sTracked -= 1;
}

FoodSpots FoodAround(int slot, int x, int y, int reach) {
    if (reach < 0) return FoodSpots{nullptr, nullptr};
    if (!sActive) BuildFood();
    if (slot >= static_cast<int>(sFoodMemos.size())) sFoodMemos.resize(slot + 1);
    FoodMemo& memo = sFoodMemos[slot];
    const long long mx = x - memo.x, my = y - memo.y;
    if (memo.generation != sFoodGeneration || memo.reach != reach ||
        mx * mx + my * my > kMemoMargin * kMemoMargin) {
        memo.x = x;
        memo.y = y;
        memo.reach = reach;
        memo.generation = sFoodGeneration;
        memo.items.clear();
        const int far = reach + kMemoMargin;
        const long long farLimit = (far + 1LL) * (far + 1LL);
        const uint64_t *rowLo, *rowHi, *colLo, *colHi;
        CoverBands(sFoodRows, FoodBand(y - far), FoodBand(y + far), rowLo, rowHi);
        CoverBands(sFoodColumns, FoodBand(x - far), FoodBand(x + far), colLo, colHi);
        const std::pair<int, int>* at = sFoodLayout.data();
        for (int w = 0; w < sFoodWords; w++) {
            uint64_t bits = (rowLo[w] | rowHi[w]) & (colLo[w] | colHi[w]) & sFoodLive[w];
            for (; bits != 0; bits &= bits - 1) {
                const int i = w * 64 + __builtin_ctzll(bits);
                const long long dx = at[i].first - x, dy = at[i].second - y;
                if (dx * dx + dy * dy <= farLimit) memo.items.push_back(FoodSpot{at[i].first, at[i].second, i});
            }
        }
    }
    return FoodSpots{memo.items.data(), memo.items.data() + memo.items.size()};
}

void FoodEatenInPass(int k) {
    if (sActive) sFoodLive[k >> 6] &= ~(uint64_t{1} << (k & 63));
}

void FertileNear(int x, int y, int reach, std::vector<int>& out) {
    out.clear();
    if (reach < 0) return;
    if (!sActive) BuildFertile();
    else if (sTracked < static_cast<int>(gRoduzuz.size())) CatchUp();
    // Every element that lies within distance reach of (x, y), as the mate
    // search measures distance (the square root of the summed squares,
    // correctly rounded), has dx^2 + dy^2 <= (reach + 1)^2, and lies in the
    // cells of the box around it. Most boxes hold no fertile female at all.
    const int c0 = FertileGrid::Column(x - reach), c1 = FertileGrid::Column(x + reach);
    const int r0 = FertileGrid::Row(y - reach), r1 = FertileGrid::Row(y + reach);
    const uint64_t rowMask = (uint64_t{2} << (c1 - c0)) - 1;
    uint64_t box = 0;
    for (int r = r0; r <= r1; r++) box |= rowMask << (r * FertileGrid::kColumns + c0);
    box &= sFertileOccupied;
    if (box == 0) return;
    const long long limit = (reach + 1LL) * (reach + 1LL);
    for (; box != 0; box &= box - 1) {
        for (const Filed& f : sFertileCells[__builtin_ctzll(box)]) {
            const long long dx = f.x - x, dy = f.y - y;
            if (dx * dx + dy * dy <= limit) out.push_back(f.index);
        }
    }
    if (out.size() > 1) PutInOrder(out, sTracked);
}
