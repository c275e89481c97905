// The two indexes of an organism pass: uniform grids of cells, the food grid
// rebuilt at the start of every pass (positions never change during one), the
// grid of fertile organisms built at the start and kept current through the
// pass. Why the searches stay exact is told in PassIndex.h.
#include "model/PassIndex.h"

#include <algorithm>
#include <cstdint>

#include "model/Globals.h"

namespace {

// A square grid over the whole world grid. Positions outside it fall into the
// border cells: the mapping stays monotone, so a query box still covers every
// cell an element inside the box can be filed under.
class CellGrid {
public:
    explicit CellGrid(int cellSize)
        : size_(cellSize), cols_((MaxX + cellSize - 1) / cellSize),
          rows_((MaxY + cellSize - 1) / cellSize) {}

    int Cells() const { return cols_ * rows_; }
    int Column(int x) const { return Clamp(FloorDiv(x), cols_); }
    int Row(int y) const { return Clamp(FloorDiv(y), rows_); }
    int Cell(int x, int y) const { return Row(y) * cols_ + Column(x); }
    int Columns() const { return cols_; }

private:
    int FloorDiv(int c) const { return c >= 0 ? c / size_ : -((-c + size_ - 1) / size_); }
    static int Clamp(int k, int n) { return std::min(std::max(k, 0), n - 1); }

    int size_, cols_, rows_;
};

// Cell edges: a food query spans the sensing range (up to about 200), a mate
// query up to 399, so both cover a handful of cells per axis.
CellGrid sFoodGrid(64);
CellGrid sFertileGrid(128);

bool sActive = false;

// Food: item indices grouped by cell, ascending within a cell (counting sort).
std::vector<int> sFoodStart;  // cell k holds sFoodItems[sFoodStart[k] .. sFoodStart[k + 1])
std::vector<int> sFoodItems;
std::vector<int> sFoodNext;  // filling position per cell while building

// Fertile organisms: per cell the list indices filed there, in any order;
// per tracked list index the cell it is filed under, or -1. Elements from
// sTracked on were appended since and are taken in by CatchUp.
std::vector<std::vector<int>> sFertileCells;
std::vector<int> sFiledCell;
int sTracked = 0;

void BuildFood() {
    const int cells = sFoodGrid.Cells();
    sFoodStart.assign(cells + 1, 0);
    for (const Resource& r : gResources) sFoodStart[sFoodGrid.Cell(r.X, r.Y) + 1] += 1;
    for (int k = 0; k < cells; k++) sFoodStart[k + 1] += sFoodStart[k];
    sFoodItems.resize(gResources.size());
    sFoodNext.assign(sFoodStart.begin(), sFoodStart.end() - 1);
    for (int i = 0; i < static_cast<int>(gResources.size()); i++)
        sFoodItems[sFoodNext[sFoodGrid.Cell(gResources[i].X, gResources[i].Y)]++] = i;
}

void Unfile(int i) {
    std::vector<int>& cell = sFertileCells[sFiledCell[i]];
    *std::find(cell.begin(), cell.end(), i) = cell.back();
    cell.pop_back();
    sFiledCell[i] = -1;
}

// Files tracked element i by its present state.
void File(int i) {
    const Vobble& v = gRoduzuz[i];
    const int cell = v.Record[kFertFlag] == 3.0 ? sFertileGrid.Cell(v.X, v.Y) : -1;
    if (cell == sFiledCell[i]) return;
    if (sFiledCell[i] >= 0) Unfile(i);
    if (cell < 0) return;
    sFertileCells[cell].push_back(i);
    sFiledCell[i] = cell;
}

void CatchUp() {
    const int n = static_cast<int>(gRoduzuz.size());
    if (sTracked >= n) return;
    sFiledCell.resize(n, -1);
    for (int i = sTracked; i < n; i++) File(i);
    sTracked = n;
}

void BuildFertile() {
    sFertileCells.resize(sFertileGrid.Cells());
    for (std::vector<int>& cell : sFertileCells) cell.clear();
    sFiledCell.clear();
    sTracked = 0;
    CatchUp();
}

// Grid cells of the square of half-edge reach around (x, y), row by row.
template <typename Visit>
void ForCellsNear(const CellGrid& grid, int x, int y, int reach, Visit visit) {
    const int c0 = grid.Column(x - reach), c1 = grid.Column(x + reach);
    const int r0 = grid.Row(y - reach), r1 = grid.Row(y + reach);
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) visit(r * grid.Columns() + c);
}

// Puts list indices below n in ascending order: the cells of a query come in
// grid order, so their indices are marked in a bit set and read out in order.
// Cheaper than sorting once a query spans many cells.
class IndexSet {
public:
    void Start(int n) { words_.assign((n + 63) / 64, 0); }
    void Mark(int i) { words_[i >> 6] |= uint64_t{1} << (i & 63); }
    void Read(std::vector<int>& out) const {
        for (size_t w = 0; w < words_.size(); w++) {
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                out.push_back(static_cast<int>(w * 64) + __builtin_ctzll(bits));
        }
    }

private:
    std::vector<uint64_t> words_;
};

IndexSet sFound;

}  // namespace

void BeginPassIndexes() {
    sActive = !gFullScans;
    if (!sActive) return;
    BuildFood();
    BuildFertile();
}

void EndPassIndexes() { sActive = false; }

bool PassIndexesActive() { return sActive; }

void PassIndexRefresh(int i) {
    if (!sActive) return;
    CatchUp();
    File(i);
}

void PassIndexErase(int i) {
    if (!sActive || i >= sTracked) return;  // never taken in: nothing filed
    if (sFiledCell[i] >= 0) Unfile(i);
    for (int j = i + 1; j < sTracked; j++) {
        if (sFiledCell[j] < 0) continue;
        std::vector<int>& cell = sFertileCells[sFiledCell[j]];
        *std::find(cell.begin(), cell.end(), j) = j - 1;
    }
    sFiledCell.erase(sFiledCell.begin() + i);
    sTracked -= 1;
}

void FoodNear(int x, int y, int reach, std::vector<int>& out) {
    out.clear();
    if (reach < 0) return;
    sFound.Start(static_cast<int>(gResources.size()));
    ForCellsNear(sFoodGrid, x, y, reach, [](int cell) {
        for (int k = sFoodStart[cell]; k < sFoodStart[cell + 1]; k++) sFound.Mark(sFoodItems[k]);
    });
    sFound.Read(out);
}

void FertileNear(int x, int y, int reach, std::vector<int>& out) {
    out.clear();
    if (reach < 0) return;
    CatchUp();
    sFound.Start(sTracked);
    ForCellsNear(sFertileGrid, x, y, reach, [](int cell) {
        for (int i : sFertileCells[cell]) sFound.Mark(i);
    });
    sFound.Read(out);
}
