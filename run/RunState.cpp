// Saving and loading the run's state. One list of what is saved
// (TransferRun) serves both directions, so the two cannot drift apart.
#include "run/RunState.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "model/Field.h"
#include "model/Globals.h"
#include "model/PassIndex.h"
#include "output/DataFiles.h"
#include "output/OutputFiles.h"
#include "platform/Random.h"
#include "run/StateFile.h"
#include "run/StateOptions.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"

namespace {

// Limits a loaded count is held to, far above any real run, so that a damaged
// count is refused rather than followed.
const uint32_t kMaxListItems = 50000000;
const uint32_t kMaxTableRows = 1000000;

// Hands each value to the StateWriter; its members match Loader's, so TransferRun and the other
// Transfer templates run unchanged over either and read back exactly the order they wrote.
class Saver {
public:
    explicit Saver(StateWriter& out) : out_(out) {}
    void Int(int& v) { out_.Whole(v); }
    void Real(double& v) { out_.Real(v); }
    void Flag(bool& v) { out_.Flag(v); }
    void Text(std::string& v) { out_.Text(v); }
    void Ints(int* v, int n) { out_.Wholes(v, n); }
    void Reals(double* v, int n) { out_.Reals(v, n); }
    template <typename T, typename Item>
    void List(std::vector<T>& list, const char*, Item item) {
        // The count goes first, as Loader reads it back before the elements.
        out_.Count(static_cast<uint32_t>(list.size()));
        for (T& element : list) item(*this, element);
    }
    // Never failing, so code shared with Loader can test Failed on either.
    bool Failed() const { return false; }

private:
    StateWriter& out_;
};

// Fills the globals from a StateReader in Saver's order; failure is recorded in the reader and
// checked once the whole body is read.
class Loader {
public:
    explicit Loader(StateReader& in) : in_(in) {}
    void Int(int& v) { v = in_.Whole(); }
    void Real(double& v) { v = in_.Real(); }
    void Flag(bool& v) { v = in_.Flag(); }
    void Text(std::string& v) { v = in_.Text(); }
    void Ints(int* v, int n) { in_.Wholes(v, n); }
    void Reals(double* v, int n) { in_.Reals(v, n); }
    // Elements are read one by one while the body lasts: a damaged count
    // ends at the body's end instead of asking for memory it never fills.
    template <typename T, typename Item>
    void List(std::vector<T>& list, const char* what, Item item) {
        // The count is held to kMaxListItems; what names the list in the problem reported when it
        // exceeds it.
        uint32_t n = in_.Count(kMaxListItems, what);
        // Emptied first, so loading replaces the list rather than appending to it.
        list.clear();
        for (uint32_t i = 0; i < n && !in_.Failed(); i++) {
            list.emplace_back();
            item(*this, list.back());
        }
    }
    bool Failed() const { return in_.Failed(); }
    void Fail(const std::string& problem) { in_.Fail(problem); }

private:
    StateReader& in_;
};

// Two overloads, so real vectors go through Real and whole-number vectors through Int, element by
// element.
template <typename IO>
void TransferVector(IO& io, std::vector<double>& v) {
    io.List(v, "values", [](IO& io, double& x) { io.Real(x); });
}
template <typename IO>
void TransferVector(IO& io, std::vector<int>& v) {
    io.List(v, "values", [](IO& io, int& x) { io.Int(x); });
}

// The fields of one organism in a fixed order; reordering or adding one changes the file layout
// for saving and loading alike.
template <typename IO>
void TransferVobble(IO& io, Vobble& v) {
    io.Int(v.X);
    io.Int(v.Y);
    io.Int(v.IntSpeed);
    io.Int(v.IntSize);
    io.Reals(v.Record.data(), kRecordFields);
    TransferVector(io, v.Allele1);
    TransferVector(io, v.Allele2);
    TransferVector(io, v.GeneChromosome);
    TransferVector(io, v.GenePosition);
    TransferVector(io, v.GeneTrait);
}

// The population and gene statistics, the gene map and the meiosis work
// areas (written before they are read in every use, and saved all the same:
// a few kilobytes buy not having to prove it).
template <typename IO>
void TransferStatistics(IO& io) {
    // The array lengths here are part of the file layout; each must match the global it names.
    io.Int(gNumberOfRoduzuz);
    io.Int(gTotalNewRoduzuz);
    io.Reals(gAlleleCount, 24);
    io.Reals(gAlleleFreq, 24);
    io.Reals(gIndex, kMeasureSlots);
    // The sums go through a table of their addresses, so the table's order is their order in the
    // file.
    double* sums[] = {&gTotalKids, &gTotalSpeed, &gTotalSensingRange, &gTotalSize, &gTotalAge,
                      &gTotalGender, &gCountColor1, &gCountColor2, &gCountColor3,
                      &gAverageColor1, &gAverageColor2, &gAverageColor3, &gRepRateCounter,
                      &gDeathRateCounter};
    for (double* sum : sums) io.Real(*sum);
    io.Ints(gChromosomeNumber, 104);
    io.Ints(gChromosomePosition, 104);
    io.Ints(gCentromere, 104);
    double* loci[] = {gGene1traitLocus, gGene2traitLocus, gGene3traitLocus, gGene4traitLocus,
                      gGene5traitLocus, gGene6traitLocus, gGene7traitLocus, gGene8traitLocus};
    for (double* locus : loci) io.Reals(locus, 104);
    io.Ints(gGenetraitCode, 104);
    io.Ints(gGenetraitChromosome, 104);
    io.Ints(gGenetraitPosition, 102);
}

template <typename IO>
void TransferPopulationTable(IO& io) {
    // Nested lists: replicates, their rows, then each row's values; auto lets one lambda take the
    // element type for Saver and Loader.
    io.List(gItem, "replicates in the population table", [](IO& io, auto& replicate) {
        io.List(replicate, "rows", [](IO& io, std::vector<double>& row) { TransferVector(io, row); });
    });
    io.List(gItem2, "rows", [](IO& io, std::vector<double>& row) { TransferVector(io, row); });
    io.Int(gCStart);
    io.Int(gCEnd);
    // The marks are read, transferred and set back: on saving they go back unchanged, on loading
    // the loaded ones are installed.
    PopulationMarks marks = GetPopulationMarks();
    io.Flag(marks.rowRecorded);
    io.Int(marks.lastRow);
    SetPopulationMarks(marks);
}

// Everything after the settings and the generator.
template <typename IO>
void TransferRun(IO& io) {
    // Phase, clock and replicate come first; CheckLoaded bounds them after loading.
    io.Int(gExitFlag);
    io.Int(gMasterClockInt);
    io.Real(gMasterClock);
    io.Int(gReplicateCounter);
    TransferStatistics(io);
    io.List(gRoduzuz, "organisms", [](IO& io, Vobble& v) { TransferVobble(io, v); });
    io.List(gResources, "food items", [](IO& io, Resource& r) {
        io.Int(r.X);
        io.Int(r.Y);
        io.Int(r.Eaten);
        io.Int(r.Kind);
        io.Int(r.Size);
    });
    io.List(gBlocks, "blocks", [](IO& io, Block& b) {
        io.Int(b.X);
        io.Int(b.Y);
        io.Int(b.Texture);
        io.Int(b.Type);
    });
    TransferPopulationTable(io);
}

// The file set as it stands: the individual files as written so far.
void CurrentFileSet(LoadedState* files) {
    // Slot k-1 holds the file of replicate k, for k from 1 to kMaxReplicates; open records what
    // IndividualFileContents returned for it.
    files->contents.assign(kMaxReplicates, std::string());
    files->open.assign(kMaxReplicates, false);
    for (int k = 1; k <= kMaxReplicates; k++)
        files->open[k - 1] = IndividualFileContents(k, &files->contents[k - 1]);
    files->failed = FailedFileNames();
}

template <typename IO>
void TransferFileSet(IO& io, LoadedState& files) {
    // Every slot is transferred, open or not, so their number is fixed by kMaxReplicates and never
    // written.
    for (int k = 0; k < kMaxReplicates; k++) {
        // Copied through a plain bool, since an element of vector<bool> cannot bind to Flag's
        // bool&.
        bool open = files.open[k];
        io.Flag(open);
        files.open[k] = open;
        io.Text(files.contents[k]);
    }
    io.List(files.failed, "failed files", [](IO& io, std::string& name) { io.Text(name); });
}

// Body layout: settings text with the current seed, added settings lines, checkpoint interval,
// generator position, the run, then the file set; PutBody reads it in the same order.
std::string Body(bool withFiles) {
    StateWriter out;
    Saver saver(out);
    out.Text(SettingsFileText(RandSeed()));
    std::vector<std::string> added = AddedSettingsLines();
    saver.List(added, "added lines", [](Saver& io, std::string& line) { io.Text(line); });
    out.Count(static_cast<uint32_t>(gCheckpointSteps));
    out.Count(RandState());
    TransferRun(saver);
    LoadedState files;
    // Without files every slot stays empty and closed but is still written, so one reader accepts
    // both forms.
    files.contents.assign(kMaxReplicates, std::string());
    files.open.assign(kMaxReplicates, false);
    if (withFiles) CurrentFileSet(&files);
    TransferFileSet(saver, files);
    return out.Bytes();
}

// The settings of a state committed as a run from its settings file would
// commit them. Empty when they pass.
std::string CommitStateSettings(const std::string& text) {
    // The name is what messages about this text call it.
    SettingsFile file;
    file.name = "its settings";
    std::string problem;
    if (!ParseSettingsText(text, &file, &problem)) return problem;
    GivenSettings source;
    source.given = file.values;
    const char* message = nullptr;
    // This commits the state's settings into the globals; ParseRunState puts its own back
    // afterwards.
    if (!CommitSettings(source, &message)) return std::string("its settings: ") + message;
    // PutBody reseeds from this seed, so a text without one is refused.
    if (!file.seeded) return "its settings give no seed";
    return std::string();
}

// The upper bounds are strict: x equal to MaxX is already outside.
bool InField(int x, int y) { return x >= 0 && y >= 0 && x < MaxX && y < MaxY; }

// Checks what the model will index with, so that a state that is whole but
// wrong (made by hand, or by a faulty writer) is refused instead of run.
std::string CheckLoaded() {
    // Phase 0 to 2, replicate 1 to gReplicates, clock 0 to the stop time in hundredths.
    if (gExitFlag < 0 || gExitFlag > 2) return "the run's phase is out of range";
    if (gReplicateCounter < 1 || gReplicateCounter > gReplicates) return "the replicate is out of range";
    if (gMasterClockInt < 0 || gMasterClockInt > std::lround(gStopTime * 100))
        return "the clock is out of range";
    // An exact comparison: the loaded real must equal the step count times 0.01 as computed here.
    if (gMasterClock != gMasterClockInt * 0.01) return "the clock does not match its steps";
    for (const Vobble& v : gRoduzuz) {
        if (!InField(v.X, v.Y)) return "an organism lies outside the field";
        if (v.IntSize < 0 || v.IntSize > 11 || v.IntSpeed < 0) return "an organism's size or speed is out of range";
        // Every genome vector must hold kGeneSlots entries; only the first gNumberOfGenes are
        // checked against the chromosome and locus counts.
        if (v.Allele1.size() != kGeneSlots || v.Allele2.size() != kGeneSlots ||
            v.GeneChromosome.size() != kGeneSlots || v.GenePosition.size() != kGeneSlots ||
            v.GeneTrait.size() != kGeneSlots)
            return "an organism's genome has the wrong length";
        for (int g = 0; g < gNumberOfGenes; g++) {
            if (v.GeneChromosome[g] < 0 || v.GeneChromosome[g] >= gNumberOfChromosomes ||
                v.GenePosition[g] < 0 || v.GenePosition[g] >= gNumberOfLoci)
                return "an organism's gene map is out of range";
        }
    }
    for (const Resource& r : gResources) {
        if (!InField(r.X, r.Y) || r.Kind < 1 || r.Kind > 3 || r.Size < 1 || r.Size > 3)
            return "a food item is out of range";
    }
    for (const Block& b : gBlocks) {
        // A block's corner and its far corner, BlockSize further on, must both lie in the field.
        if (!InField(b.X, b.Y) || !InField(b.X + BlockSize, b.Y + BlockSize) || b.Type < 0 || b.Type > 1)
            return "a block is out of range";
    }
    for (int g = 0; g < gNumberOfGenes; g++) {
        if (gChromosomeNumber[g] < 0 || gChromosomeNumber[g] >= gNumberOfChromosomes) return "the gene map is out of range";
    }
    // Rows the table should have: stop time 100 with output step 5 gives 21; with no output step,
    // 1.
    const size_t rows = gOutputStep > 0 ? static_cast<size_t>(gStopTime / gOutputStep) + 1 : 1;
    const bool tableOn = gFileOut[kPopulationFile] || gFileOut[kVariationFile];
    // The numbers of replicates and of gItem2 rows are checked only when the population or
    // variation file is on; the row lengths below are checked always.
    if (tableOn && (gItem.size() != static_cast<size_t>(gReplicates) || gItem2.size() != rows))
        return "the population table does not fit its settings";
    for (const auto& replicate : gItem) {
        if (replicate.size() != rows) return "the population table does not fit its settings";
        for (const auto& row : replicate)
            if (row.size() != kOutputColumns) return "the population table does not fit its settings";
    }
    for (const auto& row : gItem2)
        if (row.size() != kOutputColumns) return "the population table does not fit its settings";
    // gCStart and the last row must lie inside the table; gCEnd need only be non-negative.
    if (gCStart < 0 || gCEnd < 0 || static_cast<size_t>(gCStart) >= rows ||
        static_cast<size_t>(GetPopulationMarks().lastRow) >= rows || GetPopulationMarks().lastRow < 0)
        return "the population table's marks are out of range";
    return std::string();
}

// Puts a body in place; empty when it was whole and fits, else what is wrong.
// The settings are committed first, so the checks read the state's own.
std::string PutBody(const std::string& body, LoadedState* summary) {
    // Reads in Body's order, committing into the globals as it goes; the generator is set only
    // once the whole body has read well.
    StateReader in(body.data(), body.size());
    std::string settings = in.Text();
    uint32_t seed = 0;
    if (!in.Failed()) {
        // The state never decides whether the run is shown.
        const bool graphics = gGraphics;
        const std::string problem = CommitStateSettings(settings);
        gGraphics = graphics;
        if (!problem.empty()) return problem;
        SettingsFile file;
        std::string ignored;
        // Parsed again only for its seed; the same text already passed in CommitStateSettings.
        ParseSettingsText(settings, &file, &ignored);
        seed = file.seed;
    }
    Loader lines(in);
    std::vector<std::string> added;
    lines.List(added, "added lines", [](Loader& io, std::string& line) { io.Text(line); });
    // The interval is held to 1u << 30 by the reader.
    const uint32_t checkpointSteps = in.Count(1u << 30, "steps between checkpoints");
    const uint32_t state = in.Count();
    // A second Loader on the same reader, so it goes on from where the lines ended.
    Loader loader(in);
    TransferRun(loader);
    LoadedState files;
    files.open.assign(kMaxReplicates, false);
    files.contents.assign(kMaxReplicates, std::string());
    TransferFileSet(loader, files);
    // Any failure along the way, a short body or a count over its limit, is reported only here,
    // once.
    if (in.Failed()) return "damaged: " + in.Problem();
    // Trailing bytes are refused too: a body must match the layout exactly.
    if (!in.AtEnd()) return "damaged: bytes follow its last part";
    // SetRandState comes after SRand, so reseeding does not undo the saved position.
    SRand(seed);
    SetRandState(state);
    if (summary != nullptr) {
        summary->contents = std::move(files.contents);
        summary->open = std::move(files.open);
        summary->failed = std::move(files.failed);
        summary->settingsText = settings;
        summary->addedLines = added;
        summary->checkpointSteps = static_cast<int>(checkpointSteps);
        // In phase 1 the state is reported against the replicate before the counter, e.g. counter
        // 3 gives 2; otherwise the counter itself.
        summary->replicate = gExitFlag == 1 ? gReplicateCounter - 1 : gReplicateCounter;
        summary->time = gMasterClock;
        // A replicate has ended once the counter passed 1 or the phase is not 0.
        summary->replicateEnded = gReplicateCounter > 1 || gExitFlag != 0;
    }
    return CheckLoaded();
}

}  // namespace

// With files: a saved state carries the individual files written so far.
std::string RunStateBytes() { return StateFileBytes(Body(true)); }

bool SaveRunState(const std::string& path) { return WriteOutputFile(path, RunStateBytes()); }

bool ParseRunState(const std::string& bytes, LoadedState* state, std::string* message) {
    std::string problem;
    std::string body;
    if (StateFileBody(bytes, &body, &problem)) {
        // Tried on the globals themselves, which are then put back as they
        // were: one reading of the body, whatever it holds.
        const uint32_t seed = RandSeed(), position = RandState();
        // The snapshot leaves out the file set; the failed names are kept apart just below and put
        // back afterwards.
        const std::string before = Body(false);
        const std::vector<std::string> failed = FailedFileNames();
        problem = PutBody(body, state);
        // Putting the snapshot back undoes the state's settings and run, however far PutBody got
        // before a failure.
        PutBody(before, nullptr);
        RestoreFailedFiles(failed);
        SRand(seed);
        SetRandState(position);
    }
    if (!problem.empty()) {
        *message = "cannot continue from \"" + state->name + "\": " + problem;
        return false;
    }
    // The body is kept only on success; the batch tool takes a non-empty body to mean a state was
    // loaded.
    state->body = body;
    return true;
}

bool ReadRunState(const std::string& path, LoadedState* state, std::string* message) {
    state->name = path;
    std::string bytes, problem;
    if (!ReadWholeFile(path, &bytes, &problem)) {
        *message = "cannot continue from \"" + path + "\": " + problem;
        return false;
    }
    return ParseRunState(bytes, state, message);
}

void ApplyRunState(const LoadedState& state) {
    // Globals are reset first so nothing of the current run lingers; PutBody's answer is not
    // checked, since ParseRunState already accepted this body.
    InitGlobals();
    PutBody(state.body, nullptr);
    // The field is laid again from the loaded blocks and the pass indexes are forgotten, as both
    // follow from the replaced globals.
    LayFieldFromBlocks();
    ForgetPassIndexes();
}

// The individual files' contents and the failed names go back as the state recorded them.
void RestoreStateFiles(const LoadedState& state) {
    RestoreIndividualFiles(state.contents, state.open);
    RestoreFailedFiles(state.failed);
}
