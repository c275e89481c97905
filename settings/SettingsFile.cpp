// Reading and writing settings files.
#include "settings/SettingsFile.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/TextFile.h"
#include "settings/GivenSettings.h"

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Whether text is a whole number (its form), and whether it fits the int it
// is stored in.
bool WholeNumberText(const std::string& text, bool* fits) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    *fits = errno == 0 && value >= INT_MIN && value <= INT_MAX;
    return *end == '\0';
}

// Whether text is a number, and whether it reads as it is written: one that
// overflows to infinity or underflows to 0 or a subnormal (1e-400) would be
// stored as something else.
bool RealNumberText(const std::string& text, bool* fits) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    *fits = errno != ERANGE && std::isfinite(value);
    return *end == '\0' && (std::isfinite(value) || errno == ERANGE);
}

// Checks the form of one value; returns the complaint, or empty when it fits.
std::string FormProblem(const SettingRow& row, const std::string& value) {
    bool on, fits = true;
    switch (row.kind) {
        case SettingKind::Toggle:
            if (!ParseToggle(value, &on))
                return "bad switch value \"" + Echo(value) + "\" for " + row.key +
                       " (use on/off, 1/0, true/false or yes/no)";
            break;
        case SettingKind::Whole:
            if (!WholeNumberText(value, &fits))
                return "\"" + Echo(value) + "\" is not a whole number, for " + row.key;
            break;
        case SettingKind::Real:
            if (!RealNumberText(value, &fits)) return "\"" + Echo(value) + "\" is not a number, for " + row.key;
            break;
        case SettingKind::Text:
            break;
    }
    if (!fits) return "\"" + Echo(value) + "\" is out of range (it does not fit the number), for " + row.key;
    return std::string();
}

std::string At(const SettingsFile& file, int line, const std::string& what) {
    return file.name + ":" + std::to_string(line) + ": " + what;
}

std::string StoppedFormProblem(const std::string& value) {
    int replicate, step;
    if (ParseStopped(value, &replicate, &step)) return std::string();
    return "bad stopped line \"" + value +
           "\" (a replicate from 1 and a time after 0 with at most two decimals)";
}

// The lines a run may add after the settings: its key, whether it may appear
// more than once, and the check of its form (the complaint, or empty). What
// they mean is the run's business.
struct RunLineKey {
    const char* key;
    bool repeatable;
    std::string (*formProblem)(const std::string& value);
};

std::string FromStateFormProblem(const std::string& value) {
    return value.empty() ? "from_state needs a file name" : std::string();
}

const RunLineKey kRunLineKeys[] = {
    {kStoppedKey, false, StoppedFormProblem},
    {kFromStateKey, false, FromStateFormProblem},
};

const RunLineKey* FindRunLineKey(const std::string& key) {
    for (const RunLineKey& known : kRunLineKeys)
        if (key == known.key) return &known;
    return nullptr;
}

// Takes a run line into the file; false with the message when it is given
// twice but may not be, or does not have its form.
bool TakeRunLine(const RunLineKey& known, const std::string& value, int number,
                 SettingsFile* file, std::string* message) {
    const RunLine* first = FindRunLine(*file, known.key);
    if (first != nullptr && !known.repeatable) {
        *message = At(*file, number, "\"" + std::string(known.key) + "\" given twice (first on line " +
                                         std::to_string(first->line) + ")");
        return false;
    }
    const std::string problem = known.formProblem ? known.formProblem(value) : std::string();
    if (!problem.empty()) {
        *message = At(*file, number, problem);
        return false;
    }
    file->runLines.push_back({known.key, value, number});
    return true;
}

}  // namespace

std::string StoppedLine(int replicate, int step) {
    char text[64];
    std::snprintf(text, sizeof text, "%s = %d %d.%02d", kStoppedKey, replicate, step / 100,
                  step % 100);
    return text;
}

bool ParseStopped(const std::string& value, int* replicate, int* step) {
    std::istringstream in(value);
    std::string first, second, rest;
    if (!(in >> first >> second) || (in >> rest)) return false;
    bool fits = false;
    if (!WholeNumberText(first, &fits) || !fits || first[0] == '-' || first[0] == '+') return false;
    const long r = std::strtol(first.c_str(), nullptr, 10);
    // The time is read as whole hundredths from its digits, never through a
    // double, so that the step is exact.
    const size_t point = second.find('.');
    const std::string whole = second.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : second.substr(point + 1);
    auto digits = [](const std::string& t) {
        return t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (whole.empty() || whole.size() > 7 || !digits(whole) || fraction.size() > 2 ||
        !digits(fraction) || (point != std::string::npos && fraction.empty()))
        return false;
    long s = std::strtol(whole.c_str(), nullptr, 10) * 100;
    if (!fraction.empty()) s += std::strtol((fraction + "0").substr(0, 2).c_str(), nullptr, 10);
    if (r < 1 || r > 1000000 || s < 1) return false;
    *replicate = static_cast<int>(r);
    *step = static_cast<int>(s);
    return true;
}

const RunLine* FindRunLine(const SettingsFile& file, const std::string& key) {
    for (const RunLine& line : file.runLines)
        if (line.key == key) return &line;
    return nullptr;
}

bool ParseSeed(const std::string& text, uint32_t* seed) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull) return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

bool ParseSettingsText(const std::string& text, SettingsFile* file, std::string* message) {
    // A NUL byte would cut a key or value short where the table reads it.
    const int nulLine = LineOfNul(text);
    if (nulLine != 0) {
        *message = At(*file, nulLine, "a NUL byte: not a text file");
        return false;
    }
    std::istringstream in(NormalizedText(text));
    int seedLine = 0;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        number++;
        if (raw.size() > kLineLimit) {
            *message = At(*file, number, "line longer than " + std::to_string(kLineLimit) + " characters");
            return false;
        }
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? "" : Trimmed(line.substr(0, eq));
        if (key.empty()) {
            *message = At(*file, number, "expected \"key = value\", found \"" + Echo(line) + "\"");
            return false;
        }
        const std::string value = Trimmed(line.substr(eq + 1));
        if (key == "seed") {
            if (seedLine != 0) {
                *message = At(*file, number, "seed given twice (first on line " +
                                                 std::to_string(seedLine) + ")");
                return false;
            }
            if (!ParseSeed(value, &file->seed)) {
                *message = At(*file, number, "bad seed \"" + Echo(value) + "\" (a whole number 0-4294967295)");
                return false;
            }
            file->seeded = true;
            seedLine = number;
            continue;
        }
        if (const RunLineKey* known = FindRunLineKey(key)) {
            if (!TakeRunLine(*known, value, number, file, message)) return false;
            continue;
        }
        const SettingRow* row = FindSettingRow(key.c_str());
        if (row == nullptr) {
            *message = At(*file, number, "unknown key \"" + Echo(key) + "\"");
            return false;
        }
        if (file->lines.count(key) != 0) {
            *message = At(*file, number, "key \"" + key + "\" given twice (first on line " +
                                             std::to_string(file->lines[key]) + ")");
            return false;
        }
        const std::string problem = FormProblem(*row, value);
        if (!problem.empty()) {
            *message = At(*file, number, problem);
            return false;
        }
        file->values[key] = value;
        file->lines[key] = number;
    }
    return true;
}

bool ReadSettingsFile(const std::string& path, SettingsFile* file, std::string* message) {
    file->name = path == "-" ? "standard input" : path;
    std::string text, why;
    if (!ReadTextFile(path, kSettingsFileLimit, &text, &why)) {
        *message = file->name + ": cannot read: " + why;
        return false;
    }
    return ParseSettingsText(text, file, message);
}

std::string SettingsFileText(const std::vector<std::string>& values, const uint32_t* seed) {
    std::string text =
        "# Roduzuz settings: every setting of a run and the seed of its random source.\n"
        "# Lines are \"key = value\"; roduzuz-batch --help lists the keys and their ranges.\n";
    for (int i = 0; i < kSettingRowCount; i++)
        text += std::string(kSettingRows[i].key) + " = " + values[i] + "\n";
    if (seed != nullptr) text += "seed = " + std::to_string(*seed) + "\n";
    return text;
}

std::string SettingsFileText(uint32_t seed) {
    std::vector<std::string> values;
    for (int i = 0; i < kSettingRowCount; i++) values.push_back(SettingText(kSettingRows[i]));
    return SettingsFileText(values, &seed);
}

std::vector<std::string> SettingsFileValues(const SettingsFile& file) {
    std::vector<std::string> values;
    for (int i = 0; i < kSettingRowCount; i++) {
        auto given = file.values.find(kSettingRows[i].key);
        values.push_back(given != file.values.end() ? given->second : kSettingRows[i].defaultText);
    }
    return values;
}

namespace {

// Texts of every row, by key; every switch is taken as given.
class TextsSource : public SettingsSource {
public:
    explicit TextsSource(const std::vector<std::string>& values) {
        for (int i = 0; i < kSettingRowCount; i++) texts_[kSettingRows[i].key] = values[i];
    }
    const char* Text(const char* key) override { return texts_[key].c_str(); }
    bool Toggle(const char* key) override {
        bool on = false;
        ParseToggle(texts_[key], &on);
        return on;
    }

private:
    std::map<std::string, std::string> texts_;
};

// Puts each row's parameter back to the text it had, without the checks: the
// parameters before a trial pass need not satisfy the checks together (a failed
// pass may have left them half committed).
void RestoreSettingTexts(const std::vector<std::string>& texts) {
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        const char* text = texts[i].c_str();
        if (row.whole != nullptr) {
            *row.whole = ReadWhole(text);
        } else if (row.real != nullptr) {
            *row.real = ReadReal(text);
        } else if (row.toggle != nullptr) {
            ParseToggle(text, row.toggle);
        } else {
            // The rows without a parameter of their own (the file name, the
            // block placement) store what they read, and these texts pass.
            TextsSource source(texts);
            CommitRow(source, row);
        }
    }
}

}  // namespace

bool CheckSettingTexts(const std::vector<std::string>& texts, const char** message,
                       const SettingRow** failed) {
    std::vector<std::string> before;
    for (int i = 0; i < kSettingRowCount; i++) before.push_back(SettingText(kSettingRows[i]));
    TextsSource source(texts);
    const bool passed = CommitSettings(source, message, failed);
    RestoreSettingTexts(before);
    return passed;
}

std::string CheckSettingsFileValues(const SettingsFile& file) {
    const char* message = nullptr;
    const SettingRow* failed = nullptr;
    if (CheckSettingTexts(SettingsFileValues(file), &message, &failed)) return std::string();
    const std::string where = FailureInFile(file, failed, message);
    return where != message ? where : file.name + ": " + message;
}

std::string FailureInFile(const SettingsFile& file, const SettingRow* failed, const char* message,
                          const std::set<std::string>& overridden) {
    if (failed == nullptr) return message;
    auto lineOf = [&](const std::string& key) {
        if (overridden.count(key) != 0) return 0;
        auto it = file.lines.find(key);
        return it != file.lines.end() ? it->second : 0;
    };
    int line = lineOf(failed->key);
    if (line == 0) {
        // The value that failed was not given here: blame the latest line of
        // the values its check also uses.
        std::istringstream related(failed->related);
        for (std::string key; related >> key;) line = std::max(line, lineOf(key));
        for (int i = 0; failed->commit != nullptr && i < kSettingRowCount; i++)
            if (kSettingRows[i].commit == failed->commit)
                line = std::max(line, lineOf(kSettingRows[i].key));
    }
    if (line == 0) return message;
    return At(file, line, message);
}
