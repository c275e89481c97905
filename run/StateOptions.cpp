// States saved as a run goes on, checkpoints, and the rules for changing the
// settings of a run continued from a state.
#include "run/StateOptions.h"

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>

#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "run/RunState.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

// Times in hundredths of a step, as ParseStepTime gives them. Each entry equal to the clock after
// a step saves a state, so an entry given twice writes the same file twice.
std::vector<int> gSaveStateSteps;
// Counted in the same hundredths as gMasterClockInt, so 100 writes the checkpoint at every whole
// time unit.
int gCheckpointSteps = 0;

namespace {

const char* const kCheckpointSuffix = " Checkpoint.rzs";

// The rows flagged as changing in the middle of a run act on what happens
// from the next step on, and nothing saved so far depends on them; the field,
// the founders, the blocks, the replicates, the food stocked and the output
// files were laid down when the run started.
bool Changeable(const char* key) { return HasFlag(key, kChangesMidRun); }

// Rounds to the nearest hundredth rather than truncating, so a stored 29.369999 shows as "29.37".
std::string TimeText(double time) { return StepTimeText(static_cast<int>(std::lround(time * 100))); }

}  // namespace

// Example: "29.370" splits into "29" and "370", and the trailing zero is trimmed to give 2937.
// "5.5" pads its fraction to "50" and gives 550.
bool ParseStepTime(const std::string& text, int* steps) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // At most seven whole digits keeps whole * 100 + 99 below 2^31, so neither stoi nor the
    // product overflows.
    if (whole.empty() || whole.size() > 7 || whole.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (point != std::string::npos && (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string::npos))
        return false;
    // Zeros beyond the hundredths say nothing; any other digit there is a
    // time between two steps.
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    if (fraction.size() > 2) return false;
    // Padding on the right makes a single decimal tenths, not hundredths.
    fraction.resize(2, '0');
    *steps = std::stoi(whole) * 100 + std::stoi(fraction);
    return true;
}

std::string StepTimeText(int steps) {
    std::string text = std::to_string(steps / 100);
    const int hundredths = steps % 100;
    if (hundredths == 0) return text;
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%02d", hundredths);
    std::string f = fraction;
    // With %02d, 2930 becomes ".30", trimmed to ".3", so "29.3". 2905 keeps ".05".
    if (f.back() == '0') f.pop_back();
    return text + f;
}

std::string StateFileName(int replicate, int steps) {
    return OutputFileName((" State Rep " + std::to_string(replicate) + " T" + StepTimeText(steps) + ".rzs").c_str());
}

std::string CheckpointFileName() { return OutputFileName(kCheckpointSuffix); }

// When the step ended its replicate (gExitFlag 1), the counter has already moved on, so one is
// taken back.
int ReplicateOfStep() { return gExitFlag == 1 ? gReplicateCounter - 1 : gReplicateCounter; }

bool SaveStatesAfterStep() {
    bool ok = true;
    for (int steps : gSaveStateSteps)
        if (steps == gMasterClockInt) ok = SaveRunState(StateFileName(ReplicateOfStep(), steps)) && ok;
    if (gCheckpointSteps > 0 && gMasterClockInt % gCheckpointSteps == 0) ok = WriteCheckpoint() && ok;
    return ok;
}

bool WriteCheckpoint() { return SaveRunState(CheckpointFileName()); }

// The result of unlink is ignored, so a checkpoint that is already gone causes no error.
void RemoveCheckpoint() { unlink(CheckpointFileName().c_str()); }

bool FindCheckpoint(const std::string& base, std::string* path, std::string* problem) {
    if (!base.empty()) {
        *path = base + kCheckpointSuffix;
        if (access(path->c_str(), F_OK) == 0) return true;
        *problem = "no checkpoint \"" + *path + "\" in this folder to resume from";
        return false;
    }
    std::vector<std::string> found;
    // A folder that cannot be opened counts as one holding no checkpoint.
    if (DIR* dir = opendir(".")) {
        const size_t n = std::strlen(kCheckpointSuffix);
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The strict > means a file named only by the suffix, with no base before it, is not
            // counted.
            if (name.size() > n && name.compare(name.size() - n, n, kCheckpointSuffix) == 0)
                found.push_back(name);
        }
        closedir(dir);
    }
    if (found.size() == 1) {
        *path = found[0];
        return true;
    }
    if (found.empty()) {
        *problem = "no \"* Checkpoint.rzs\" in this folder to resume from";
    } else {
        *problem = std::to_string(found.size()) +
                   " checkpoints in this folder; name the run's base with sFilename=";
    }
    return false;
}

std::string RefusedStateChange(const LoadedState& state, bool* changed) {
    SettingsFile saved;
    std::string ignored;
    // Parse problems in the saved text are ignored. Keys missing from it are skipped below and
    // never compared.
    ParseSettingsText(state.settingsText, &saved, &ignored);
    *changed = false;
    std::map<std::string, bool> differs;
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        auto it = saved.values.find(row.key);
        // Compares the saved text with the text of the value committed now.
        if (it == saved.values.end() || it->second == SettingText(row)) continue;
        differs[row.key] = true;
        if (!Changeable(row.key))
            return std::string(row.key) + " cannot change in the middle of a run (these can: " +
                   ChangeableKeysText() + ")";
        // sFilename and bGraphics may differ without setting changed.
        if (std::strcmp(row.key, "sFilename") != 0 && std::strcmp(row.key, "bGraphics") != 0) *changed = true;
    }
    // Both times are compared as rounded hundredths, so a state at 29.37 is 2937 whatever its
    // double holds.
    const int now = static_cast<int>(std::lround(state.time * 100));
    if (differs.count("fSimEnd")) {
        if (state.replicateEnded)
            return "fSimEnd cannot change once a replicate has ended (the state is of replicate " +
                   std::to_string(state.replicate) + ")";
        // An end equal to the state's time is refused as well: it must be strictly later.
        if (std::lround(gStopTime * 100) <= now)
            return "fSimEnd must lie after the state's time " + TimeText(state.time);
    }
    const bool migration = differs.count("bMigration") || differs.count("fMigrantTime") || differs.count("nMigrantNumber");
    // Checked only when migration is switched on in the settings now committed.
    if (migration && gMigrationSwitch && std::lround(gMigrantTime * 100) <= now)
        return "fMigrantTime must lie after the state's time " + TimeText(state.time);
    const bool bottleneck = differs.count("bBottleneck") || differs.count("fBottleneckTime") || differs.count("fBottleneckPercent");
    if (bottleneck && gBottleneckSwitch && std::lround(gBottleneckTime * 100) <= now)
        return "fBottleneckTime must lie after the state's time " + TimeText(state.time);
    return std::string();
}

std::string ChangeableKeysText() {
    std::string text;
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        // A row that may change mid-run but is flagged kRefusedInBatch is left out of this list,
        // although RefusedStateChange accepts a change to it.
        if (!HasFlag(row, kChangesMidRun) || HasFlag(row, kRefusedInBatch)) continue;
        text += (text.empty() ? "" : " ") + std::string(row.key);
    }
    return text;
}
