// Whole-or-absent writes and link-refusing opens, on POSIX calls so that every
// step's failure can be told with the system's reason.
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// O_NOFOLLOW reports a link at the name as ELOOP, whose text ("Too many levels
// of symbolic links") would puzzle; say what it is instead.
std::string Reason(int error) {
    if (error == ELOOP) return "it is a symbolic link, which is not followed";
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself must reach the disk too, or a power loss can bring the old
// name back; a folder that cannot be synced (some file systems) is no error.
void SyncFolder(const std::string& path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int OpenDescriptorNoFollow(const std::string& path, int flags, std::string* why) {
    int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) *why = Reason(errno);
    return fd;
}

FILE* OpenNoFollow(const std::string& path, bool append, std::string* why) {
    int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
    int fd = OpenDescriptorNoFollow(path, flags, why);
    if (fd < 0) return nullptr;
    FILE* fp = fdopen(fd, append ? "a" : "w");
    if (fp == nullptr) {
        *why = Reason(errno);
        close(fd);
    }
    return fp;
}

bool SyncFile(FILE* fp, std::string* why) {
    if (std::fflush(fp) != 0 || fsync(fileno(fp)) != 0) {
        *why = Reason(errno);
        return false;
    }
    return true;
}

bool BeginWholeFile(const std::string& path, WholeFile* file, std::string* why) {
    file->path = path;
    file->temporary = path + ".tmp";
    // A leftover of a killed writer, whatever it is (a link too), makes way;
    // O_EXCL then makes sure the file written is the one created here.
    unlink(file->temporary.c_str());
    int fd = OpenDescriptorNoFollow(file->temporary, O_WRONLY | O_CREAT | O_EXCL, why);
    if (fd < 0) return false;
    file->fp = fdopen(fd, "w");
    if (file->fp != nullptr) return true;
    *why = Reason(errno);
    close(fd);
    unlink(file->temporary.c_str());
    return false;
}

void AbandonWholeFile(WholeFile* file) {
    if (file->fp == nullptr) return;
    std::fclose(file->fp);
    file->fp = nullptr;
    unlink(file->temporary.c_str());
}

bool CommitWholeFile(WholeFile* file, std::string* why) {
    if (file->fp == nullptr) {
        *why = "the file was not opened";
        return false;
    }
    // A stream in error was left by a failed write, whose reason is still in
    // errno when the writer's last call was that write.
    const int lastError = errno;
    bool ok = !std::ferror(file->fp);
    if (!ok) *why = Reason(lastError ? lastError : EIO);
    // A full disk often shows only here, when the buffered tail is written.
    if (ok) ok = SyncFile(file->fp, why);
    if (std::fclose(file->fp) != 0 && ok) {
        *why = Reason(errno);
        ok = false;
    }
    file->fp = nullptr;
    if (ok && std::rename(file->temporary.c_str(), file->path.c_str()) != 0) {
        *why = Reason(errno);
        ok = false;
    }
    if (!ok) {
        unlink(file->temporary.c_str());
        return false;
    }
    SyncFolder(file->path);
    return true;
}

bool WriteFileWhole(const std::string& path, const std::string& text, std::string* why) {
    WholeFile file;
    if (!BeginWholeFile(path, &file, why)) return false;
    std::fwrite(text.data(), 1, text.size(), file.fp);
    return CommitWholeFile(&file, why);
}
