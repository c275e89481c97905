// Population statistics of an output step (sums over the population, then the
// measures in their slots of gIndex and the allele frequencies) and the colour means that
// drive mate choice by colour.
#include "model/Globals.h"

void TotalStats() {
    gTotalKids = 0;
    gTotalSpeed = 0;
    gTotalSensingRange = 0;
    gTotalSize = 0;
    gTotalGender = 0;
    for (const Vobble& v : gRoduzuz) {
        gTotalSpeed += v.IntSpeed;
        gTotalKids += v.Record[kNumEggsLaid];
        gTotalSensingRange += v.Record[kSensRange];
        gTotalSize += v.IntSize;
        gTotalGender += v.Record[kGender] == kGenderMale ? 1 : 0;
    }
}

void FinalStats() {
    const int n = gNumberOfRoduzuz;
    if (n > 0) {
        gIndex[kSlotAverageFitness] = gTotalKids / n;
        gIndex[kSlotMeanSpeed] = gTotalSpeed / n;
        gIndex[kSlotMeanSensingRange] = gTotalSensingRange / n;
        gIndex[kSlotMeanSize] = gTotalSize / n;
        gIndex[kSlotProportionMale] = gTotalGender / n;
    } else {
        gIndex[kSlotAverageFitness] = gIndex[kSlotMeanSpeed] = gIndex[kSlotMeanSensingRange] =
            gIndex[kSlotMeanSize] = gIndex[kSlotProportionMale] = 0;
    }
    gIndex[kSlotDeathRate] = gDeathRateCounter / gOutputStep;
    gIndex[kSlotRepRate] = gRepRateCounter / gOutputStep;
    gIndex[kSlotGrowthRate] = gIndex[kSlotRepRate] - gIndex[kSlotDeathRate];
    for (int t = 0; t < gNumberOfTraits; t++) {
        const int alleles = 2 * gTraitGeneNumber[t] * n;
        gAlleleFreq[t] = n > 0 ? gAlleleCount[t] / alleles : 0;
    }
    // Each output interval counts its births and deaths afresh.
    gRepRateCounter = 0;
    gDeathRateCounter = 0;
}

void ClearColourSums() {
    gCountColor1 = 0;
    gCountColor2 = 0;
    gCountColor3 = 0;
}

void AddToColourSums(const Vobble& v) {
    if (gMateColor1) gCountColor1 += v.Record[kColor1];
    if (gMateColor2) gCountColor2 += v.Record[kColor2];
    if (gMateColor3) gCountColor3 += v.Record[kColor3];
}

// A pass that leaves nobody divides by zero: the mean then holds no number and
// no female passes that colour's test until a later pass recomputes it.
void UpdateColourMeans() {
    if (gMateColor1) gAverageColor1 = gCountColor1 / gNumberOfRoduzuz;
    if (gMateColor2) gAverageColor2 = gCountColor2 / gNumberOfRoduzuz;
    if (gMateColor3) gAverageColor3 = gCountColor3 / gNumberOfRoduzuz;
}
