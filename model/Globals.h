// The run's whole state: parameters, tables, object lists, run state, statistics,
// output tables and view state. Every subsystem reads and writes these directly;
// this header is the one place they are declared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/Block.h"
#include "model/Resource.h"
#include "model/Vobble.h"

const int MaxX = 3000;       // row width of the world grid, largest field width
const int MaxY = 3000;       // largest field height
const int BlockSize = 100;   // edge of a floor tile or obstacle block, in cells

const int kWorldCells = 10240000;  // cells allocated for gWorld
const int kMaxReplicates = 8;
// The figures of an output step besides N and the allele frequencies, each in
// its slot of gIndex. Computed by FinalStats (model/Stats.cpp); the measures
// table (settings/MeasuresTable.h) gives each its column, label and chart.
enum MeasureSlot {
    kSlotRepRate,           // births per time unit
    kSlotUnused1,           // always 0
    kSlotMeanSpeed,         // cells per step
    kSlotMeanSensingRange,
    kSlotMeanSize,          // size class
    kSlotProportionMale,
    kSlotUnused2,           // always 0
    kSlotDeathRate,         // deaths per time unit
    kSlotAverageFitness,    // eggs laid
    kSlotGrowthRate,        // births less deaths per time unit
    kMeasureSlots
};
const int kTraitCount = 23;
// Columns of the population table: the traits' allele frequencies, N, then
// the slots.
const int kOutputColumns = kTraitCount + 1 + kMeasureSlots;

// The kinds and sizes of food (gSetResources holds one count of each).
const int kFoodKinds = 9;
// Which file of the output set each switch of gFileOut stands for.
enum OutputFileSwitch {
    kPopulationFile = 0,   // population data
    kVariationFile = 1,    // its coefficient of variation
    kInfoFile = 2,         // the information file (and the settings file)
    kIndividualFiles = 3,  // the individual files, one per replicate
};

// ---- user-settable parameters (defaults in the settings table's rows) ----
extern char gFile[32];
extern bool gGraphics;
extern int gSetRoduzuz;
extern bool gBlocksSwitch;
extern int gRandomBlocks;
extern int gSetBlocks;
extern double gStopTime;
extern int gReplicates;
extern int gOutputStep;
extern int gOutputPrint;
extern double gEnergyCostBasal;
extern double gEnergyCostSensing;
extern double gEnergyCostMovement;
extern int gSetResources[10];
extern double gSupplyRate;
extern double gMutationRate;
extern int gCrossoverEvents;
extern double gLifeSpan;
extern bool gFileOut[4];
extern int gFitnessOutput;
extern bool gMigrationSwitch;
extern int gNumberOfMigrants;
extern double gMigrantTime;
extern bool gMateColor1, gMateColor2, gMateColor3;
extern bool gBottleneckSwitch;
extern double gBottleneckTime;
extern double gBottleneckPercent;
extern int gFieldX, gFieldY;

// ---- fixed parameters ----
extern int gNumberOfChromosomes;
extern int gNumberOfLoci;
extern int gNumberOfTraits;
extern int gNumberOfGenes;
extern int gScreenWidth, gScreenHeight;

// ---- trait table and name tables ----
extern char gIndexName[kOutputColumns][16];
extern int gTraitCodeNumber[24];
extern int gTraitGeneNumber[24];
extern double gTraitHighValue[24];
extern double gTraitLowValue[24];
extern char gIndexName2[42][16];

// ---- derived values ----
extern double gC1ColorMax, gC2ColorMax, gC3ColorMax;
extern int gMutationFactor;
extern double gGrowthParameter[12];
extern double gEnergyParameter[12];

// ---- object lists and the world grid ----
extern std::vector<Block> gBlocks;
extern std::vector<Vobble> gRoduzuz;
extern std::vector<Resource> gResources;
extern int* gWorld;
// The field as bits for the indexed mode, a bit per cell of gWorld for "floor"
// and one for "block" (model/Field.h).
extern uint64_t* gFloorBits;
extern uint64_t* gBlockBits;

// ---- run state ----
extern int gExitFlag;
extern int gMasterClockInt;
extern double gMasterClock;
extern int gReplicateCounter;
extern int gGTKAnswer;
extern bool gPauseAction;
extern char gEndChar[32];
extern char gTexFilePath[256];
extern char gFilePath[256];
// Search mode of the simulation core, for tests and the benchmark only (no
// setting reaches it). Off (the default): the food and mate searches ask the
// pass indexes of model/PassIndex.h, put off or leave out line-of-sight walks
// whose answer could not matter, and read the field from its bits
// (model/Field.h). On: the plain searches, whole lists in list order with every
// test in the order of its rule, on the world grid, the reference the fast ones
// are held to, for results and for speed. Both give the same results to the
// bit. Asked only through FullScans(), set only through SetFullScans.
extern bool gFullScans;
inline bool FullScans() { return gFullScans; }
// Sets the mode; the plain mode reads the grid, so it is written from the bits
// first when the field was laid in the indexed mode.
void SetFullScans(bool on);

// ---- population and statistics state ----
extern int gNumberOfRoduzuz;
extern int gTotalNewRoduzuz;
extern double gAlleleCount[24];
extern double gAlleleFreq[24];
extern double gIndex[kMeasureSlots];
extern double gTotalKids, gTotalSpeed, gTotalSensingRange, gTotalSize, gTotalAge,
    gTotalGender;
extern double gCountColor1, gCountColor2, gCountColor3;
extern double gAverageColor1, gAverageColor2, gAverageColor3;
extern double gRepRateCounter, gDeathRateCounter;

// ---- genome map and meiosis work areas ----
extern int gChromosomeNumber[104];
extern int gChromosomePosition[104];
extern int gCentromere[104];
extern double gGene1traitLocus[104], gGene2traitLocus[104], gGene3traitLocus[104],
    gGene4traitLocus[104], gGene5traitLocus[104], gGene6traitLocus[104],
    gGene7traitLocus[104], gGene8traitLocus[104];
extern int gGenetraitCode[104];
extern int gGenetraitChromosome[104];
extern int gGenetraitPosition[102];

// ---- output tables (sized by SetFiles from the settings) ----
// gItem[replicate][row][column]; gItem2[row][column] the coefficient of variation.
extern std::vector<std::vector<std::vector<double>>> gItem;
extern std::vector<std::vector<double>> gItem2;
extern int gCStart, gCEnd;
extern FILE* fp40;
extern FILE* fp41;
extern FILE* fp42;
extern FILE* fp43;
extern FILE* fp44;
extern FILE* fp45;
extern FILE* fp46;
extern FILE* fp47;

// ---- view state (plain numbers; GL objects live in view/) ----
extern double gCameraPosX, gCameraPosY, gCameraPosZ;
extern double gCameraPosXGoal, gCameraPosYGoal, gCameraPosZGoal;
extern double gCameraTargetX, gCameraTargetY, gCameraTargetZ;
extern double gCameraTargetAngle, gCameraTargetTilt, gCameraTargetDist;
extern double gCameraMovementSoftness, gCameraOrientation, gCameraTilt;
extern bool gPolygonMode, gGraphLook, gOverlay, gTargetMode, gVobbleTarget,
    gVobbleInfo, gAlleleLook, gSlowCamera;
extern int gSlowCameraCount;
extern int gKeyCheck;
extern double gFPS, gFPScounter, gFPStimer;
extern double gLook[40];
extern double gLetterWidth[127];

// Reserves the three lists and allocates the world grid. Called once.
void InitGlobals();
