// The browser edition's way into the core: a run set up from settings text,
// taken forward in slices (so that the page keeps answering between them) and
// completed into a map of file name to contents, plus the settings table's
// rows for the form. The files are written by the core's own writers into the
// module's in-memory file system and read back from there.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Globals.h"
#include "model/Resource.h"
#include "model/Vobble.h"
#include "output/DataFiles.h"
#include "output/RunLock.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "run/StartUp.h"
#include "settings/GivenSettings.h"
#include "settings/MeasuresTable.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

using emscripten::val;

namespace {

// The run's state between slices: a replicate is set up in the slice after
// the one whose step ended the previous replicate, as the schedule's loop does.
bool sRunning = false;
bool sReplicateDue = false;
// Organisms alive after each step, summed over the run (the benchmark's
// measure of work, counted as roduzuz-bench counts it).
double sOrganismSteps = 0;

// The program's start-up, which the core leaves to each program: the line end
// and the paths. The files go into the working folder of the module's
// in-memory file system.
void StartLikeAProgram() {
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures/");
    std::strcpy(gFilePath, "");
}

// The live chart's points since the page last took them: at every whole time
// unit, before the output check (which empties the population at the stop
// time), the replicate, the time, N and the trait frequencies. Only read from
// the model, so a run writes the same files with or without a chart.
struct LiveSample {
    int replicate, time, n;
    std::vector<double> frequency;
};
std::vector<LiveSample> sSamples;

void Sample() {
    LiveSample p{gReplicateCounter, gMasterClockInt / 100, gNumberOfRoduzuz, {}};
    for (int t = 0; t < gNumberOfTraits; t++) {
        double copies = 2.0 * gTraitGeneNumber[t] * gNumberOfRoduzuz;
        p.frequency.push_back(copies > 0 ? gAlleleCount[t] / copies : 0.0);
    }
    sSamples.push_back(p);
}

val TakeSamples() {
    val taken = val::array();
    for (const LiveSample& s : sSamples) {
        val point = val::object();
        point.set("replicate", s.replicate);
        point.set("time", s.time);
        point.set("n", s.n);
        point.set("frequency", val::array(s.frequency));
        taken.call<void>("push", point);
    }
    sSamples.clear();
    return taken;
}

val Refusal(const std::string& message) {
    val result = val::object();
    result.set("ok", false);
    result.set("message", message);
    return result;
}

// Settings for a run in the 3-D view: as given, with the graphics switch on,
// so that the information and settings files record the view as the desktop
// view's runs do.
class ViewSettings : public GivenSettings {
public:
    bool Toggle(const char* key) override {
        return std::strcmp(key, "bGraphics") == 0 || GivenSettings::Toggle(key);
    }
};

// Sets a run up from the text of a settings file (the form's, a loaded file's
// or the API's). seedText, when not empty, wins over the text's "seed =" line;
// with neither the clock gives the seed. Returns {ok, seed} or {ok: false,
// message}: a malformed text's message names "settings" and the line, a value
// that fails its check gives the check's own message.
val StartRun(const std::string& settingsText, const std::string& seedText, bool inView) {
    StartLikeAProgram();
    sRunning = false;
    SettingsFile file;
    file.name = "settings";
    std::string problem;
    if (!ParseSettingsText(settingsText, &file, &problem)) return Refusal(problem);
    uint32_t seed = 0;
    if (!seedText.empty() && !ParseSeed(seedText, &seed))
        return Refusal("bad seed '" + seedText + "' (a whole number 0-4294967295)");

    ResetRunState();
    GivenSettings plain;
    ViewSettings view;
    GivenSettings& source = inView ? view : plain;
    source.given = file.values;
    const char* message = nullptr;
    if (!CommitSettings(source, &message)) return Refusal(message);
    std::string refusal;
    if (!ClaimFileSet(&refusal)) return Refusal(refusal);

    if (seedText.empty()) seed = file.seeded ? file.seed : ClockSeed();
    SRand(seed);
    PrepareRun();
    SetFiles();
    gExitFlag = 1;
    sReplicateDue = true;
    sRunning = true;
    sSamples.clear();
    sOrganismSteps = 0;
    val result = val::object();
    result.set("ok", true);
    result.set("seed", static_cast<double>(seed));
    return result;
}

// One step of the schedule, with the set-up of a replicate when one is due.
void OneStep() {
    if (sReplicateDue) {
        SetUpReplicate();
        sReplicateDue = false;
    }
    TakeTimeStep();
    if (gMasterClockInt % 100 == 0) Sample();
    OutputCheck();
    sOrganismSteps += gNumberOfRoduzuz;
    if (gExitFlag == 1) sReplicateDue = true;
}

// Takes steps for about budgetMs of wall time (at least one); returns true
// when the run is over.
bool StepFor(double budgetMs) {
    if (!sRunning) return true;
    const double end = emscripten_get_now() + budgetMs;
    do {
        OneStep();
    } while (gExitFlag != 2 && emscripten_get_now() < end);
    return gExitFlag == 2;
}

// Takes up to n steps (the 3-D view's steps per frame); returns true when the
// run is over.
bool StepCount(int n) {
    if (!sRunning) return true;
    for (int i = 0; i < n && gExitFlag != 2; i++) OneStep();
    return gExitFlag == 2;
}

// Ends the run after the step in progress, like Escape: the files are
// completed with what was reached.
void StopRun() {
    if (sRunning) gExitFlag = 2;
}

std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Completes the files and hands them over as {file name: contents}; they are
// removed from the in-memory file system, so runs do not pile up there.
val FinishRun() {
    val files = val::object();
    if (!sRunning) return files;
    const std::vector<std::string> names = FileSetNames();
    CompleteRun();
    sRunning = false;
    for (const std::string& name : names) {
        if (access(name.c_str(), F_OK) != 0) continue;
        files.set(name, ReadWholeFile(name));
        unlink(name.c_str());
    }
    return files;
}

double OrganismSteps() { return sOrganismSteps; }

val Progress() {
    val p = val::object();
    p.set("running", sRunning);
    p.set("replicate", gReplicateCounter);
    p.set("replicates", gReplicates);
    p.set("time", gMasterClock);
    p.set("stopTime", gStopTime);
    p.set("n", gNumberOfRoduzuz);
    return p;
}

val TraitNames() {
    // The names are filled in with the defaults, which no run may have set yet.
    if (gNumberOfTraits == 0) ResetRunState();
    val out = val::array();
    for (int t = 0; t < gNumberOfTraits; t++) out.call<void>("push", std::string(gIndexName[t]));
    return out;
}

const char* const kInputNames[] = {"check", "text", "integer", "realSix", "realWhole", "radio",
                                   "labelAbove"};
const char* const kKindNames[] = {"text", "toggle", "whole", "real"};

// The switch row whose parameter decides whether row is checked ("" when none):
// its field is greyed out while that switch is off.
std::string SwitchKeyOf(const SettingRow& row) {
    if (row.onlyWhen == nullptr) return "";
    for (int i = 0; i < kSettingRowCount; i++)
        if (kSettingRows[i].toggle == row.onlyWhen) return kSettingRows[i].key;
    return "";
}

val Text(const char* text) { return text != nullptr ? val(std::string(text)) : val::null(); }

// The settings table as the form needs it: one object per row, in the order
// of the checks.
val SettingRows() {
    val rows = val::array();
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& r = kSettingRows[i];
        val row = val::object();
        row.set("key", std::string(r.key));
        row.set("kind", std::string(kKindNames[static_cast<int>(r.kind)]));
        row.set("defaultText", Text(r.defaultText));
        row.set("meaning", Text(r.meaning));
        row.set("range", Text(r.range));
        row.set("section", static_cast<int>(r.section));
        row.set("column", r.column);
        row.set("row", r.row);
        row.set("input", std::string(kInputNames[static_cast<int>(r.input)]));
        row.set("label", Text(r.label));
        row.set("tooltip", Text(r.tooltip));
        row.set("onLabel", Text(r.onLabel));
        row.set("offKey", Text(r.offKey));
        row.set("offLabel", Text(r.offLabel));
        row.set("offTooltip", Text(r.offTooltip));
        row.set("switchKey", SwitchKeyOf(r));
        rows.call<void>("push", row);
    }
    return rows;
}

val SettingsSections() {
    val sections = val::array();
    for (const SectionLayout& s : kSettingsSections) {
        val section = val::object();
        section.set("heading", std::string(s.heading));
        section.set("column", s.column);
        section.set("row", s.row);
        section.set("columnEnd", s.columnEnd);
        section.set("rowEnd", s.rowEnd);
        sections.call<void>("push", section);
    }
    return sections;
}

// How many characters of text a number reads, as the settings readers read it
// (strtod for a real, strtol for a whole number): the form's fields take what
// keeps the whole text a number, as the desktop's entry filters do.
int NumberLength(const std::string& text, bool real) {
    char* end = nullptr;
    if (real)
        std::strtod(text.c_str(), &end);
    else
        std::strtol(text.c_str(), &end, 10);
    return static_cast<int>(end - text.c_str());
}

// The text a field of the given input shows for a value, as the desktop's
// entries show it: six decimals, no decimals, or a whole number.
std::string EntryText(const std::string& input, const std::string& text) {
    char shown[512];
    if (input == "realSix")
        std::snprintf(shown, sizeof shown, "%.6f", ReadReal(text.c_str()));
    else if (input == "realWhole")
        std::snprintf(shown, sizeof shown, "%.0f", ReadReal(text.c_str()));
    else if (input == "integer" || input == "labelAbove")
        std::snprintf(shown, sizeof shown, "%d", ReadWhole(text.c_str()));
    else
        return text;
    return shown;
}

// A settings file's text from the form's values (one per row, in order), with
// the seed when seedText is not empty: the same text as the desktop's Save.
std::string SettingsText(const val& valueList, const std::string& seedText) {
    std::vector<std::string> values = emscripten::vecFromJSArray<std::string>(valueList);
    values.resize(kSettingRowCount);
    uint32_t seed = 0;
    const bool seeded = !seedText.empty() && ParseSeed(seedText, &seed);
    return SettingsFileText(values, seeded ? &seed : nullptr);
}

// Checks the form's values (one per row, in order) as a run would commit
// them, leaving the parameters as they were: "" when all pass, else the first
// failing row's message. Save checks first, as the desktop's Save does.
std::string CheckSettings(const val& valueList) {
    std::vector<std::string> values = emscripten::vecFromJSArray<std::string>(valueList);
    values.resize(kSettingRowCount);
    const char* message = nullptr;
    const SettingRow* failed = nullptr;
    return CheckSettingTexts(values, &message, &failed) ? "" : message;
}

// Reads a settings file's text as the desktop's Load does: {ok, values (one per
// row, the defaults where the file gives none), seed (or null)}, or {ok: false,
// message} naming the file and the line.
val ReadSettings(const std::string& text, const std::string& name) {
    SettingsFile file;
    file.name = name;
    std::string problem;
    if (!ParseSettingsText(text, &file, &problem)) return Refusal(problem);
    val result = val::object();
    result.set("ok", true);
    val values = val::array();
    for (const std::string& v : SettingsFileValues(file)) values.call<void>("push", v);
    result.set("values", values);
    result.set("seed", file.seeded ? val(static_cast<double>(file.seed)) : val::null());
    return result;
}

// ---- the 3-D view's scene, drawn by the page ----

// The body models of the desktop view: 1 male, 2 juvenile, 3 female waiting,
// 4 fertile female (0: none), chosen as the desktop view chooses its lists.
int BodyKind(const Vobble& v) {
    const double gender = v.Record[kGender];
    if (gender == kGenderMale) return v.Record[kAdultSize] > v.IntSize ? 2 : 1;
    if (gender != kGenderFemale) return 0;
    const double fert = v.Record[kFertFlag];
    if (fert == kFemaleJuvenile) return 2;
    if (fert == kFemaleWaiting) return 3;
    if (fert == kFemaleFertile) return 4;
    return 0;
}

// What the field holds now, as flat lists of numbers: organisms (x, y, size
// class, body kind or 0 for an egg, red, green, blue, heading), uneaten food
// (x, y, kind, size) and blocks and tiles (x, y, texture, type).
val Scene() {
    std::vector<float> organisms, food, blocks;
    organisms.reserve(gRoduzuz.size() * 8);
    for (const Vobble& v : gRoduzuz) {
        const bool egg = v.Record[kAge] == 0;
        organisms.insert(organisms.end(),
                         {static_cast<float>(v.X), static_cast<float>(v.Y),
                          static_cast<float>(v.IntSize), static_cast<float>(egg ? 0 : BodyKind(v)),
                          static_cast<float>(v.Record[kColor1]), static_cast<float>(v.Record[kColor2]),
                          static_cast<float>(v.Record[kColor3]), static_cast<float>(v.Record[kDir])});
    }
    for (const Resource& r : gResources)
        if (!r.Eaten)
            food.insert(food.end(), {static_cast<float>(r.X), static_cast<float>(r.Y),
                                     static_cast<float>(r.Kind), static_cast<float>(r.Size)});
    for (const Block& b : gBlocks)
        blocks.insert(blocks.end(), {static_cast<float>(b.X), static_cast<float>(b.Y),
                                     static_cast<float>(b.Texture), static_cast<float>(b.Type)});
    // Copies, since the vectors' memory is gone when this returns.
    auto copy = [](const std::vector<float>& v) {
        return val(emscripten::typed_memory_view(v.size(), v.data())).call<val>("slice");
    };
    val scene = val::object();
    scene.set("organisms", copy(organisms));
    scene.set("food", copy(food));
    scene.set("blocks", copy(blocks));
    return scene;
}

// The figures of the view's overlay: the run's state, the measures the table
// of measures puts on the overlay, the allele frequencies and the seed.
val ViewFigures() {
    val f = val::object();
    f.set("time", gMasterClock);
    f.set("stopTime", gStopTime);
    f.set("replicate", gReplicateCounter);
    f.set("replicates", gReplicates);
    f.set("totalNew", gTotalNewRoduzuz);
    f.set("n", gNumberOfRoduzuz);
    f.set("seed", static_cast<double>(RandSeed()));
    val measures = val::array();
    for (const MeasureRow* row : OverlayMeasures()) {
        val m = val::object();
        m.set("label", std::string(row->overlay));
        m.set("value", MeasureValue(*row));
        measures.call<void>("push", m);
    }
    f.set("measures", measures);
    val alleles = val::array();
    for (int t = 0; t < gNumberOfTraits; t++) alleles.call<void>("push", gAlleleFreq[t]);
    f.set("alleles", alleles);
    return f;
}

// The table of population measures as the charts and the overlay need it:
// one object per column of the population file after the traits, in file
// order.
val MeasureRows() {
    static const char* const kCharts[] = {"none", "population", "rates"};
    val rows = val::array();
    for (int i = 0; i < kMeasureRowCount; i++) {
        const MeasureRow& r = kMeasureRows[i];
        val row = val::object();
        row.set("label", std::string(r.label));
        row.set("chart", std::string(kCharts[static_cast<int>(r.chart)]));
        row.set("chartPlace", r.chartPlace);
        row.set("axisTitle", Text(r.axisTitle));
        row.set("fromZero", r.fromZero);
        row.set("overlay", Text(r.overlay));
        row.set("overlayLine", r.overlayLine);
        rows.call<void>("push", row);
    }
    return rows;
}

}  // namespace

EMSCRIPTEN_BINDINGS(roduzuz_core) {
    emscripten::function("startRun", &StartRun);
    emscripten::function("stepFor", &StepFor);
    emscripten::function("stepCount", &StepCount);
    emscripten::function("stopRun", &StopRun);
    emscripten::function("finishRun", &FinishRun);
    emscripten::function("progress", &Progress);
    emscripten::function("organismSteps", &OrganismSteps);
    emscripten::function("takeSamples", &TakeSamples);
    emscripten::function("traitNames", &TraitNames);
    emscripten::function("settingRows", &SettingRows);
    emscripten::function("measureRows", &MeasureRows);
    emscripten::function("scene", &Scene);
    emscripten::function("viewFigures", &ViewFigures);
    emscripten::function("settingsSections", &SettingsSections);
    emscripten::function("numberLength", &NumberLength);
    emscripten::function("settingsText", &SettingsText);
    emscripten::function("entryText", &EntryText);
    emscripten::function("readSettings", &ReadSettings);
    emscripten::function("checkSettings", &CheckSettings);
}
