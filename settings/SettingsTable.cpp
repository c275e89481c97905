// Walks of the settings table: the pass that commits a source row by row, the
// defaults, the lookup by key and the text of a parameter's current value.
#include "settings/SettingsTable.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int ReadWhole(const char* text) {
    if (text == nullptr) return 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double ReadReal(const char* text) {
    if (text == nullptr) return 0;
    return std::strtod(text, nullptr);
}

bool CommitSettings(SettingsSource& source, const char** message, const SettingRow** failed) {
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        const char* failure = CommitRow(source, row);
        if (failure == nullptr) continue;
        if (message != nullptr) *message = failure;
        if (failed != nullptr) *failed = &row;
        return false;
    }
    if (message != nullptr) *message = "";
    if (failed != nullptr) *failed = nullptr;
    return true;
}

const SettingRow* FindSettingRow(const char* key) {
    for (int i = 0; i < kSettingRowCount; i++)
        if (std::strcmp(kSettingRows[i].key, key) == 0) return &kSettingRows[i];
    return nullptr;
}

bool HasFlag(const SettingRow& row, SettingFlag flag) { return (row.flags & flag) != 0; }

bool HasFlag(const char* key, SettingFlag flag) {
    const SettingRow* row = FindSettingRow(key);
    return row != nullptr && HasFlag(*row, flag);
}

namespace {
std::string Shortest(double v) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}
}  // namespace

std::string SettingText(const SettingRow& row) {
    if (row.current != nullptr) return row.current();
    switch (row.kind) {
        case SettingKind::Toggle: return *row.toggle ? "on" : "off";
        case SettingKind::Whole: return std::to_string(*row.whole);
        case SettingKind::Real: return Shortest(*row.real);
        case SettingKind::Text: break;
    }
    return std::string();
}

std::string SettingText(const char* key) {
    const SettingRow* row = FindSettingRow(key);
    return row != nullptr ? SettingText(*row) : std::string();
}

namespace {
class DefaultsSource : public SettingsSource {
public:
    const char* Text(const char* key) override { return FindSettingRow(key)->defaultText; }
    bool Toggle(const char* key) override {
        return std::strcmp(FindSettingRow(key)->defaultText, "on") == 0;
    }
};
}  // namespace

void SetSettingDefaults() {
    DefaultsSource defaults;
    const char* message = nullptr;
    if (!CommitSettings(defaults, &message)) {
        // Only an edit of the table itself can get here.
        std::fprintf(stderr, "A default fails its own check: %s\n", message);
        std::abort();
    }
}
