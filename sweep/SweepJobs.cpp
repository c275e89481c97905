// Job lines and the job-array script. Paths are made absolute and quoted for
// the shell, since both are run from other folders and, over ssh or SLURM,
// on other machines that share the sweep's folder.
#include "sweep/SweepJobs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/SafeFile.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"

namespace fs = std::filesystem;

namespace {

// Wraps text in single quotes, each inner quote closed, escaped and reopened: it's becomes
// 'it'\''s', which a POSIX shell reads back as the same text.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Made absolute from the current folder and normalised: out/../sw run from /work gives /work/sw.
std::string AbsoluteSweepDir() { return fs::absolute(gSweepDir).lexically_normal().string(); }

// The run numbers that are not done, in order.
std::vector<int> PendingRuns() {
    std::vector<int> runs;
    // gRunRecords is read at the same index as gSweepRuns, so both must hold one entry per run.
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (gRunRecords[i].state != kRunDone) runs.push_back(gSweepRuns[i].number);
    return runs;
}

std::string BatchOption() {
    // Left out for the default name, so the --run process then looks for its batch program itself,
    // as main does when --batch is absent.
    return gBatchProgram == "roduzuz-batch" ? "" : " --batch " + ShellQuoted(gBatchProgram);
}

}  // namespace

std::string SweepProgramPath() {
    std::error_code ec;
    // /proc/self/exe names the running program on Linux; where it cannot be read, the bare name is
    // left to the shell's PATH.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "roduzuz-sweep" : self.string();
}

void PrintJobLines(FILE* out) {
    // Every line shares this head; run 7 gives '/opt/bin/roduzuz-sweep' --run '/data/sw' 7, with
    // --batch only for another batch program.
    const std::string head = ShellQuoted(SweepProgramPath()) + BatchOption() + " --run " +
                             ShellQuoted(AbsoluteSweepDir()) + " ";
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (gRunRecords[i].state != kRunDone)
            std::fprintf(out, "%s%d\n", head.c_str(), gSweepRuns[i].number);
}

int ClusterArrayMax() {
    // A fixed command; its output is only parsed.
    FILE* pipe = popen("scontrol show config 2>/dev/null", "r");
    if (pipe == nullptr) return 0;
    int found = 0;
    char line[512];
    // Every line is scanned and the last positive MaxArraySize wins; scanf's spaces match any run
    // of blanks around the name and '='. When scontrol is absent the pipe reads empty and 0 is
    // returned.
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        int value = 0;
        if (std::sscanf(line, " MaxArraySize = %d", &value) == 1 && value > 0) found = value;
    }
    pclose(pipe);
    return found;
}

bool SlurmOptionFits(const std::string& option) {
    // "--" alone fails the length test; a line end would split the option over lines of the
    // script, the second no longer an #SBATCH line.
    return option.size() > 2 && option.compare(0, 2, "--") == 0 &&
           option.find_first_of("\r\n") == std::string::npos;
}

namespace {

// Used when neither --array-max nor scontrol gives a size.
const int kDefaultArrayMax = 1001;

// Written executable before it is renamed into place, never through a link.
bool WriteScript(const std::string& path, const std::string& text, std::string* error) {
    WholeFile file;
    std::string why;
    bool written = BeginWholeFile(path, &file, &why);
    if (written) {
        fchmod(fileno(file.fp), 0755);
        std::fputs(text.c_str(), file.fp);
        written = CommitWholeFile(&file, &why);
    }
    // why comes from whichever step failed; error is left untouched on success.
    if (!written) *error = "cannot write " + path + ": " + why;
    return written;
}

std::string ArrayScript(const SlurmPlan& plan, int part, int parts, int offset, int tasks) {
    const std::string dir = AbsoluteSweepDir();
    std::ostringstream out;
    out << "#!/bin/sh\n"
        << "# Job array " << part << " of " << parts << " of the sweep in " << dir << ": its task i\n"
        << "# does the runs on line " << offset << " + i + 1 of slurm-tasks.txt, one after the other.\n"
        << "# Submit every array with: sh " << ShellQuoted(dir + "/submit.sh") << "\n"
        << "# then, when all tasks are over: roduzuz-sweep --collect " << ShellQuoted(dir) << "\n"
        << "#SBATCH --job-name=roduzuz-sweep\n"
        << "#SBATCH --array=0-" << tasks - 1;
    // "%N" after the range caps how many tasks of this array run at once: throttle 4 with 10 tasks
    // gives --array=0-9%4.
    if (plan.throttle > 0) out << "%" << plan.throttle;
    out << "\n#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
    for (const std::string& option : plan.options) out << "#SBATCH " << option << "\n";
    // sbatch splits its options at blanks and reads '%' as a pattern; such a
    // folder keeps SLURM's own output file in the folder of the submission.
    if (dir.find_first_of(" \t%") == std::string::npos)
        out << "#SBATCH --output=" << dir << "/runs/slurm-" << part << "-%a.out\n";
    out << "task=$((SLURM_ARRAY_TASK_ID + " << offset << "))\n"
        << "status=0\n"
        << "for run in $(sed -n \"$((task + 1))p\" " << ShellQuoted(dir + "/slurm-tasks.txt")
        << "); do\n"
        << "  " << ShellQuoted(SweepProgramPath()) << BatchOption() << " --run " << ShellQuoted(dir)
        << " \"$run\" || status=$?\n"
        << "done\n"
        << "exit $status\n";
    return out.str();
}

std::string SubmitScript(const std::vector<std::string>& arrays) {
    const std::string dir = AbsoluteSweepDir();
    std::ostringstream out;
    out << "#!/bin/sh\n"
        << "# Submits the " << arrays.size() << " job array(s) of the sweep in " << dir << ".\n"
        << "# Arguments go to every sbatch (for one: --wait). When all tasks are over:\n"
        << "#   roduzuz-sweep --collect " << ShellQuoted(dir) << "\n"
        << "set -e\n";
    // set -e stops at the first sbatch that fails, so no later array is submitted after an error.
    for (const std::string& path : arrays) out << "sbatch \"$@\" " << ShellQuoted(path) << "\n";
    return out.str();
}

}  // namespace

std::vector<std::string> WriteSlurmScripts(const SlurmPlan& plan, std::string* error) {
    const std::vector<int> runs = PendingRuns();
    // Nothing pending returns an empty list with error untouched, which main tells apart from a
    // failure by the error text.
    if (runs.empty()) return {};
    // A runsPerTask below 1 counts as 1.
    const int perTask = std::max(1, plan.runsPerTask);
    int arrayMax = plan.arrayMax > 0 ? plan.arrayMax : ClusterArrayMax();
    if (arrayMax <= 0) arrayMax = kDefaultArrayMax;
    std::ostringstream tasks;
    int taskCount = 0;
    // Runs are grouped in order, runsPerTask to a line: pending runs 3 5 6 9 10 with 2 per task
    // give "3 5", "6 9" and "10", so taskCount is 3.
    for (size_t i = 0; i < runs.size(); i += perTask, taskCount++)
        for (size_t j = i; j < std::min(runs.size(), i + perTask); j++)
            tasks << runs[j] << (j + 1 < std::min(runs.size(), i + perTask) ? " " : "\n");
    // The task list is written before the arrays that read it.
    if (!WriteScript(gSweepDir + "/slurm-tasks.txt", tasks.str(), error)) return {};

    // Ceiling division: 2500 tasks with arrayMax 1001 give 3 arrays, offsets 0, 1001 and 2002, of
    // 1001, 1001 and 498 tasks.
    const int parts = (taskCount + arrayMax - 1) / arrayMax;
    std::vector<std::string> written, absolute;
    for (int part = 1; part <= parts; part++) {
        const int offset = (part - 1) * arrayMax;
        const std::string path = gSweepDir + "/sweep-" + std::to_string(part) + ".sbatch";
        if (!WriteScript(path, ArrayScript(plan, part, parts, offset,
                                           std::min(arrayMax, taskCount - offset)), error))
            return {};
        written.push_back(path);
        absolute.push_back(fs::absolute(path).lexically_normal().string());
    }
    // Arrays of an earlier, larger plan of this folder would run again.
    std::error_code ec;
    // Removal goes up from parts + 1 and stops at the first number with no file.
    for (int part = parts + 1; fs::exists(gSweepDir + "/sweep-" + std::to_string(part) + ".sbatch", ec); part++)
        fs::remove(gSweepDir + "/sweep-" + std::to_string(part) + ".sbatch", ec);
    const std::string submit = gSweepDir + "/submit.sh";
    // submit.sh names the arrays by absolute path, so it can be run from any folder.
    if (!WriteScript(submit, SubmitScript(absolute), error)) return {};
    written.push_back(submit);
    return written;
}
