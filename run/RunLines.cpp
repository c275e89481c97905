// Taking the lines after a replayed file's settings into the run.
#include "run/RunLines.h"

#include <cmath>

#include "model/Globals.h"
#include "run/Schedule.h"

namespace {

// Prefixes a message with the file's name and the line's number, colon-separated, as compilers do.
std::string At(const SettingsFile& file, const RunLine& line, const std::string& what) {
    return file.name + ":" + std::to_string(line.line) + ": " + what;
}

// Refuses a stop past the committed replicate count or past the stop time in hundredths: with a
// stop time of 10, step 1001 is refused and 1000 is taken.
bool TakeStopped(const SettingsFile& file, const RunLine& line, std::string* message) {
    int replicate = 0, step = 0;
    if (!ParseStopped(line.value, &replicate, &step)) {
        *message = At(file, line, "bad stopped line \"" + line.value + "\"");
        return false;
    }
    if (replicate > gReplicates) {
        *message = At(file, line, "stopped in replicate " + std::to_string(replicate) +
                                      " of a run of " + std::to_string(gReplicates));
        return false;
    }
    if (step > std::lround(gStopTime * 100)) {
        *message = At(file, line, "stopped at time " + line.value.substr(line.value.find(' ') + 1) +
                                      ", after the end of the run");
        return false;
    }
    gReplayStopReplicate = replicate;
    gReplayStopStep = step;
    return true;
}

}  // namespace

bool TakeRunLines(const SettingsFile& file, std::string* message) {
    ClearRunLines();
    // Only stopped lines are taken here; other run lines pass through untouched.
    for (const RunLine& line : file.runLines) {
        if (line.key == kStoppedKey && !TakeStopped(file, line, message)) {
            // A bad line clears the stop, so a failure leaves nothing half-taken for the next run.
            ClearRunLines();
            return false;
        }
    }
    return true;
}

void ClearRunLines() {
    gReplayStopReplicate = 0;
    gReplayStopStep = 0;
}
