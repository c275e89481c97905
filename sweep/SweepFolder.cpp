// The sweep's folder and its run folders: whose they are, who may write in
// them, and whether what a run left there is whole.
#include "sweep/SweepFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "output/ReadData.h"
#include "output/RunLock.h"
#include "platform/SafeFile.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"

namespace fs = std::filesystem;

// Also the one entry CheckNewSweepFolder lets through, since LockSweepFolder creates this file in
// the folder before a new sweep's folder is checked.
const char* const kSweepLockFile = "sweep.lock";

namespace {

// Kept open (and so locked) until the process ends; never inherited by a run.
int sSweepLock = -1;

// Built from gSweepDir at each call, so gSweepDir must be set before the lock is taken.
std::string LockPath() { return gSweepDir + "/" + kSweepLockFile; }

// Names the lock's holder from the process id at the file's start: at most 31 bytes are read and
// trailing line ends and blanks dropped, so "1234\n" gives "process 1234"; an empty or unreadable
// file gives "another process".
std::string HolderOf(int fd) {
    char text[32] = "";
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string pid = got > 0 ? std::string(text, static_cast<size_t>(got)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() ? "another process" : "process " + pid;
}

bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Lines of a file and whether each has cells tab-separated fields (the
// trailing tab of every line counted); -1 when it cannot be read.
long CountLines(const std::string& path, long cells, bool* shaped) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::string line;
    long lines = 0;
    *shaped = true;
    // Every line is counted even after shaped turned false, so the count in the message stays
    // right; with cells -1 only the line ends are checked. With cells 3, a line "a\tb\tc\t" has
    // three tabs and passes.
    while (std::getline(in, line)) {
        lines++;
        if (in.eof()) *shaped = false;  // the last line is cut: no line end
        long tabs = 0;
        for (char c : line) tabs += c == '\t';
        if (cells >= 0 && tabs != cells) *shaped = false;
    }
    return lines;
}

std::string FileWhole(const std::string& folder, const std::string& name, long lines, long cells) {
    bool shaped;
    long found = CountLines(folder + "/" + name, cells, &shaped);
    if (found < 0) return "\"" + name + "\" is missing";
    if ((lines >= 0 && found != lines) || !shaped)
        return "\"" + name + "\" is cut or damaged (" + std::to_string(found) + " lines, " +
               (lines >= 0 ? std::to_string(lines) : std::string("whole lines")) + " expected)";
    return "";
}

}  // namespace

std::string LockSweepFolder(bool shared) {
    if (sSweepLock >= 0) return "";  // held already: a second open would conflict with it
    std::string why;
    int fd = OpenDescriptorNoFollow(LockPath(), O_RDWR | O_CREAT, &why);
    if (fd < 0) return "cannot create " + LockPath() + ": " + why;
    // LOCK_NB turns a lock held elsewhere into an immediate refusal instead of a wait; shared
    // holders do not exclude each other, but any of them excludes an exclusive taker, and the
    // reverse.
    if (flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        std::string holder = HolderOf(fd);
        close(fd);
        return gSweepDir + " is in use by " + holder +
               " (a sweep, --resume or runs of it): wait for it to end or stop it";
    }
    // Each holder truncates and rewrites the file, so under shared locks it names whichever holder
    // wrote last.
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The holder's name is a courtesy to whoever is refused; the lock holds without it.
    }
    sSweepLock = fd;
    return "";
}

// A missing folder passes, to be made later; an existing one must be a folder holding nothing but
// the lock file. sweep.txt and manifest.tsv are tested first so an old sweep gets the --resume
// advice rather than the general refusal.
std::string CheckNewSweepFolder() {
    std::error_code ec;
    if (!fs::exists(gSweepDir, ec)) return "";
    if (!fs::is_directory(gSweepDir, ec)) return gSweepDir + " is not a folder: choose another --out";
    if (fs::exists(gSweepDir + "/sweep.txt") || fs::exists(gSweepDir + "/manifest.tsv"))
        return gSweepDir + " already holds a sweep: resume it with --resume " + gSweepDir +
               ", or choose another --out";
    for (const auto& entry : fs::directory_iterator(gSweepDir, ec))
        if (entry.path().filename() != kSweepLockFile)
            return gSweepDir + " holds files that are not a sweep's (" +
                   entry.path().filename().string() +
                   "): a sweep needs a new or empty folder, choose another --out";
    // The iteration's error: an unreadable folder is refused rather than taken as empty.
    if (ec) return "cannot read " + gSweepDir + ": " + ec.message();
    return "";
}

std::string PrepareRunFolder(const SweepRun& run) {
    const std::string folder = RunFolder(run.number);
    // Both links are refused before create_directories, so nothing is created or written through a
    // link at runs or at the run's folder.
    if (IsLink(gSweepDir + "/runs") || IsLink(folder))
        return folder + " is a symbolic link, not a folder of this sweep: nothing was run there";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder + ": " + ec.message();
    const std::string settings = folder + "/" + kRunSettingsFile;
    std::string why;
    // An existing settings.txt is kept as it is; only a missing one is written from the plan.
    if (!fs::exists(settings) && !WriteRunSettingsFile(run, settings, &why))
        return "cannot write " + settings + ": " + why;
    // A run still writing there (another sweep's process, a job line) keeps
    // its folder; only a lock left by a dead run is free to take.
    const char* message = nullptr;
    CommitRunSettings(run, &message);
    const std::string lock = folder + "/" + OutputFileName(" Run.lock");
    // No lock file means no run has written here yet, so the folder is fit.
    int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    // Only EWOULDBLOCK counts as held; any other flock failure passes. When the probe gets the
    // lock, close releases it at once so the run can take it.
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    if (held) return "run " + RunFolderName(run.number) + " is being written by a live process (" +
                     lock + " is held): it was left alone";
    return "";
}

std::string ReadRunOwnSettings(SweepRun* run) {
    const std::string path = RunFolder(run->number) + "/" + kRunSettingsFile;
    SettingsFile file;
    std::string message;
    if (IsLink(path)) return path + " is a symbolic link";
    if (!ReadSettingsFile(path, &file, &message)) return message;
    // Only the swept keys the file names are copied, by the plan's key order; the others keep the
    // values run already held.
    for (size_t k = 0; k < gSweepKeys.size(); k++) {
        auto given = file.values.find(gSweepKeys[k].key);
        if (given != file.values.end()) run->values[k] = given->second;
    }
    if (file.seeded) run->seed = file.seed;
    // Called before the commit, so the file's values are applied over what it sets.
    NoFileSetDefaults();
    GivenSettings source;
    source.given = file.values;
    const char* failure = nullptr;
    // A null failure message still gives a refusal, "path: invalid".
    if (!CommitSettings(source, &failure)) return path + ": " + (failure ? failure : "invalid");
    return "";
}

std::string CheckRunFiles(const SweepRun& run) {
    // Works on a copy so the caller's run is untouched; reading it must come first, since it
    // commits the run's own settings that the expected sizes below are read from.
    SweepRun own = run;
    std::string problem = ReadRunOwnSettings(&own);
    if (!problem.empty()) return problem;
    const std::string folder = RunFolder(run.number);
    // One row per output time plus one: stop time 100 and step 10 give 11; stop 105 gives 10.5,
    // cut to 10, plus 1, also 11; a step of 0 gives 1.
    const long rows = gOutputStep > 0 ? static_cast<long>(gStopTime / gOutputStep) + 1 : 1;
    const long columns = gNumberOfTraits + 11;
    for (const std::string& name : FileSetNames()) {
        if (IsLink(folder + "/" + name)) return "\"" + name + "\" is a symbolic link";
        // Population files need 2 + columns × replicates lines of rows + 1 cells: 3 traits (14
        // columns), 2 replicates and 11 rows give 30 lines of 12 tabs; the variation file 2 +
        // columns lines, other files only whole lines.
        if (name == OutputFileName(kPopulationSuffix))
            problem = FileWhole(folder, name, 2 + columns * gReplicates, rows + 1);
        else if (name == OutputFileName(kVariationSuffix))
            problem = FileWhole(folder, name, 2 + columns, rows + 1);
        else
            problem = FileWhole(folder, name, -1, -1);
        if (!problem.empty()) return problem;
    }
    if (gFileOut[kInfoFile]) {
        std::ifstream info(folder + "/" + OutputFileName(kInfoSuffix));
        std::string line;
        // Any line beginning with the stop text counts; a missing or unreadable information file
        // has none and is refused too.
        bool stopped = false;
        while (std::getline(info, line)) stopped = stopped || line.rfind("Stop Date and Time:", 0) == 0;
        if (!stopped) return "\"" + OutputFileName(kInfoSuffix) + "\" has no stop line";
    }
    return "";
}
