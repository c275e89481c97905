// Defaults of the run parameters, the trait table, the name tables and the
// growth and energy tables. The defaults of the settings are rows of the
// settings table; the fixed sizes of the genome are set here.
#include "output/ReadData.h"

#include <cstring>

#include "model/Globals.h"
#include "settings/MeasuresTable.h"
#include "settings/SettingsTable.h"

namespace {

// One trait of the genome. code equals the VobbleField number of the record field of the same name
// (21 is kEggHatchPer, 10 is kRepEvntsRem), genes is its gene count, and high and low are its two
// allele values.
struct TraitRow {
    const char* name;
    int code;
    int genes;
    double high;
    double low;
};

// The order gives the trait index: ColorMax reads indices 4 to 6, the colour rows. The gene counts
// add up to 101, the gNumberOfGenes set in NoFileSetDefaults.
const TraitRow kTraitTable[kTraitCount] = {
    {"Egg.Hatching", 21, 3, 1.0, 0.0},  {"Sensing.Range", 11, 5, 20.0, 1.0},
    {"Adult.Size", 25, 5, 1.0, 0.0},    {"Speed", 23, 5, 1.0, 0.0},
    {"Red.Color", 3, 5, 1.0, 0.0},      {"Green.Color", 4, 5, 1.0, 0.0},
    {"Blue.Color", 5, 5, 1.0, 0.0},     {"Gender", 16, 1, 2.0, 1.0},
    {"Egg.Inv.STR", 13, 3, 5.0, 1.0},   {"Egg.Inv.SHT", 14, 3, 5.0, 1.0},
    {"Egg.Inv.LNG", 15, 3, 5.0, 1.0},   {"Fert.Timer", 20, 5, 2.0, 0.5},
    {"R.Att.smLNG", 26, 5, 1.0, 0.0},   {"R.Att.mdLNG", 27, 5, 1.0, 0.0},
    {"R.Att.lgLNG", 28, 5, 1.0, 0.0},   {"R.Att.smSHT", 29, 5, 1.0, 0.0},
    {"R.Att.mdSHT", 30, 5, 1.0, 0.0},   {"R.Att.lgSHT", 31, 5, 1.0, 0.0},
    {"R.Att.smSTR", 32, 5, 1.0, 0.0},   {"R.Att.mdSTR", 33, 5, 1.0, 0.0},
    {"R.Att.lgSTR", 34, 5, 1.0, 0.0},   {"Behav.Turn", 17, 5, 1.0, 0.0},
    {"Rep.Events", 10, 3, 0.5, 0.0},
};

// ReadData copies these index for index into gGrowthParameter and gEnergyParameter; in each table
// the last two entries are equal.
const int kGrowthTable[12] = {0, 1, 8, 27, 64, 125, 216, 343, 512, 729, 1000, 1000};
const int kEnergyTable[12] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 512};

// The individual file header: Rep and Clock, then the record fields in VobbleField order, then
// CauseDth, matching the cells OutputVobbleData writes.
const char* const kIndividualColumns[41] = {
    "Rep",           "Clock",         "Age",           "PosX",          "PosY",
    "Color1",        "Color2",        "Color3",        "NumEggsLaid",   "SHTunit",
    "STRunit",       "LNGunit",       "RepEvntsRem",   "SensRange",     "Dir",
    "EggInvestSTR",  "EggInvestSHT",  "EggInvestLNG",  "Gender",        "BehavTurn",
    "FertFlag",      "FertTime",      "FertTimePer",   "EggHatchPer",   "EggHatchTime",
    "Speed",         "Size",          "AdultSize",     "ResAtt.LNG.Sm", "ResAtt.LNG.Md",
    "ResAtt.LNG.Lg", "ResAtt.SHT.Sm", "ResAtt.SHT.Md", "ResAtt.SHT.Lg", "ResAtt.STR.Sm",
    "ResAtt.STR.Md", "ResAtt.STR.Lg", "Code#",         "Parent1",       "Parent2",
    "CauseDth"};

// Raw advance widths of the overlay font for character codes 1 to 126.
const double kGlyphWidths[126] = {
    // codes 1..31 have no glyph
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 32..47
    2, 1.5, 21, 5.5, 5, 7.5, 6, 12, 2, 2, 3.5, 4.75, 1.5, 2.5, 1, 5.5,
    // 48..63
    5.25, 3.5, 5, 5, 5.5, 5, 5, 5, 5, 5, 1, 1.5, 4.5, 5, 4.5, 4.5,
    // 64..79
    6, 6, 5, 5.75, 5.75, 4.75, 4.5, 6, 5.5, 1.25, 4.5, 5.5, 4.5, 7.5, 6, 5.75,
    // 80..95
    5.25, 6.25, 5.5, 5.5, 5, 5.5, 6, 8.25, 5.75, 5.75, 5.25, 2, 7, 2, 4.5, 17,
    // 96..111
    18, 4, 4.25, 4, 4.5, 4, 3, 4, 4, 1, 1.5, 4, 1.25, 7, 4, 4.25,
    // 112..126
    4.5, 4.5, 3.25, 4, 3.75, 4, 4, 7, 4, 4, 3.5, 3, 1.25, 3, 4.5};

// The camera's position, goal and target all start at the same point. Every view mode starts off
// except the overlay and the organism target.
void SetViewDefaults() {
    gCameraPosX = gCameraPosY = 100;
    gCameraPosZ = 500;
    gCameraPosXGoal = gCameraPosYGoal = 100;
    gCameraPosZGoal = 500;
    gCameraTargetX = gCameraTargetY = 100;
    gCameraTargetZ = 500;
    gCameraTargetTilt = 45;
    gCameraTilt = 45;
    gCameraTargetDist = 1.0;
    gCameraTargetAngle = 135.5;
    gCameraMovementSoftness = 2.0;
    gCameraOrientation = 0;
    gOverlay = true;
    gPolygonMode = false;
    gTargetMode = false;
    gVobbleInfo = false;
    gVobbleTarget = true;
    gGraphLook = false;
    gAlleleLook = false;
    gSlowCamera = false;
    gSlowCameraCount = 0;
    gKeyCheck = 0;
    gFPS = gFPScounter = gFPStimer = 0;
    for (double& v : gLook) v = 0;
}

// The largest sum of a trait's alleles, two per gene at the high value: Red has 5 genes with a
// high value of 1.0, so 10. A zero maximum becomes 1.0.
double ColorMax(int trait) {
    double max = (2 * gTraitGeneNumber[trait]) * gTraitHighValue[trait];
    return max == 0 ? 1.0 : max;
}

}  // namespace

void NoFileSetDefaults() {
    // Settings come first, then the fixed genome sizes and the trait table, which the later steps
    // of ReadData read.
    SetSettingDefaults();
    gSetResources[9] = 0;
    gNumberOfChromosomes = 27;
    gNumberOfLoci = 99;
    gNumberOfTraits = kTraitCount;
    gNumberOfGenes = 101;
    // gIndexName gets the trait names in its first kTraitCount places; ReadData puts the measure
    // labels after them, which gives the population table's column labels.
    for (int t = 0; t < kTraitCount; t++) {
        std::strcpy(gIndexName[t], kTraitTable[t].name);
        gTraitCodeNumber[t] = kTraitTable[t].code;
        gTraitGeneNumber[t] = kTraitTable[t].genes;
        gTraitHighValue[t] = kTraitTable[t].high;
        gTraitLowValue[t] = kTraitTable[t].low;
    }
}

// Truncated toward zero after scaling: a rate of 0.05 with 101 genes gives 4.95, so 4, and any
// rate below 0.0101 gives 0.
int MutationFactorFor(double mutationRate) {
    return static_cast<int>(mutationRate / gNumberOfGenes * 10000);
}

void ReadData() {
    NoFileSetDefaults();
    // This must follow NoFileSetDefaults, because ColorMax and MutationFactorFor read the gene
    // counts, high values and gNumberOfGenes that it sets.
    gC1ColorMax = ColorMax(4);
    gC2ColorMax = ColorMax(5);
    gC3ColorMax = ColorMax(6);
    gMutationFactor = MutationFactorFor(gMutationRate);
    SetViewDefaults();
    gReplicateCounter = 1;
    gNumberOfRoduzuz = 0;
    gTotalNewRoduzuz = 0;
    gPauseAction = false;
    gRepRateCounter = gDeathRateCounter = 0;
    gExitFlag = 0;
    for (int i = 0; i < 12; i++) {
        gGrowthParameter[i] = kGrowthTable[i];
        gEnergyParameter[i] = kEnergyTable[i];
    }
    // Measure labels go after the traits, in the column order that WriteData fills.
    for (int m = 0; m < kMeasureRowCount; m++)
        std::strcpy(gIndexName[gNumberOfTraits + m], kMeasureRows[m].label);
    // Entries 0 to 40, all 41 names.
    for (int k = 0; k <= 40; k++) std::strcpy(gIndexName2[k], kIndividualColumns[k]);
    gLetterWidth[0] = 0;
    // Width k comes from table entry k - 1: code 32 gives (2 + 2) / 10.25, about 0.39, and a code
    // without a glyph still gets 2 / 10.25, about 0.195.
    for (int k = 1; k <= 126; k++) gLetterWidth[k] = (kGlyphWidths[k - 1] + 2.0) / 10.25;
}
