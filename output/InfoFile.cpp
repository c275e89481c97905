// The information file: the start time and the settings of the run when the
// file set is opened, the stop time when it is completed.
#include <ctime>
#include <string>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"

namespace {

std::string InfoFileName() { return OutputFileName(kInfoSuffix); }

// The fixed-width calendar text "Wed Jun 30 21:49:08 1993\n", in English
// whatever the locale.
std::string DateText() {
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char text[64];
    asctime_r(&local, text);
    return text;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }
const char* OnOffCaps(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void OutputInfoStart() {
    std::string name = InfoFileName();
    FILE* fp = OpenOutputFile(name, "w");
    if (fp == nullptr) return;
    const char* end = gEndChar;
    std::fprintf(fp, "Start Date and Time: %s", DateText().c_str());
    std::fprintf(fp, "Graphics: %s%s", OnOff(gGraphics), end);
    std::fprintf(fp, "Field Size: x = %d y = %d%s", gFieldX, gFieldY, end);
    std::fprintf(fp, "Output Print Interval: %d%s", gOutputPrint, end);
    std::fprintf(fp, "Start Number Of Roduzuz: %d%s", gSetRoduzuz, end);
    std::fprintf(fp, "Blocks: %s%s", OnOff(gBlocksSwitch), end);
    std::fprintf(fp, "Block Setting: %s%s", OnOff(gRandomBlocks != 0), end);
    if (gRandomBlocks != 0) std::fprintf(fp, "Number Blocks: %d%s", gSetBlocks, end);
    std::fprintf(fp, "Time to end simulations: %g%s", gStopTime, end);
    std::fprintf(fp, "Number Replicates: %d%s", gReplicates, end);
    std::fprintf(fp, "Output Step: %d%s", gOutputStep, end);
    std::fprintf(fp, "Sensing Energy Cost: %g%s", gEnergyCostSensing, end);
    std::fprintf(fp, "Basal Energy Cost: %g%s", gEnergyCostBasal, end);
    std::fprintf(fp, "Movement Energy Cost: %g%s", gEnergyCostMovement, end);
    std::fprintf(fp, "Maximum Lifespan: %g%s", gLifeSpan, end);
    static const char* const kFoodLabels[9] = {
        "Small Long: ",  "Medium Long: ",  "Large Long: ",      "Small Short: ",
        "Medium Short: ", "Large Short: ", "Small Structure: ", "Medium Structure: ",
        "Large Structure: "};
    for (int i = 0; i < 9; i++) std::fprintf(fp, "%s%d%s", kFoodLabels[i], gSetResources[i], end);
    std::fprintf(fp, "Mutation Rate: %% %g%s", gMutationRate, end);
    std::fprintf(fp, "Migration Switch: %s%s", OnOff(gMigrationSwitch), end);
    if (gMigrationSwitch) {
        std::fprintf(fp, "Number Of Migrants: %d%s", gNumberOfMigrants, end);
        std::fprintf(fp, "Introduced at Time: %g%s", gMigrantTime, end);
    }
    std::fprintf(fp, "Red Mate Choice: %s%s", OnOffCaps(gMateColor1), end);
    std::fprintf(fp, "Green Mate Choice: %s%s", OnOffCaps(gMateColor2), end);
    std::fprintf(fp, "Blue Mate Choice: %s%s", OnOffCaps(gMateColor3), end);
    CloseOutputFile(fp, name);
}

void OutputInfoEnd() {
    std::string name = InfoFileName();
    FILE* fp = OpenOutputFile(name, "a");
    if (fp == nullptr) return;
    std::fprintf(fp, "Stop Date and Time: %s", DateText().c_str());
    CloseOutputFile(fp, name);
}
