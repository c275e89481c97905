// Walks of the settings table: the pass that commits a source row by row, the
// defaults, the lookup by key and the text of a parameter's current value.
#include "settings/SettingsTable.h"

#include <charconv>
#include <climits>
#include <cmath>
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
#ifdef __EMSCRIPTEN__
// The browser edition's C++ library has no floating-point to_chars. This gives
// its characters: the fewest significant digits that read back to the same
// double, written plain or with an exponent, whichever is shorter (plain on a
// tie). Only the browser edition takes this slower path. (A value halfway
// between two shortest texts, such as 2^-24, may get one digit more here.)
std::string Shortest(double v) {
    if (!std::isfinite(v) || v == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    char text[40];
    for (int precision = 0; precision <= 16; precision++) {
        std::snprintf(text, sizeof text, "%.*e", precision, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    // text is [-]d[.ddd]e(+|-)xx: split it into the sign, the digits and the
    // decimal exponent of the first digit.
    std::string all(text);
    const size_t e = all.find('e');
    const int exponent = std::atoi(all.c_str() + e + 1);
    std::string sign = all[0] == '-' ? "-" : "";
    std::string digits;
    for (size_t i = sign.size(); i < e; i++)
        if (all[i] != '.') digits += all[i];
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char tail[8];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;

    std::string plain;
    if (exponent < 0)
        plain = "0." + std::string(-exponent - 1, '0') + digits;
    else if (exponent >= n - 1)
        // A whole number is written with all its digits, as "%.0f" has them.
        plain = std::to_string(std::fabs(v)).substr(0, exponent + 1);
    else
        plain = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}
#else
std::string Shortest(double v) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}
#endif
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
