// A run's hold on its file-name base: while one run writes "Sim1 ..." files in
// a folder, another run on the same base in that folder is refused before it
// writes anything, instead of both interleaving their lines in the same files.
#pragma once

#include <string>
#include <vector>

// Takes the lock of the current base (an advisory lock on "<base> Run.lock"
// beside the outputs, which the system releases if the process dies), then
// checks that every file the run will write is absent or a regular file. On a
// refusal returns false with the reason in *refusal (one line, without the
// program's name), holding nothing and leaving nothing behind.
bool ClaimFileSet(std::string* refusal);
// Removes the lock file and releases the lock; does nothing when none is held.
void ReleaseFileSet();
// The files that the current settings make a run write.
std::vector<std::string> FileSetNames();
// The files of the current base already in the output folder that a run of
// this base writes, whatever its switches (data, information and settings
// files, charts, saved states, checkpoints, videos and pictures of the view),
// as paths, sorted: what a new run would replace or leave stale.
std::vector<std::string> ExistingRunFiles();
