// One time step of every organism: ageing and running costs, the mate search of
// adult males, the food search, eating, the step towards food or the random walk,
// hatching and the end-of-step bookkeeping with its three deaths. Also the two
// movement operations that mating shares (TakeAStep, BlockingPath) and the
// removal of organisms (KillVobble, KillVobbleList).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/Field.h"
#include "model/Globals.h"
#include "model/PassIndex.h"
#include "output/IndividualRecord.h"
#include "platform/Random.h"

namespace {

int GridValue(int x, int y) { return gWorld[y * MaxX + x]; }
bool IsFree(int x, int y) { return CellIsFloor(x, y); }

// Longer than any distance between two cells of the world grid.
const double kWholeGridReach = 2.0 * (MaxX + MaxY);

void PayMovement(Vobble& v) { v.Record[kSHTunit] -= v.IntSpeed * gEnergyCostMovement; }

// Both tests taken without a branch between them: either can go either way.
bool IsAdultMale(const Vobble& v) {
    return (v.Record[kGender] == kGenderMale) & (v.IntSize == v.Record[kAdultSize]);
}

// A sated adult male spends his turn on the mate search and the walk only.
bool IsSated(const Vobble& v) {
    return v.Record[kSHTunit] > 1.5 * gEnergyParameter[v.IntSize] && v.Record[kLNGunit] > 2 * v.IntSize;
}

// The food target outlives the single organism: it is set to (0, 0) once per
// pass and only read when this organism's best score is positive.
struct FoodTarget {
    int x = 0;
    int y = 0;
};

// Whether the store that item r would feed is full. SHT food is refused only
// when its surplus could not be stored as LNG either.
bool StoreIsFull(const Vobble& v, const Resource& r) {
    const int c = r.Size;
    const double* rec = v.Record.data();
    switch (r.Kind) {
    case 1:
        return c + rec[kLNGunit] > 60 * v.IntSize + 1;
    case 2:
        return 5 * c + rec[kSHTunit] >
                   10 * v.IntSize * rec[kEggInvestSHT] + gEnergyParameter[v.IntSize + 1] + 100 &&
               rec[kLNGunit] + 1 > 60 * v.IntSize + 1;
    case 3:
        return 5 * c + rec[kSTRunit] >
               10 * v.IntSize * rec[kEggInvestSTR] + gGrowthParameter[v.IntSize + 1];
    }
    return false;
}

// Attraction of an item beyond reach at distance d: size, the organism's taste
// for that kind and size, and nearness.
double FoodScore(const Vobble& v, const Resource& r, double d, double range) {
    const double a = v.Record[AttractionField(r.Kind, r.Size)];
    return 3 * r.Size + a + 10 * (1 - d / range);
}

void Eat(Vobble& v, Resource& r) {
    r.Eaten = 1;
    switch (r.Kind) {
    case 1: v.Record[kLNGunit] += r.Size; break;
    case 2: v.Record[kSHTunit] += 5 * r.Size; break;
    case 3: v.Record[kSTRunit] += 5 * r.Size; break;
    }
}

// The food search's rule for one item, shared by both modes, which differ only
// in where the items come from and when the line of sight is tested. First:
// whether the item can be sensed at all (not eaten, no further than the
// sensing range), with its distance d.
bool Sensed(const Vobble& v, const Resource& r, double range, double* d) {
    if (r.Eaten) return false;
    const int dx = r.X - v.X;
    const int dy = r.Y - v.Y;
    *d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    return !(*d > range);
}

// Then, for a sensed item in sight: nothing when the store it would feed is
// full; eaten when within reach; otherwise a target of the given score.
enum class FoodUse { None, Eat, Target };
FoodUse UseOfFood(const Vobble& v, const Resource& r, double d, double range, double* score) {
    if (StoreIsFull(v, r)) return FoodUse::None;
    if (d < 11.0) return FoodUse::Eat;
    *score = FoodScore(v, r, d, range);
    return FoodUse::Target;
}

// The plain food search: every item, in list order, the line of sight tested
// before the stores. An item eaten here changes the fullness tests of the
// items after it; a target replaces the best only when strictly better, so
// ties keep the earlier item.
void ScanAllFood(Vobble& v, double& best, FoodTarget& target) {
    const double range = v.Record[kSensRange];
    for (Resource& r : gResources) {
        double d, score;
        if (!Sensed(v, r, range, &d) || BlockingPath(r.X, r.Y, v.X, v.Y)) continue;
        switch (UseOfFood(v, r, d, range, &score)) {
        case FoodUse::None: break;
        case FoodUse::Eat: Eat(v, r); break;
        case FoodUse::Target:
            if (score > best) {
                best = score;
                target.x = r.X;
                target.y = r.Y;
            }
            break;
        }
    }
}

// A food item beyond reach that the organism could head for.
struct FarFood {
    double score;
    int k;
};

// Scratch lists of SearchFoodNear, kept from search to search.
std::vector<int> sPicked;
std::vector<FarFood> sFar;

// The food search over the items that the pass index finds around the
// organism (only those within the sensing range can pass d <= range), with the
// same outcome as the plain search. The line of sight is the dearest test and
// has no side effect, so it is put off: items in reach are taken in list order
// as before (each one eaten changes the fullness tests of the later ones), and
// the items further away are only scored. The plain running maximum ends on
// the earliest visible item of the highest score above 0; the scored items are
// then tried from the highest score down, earlier first on equal scores, and
// the first one in sight is it.
void SearchFoodNear(int i, Vobble& v, double range, double& best, FoodTarget& target) {
    // range >= 0 here, so truncation is its floor; an item further than
    // reach + 1 on the grid is further than the range. The memo holds several
    // times as many items as pass this, and whether one does is hard to
    // foretell: they are picked out without a branch. Its items lie within
    // reach + 2 x its margin + 2 of the searcher on either axis, so the
    // squares stay far inside an int.
    const int reach = static_cast<int>(range);
    const int limit = (reach + 1) * (reach + 1);
    const int x = v.X, y = v.Y;
    const FoodSpots spots = FoodAround(i, x, y, reach);
    const size_t memoSize = spots.end() - spots.begin();
    if (memoSize == 0) return;
    if (sPicked.size() < memoSize) sPicked.resize(memoSize);
    int* picked = sPicked.data();
    const Resource* items = gResources.data();
    size_t count = 0;
    for (const FoodSpot& spot : spots) {
        const int sx = spot.x - x, sy = spot.y - y;
        picked[count] = spot.index;
        count += (sx * sx + sy * sy <= limit) & (items[spot.index].Eaten == 0);
    }
    std::vector<FarFood>& far = sFar;
    far.clear();
    size_t first = 0;  // the highest score, earliest on equal scores
    for (size_t n = 0; n < count; n++) {
        const int k = picked[n];
        Resource& r = gResources[k];
        double d, score;
        if (!Sensed(v, r, range, &d)) continue;
        switch (UseOfFood(v, r, d, range, &score)) {
        case FoodUse::None: break;
        case FoodUse::Eat:
            if (!BlockingPathFast(r.X, r.Y, x, y)) {
                Eat(v, r);
                FoodEatenInPass(k);
            }
            break;
        case FoodUse::Target:
            if (score > best) {
                if (far.empty() || score > far[first].score) first = far.size();
                far.push_back(FarFood{score, k});
            }
            break;
        }
    }
    if (far.empty()) return;
    // Mostly the first choice is in sight; only when it is not are the rest
    // put in order.
    const auto aim = [&](const FarFood& f) {
        const Resource& r = gResources[f.k];
        if (BlockingPathFast(r.X, r.Y, x, y)) return false;
        best = f.score;
        target.x = r.X;
        target.y = r.Y;
        return true;
    };
    if (aim(far[first])) return;
    far.erase(far.begin() + first);
    // Highest score first; an insertion sort keeps equal scores in list order.
    for (size_t k = 1; k < far.size(); k++) {
        const FarFood f = far[k];
        size_t j = k;
        for (; j > 0 && far[j - 1].score < f.score; j--) far[j] = far[j - 1];
        far[j] = f;
    }
    for (const FarFood& f : far) {
        if (aim(f)) return;
    }
}

// The food search of organism v at index i.
void SearchFood(int i, Vobble& v, double& best, FoodTarget& target) {
    const double range = v.Record[kSensRange];
    // A range that is not a number passes every item, and a range beyond any
    // distance on the grid reaches every item: both take the plain search.
    if (FullScans() || !(range < kWholeGridReach)) {
        ScanAllFood(v, best, target);
        return;
    }
    if (range < 0) return;  // nothing is nearer than a negative range
    SearchFoodNear(i, v, range, best, target);
}

// Step and bounce of the random walk, per heading / 45: the step cell is
// (x + sx * s, y + sy * s), the bounce cell (x + bx * z, y + by * z).
struct WalkRule {
    int sx, sy, bx, by, after;
};
const WalkRule kWalk[8] = {
    {0, -1, 0, 8, 180},   {1, -1, -5, 5, 225}, {1, 0, -8, 0, 270},  {1, 1, -5, -5, 315},
    {0, 1, 0, -8, 0},     {-1, 1, 5, -5, 45},  {-1, 0, 8, 0, 90},   {-1, -1, 5, 5, 135},
};

// Which of the eight rules each whole heading from 0 to 315 has, or -1: a
// look-up in place of the tests and the division, as every walk asks.
struct HeadingRules {
    signed char of[316];
    constexpr HeadingRules() : of() {
        for (int h = 0; h <= 315; h++) of[h] = static_cast<signed char>(h % 45 == 0 ? h / 45 : -1);
    }
};
constexpr HeadingRules kHeadingRules;

// The walk rule of a heading (its integer part), or nullptr for a heading
// that is none of the eight: such a heading makes no step.
const WalkRule* WalkRuleFor(double dir) {
    const int heading = static_cast<int>(dir);
    if (heading < 0 || heading > 315) return nullptr;
    const int rule = kHeadingRules.of[heading];
    return rule < 0 ? nullptr : &kWalk[rule];
}

// Returns true when the organism moved (a turn on the spot is no move).
bool RandomWalk(Vobble& v) {
    const int p = Rand() % 100 + 1;
    double& dir = v.Record[kDir];
    if (v.Record[kBehavTurn] > p) {
        if (Rand() % 2 == 0) dir += 45;
        else dir -= 45;
        if (dir >= 360) dir -= 360;
        else if (dir < 0) dir += 360;
        return false;
    }
    const WalkRule* rule = WalkRuleFor(dir);
    if (!rule) return false;
    const WalkRule& w = *rule;
    const int s = v.IntSpeed;
    const int z = v.IntSize;
    if (IsFree(v.X + w.sx * s, v.Y + w.sy * s)) {
        v.X += w.sx * s;
        v.Y += w.sy * s;
        return true;
    }
    if (IsFree(v.X + w.bx * z, v.Y + w.by * z)) {
        v.X += w.bx * z;
        v.Y += w.by * z;
        dir = w.after;
        return true;
    }
    return false;
}

// Ageing, costs, mating, food and movement of a hatched organism. Returns
// true when it reached the random walk, the one path that leads on to the
// end-of-step bookkeeping.
bool ActiveTurn(int i, Vobble& v, FoodTarget& target) {
    v.Record[kAge] += 0.01;
    v.Record[kSHTunit] -= v.Record[kSensRange] * gEnergyCostSensing + v.IntSize * gEnergyCostBasal;
    // A mating appends eggs and may move the list: v is not touched after it.
    // A search that ends without one leaves the list as it was.
    const bool adultMale = IsAdultMale(v);
    if (adultMale && FertileMayBeNear() && CheckForMate(v, i)) return false;
    double best = 0.0;
    if (!(adultMale && IsSated(v))) SearchFood(i, v, best, target);
    if (best > 0) {
        if (TakeAStep(target.x, target.y, v)) PayMovement(v);
        return false;
    }
    if (RandomWalk(v)) PayMovement(v);
    return true;
}

void Hatch(Vobble& v) {
    if (v.Record[kAge] == 0 && gMasterClock >= v.Record[kEggHatchTime]) {
        v.IntSize = 1;
        v.Record[kAge] = 0.01;
    }
}

void ConvertAndGrow(Vobble& v) {
    double* rec = v.Record.data();
    if (rec[kSHTunit] < 10 && rec[kLNGunit] > 0) {
        rec[kLNGunit] -= 1;
        rec[kSHTunit] += 90;
    }
    if (rec[kSHTunit] > 10 * v.IntSize * rec[kEggInvestSHT] + gEnergyParameter[v.IntSize + 1]) {
        rec[kSHTunit] -= 100;
        rec[kLNGunit] += 0.9;
    }
    if (rec[kAdultSize] > v.IntSize && rec[kSTRunit] >= gGrowthParameter[v.IntSize + 1] &&
        rec[kSHTunit] > gEnergyParameter[v.IntSize + 1]) {
        rec[kSHTunit] -= gEnergyParameter[v.IntSize + 1];
        v.IntSize += 1;
        if (rec[kLNGunit] > 0) {
            rec[kLNGunit] -= 1;
            rec[kSHTunit] += 90;
        }
    }
}

void RunFertilityTimer(Vobble& v) {
    double* rec = v.Record.data();
    if (v.IntSize == rec[kAdultSize] && rec[kGender] == kGenderFemale &&
        rec[kFertFlag] == kFemaleJuvenile) {
        rec[kFertTime] = rec[kFertTimePer] + gMasterClock;
        rec[kFertFlag] = kFemaleWaiting;
    }
    if (gMasterClock >= rec[kFertTime] && rec[kFertFlag] == kFemaleWaiting)
        rec[kFertFlag] = kFemaleFertile;
}

// The first cause of death that applies, or kDeathNone.
double CauseOfDeath(const Vobble& v) {
    const double* rec = v.Record.data();
    if (rec[kSHTunit] <= 0 && rec[kLNGunit] <= 0) return kDeathStarved;
    if (rec[kRepEvntsRem] == 0) return kDeathMatedOut;
    if (rec[kAge] >= gLifeSpan) return kDeathOldAge;
    return kDeathNone;
}

// Returns true when the organism died and left the list.
bool EndOfStep(Vobble& v, int i) {
    ConvertAndGrow(v);
    RunFertilityTimer(v);
    const double cause = CauseOfDeath(v);
    if (cause == kDeathNone) return false;
    v.Record[kCauseDth] = cause;
    KillVobble(v, i);
    return true;
}

// The whole turn of organism i. Returns true when it died and left the list.
bool VobbleTurn(int i, FoodTarget& target) {
    Vobble& v = gRoduzuz[i];
    // Only a turn that ends in the walk goes on here, and the walk comes
    // after no mating: v still names organism i.
    if (v.Record[kAge] != 0 && !ActiveTurn(i, v, target)) return false;
    Hatch(v);
    if (v.Record[kAge] > 0) return EndOfStep(v, i);
    return false;
}

bool IndividualRecordDue(const Vobble& v) {
    return gFileOut[kIndividualFiles] && v.Record[kNumEggsLaid] >= gFitnessOutput;
}

}  // namespace

void VobbleAction() {
    ClearColourSums();
    FoodTarget target;
    BeginPassIndexes();
    // Walked by index: eggs laid during the pass are appended and visited in it,
    // and a death moves the next organism into slot i, so i is visited again.
    // An organism moves and becomes fertile in its own turn: the index of
    // fertile organisms learns of it when the turn is over.
    const bool colourChoice = gMateColor1 || gMateColor2 || gMateColor3;
    for (int i = 0; i < static_cast<int>(gRoduzuz.size()); i++) {
        if (colourChoice) AddToColourSums(gRoduzuz[i]);
        if (VobbleTurn(i, target)) {
            PassIndexErase(i);
            i -= 1;
        } else if (IsFertile(gRoduzuz[i])) {
            PassIndexFertile(i);
        }
    }
    EndPassIndexes();
    UpdateColourMeans();
}

bool TakeAStep(int tx, int ty, Vobble& v) {
    const int x = v.X;
    const int y = v.Y;
    if (x == tx && y == ty) return false;
    // Steps are capped by the distance left on each axis: no overshoot.
    const int sx = std::min(std::abs(x - tx), v.IntSpeed);
    const int sy = std::min(std::abs(y - ty), v.IntSpeed);
    const int ux = (tx > x) - (tx < x);
    const int uy = (ty > y) - (ty < y);
    // Heading of a step by (ux, uy), indexed [uy + 1][ux + 1].
    static const int kHeading[3][3] = {{315, 0, 45}, {270, -1, 90}, {225, 180, 135}};
    // The step towards the target, straight or diagonal: whether it is one or
    // the other is only asked when the cell is not free (a diagonal step then
    // has two more choices), so the first test waits on no guess.
    if (IsFree(x + ux * sx, y + uy * sy)) {
        v.X = x + ux * sx;
        v.Y = y + uy * sy;
        v.Record[kDir] = kHeading[uy + 1][ux + 1];
        return true;
    }
    if (ux == 0 || uy == 0) return false;
    // Diagonal: the step along x, else the step along y taken without a test
    // (it may stand on a block).
    if (IsFree(x + ux * sx, y)) {
        v.X = x + ux * sx;
    } else {
        v.Y = y + uy * sy;
    }
    return true;
}

bool BlockingPath(int x1, int y1, int x2, int y2) {
    if (x1 != x2) {
        // Anchored at the looker and sampled once per column; a shallow line
        // has slope 0 and runs along the looker's row.
        const int slope = (y1 - y2) / (x1 - x2);
        const int from = std::min(x1, x2);
        const int to = std::max(x1, x2);
        for (int x = from; x <= to; x++) {
            if (GridValue(x, (x - x2) * slope + y2) == kCellBlock) return true;
        }
        return false;
    }
    const int from = std::min(y1, y2);
    const int to = std::max(y1, y2);
    for (int y = from; y <= to; y++) {
        if (GridValue(x2, y) == kCellBlock) return true;
    }
    return false;
}

void KillVobble(Vobble& v, int index) {
    CountHighAlleles(v, -1);
    if (IndividualRecordDue(v)) OutputVobbleData(v);
    gNumberOfRoduzuz -= 1;
    gDeathRateCounter += 1;
    gRoduzuz.erase(gRoduzuz.begin() + index);
}

void KillVobbleList() {
    for (Vobble& v : gRoduzuz) {
        v.Record[kCauseDth] = kDeathEndOfReplicate;
        if (IndividualRecordDue(v)) OutputVobbleData(v);
    }
    gRoduzuz.clear();
    gNumberOfRoduzuz = 0;
}
