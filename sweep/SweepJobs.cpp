// Job lines and the job-array script. Paths are made absolute and quoted for
// the shell, since both are run from other folders and, over ssh or SLURM,
// on other machines that share the sweep's folder.
#include "sweep/SweepJobs.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/SafeFile.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRunner.h"

namespace fs = std::filesystem;

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string AbsoluteSweepDir() { return fs::absolute(gSweepDir).lexically_normal().string(); }

// "1-4,7,9-12": the pending run numbers as SLURM's --array wants them.
std::string PendingRanges() {
    std::string text;
    size_t i = 0;
    while (i < gSweepRuns.size()) {
        if (gRunRecords[i].state == kRunDone) {
            i++;
            continue;
        }
        size_t j = i;
        while (j + 1 < gSweepRuns.size() && gRunRecords[j + 1].state != kRunDone) j++;
        if (!text.empty()) text += ",";
        text += std::to_string(gSweepRuns[i].number);
        if (j > i) text += "-" + std::to_string(gSweepRuns[j].number);
        i = j + 1;
    }
    return text;
}

std::string BatchOption() {
    return gBatchProgram == "roduzuz-batch" ? "" : " --batch " + ShellQuoted(gBatchProgram);
}

}  // namespace

std::string SweepProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "roduzuz-sweep" : self.string();
}

void PrintJobLines(FILE* out) {
    const std::string head = ShellQuoted(SweepProgramPath()) + BatchOption() + " --run " +
                             ShellQuoted(AbsoluteSweepDir()) + " ";
    for (size_t i = 0; i < gSweepRuns.size(); i++)
        if (gRunRecords[i].state != kRunDone)
            std::fprintf(out, "%s%d\n", head.c_str(), gSweepRuns[i].number);
}

std::string WriteSlurmScript(std::string* error) {
    const std::string ranges = PendingRanges();
    if (ranges.empty()) return "";
    const std::string dir = AbsoluteSweepDir(), path = gSweepDir + "/sweep.sbatch";
    std::ostringstream out;
    out << "#!/bin/sh\n"
        << "# The runs of the sweep in " << dir << " as a SLURM job array: task i does run i.\n"
        << "# Submit with: sbatch " << ShellQuoted(fs::absolute(path).string()) << "\n"
        << "# then, when all tasks are over: roduzuz-sweep --collect " << ShellQuoted(dir) << "\n"
        << "#SBATCH --job-name=roduzuz-sweep\n"
        << "#SBATCH --array=" << ranges << "\n"
        << "#SBATCH --ntasks=1\n"
        << "#SBATCH --cpus-per-task=1\n";
    // sbatch splits its options at blanks and reads '%' as a pattern; such a
    // folder keeps SLURM's own output file in the folder of the submission.
    if (dir.find_first_of(" \t%") == std::string::npos)
        out << "#SBATCH --output=" << dir << "/runs/slurm-%a.out\n";
    out << "exec " << ShellQuoted(SweepProgramPath()) << BatchOption() << " --run "
        << ShellQuoted(dir) << " \"$SLURM_ARRAY_TASK_ID\"\n";
    // Made executable before it is renamed into place, never through a link.
    WholeFile file;
    std::string why;
    bool written = BeginWholeFile(path, &file, &why);
    if (written) {
        fchmod(fileno(file.fp), 0755);
        std::fputs(out.str().c_str(), file.fp);
        written = CommitWholeFile(&file, &why);
    }
    if (!written) {
        *error = "cannot write " + path + ": " + why;
        return "";
    }
    return path;
}
