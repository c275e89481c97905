// Storage of every global of the run (declared in model/Globals.h) and the
// one-time allocation of the object lists and the world grid.
#include "model/Globals.h"

#include "model/Field.h"

char gFile[32];
bool gGraphics;
int gSetRoduzuz;
bool gBlocksSwitch;
int gRandomBlocks;
int gSetBlocks;
double gStopTime;
int gReplicates;
int gOutputStep;
int gOutputPrint;
double gEnergyCostBasal;
double gEnergyCostSensing;
double gEnergyCostMovement;
int gSetResources[10];
double gSupplyRate;
double gMutationRate;
int gCrossoverEvents;
double gLifeSpan;
bool gFileOut[4];
int gFitnessOutput;
bool gMigrationSwitch;
int gNumberOfMigrants;
double gMigrantTime;
bool gMateColor1, gMateColor2, gMateColor3;
bool gBottleneckSwitch;
double gBottleneckTime;
double gBottleneckPercent;
int gFieldX, gFieldY;

int gNumberOfChromosomes;
int gNumberOfLoci;
int gNumberOfTraits;
int gNumberOfGenes;
int gScreenWidth = 800, gScreenHeight = 600;

char gIndexName[kOutputColumns][16];
int gTraitCodeNumber[24];
int gTraitGeneNumber[24];
double gTraitHighValue[24];
double gTraitLowValue[24];
char gIndexName2[42][16];

double gC1ColorMax, gC2ColorMax, gC3ColorMax;
int gMutationFactor;
double gGrowthParameter[12];
double gEnergyParameter[12];

std::vector<Block> gBlocks;
std::vector<Vobble> gRoduzuz;
std::vector<Resource> gResources;
// Null until InitGlobals allocates kWorldCells ints; the null test there keeps a second call from
// allocating again.
int* gWorld = nullptr;
uint64_t* gFloorBits = nullptr;
uint64_t* gBlockBits = nullptr;

int gExitFlag;
int gMasterClockInt;
double gMasterClock;
int gReplicateCounter;
int gGTKAnswer;
bool gPauseAction;
char gEndChar[32];
char gTexFilePath[256];
char gFilePath[256];
// Starts off, so the indexed searches are the default; read through FullScans() and changed only
// through SetFullScans.
bool gFullScans = false;

int gNumberOfRoduzuz;
int gTotalNewRoduzuz;
// One count per trait row: CountHighAlleles adds delta for each of an organism's alleles equal to
// that trait's gTraitHighValue, so one organism adds 0, delta or 2·delta per gene.
double gAlleleCount[24];
double gAlleleFreq[24];
double gIndex[kMeasureSlots];
double gTotalKids, gTotalSpeed, gTotalSensingRange, gTotalSize, gTotalAge, gTotalGender;
double gCountColor1, gCountColor2, gCountColor3;
double gAverageColor1, gAverageColor2, gAverageColor3;
double gRepRateCounter, gDeathRateCounter;

// Per gene, drawn by SetGenes; the gene's (chromosome, locus) pair is distinct from every other
// gene's.
int gChromosomeNumber[104];
int gChromosomePosition[104];
// Per chromosome, a locus drawn by SetGenes that no gene occupies; crossover swaps the genes
// beyond the chosen locus on the side away from it.
int gCentromere[104];
// Work areas of one meiosis, overwritten for each egg by CopyAndMutate and read back by
// DrawGametes.
double gGene1traitLocus[104], gGene2traitLocus[104], gGene3traitLocus[104],
    gGene4traitLocus[104], gGene5traitLocus[104], gGene6traitLocus[104],
    gGene7traitLocus[104], gGene8traitLocus[104];
int gGenetraitCode[104];
int gGenetraitChromosome[104];
int gGenetraitPosition[102];

std::vector<std::vector<std::vector<double>>> gItem;
std::vector<std::vector<double>> gItem2;
int gCStart, gCEnd;
FILE* fp40;
FILE* fp41;
FILE* fp42;
FILE* fp43;
FILE* fp44;
FILE* fp45;
FILE* fp46;
FILE* fp47;

double gCameraPosX, gCameraPosY, gCameraPosZ;
double gCameraPosXGoal, gCameraPosYGoal, gCameraPosZGoal;
double gCameraTargetX, gCameraTargetY, gCameraTargetZ;
double gCameraTargetAngle, gCameraTargetTilt, gCameraTargetDist;
double gCameraMovementSoftness, gCameraOrientation, gCameraTilt;
bool gPolygonMode, gGraphLook, gOverlay, gTargetMode, gVobbleTarget, gVobbleInfo,
    gAlleleLook, gSlowCamera;
int gSlowCameraCount;
int gKeyCheck;
double gFPS, gFPScounter, gFPStimer;
double gLook[40];
double gLetterWidth[127];

// Reserves 630 blocks, 2000 organisms and 1000 food items up front.
void InitGlobals() {
    gBlocks.reserve(630);
    gRoduzuz.reserve(2000);
    gResources.reserve(1000);
    if (gWorld == nullptr) gWorld = new int[kWorldCells];
    AllocateFieldBits();
}

// Turning the mode off needs no work: only the plain mode reads gWorld, so the grid is rebuilt
// from the bits only when turning on.
void SetFullScans(bool on) {
    gFullScans = on;
    if (on) BringGridUpToDate();
}
