// Files written whole or not at all, and output files that are never opened
// through a symbolic link. A file is written under a temporary name in its own
// folder, flushed to the disk and renamed over its final name, so a full disk
// or a kill leaves the old file or none, never a cut one; a link planted at
// the final name is replaced by the rename, its target never written.
#pragma once

#include <cstdio>
#include <string>

// Writes text to path whole or not at all. On failure returns false with the
// system's reason in *why (the temporary file is removed, the old file kept).
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* why);

// The streaming form, for files written piece by piece: BeginWholeFile opens
// the temporary file, CommitWholeFile puts it in place (flush, fsync, close,
// rename), AbandonWholeFile drops it. Failures give the reason in *why.
struct WholeFile {
    FILE* fp = nullptr;
    std::string path;       // the final name
    std::string temporary;  // the name while it is written
};
bool BeginWholeFile(const std::string& path, WholeFile* file, std::string* why);
bool CommitWholeFile(WholeFile* file, std::string* why);
void AbandonWholeFile(WholeFile* file);

// Opens path for writing from its start (append false) or for appending, as
// O_NOFOLLOW and O_CLOEXEC: a symbolic link at path is refused, never
// followed. Returns nullptr with the reason in *why.
FILE* OpenNoFollow(const std::string& path, bool append, std::string* why);
// The same as a descriptor, with open()'s flags (O_NOFOLLOW and O_CLOEXEC are
// added); -1 with the reason in *why.
int OpenDescriptorNoFollow(const std::string& path, int flags, std::string* why);

// Writes what fp buffers through to the disk; false with the reason in *why.
bool SyncFile(FILE* fp, std::string* why);
