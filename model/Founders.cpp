// Organisms made from nothing: the founders of a replicate and the migrants of
// the migration event, with random genomes on the replicate's gene map, random
// sizes and ages, on free points of a 100-cell lattice; and the bottleneck
// event, which kills a share of the population at random.
#include "model/Field.h"
#include "model/Globals.h"
#include "platform/Random.h"

namespace {

// Lattice draws allowed for one organism. A field whose lattice points are all
// blocked would otherwise keep the set-up drawing for ever.
const int kLatticeDraws = 10000;

// One allele of trait t: high or low with even odds; high alleles are counted
// into the population's allele count.
double DrawAllele(int t) {
    if (Rand() % 2 == 1) {
        gAlleleCount[t] += 1;
        return gTraitHighValue[t];
    }
    return gTraitLowValue[t];
}

void DrawGenome(Vobble& v) {
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++) {
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            v.GeneTrait[g] = gTraitCodeNumber[t];
            v.Allele1[g] = DrawAllele(t);
            v.Allele2[g] = DrawAllele(t);
            v.GeneChromosome[g] = gChromosomeNumber[g];
            v.GenePosition[g] = gChromosomePosition[g];
        }
    }
}

// Size, age and fertility state, then the stores that go with them.
void DrawLifeStage(Vobble& v) {
    auto& r = v.Record;
    r[kSize] = Rand() % (static_cast<int>(r[kAdultSize]) + 1);
    v.IntSize = static_cast<int>(r[kSize]);
    if (v.IntSize > 0) r[kAge] = v.IntSize / r[kAdultSize] * gLifeSpan * 0.5;

    if (r[kGender] == kGenderFemale && v.IntSize == r[kAdultSize]) {
        // Waiting or fertile, at even odds.
        r[kFertFlag] = Rand() % 2 == 0 ? kFemaleWaiting : kFemaleFertile;
        if (r[kFertFlag] == kFemaleWaiting)
            r[kFertTime] = Rand() % static_cast<int>(r[kFertTimePer]) + gMasterClock + 1;
    } else if (r[kGender] == kGenderFemale) {
        r[kFertFlag] = kFemaleJuvenile;
    }

    if (v.IntSize == 0) {
        r[kSHTunit] = r[kEggInvestSHT];
        r[kLNGunit] = r[kEggInvestLNG];
        r[kSTRunit] = r[kEggInvestSTR];
    } else if (r[kFertFlag] == kFemaleFertile) {
        // A fertile female carries the stores for k eggs on top of her own.
        int k = Rand() % 5 + 1;
        r[kSHTunit] = k * r[kEggInvestSHT] + 10;
        r[kLNGunit] = k * r[kEggInvestLNG] + 1;
        r[kSTRunit] = k * r[kEggInvestSTR] + gGrowthParameter[v.IntSize];
    } else {
        r[kSHTunit] = 10;
        r[kLNGunit] = 1;
        r[kSTRunit] = gGrowthParameter[v.IntSize];
    }
}

}  // namespace

void SetRoduzuz(int count) {
    for (int i = 0; i < count; i++) {
        bool placed = false;
        for (int draw = 0; draw < kLatticeDraws && !placed; draw++) {
            int x = (Rand() % (gFieldX / 100)) * 100 + 100;
            int y = (Rand() % (gFieldY / 100)) * 100 + 100;
            if (CellIsFloor(x, y)) {
                NewVobble(x, y);
                placed = true;
            }
        }
        if (!placed) return;
    }
}

void NewVobble(int x, int y) {
    Vobble v;
    gNumberOfRoduzuz += 1;
    gTotalNewRoduzuz += 1;
    v.Record[kCode] = gTotalNewRoduzuz;

    DrawGenome(v);
    ExpressTraits(v);
    DrawLifeStage(v);

    v.Record[kDir] = (Rand() % 8) * 45;
    v.X = x;
    v.Y = y;
    if (v.IntSize == 0)
        v.Record[kEggHatchTime] = v.Record[kEggHatchPer] + gMasterClock + v.Record[kSTRunit] / 3;
    gRoduzuz.push_back(v);
}

void BottleneckEvent() {
    int n = static_cast<int>(gNumberOfRoduzuz * (gBottleneckPercent / 100.0));
    // The count of victims is always below the population; the emptiness test
    // only keeps the draw from dividing by zero should the two ever disagree.
    while (n > 0 && !gRoduzuz.empty()) {
        int i = Rand() % static_cast<int>(gRoduzuz.size());
        gRoduzuz[i].Record[kCauseDth] = kDeathBottleneck;
        KillVobble(gRoduzuz[i], i);
        n -= 1;
    }
}
