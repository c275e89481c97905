// Settings given as KEY=VALUE text, for the runs that have no window (the
// batch tool, the benchmark, tests): keys not given keep the parameter's
// current value, and the graphics switch always reads off.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "settings/SettingsTable.h"

// 1/0, true/false, on/off, yes/no in any case; false for any other word.
bool ParseToggle(const std::string& word, bool* on);

class GivenSettings : public SettingsSource {
public:
    GivenSettings() = default;
    // From "KEY=VALUE" texts; a later pair of the same key wins.
    explicit GivenSettings(const std::vector<std::string>& pairs);

    std::map<std::string, std::string> given;

    const char* Text(const char* key) override;
    bool Toggle(const char* key) override;

private:
    // Kept so that a text stays valid while the table reads other keys.
    std::map<std::string, std::string> defaults_;
};
