// The sweep's folder as the sweep's own: a lock held for the sweep's lifetime
// (naming its process to whoever is refused), a new sweep only in a new or
// empty folder, run folders that are never links and never emptied while
// their run's lock is held, and the check that a done run's files are whole.
#pragma once

#include <string>

struct SweepRun;

// The lock file in the sweep's folder; it holds the process id of its holder.
extern const char* const kSweepLockFile;
// Each run's settings file in its folder: what the batch tool reads.
const char* const kRunSettingsFile = "settings.txt";

// Takes the lock on gSweepDir for the rest of the process: exclusive for a
// sweep, --resume, --collect and the job planners; shared for --run, so that
// the job lines of one sweep run side by side. "" or the refusal.
std::string LockSweepFolder(bool shared);
// For a new sweep, after the lock: the folder holds nothing but the lock.
// "" or the refusal (a sweep already there, or files of someone else's).
std::string CheckNewSweepFolder();
// Makes the run's folder fit to run in: a folder of its own (a link there is
// refused), made with its settings.txt from the plan when a kill during the
// planning left it out, and refused when its run lock is held by a live run.
// "" or the refusal.
std::string PrepareRunFolder(const SweepRun& run);
// Commits the run's own settings.txt (the truth for its values) into the run
// parameters and puts its swept values and seed into run, so the tables are
// labelled with what the run really used. "" or why it cannot be read.
std::string ReadRunOwnSettings(SweepRun* run);
// Whether a run that reported done has all its files whole: each present, the
// population files with the lines and cells its settings give, the
// information file with its stop line. "" or what is wrong.
std::string CheckRunFiles(const SweepRun& run);
