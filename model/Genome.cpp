// The genome's architecture and its expression: the replicate's gene map drawn
// by SetGenes, and the rules by which both creators (founders and offspring)
// turn an organism's alleles into its traits.
#include <algorithm>
#include <iterator>

#include "model/Globals.h"
#include "platform/Random.h"

namespace {

// True when a gene other than `self` lies at (chromosome, locus). Genes not yet
// placed still hold (0, 0) and count as occupying it, which is what makes the
// draws of a replicate reproducible from the seed.
bool GeneAt(int chromosome, int locus, int self) {
    for (int h = 0; h < gNumberOfGenes; h++) {
        if (h != self && gChromosomeNumber[h] == chromosome &&
            gChromosomePosition[h] == locus)
            return true;
    }
    return false;
}

}  // namespace

void SetGenes() {
    for (int g = 0; g < gNumberOfGenes; g++) {
        gChromosomePosition[g] = 0;
        gChromosomeNumber[g] = 0;
    }
    for (int g = 0; g < gNumberOfGenes; g++) {
        do {
            gChromosomeNumber[g] = Rand() % gNumberOfChromosomes;
            gChromosomePosition[g] = Rand() % gNumberOfLoci;
        } while (GeneAt(gChromosomeNumber[g], gChromosomePosition[g], g));
    }
    for (int c = 0; c < gNumberOfChromosomes; c++) {
        int locus;
        do {
            locus = Rand() % gNumberOfLoci;
        } while (GeneAt(c, locus, -1));
        gCentromere[c] = locus;
    }
}

void ExpressTraits(Vobble& v) {
    auto& r = v.Record;
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++) {
        int code = gTraitCodeNumber[t];
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            if (code != kGender)
                r[code] += v.Allele1[g] + v.Allele2[g];
            else
                r[kGender] = (v.Allele1[g] == v.Allele2[g]) ? kGenderFemale : kGenderMale;
        }
    }
    r[kColor1] /= gC1ColorMax;
    r[kColor2] /= gC2ColorMax;
    r[kColor3] /= gC3ColorMax;
    if (r[kAdultSize] < 1) r[kAdultSize] = 1;
    if (r[kSpeed] < 1) r[kSpeed] = 1;
    v.IntSpeed = static_cast<int>(r[kSpeed]);
    if (r[kRepEvntsRem] < 1) r[kRepEvntsRem] = 1;
    r[kRepEvntsRem] = static_cast<int>(r[kRepEvntsRem]);
}

void CountHighAlleles(const Vobble& v, double delta) {
    // The traits of each code (a record field), so that a gene finds its own
    // without a look at every trait. Each count only adds whole numbers, so
    // the order of the additions does not matter.
    int first[kRecordFields];
    int next[std::size(gTraitCodeNumber)];
    std::fill(std::begin(first), std::end(first), -1);
    for (int t = gNumberOfTraits - 1; t >= 0; t--) {
        const int code = gTraitCodeNumber[t];
        if (code < 0 || code >= kRecordFields) continue;  // no gene carries it
        next[t] = first[code];
        first[code] = t;
    }
    for (int g = 0; g < gNumberOfGenes; g++) {
        const int code = v.GeneTrait[g];
        if (code < 0 || code >= kRecordFields) continue;
        for (int t = first[code]; t >= 0; t = next[t]) {
            if (v.Allele1[g] == gTraitHighValue[t]) gAlleleCount[t] += delta;
            if (v.Allele2[g] == gTraitHighValue[t]) gAlleleCount[t] += delta;
        }
    }
}
