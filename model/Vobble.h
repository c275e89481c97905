// The organism: a plain value with its 39-field record, its diploid genome and
// its grid position, plus the routines of its life (creation, turn, mating,
// death) and the population statistics.
#pragma once

#include <array>
#include <vector>

// Record field codes (column k + 2 of the individual file).
enum VobbleField {
    kAge = 0, kPosX, kPosY, kColor1, kColor2, kColor3, kNumEggsLaid, kSHTunit,
    kSTRunit, kLNGunit, kRepEvntsRem, kSensRange, kDir, kEggInvestSTR,
    kEggInvestSHT, kEggInvestLNG, kGender, kBehavTurn, kFertFlag, kFertTime,
    kFertTimePer, kEggHatchPer, kEggHatchTime, kSpeed, kSize, kAdultSize,
    kResAttLNGSm, kResAttLNGMd, kResAttLNGLg, kResAttSHTSm, kResAttSHTMd,
    kResAttSHTLg, kResAttSTRSm, kResAttSTRMd, kResAttSTRLg, kCode, kParent1,
    kParent2, kCauseDth
};
const int kRecordFields = 39;

// Gender (field kGender): the gender gene makes a female when its two alleles
// are equal.
const double kGenderMale = 1.0;
const double kGenderFemale = 2.0;

// Fertility state (field kFertFlag): 0 for males; a female is juvenile until
// adult, then waits for her fertility time, then is fertile until a mating.
enum FertilityState { kNotFemale = 0, kFemaleJuvenile = 1, kFemaleWaiting = 2, kFemaleFertile = 3 };

// Cause of death (field kCauseDth), as the individual file names it.
enum DeathCause {
    kDeathNone = 0,            // alive
    kDeathEndOfReplicate = 1,  // alive when the replicate ended
    kDeathStarved = 2,
    kDeathMatedOut = 3,        // mated the maximum number of times
    kDeathOldAge = 4,
    kDeathKilledByUser = 5,    // in the view's target mode
    kDeathBottleneck = 6,
};

// The record field of the attraction to food of a kind (1 LNG, 2 SHT, 3 STR)
// and size (1 small, 2 medium, 3 large).
inline int AttractionField(int kind, int size) { return kResAttLNGSm + 3 * (kind - 1) + (size - 1); }
const int kGeneSlots = 102;

class Vobble {
public:
    Vobble()
        : Record{}, Allele1(kGeneSlots, 0.0), Allele2(kGeneSlots, 0.0),
          GeneChromosome(kGeneSlots, 0), GenePosition(kGeneSlots, 0),
          GeneTrait(kGeneSlots, 0) {}

    int X;
    int Y;
    int IntSpeed;
    int IntSize;
    // Held in the object itself, not behind a pointer: the organism pass reads
    // fields all over the record for every organism in list order, and so
    // reads the list from front to back instead of hopping about the heap.
    std::array<double, kRecordFields> Record;
    std::vector<double> Allele1;
    std::vector<double> Allele2;
    std::vector<int> GeneChromosome;
    std::vector<int> GenePosition;
    std::vector<int> GeneTrait;
};

// Whether v is a fertile female, the one a male may mate with.
inline bool IsFertile(const Vobble& v) { return v.Record[kFertFlag] == kFemaleFertile; }

// ---- genome (model/Genome.cpp) ----
// Draws the replicate's gene map.
void SetGenes();
// Expression rules shared by both creators: traits from alleles, colour scaling,
// the lower limits of AdultSize, Speed and RepEvntsRem, and IntSpeed.
void ExpressTraits(Vobble& v);
// Adds delta to gAlleleCount[t] for every allele of v that holds the high
// value of trait t on a gene of that trait: +1 as an egg is laid, -1 as an
// organism dies.
void CountHighAlleles(const Vobble& v, double delta);

// ---- founders, migrants, bottleneck (model/Founders.cpp) ----
void SetRoduzuz(int count);
void NewVobble(int x, int y);
void BottleneckEvent();

// ---- organism turn (model/Turn.cpp) ----
void VobbleAction();
bool TakeAStep(int tx, int ty, Vobble& v);
bool BlockingPath(int x1, int y1, int x2, int y2);
void KillVobble(Vobble& v, int index);
void KillVobbleList();

// ---- mating and reproduction (model/Mating.cpp) ----
bool CheckForMate(Vobble& male, int index);
// Appends the egg of father and mother to gRoduzuz; the reference to it holds
// until the list next changes.
const Vobble& NewVobble2(Vobble& father, Vobble& mother);
double Mutate(int code, double allele);

// ---- population statistics (model/Stats.cpp) ----
void TotalStats();
void FinalStats();
// Colour means for mate choice, kept by the organism pass: the sums start at 0
// with every pass, take every organism visited, and become means at its end.
void ClearColourSums();
void AddToColourSums(const Vobble& v);
void UpdateColourMeans();
