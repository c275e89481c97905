// Differences between a run's settings and the defaults. The settings file a
// run writes ("<base> Settings.txt") holds every setting, in the texts the
// settings table gives; runs older than that file are compared through their
// information file, whose defaults' twin is written once by the
// information-file writer itself into a folder of its own, so the labels and
// number formats always agree.
#include "chart/RunSettings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "model/Globals.h"
#include "output/DataFiles.h"
#include "platform/TextFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

namespace {

std::string sDefaults;                        // the defaults' information file
std::map<std::string, std::string> sDefaultTexts;  // key -> default text

// Settings that say nothing about the population (the file names, which files
// are written) are left out.
bool Shown(const std::string& key) { return !HasFlag(key.c_str(), kHiddenInSubtitles); }

// "key=value, ..." of the settings file at path that differ from the
// defaults, in the table's order. False when the file cannot be read.
bool SettingsFileDifferences(const std::string& path, std::string* differ) {
    SettingsFile file;
    std::string problem;
    if (sDefaultTexts.empty() || !ReadSettingsFile(path, &file, &problem)) return false;
    for (int i = 0; i < kSettingRowCount; i++) {
        const std::string key = kSettingRows[i].key;
        auto given = file.values.find(key);
        if (given == file.values.end() || !Shown(key) || given->second == sDefaultTexts[key]) continue;
        *differ += (differ->empty() ? "" : ", ") + key + "=" + given->second;
    }
    return true;
}

// An information file beside the data; one that is no regular file or is
// larger than any the program writes reads as empty (no title details).
std::string ReadText(const std::string& path) {
    std::string text, why;
    ReadTextFile(path, kSettingsFileLimit, &text, &why);
    return text;
}

// "Label: value" lines in file order, without the lines every run differs in.
std::vector<std::pair<std::string, std::string>> SettingLines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::string label = line.substr(0, colon);
        if (label.find("Date and Time") != std::string::npos || label == "Graphics") continue;
        lines.emplace_back(label, line.substr(colon + 2));
    }
    return lines;
}

}  // namespace

void CaptureDefaultSettings() {
    for (int i = 0; i < kSettingRowCount; i++) sDefaultTexts[kSettingRows[i].key] = SettingText(kSettingRows[i]);
    char folder[] = "/tmp/roduzuz-defaults-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    char path[sizeof gFilePath], file[sizeof gFile];
    std::memcpy(path, gFilePath, sizeof path);
    std::memcpy(file, gFile, sizeof file);
    std::snprintf(gFilePath, sizeof gFilePath, "%s/", folder);
    std::strcpy(gFile, "defaults");
    OutputInfoStart();
    std::string name = std::string(folder) + "/defaults Info.txt";
    sDefaults = ReadText(name);
    std::remove(name.c_str());
    rmdir(folder);
    std::memcpy(gFilePath, path, sizeof path);
    std::memcpy(gFile, file, sizeof file);
}

std::string DifferingLines(const std::string& infoText, const std::string& defaultsText) {
    std::map<std::string, std::string> defaults;
    for (const auto& [label, value] : SettingLines(defaultsText)) defaults[label] = value;
    std::string out;
    for (const auto& [label, value] : SettingLines(infoText)) {
        auto d = defaults.find(label);
        if (d != defaults.end() && d->second == value) continue;
        out += (out.empty() ? "" : ", ") + label + ": " + value;
    }
    return out;
}

bool SettingsThatDiffer(const std::string& populationPath, std::string* differ) {
    differ->clear();
    if (sDefaults.empty()) return false;
    const std::string suffix = " Population Data.txt";
    if (populationPath.size() <= suffix.size() ||
        populationPath.compare(populationPath.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string base = populationPath.substr(0, populationPath.size() - suffix.size());
    if (SettingsFileDifferences(base + " Settings.txt", differ)) return true;
    std::string info = ReadText(base + " Info.txt");
    if (info.empty()) return false;
    *differ = DifferingLines(info, sDefaults);
    return true;
}
