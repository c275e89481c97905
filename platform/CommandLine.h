// The command line as every program has it: the statuses it ends with, the two
// options each one answers (--help and --version), the report of a bad
// argument, and the value of an option given as "--name VALUE" or
// "--name=VALUE". A program names itself once with SetCommandLine; its own
// options stay in its main file.
#pragma once

#include <cstdio>
#include <string>

enum ExitStatus {
    kExitDone = 0,
    kExitFailed = 1,    // the work could not be done: a file not written, a run refused
    kExitUsage = 2,     // a bad argument, settings file or data file
    kExitSignal = 128,  // plus the signal's number: stopped by that signal
};

// The program's name (as messages start), its --help text, and what a bad
// argument is told: nullptr, the whole usage on standard error; otherwise
// "Try 'NAME --help'" followed by this text (e.g. " for the keys").
void SetCommandLine(const char* program, void (*printUsage)(FILE* out), const char* tryHelp);
const char* ProgramName();

// Takes --help, -h and --version (noting which was asked); false for any other
// argument.
bool StandardOption(const std::string& arg);
// Once the arguments are read: prints the usage or the version when one was
// asked and returns kExitDone; -1 when neither was.
int AnswerStandardOptions();
// Reports a bad argument on standard error; returns kExitUsage.
int UsageError(const std::string& message);

// The value of the option name at argv[*i], given as "NAME VALUE" (which takes
// the next argument) or "NAME=VALUE"; false when argv[*i] is not that option.
// *missing is set when the value is absent.
bool OptionValue(const std::string& name, int argc, char** argv, int* i, std::string* value,
                 bool* missing);
