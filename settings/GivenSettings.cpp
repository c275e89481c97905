// A settings source over KEY=VALUE text for the headless runs.
#include "settings/GivenSettings.h"

#include <cctype>
#include <cstring>

bool ParseToggle(const std::string& word, bool* on) {
    std::string w;
    for (char c : word) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w == "1" || w == "true" || w == "on" || w == "yes") {
        *on = true;
        return true;
    }
    if (w == "0" || w == "false" || w == "off" || w == "no") {
        *on = false;
        return true;
    }
    return false;
}

GivenSettings::GivenSettings(const std::vector<std::string>& pairs) {
    for (const std::string& p : pairs) {
        const size_t eq = p.find('=');
        given[p.substr(0, eq)] = eq == std::string::npos ? "" : p.substr(eq + 1);
    }
}

const char* GivenSettings::Text(const char* key) {
    auto it = given.find(key);
    if (it != given.end()) return it->second.c_str();
    std::string& text = defaults_[key];
    text = SettingText(key);
    return text.c_str();
}

bool GivenSettings::Toggle(const char* key) {
    // These runs never open a window: the run and its information file are headless.
    if (HasFlag(key, kRefusedInBatch)) return false;
    auto it = given.find(key);
    bool on = false;
    ParseToggle(it != given.end() ? it->second : SettingText(key), &on);
    return on;
}
