// The runs of a sweep as child processes. The parent waits for its children
// and for the stop signals in one place (sigtimedwait on blocked signals), so
// a finished run is taken up at once and no signal handler races the
// bookkeeping. Children get a process group of their own: a Ctrl-C on the
// terminal reaches only the sweep, which passes exactly one SIGINT to each
// run, and each run completes its files as the batch tool does on SIGINT.
#include "sweep/SweepRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "model/Globals.h"
#include "output/RunLock.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "sweep/SweepFolder.h"
#include "sweep/SweepPlan.h"

namespace fs = std::filesystem;

std::string gSweepDir;
std::string gBatchProgram;
int gSweepJobs = 1;
bool gSweepProgress = false;
std::vector<RunRecord> gRunRecords;

namespace {

const char* const kProgram = "roduzuz-sweep";
const char* const kStatusFile = "status.tsv";
const char* const kLogFile = "batch.log";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Child {
    int index;  // into gSweepRuns
    Clock::time_point start;
};

std::map<pid_t, Child> sChildren;

sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGCHLD);
    return set;
}

// The run's folder holds its settings file, seed included; the batch tool
// reads it there, so a run can be repeated by hand with the same command.
std::vector<std::string> BatchArguments() { return {gBatchProgram, "--settings", kRunSettingsFile}; }

// Everything but the settings goes, so nothing of an earlier try can pass
// for a file of this one.
void ClearRunFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != kRunSettingsFile) fs::remove_all(entry.path(), ec);
}

std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    // Progress lines of a terminal end in carriage returns; keep the last piece.
    size_t cr = last.find_last_of('\r', last.size() - 1);
    if (cr != std::string::npos && cr + 1 < last.size()) last = last.substr(cr + 1);
    return last;
}

// A run's trace that cannot be written is told at once: without it the run
// would be taken for pending (or done, from its files) by --resume and --collect.
bool WriteStatusFile(int index) {
    const RunRecord& r = gRunRecords[index];
    std::string path = RunFolder(gSweepRuns[index].number) + "/" + kStatusFile;
    std::ostringstream out;
    out << "status\t" << RunStateName(r.state) << "\n";
    if (r.exitStatus >= 0) out << "exit\t" << r.exitStatus << "\n";
    if (r.wallSeconds >= 0) out << "wall\t" << r.wallSeconds << "\n";
    if (!r.error.empty()) out << "error\t" << r.error << "\n";
    std::string why;
    if (WriteFileWhole(path, out.str(), &why)) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgram, path.c_str(), why.c_str());
    return false;
}

bool ReadStatusFile(int index, RunRecord* record) {
    std::string text, why;
    if (!ReadTextFile(RunFolder(gSweepRuns[index].number) + "/" + kStatusFile, kSettingsFileLimit,
                      &text, &why))
        return false;
    ParseStatusText(text, record);
    return true;
}

}  // namespace

void ParseStatusText(const std::string& text, RunRecord* record) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string field = line.substr(0, tab), value = line.substr(tab + 1);
        if (field == "status") {
            for (RunState s : {kRunPending, kRunRunning, kRunDone, kRunFailed, kRunInterrupted})
                if (value == RunStateName(s)) record->state = s;
        } else if (field == "exit") {
            record->exitStatus = std::atoi(value.c_str());
        } else if (field == "wall") {
            record->wallSeconds = std::atof(value.c_str());
        } else if (field == "error") {
            record->error = value;
        }
    }
}

namespace {

// Why a run failed: the last line of its log, with the signal that ended it,
// and never empty (the report names the exit status beside it).
std::string FailureText(int waitStatus, const std::string& lastLine) {
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")" +
               (lastLine.empty() ? "" : ": " + lastLine);
    }
    return lastLine.empty() ? "it left no message in " + std::string(kLogFile) : lastLine;
}

// Returns the child's process id; 0 when the run's folder was refused (the
// run is marked failed and the others go on); -1 when no process could be made.
pid_t StartRun(int index) {
    const SweepRun& run = gSweepRuns[index];
    std::string folder = RunFolder(run.number);
    std::string refusal = PrepareRunFolder(run);
    if (!refusal.empty()) {
        gRunRecords[index] = RunRecord{kRunFailed, -1, -1, refusal};
        return 0;
    }
    ClearRunFolder(folder);
    gRunRecords[index] = RunRecord{kRunRunning, -1, -1, ""};
    WriteStatusFile(index);
    std::vector<std::string> args = BatchArguments();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setpgid(0, 0);
        // The run dies with the sweep, whatever ends it (SIGKILL too): SIGTERM
        // lets it complete its files. A sweep that died before this line was
        // reached is caught by the parent check.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(128 + SIGTERM);
        int log = open((folder + "/" + kLogFile).c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (log < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        if (log > STDERR_FILENO) close(log);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: cannot start %s: %s\n", kProgram, argv[0], std::strerror(errno));
        _exit(127);
    }
    if (pid > 0) {
        sChildren[pid] = Child{index, Clock::now()};
    } else {
        gRunRecords[index].state = kRunFailed;
        gRunRecords[index].error = std::string("cannot start a process: ") + std::strerror(errno);
        WriteStatusFile(index);
    }
    return pid;
}

void FinishRun(const Child& child, int waitStatus) {
    RunRecord& r = gRunRecords[child.index];
    r.wallSeconds = SecondsSince(child.start);
    r.exitStatus = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    const int number = gSweepRuns[child.index].number;
    std::string damage;
    if (r.exitStatus == 128 + SIGINT || r.exitStatus == 128 + SIGTERM) {
        r.state = kRunInterrupted;
    } else if (r.exitStatus != 0) {
        r.state = kRunFailed;
        r.error = FailureText(waitStatus, LastLine(RunFolder(number) + "/" + kLogFile));
    } else if (!(damage = CheckRunFiles(gSweepRuns[child.index])).empty()) {
        r.state = kRunFailed;
        r.error = "exited 0 but " + damage;
    } else {
        r.state = kRunDone;
    }
    WriteStatusFile(child.index);
}

// Waits up to timeout for a child to end or a stop signal; reaps every ended
// child. Returns the stop signal received, or 0.
int WaitForEvents(double timeoutSeconds, const sigset_t& set) {
    timespec timeout{static_cast<time_t>(timeoutSeconds),
                     static_cast<long>((timeoutSeconds - static_cast<long>(timeoutSeconds)) * 1e9)};
    int signal = sigtimedwait(&set, nullptr, &timeout);
    int stop = signal == SIGINT || signal == SIGTERM || signal == SIGHUP ? signal : 0;
    // A closed terminal stops the runs as SIGTERM does: the batch tool
    // completes its files on that one.
    if (stop != 0)
        for (const auto& [pid, child] : sChildren) kill(pid, stop == SIGHUP ? SIGTERM : stop);
    int status;
    pid_t pid;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        auto it = sChildren.find(pid);
        if (it == sChildren.end()) continue;
        Child child = it->second;
        sChildren.erase(it);
        FinishRun(child, status);
    }
    return stop;
}

int CountState(RunState state) {
    int n = 0;
    for (const RunRecord& r : gRunRecords) n += r.state == state;
    return n;
}

void ClearProgress() {
    if (gSweepProgress) std::fprintf(stderr, "\r%*s\r", 78, "");
}

void DrawProgress(int finishedHere, int leftToRun, double elapsed) {
    if (!gSweepProgress) return;
    const int total = static_cast<int>(gRunRecords.size());
    const int done = CountState(kRunDone), failed = CountState(kRunFailed);
    const int width = 24, filled = total ? (done + failed) * width / total : width;
    char left[32] = "--:--";
    if (finishedHere > 0) {
        long seconds = static_cast<long>(elapsed / finishedHere * leftToRun + 0.5);
        std::snprintf(left, sizeof left, "%ld:%02ld", seconds / 60, seconds % 60);
    }
    std::fprintf(stderr, "\r[%s%s] %d/%d runs done, %d failed, %s left   ",
                 std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), done,
                 total, failed, left);
}

void ReportFailure(int index) {
    const RunRecord& r = gRunRecords[index];
    if (r.state != kRunFailed) return;
    ClearProgress();
    const std::string status =
        r.exitStatus >= 0 ? " (exit status " + std::to_string(r.exitStatus) + ")" : "";
    std::fprintf(stderr, "%s: run %s failed%s in %s: %s\n", kProgram,
                 RunFolderName(gSweepRuns[index].number).c_str(), status.c_str(),
                 RunFolder(gSweepRuns[index].number).c_str(), r.error.c_str());
}

}  // namespace

const char* RunStateName(RunState state) {
    switch (state) {
        case kRunPending: return "pending";
        case kRunRunning: return "running";
        case kRunDone: return "done";
        case kRunFailed: return "failed";
        case kRunInterrupted: return "interrupted";
    }
    return "pending";
}

std::string RunFolder(int number) { return gSweepDir + "/runs/" + RunFolderName(number); }

std::string FindBatchProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = self.parent_path() / "roduzuz-batch";
        if (access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return "roduzuz-batch";
}

// The plan is written whole first: a sweep killed at any later moment leaves
// a folder that --resume completes (run folders and their settings included).
std::string CreateSweepFolder() {
    // Checked before the lock is made, so a refused folder is left untouched,
    // and again under the lock, against a sweep started at the same time; a
    // sweep's folder is asked first whether its sweep is alive.
    std::string refusal;
    if (fs::exists(gSweepDir + "/" + kSweepLockFile)) refusal = LockSweepFolder(false);
    if (refusal.empty()) refusal = CheckNewSweepFolder();
    if (!refusal.empty()) return refusal;
    std::error_code ec;
    fs::create_directories(gSweepDir, ec);
    if (ec) return "cannot create " + gSweepDir + ": " + ec.message();
    refusal = LockSweepFolder(false);
    if (refusal.empty()) refusal = CheckNewSweepFolder();
    if (!refusal.empty()) return refusal;
    std::string why;
    if (!WriteSweepFile(gSweepDir + "/sweep.txt", &why))
        return "cannot write " + gSweepDir + "/sweep.txt: " + why;
    fs::create_directories(gSweepDir + "/runs", ec);
    if (ec) return "cannot create " + gSweepDir + "/runs: " + ec.message();
    for (const SweepRun& run : gSweepRuns) {
        std::string folder = RunFolder(run.number);
        fs::create_directories(folder, ec);
        if (ec) return "cannot create " + folder + ": " + ec.message();
        if (!WriteRunSettingsFile(run, folder + "/" + kRunSettingsFile, &why))
            return "cannot write " + folder + "/" + kRunSettingsFile + ": " + why;
    }
    gRunRecords.assign(gSweepRuns.size(), RunRecord{});
    return WriteManifest();
}

void ReadRunRecords() {
    gRunRecords.assign(gSweepRuns.size(), RunRecord{});
    for (size_t i = 0; i < gSweepRuns.size(); i++) {
        RunRecord& r = gRunRecords[i];
        SweepRun& run = gSweepRuns[i];
        const bool traced = ReadStatusFile(static_cast<int>(i), &r);
        // A run's own settings say what it ran, whatever sweep.txt says now.
        if (fs::exists(RunFolder(run.number) + "/" + kRunSettingsFile)) ReadRunOwnSettings(&run);
        if (traced && r.state != kRunDone) continue;
        const std::string damage = CheckRunFiles(run);
        if (damage.empty()) {
            r.state = kRunDone;
        } else if (traced) {
            // Done once, damaged since (a file deleted or cut): run again.
            r.state = kRunFailed;
            r.error = "damaged: " + damage;
        }
    }
}

std::string WriteManifest() {
    std::string path = gSweepDir + "/manifest.tsv";
    std::ostringstream out;
    {
        out << "run";
        for (const SweptKey& k : gSweepKeys) out << "\t" << k.key;
        out << "\tseed\tstatus\texit_status\twall_time\n";
        for (size_t i = 0; i < gSweepRuns.size(); i++) {
            const SweepRun& run = gSweepRuns[i];
            const RunRecord& r = gRunRecords[i];
            out << RunFolderName(run.number);
            for (const std::string& v : run.values) out << "\t" << v;
            out << "\t" << run.seed << "\t" << RunStateName(r.state) << "\t";
            if (r.exitStatus >= 0) out << r.exitStatus;
            out << "\t";
            if (r.wallSeconds >= 0) {
                char text[32];
                std::snprintf(text, sizeof text, "%.3f", r.wallSeconds);
                out << text;
            }
            out << "\n";
        }
    }
    std::string why;
    if (WriteFileWhole(path, out.str(), &why)) return "";
    return "cannot write " + path + ": " + why;
}

int RunPendingRuns() {
    std::vector<int> queue;
    for (size_t i = 0; i < gRunRecords.size(); i++)
        if (gRunRecords[i].state != kRunDone) queue.push_back(static_cast<int>(i));

    const sigset_t set = WatchedSignals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &set, &previous);
    const Clock::time_point start = Clock::now();
    Clock::time_point lastManifest = start;
    size_t next = 0;
    int stop = 0, finishedHere = 0;
    while ((next < queue.size() && stop == 0) || !sChildren.empty()) {
        while (stop == 0 && next < queue.size() && static_cast<int>(sChildren.size()) < gSweepJobs) {
            const int index = queue[next++];
            const pid_t started = StartRun(index);
            if (started <= 0) ReportFailure(index);
            // No process to be had: the runs going on finish, the rest wait
            // for --resume.
            if (started < 0) next = queue.size();
        }
        std::vector<int> before;
        for (const auto& [pid, child] : sChildren) before.push_back(child.index);
        int signal = WaitForEvents(0.5, set);
        if (signal != 0) stop = signal;
        for (int index : before)
            if (gRunRecords[index].state != kRunRunning) {
                finishedHere++;
                ReportFailure(index);
            }
        // The manifest stays true to within a second, without rewriting a long
        // one after each of many short runs.
        if (std::chrono::duration<double>(Clock::now() - lastManifest).count() > 1) {
            WriteManifest();
            lastManifest = Clock::now();
        }
        const int leftToRun = static_cast<int>(queue.size() - next + sChildren.size());
        DrawProgress(finishedHere, leftToRun, SecondsSince(start));
    }
    ClearProgress();
    std::string unwritten = WriteManifest();
    if (!unwritten.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, unwritten.c_str());
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (stop != 0) return 128 + stop;
    return CountState(kRunDone) == static_cast<int>(gRunRecords.size()) ? 0 : 1;
}

int RunOneRun(int number) {
    const int index = number - 1;
    const sigset_t set = WatchedSignals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &set, &previous);
    if (StartRun(index) <= 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        ReportFailure(index);
        return 1;
    }
    while (!sChildren.empty()) WaitForEvents(1.0, set);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    ReportFailure(index);
    const RunRecord& r = gRunRecords[index];
    return r.state == kRunDone ? 0 : (r.exitStatus > 0 ? r.exitStatus : 1);
}
