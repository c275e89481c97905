// Sexual reproduction: an adult male's search for a fertile female he can see,
// the clutch she lays on contact, and the making of each egg from a gamete of
// each parent (copies of both homologues, mutation, crossover, one copy drawn
// per gene from each parent).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/Field.h"
#include "model/Globals.h"
#include "model/PassIndex.h"
#include "platform/Random.h"

namespace {

// The eight chromatid copies of one meiosis: 1, 2 copy the father's Allele1,
// 3, 4 his Allele2, 5, 6 the mother's Allele1, 7, 8 her Allele2.
double* const kChromatid[8] = {gGene1traitLocus, gGene2traitLocus, gGene3traitLocus,
                               gGene4traitLocus, gGene5traitLocus, gGene6traitLocus,
                               gGene7traitLocus, gGene8traitLocus};

// Chromatids (0-based) exchanged by crossover pair q of one parent; the mother's
// pairs are these plus 4. Sister copies never exchange.
const int kCrossoverPair[4][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}};

// A female this far or further is never approached.
const int kApproachLimit = 400;

// The nearest visible fertile female beyond contact, if any is nearer than 400.
struct Approach {
    double nearest = kApproachLimit;
    int x = 0;
    int y = 0;
};

// A colour equal to the mean passes; a mean that holds no number lets nobody pass.
bool PassesColourChoice(const Vobble& f) {
    if (gMateColor1 && !(f.Record[kColor1] >= gAverageColor1)) return false;
    if (gMateColor2 && !(f.Record[kColor2] >= gAverageColor2)) return false;
    if (gMateColor3 && !(f.Record[kColor3] >= gAverageColor3)) return false;
    return true;
}

// Eggs her stores allow while she keeps the structure of her size and one
// unit each of SHT and LNG.
int ClutchSize(const Vobble& f) {
    const double* rec = f.Record.data();
    const int nSTR = static_cast<int>((rec[kSTRunit] - gGrowthParameter[f.IntSize]) / rec[kEggInvestSTR]);
    const int nSHT = static_cast<int>((rec[kSHTunit] - 1) / rec[kEggInvestSHT]);
    const int nLNG = static_cast<int>((rec[kLNGunit] - 1) / rec[kEggInvestLNG]);
    return std::min(nSTR, std::min(nSHT, nLNG));
}

// Male i and female j mate and she lays n eggs.
void Mate(int i, int j, int n) {
    Vobble& male = gRoduzuz[i];
    Vobble& f = gRoduzuz[j];
    male.Record[kNumEggsLaid] += n;
    f.Record[kNumEggsLaid] += n;
    f.Record[kSTRunit] -= n * f.Record[kEggInvestSTR];
    f.Record[kSHTunit] -= n * f.Record[kEggInvestSHT];
    f.Record[kLNGunit] -= n * f.Record[kEggInvestLNG];
    f.Record[kRepEvntsRem] -= 1;
    male.Record[kRepEvntsRem] -= 1;
    // Every egg is appended and may move the list: the parents are fetched
    // afresh by index each time.
    for (int k = 0; k < n; k++) NewVobble2(gRoduzuz[i], gRoduzuz[j]);
}

// One candidate of the mate search. Returns true when the male mated with her.
// Outside the plain mode the line of sight, the dearest test and one without
// side effect, is left out for a female beyond contact who is not nearer than
// the nearest so far: whatever it answered, she would change nothing.
bool MeetFemale(const Vobble& male, int i, int j, Approach& approach) {
    Vobble& f = gRoduzuz[j];
    if (!IsFertile(f)) return false;
    const double dx = f.X - male.X;
    const double dy = f.Y - male.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double range = male.Record[kSensRange];
    if (!(2 * range * range >= d)) return false;
    if (!PassesColourChoice(f)) return false;
    if (!FullScans() && d >= 11.0 && !(d < approach.nearest)) return false;
    const bool blocked = FullScans() ? BlockingPath(f.X, f.Y, male.X, male.Y)
                                     : BlockingPathFast(f.X, f.Y, male.X, male.Y);
    if (blocked) return false;
    if (d < 11.0) {
        const int n = ClutchSize(f);
        // The contact uses up her fertility whether or not she can lay.
        f.Record[kFertTime] = f.Record[kFertTimePer] + gMasterClock;
        f.Record[kFertFlag] = kFemaleWaiting;
        if (n <= 0) return false;
        Mate(i, j, n);
        return true;
    }
    if (d < approach.nearest) {
        approach.nearest = d;
        approach.x = f.X;
        approach.y = f.Y;
    }
    return false;
}

// How far on either axis a female can be and still matter: she must be within
// 2 x SensRange^2 to be seen, and nearer than 400 to be met or approached
// (contact is below 11, and the nearest distance starts at 400).
int MateReach(const Vobble& male) {
    const double range = male.Record[kSensRange];
    const double seen = 2 * range * range;
    return seen < kApproachLimit ? static_cast<int>(std::floor(seen)) : kApproachLimit;
}

void CopyAndMutate(const Vobble& father, const Vobble& mother) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        gGenetraitCode[g] = father.GeneTrait[g];
        gGenetraitChromosome[g] = father.GeneChromosome[g];
        gGenetraitPosition[g] = father.GenePosition[g];
        const double source[4] = {father.Allele1[g], father.Allele2[g], mother.Allele1[g],
                                  mother.Allele2[g]};
        for (int k = 0; k < 8; k++) kChromatid[k][g] = source[k / 2];
        for (int k = 0; k < 8; k++) {
            const int r = Rand() % 10000 + 1;
            if (r < gMutationFactor) kChromatid[k][g] = Mutate(gGenetraitCode[g], kChromatid[k][g]);
        }
    }
}

// The genes of each chromosome of the egg being made, in gene order, so that a
// crossover visits only its own chromosome's genes (it swaps each gene on its
// own, so the order of the visits does not matter, only which genes).
std::vector<std::vector<int>> sGenesOf;

void ListGenesByChromosome() {
    sGenesOf.resize(gNumberOfChromosomes);
    for (std::vector<int>& genes : sGenesOf) genes.clear();
    for (int g = 0; g < gNumberOfGenes; g++) {
        const int c = gGenetraitChromosome[g];
        if (c >= 0 && c < gNumberOfChromosomes) sGenesOf[c].push_back(g);
    }
}

// Exchanges, between chromatids a and b, every gene of chromosome c lying beyond
// locus p as seen from the centromere (the gene at p itself stays).
void CrossOver(int c, int p, int a, int b) {
    const int centromere = gCentromere[c];
    for (const int g : sGenesOf[c]) {
        const int pos = gGenetraitPosition[g];
        if ((p < centromere && pos < p) || (p > centromere && pos > p))
            std::swap(kChromatid[a][g], kChromatid[b][g]);
    }
}

// first = 0 for the father's chromatids, 4 for the mother's.
void CrossOverParent(int c, int first) {
    const int n = Rand() % gCrossoverEvents;
    for (int e = 0; e < n; e++) {
        int p = Rand() % gNumberOfLoci;
        while (p == gCentromere[c]) p = Rand() % gNumberOfLoci;
        const int q = Rand() % 4;
        CrossOver(c, p, first + kCrossoverPair[q][0], first + kCrossoverPair[q][1]);
    }
}

// One copy per gene from each parent, drawn anew for every gene.
void DrawGametes(Vobble& kid, const Vobble& father) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        kid.GeneTrait[g] = father.GeneTrait[g];
        kid.GeneChromosome[g] = father.GeneChromosome[g];
        kid.GenePosition[g] = father.GenePosition[g];
        const int r = Rand() % 16 + 1;
        kid.Allele1[g] = kChromatid[(r - 1) / 4][g];
        kid.Allele2[g] = kChromatid[4 + (r - 1) % 4][g];
    }
    CountHighAlleles(kid, 1);
}

// The females of the mate search, met in list order, and the approach to the
// nearest one seen if none was met. (Out of line: most searches of the
// indexed mode have no candidate at all.)
__attribute__((noinline)) bool MeetFemales(Vobble& male, int index, const std::vector<int>* candidates) {
    Approach approach;
    if (candidates) {
        for (int j : *candidates) {
            if (MeetFemale(male, index, j, approach)) return true;
        }
    } else {
        for (int j = 0; j < static_cast<int>(gRoduzuz.size()); j++) {
            if (MeetFemale(male, index, j, approach)) return true;
        }
    }
    if (approach.nearest < kApproachLimit && TakeAStep(approach.x, approach.y, male))
        male.Record[kSHTunit] -= male.IntSpeed * gEnergyCostMovement;
    return false;
}

// The candidates of the indexed mode's search, kept from search to search.
std::vector<int> sCandidates;

}  // namespace

bool CheckForMate(Vobble& male, int index) {
    if (FullScans()) return MeetFemales(male, index, nullptr);
    // The candidates are fetched before the first is met: meeting one changes
    // only her, and a mating ends the search. With none, nobody is met or
    // approached.
    FertileNear(male.X, male.Y, MateReach(male), sCandidates);
    if (sCandidates.empty()) return false;
    return MeetFemales(male, index, &sCandidates);
}

const Vobble& NewVobble2(Vobble& father, Vobble& mother) {
    Vobble kid;
    gNumberOfRoduzuz += 1;
    gRepRateCounter += 1;
    gTotalNewRoduzuz += 1;
    kid.Record[kCode] = gTotalNewRoduzuz;

    CopyAndMutate(father, mother);
    if (gCrossoverEvents > 0) {
        ListGenesByChromosome();
        for (int c = 0; c < gNumberOfChromosomes; c++) {
            CrossOverParent(c, 0);
            CrossOverParent(c, 4);
        }
    }
    DrawGametes(kid, father);
    ExpressTraits(kid);

    double* rec = kid.Record.data();
    kid.IntSize = 0;
    if (rec[kGender] == kGenderFemale) rec[kFertFlag] = kFemaleJuvenile;
    rec[kDir] = 45 * (Rand() % 8);
    rec[kSTRunit] = mother.Record[kEggInvestSTR];
    rec[kSHTunit] = mother.Record[kEggInvestSHT];
    rec[kLNGunit] = mother.Record[kEggInvestLNG];
    kid.X = mother.X;
    kid.Y = mother.Y;
    rec[kParent1] = father.Record[kCode];
    rec[kParent2] = mother.Record[kCode];
    rec[kEggHatchTime] = rec[kEggHatchPer] + gMasterClock + rec[kSTRunit] / 3.0;
    // The parents are references into the list: nothing reads them after this.
    gRoduzuz.push_back(std::move(kid));
    return gRoduzuz.back();
}

double Mutate(int code, double allele) {
    for (int t = 0; t < gNumberOfTraits; t++) {
        if (gTraitCodeNumber[t] != code) continue;
        return allele == gTraitHighValue[t] ? gTraitLowValue[t] : gTraitHighValue[t];
    }
    return allele;
}
