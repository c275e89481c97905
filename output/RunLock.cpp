#include "output/RunLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/Globals.h"
#include "output/OutputFiles.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"

namespace {

const char* const kLockSuffix = " Run.lock";

int sLockFd = -1;
std::string sLockName;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the lock file. A run that ends removes its lock file, so the
// file locked here may have been removed in between; then the new one is taken.
bool TakeLock(const std::string& name, std::string* refusal) {
    for (int attempt = 0; attempt < 100; attempt++) {
        // A link at the lock's name is refused, so that a planted one cannot
        // make the run create or lock a file elsewhere.
        std::string why;
        int fd = OpenDescriptorNoFollow(name, O_RDWR | O_CREAT, &why);
        if (fd < 0) {
            *refusal = "cannot create \"" + name + "\": " + why;
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            close(fd);
            if (error == EWOULDBLOCK)
                *refusal = "another run is writing \"" + std::string(gFile) +
                           " \xE2\x80\xA6\" files in this folder";
            else
                *refusal = "cannot lock \"" + name + "\": " + std::strerror(error);
            return false;
        }
        struct stat locked, named;
        if (fstat(fd, &locked) == 0 && stat(name.c_str(), &named) == 0 && SameFile(locked, named)) {
            sLockFd = fd;
            sLockName = name;
            return true;
        }
        close(fd);
    }
    *refusal = "cannot lock \"" + name + "\": it keeps being replaced";
    return false;
}

// A folder or a named pipe of an output file's name would fail the run late or
// block it at the open; either is refused before the run.
bool NamesAreFree(std::string* refusal) {
    for (const std::string& name : FileSetNames()) {
        struct stat info;
        if (stat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
        *refusal = "\"" + name + "\" is " + KindOfFile(info.st_mode) +
                   ", not a regular file: remove it or choose another file name";
        return false;
    }
    return true;
}

// What follows the base in the name of every kind of file a run writes.
const char* const kRunFilePatterns[] = {
    " Population Data.txt", " Population Data (CV).txt", " Info.txt", " Settings.txt",
    " Individuals Rep *.txt", " Plot *", " State Rep *.rzs", " Checkpoint.rzs",
    " Video *.mp4", " View *.png"};

bool IsRunFileOf(const std::string& name, const std::string& base) {
    if (name.compare(0, base.size(), base) != 0) return false;
    const std::string rest = name.substr(base.size());
    for (const char* pattern : kRunFilePatterns)
        if (fnmatch(pattern, rest.c_str(), 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> ExistingRunFiles() {
    // The base may name a folder before the file names (gFilePath + gFile).
    const std::string stem = OutputFileName("");
    const size_t slash = stem.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : stem.substr(0, slash + 1);
    const std::string base = stem.substr(folder.size());
    std::vector<std::string> found;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = readdir(dir))
        if (IsRunFileOf(entry->d_name, base)) found.push_back(folder + entry->d_name);
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> FileSetNames() {
    std::vector<std::string> names;
    if (gFileOut[kPopulationFile]) names.push_back(OutputFileName(kPopulationSuffix));
    if (gFileOut[kVariationFile]) names.push_back(OutputFileName(kVariationSuffix));
    if (gFileOut[kInfoFile]) {
        names.push_back(OutputFileName(kInfoSuffix));
        names.push_back(OutputFileName(kSettingsSuffix));
    }
    if (gFileOut[kIndividualFiles])
        for (int k = 1; k <= gReplicates && k <= kMaxReplicates; k++)
            names.push_back(IndividualFileName(k));
    return names;
}

bool ClaimFileSet(std::string* refusal) {
    ReleaseFileSet();
    if (!TakeLock(OutputFileName(kLockSuffix), refusal)) return false;
    if (NamesAreFree(refusal)) return true;
    ReleaseFileSet();
    return false;
}

void ReleaseFileSet() {
    if (sLockFd < 0) return;
    // Removed while still locked: a run waiting for it sees the file gone and
    // takes a new one.
    unlink(sLockName.c_str());
    close(sLockFd);
    sLockFd = -1;
}
