// The information file: the start time and the settings of the run when the
// file set is opened, the stop time when it is completed. Both times the file
// is written whole under a temporary name, so it is never cut.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"
#include "settings/SettingsTable.h"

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

// A row's value as the information file writes it: whole numbers in "%d",
// reals in "%g", switches as On or Off, unless the row says otherwise.
std::string InfoValue(const SettingRow& row) {
    if (row.infoText != nullptr) return row.infoText();
    char text[64] = "";
    switch (row.kind) {
        case SettingKind::Whole: std::snprintf(text, sizeof text, "%d", *row.whole); break;
        case SettingKind::Real: std::snprintf(text, sizeof text, "%g", *row.real); break;
        case SettingKind::Toggle: return *row.toggle ? "On" : "Off";
        case SettingKind::Text: return SettingText(row);
    }
    return text;
}

// The settings block: the rows recorded in the file, line by line in the
// file's own order; rows that share a line follow each other on it.
std::string SettingLines() {
    std::string text;
    int lastLine = 0;
    for (int i = 0; i < kSettingRowCount; i++) lastLine = std::max(lastLine, kSettingRows[i].infoLine);
    for (int line = 1; line <= lastLine; line++) {
        bool written = false;
        for (int i = 0; i < kSettingRowCount; i++) {
            const SettingRow& row = kSettingRows[i];
            if (row.infoLine != line || (row.infoWhen != nullptr && !row.infoWhen())) continue;
            text += row.infoLabel + InfoValue(row);
            written = true;
        }
        if (written) text += gEndChar;
    }
    return text;
}

// What the file holds between its start and its stop, kept for the stop.
std::string sStartText;

}  // namespace

void OutputInfoStart() {
    sStartText = "Start Date and Time: " + DateText() + SettingLines();
    WriteOutputFile(InfoFileName(), sStartText);
}

void OutputInfoEnd() {
    WriteOutputFile(InfoFileName(), sStartText + "Stop Date and Time: " + DateText());
}
