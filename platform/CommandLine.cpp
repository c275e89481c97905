// Usage, --help, --version and the exit status of a bad argument, written once
// for every program.
#include "platform/CommandLine.h"

#include "platform/Version.h"

namespace {

// The name that messages start with until SetCommandLine gives one; ProgramName, UsageError and
// PrintVersion all read it.
const char* sProgram = "roduzuz";
void (*sPrintUsage)(FILE* out) = nullptr;
const char* sTryHelp = nullptr;
bool sHelpAsked = false;
bool sVersionAsked = false;

}  // namespace

void SetCommandLine(const char* program, void (*printUsage)(FILE* out), const char* tryHelp) {
    sProgram = program;
    sPrintUsage = printUsage;
    sTryHelp = tryHelp;
    // Clearing both flags lets a later SetCommandLine, such as one in a test, start with no option
    // noted.
    sHelpAsked = sVersionAsked = false;
}

const char* ProgramName() { return sProgram; }

// Only notes the option; answering waits for AnswerStandardOptions, so "--version --help" still
// prints the usage.
bool StandardOption(const std::string& arg) {
    if (arg == "--help" || arg == "-h") {
        sHelpAsked = true;
        return true;
    }
    if (arg == "--version") {
        sVersionAsked = true;
        return true;
    }
    return false;
}

// --help wins over --version, as each program had it.
int AnswerStandardOptions() {
    if (sHelpAsked) {
        if (sPrintUsage != nullptr) sPrintUsage(stdout);
        return kExitDone;
    }
    if (sVersionAsked) {
        PrintVersion(sProgram);
        return kExitDone;
    }
    return -1;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", sProgram, message.c_str());
    // With a hint text only one "Try" line follows the message, without one the whole usage, and
    // with neither only the message.
    if (sTryHelp != nullptr)
        std::fprintf(stderr, "Try '%s --help'%s.\n", sProgram, sTryHelp);
    else if (sPrintUsage != nullptr)
        sPrintUsage(stderr);
    return kExitUsage;
}

bool OptionValue(const std::string& name, int argc, char** argv, int* i, std::string* value,
                 bool* missing) {
    const std::string arg = argv[*i];
    if (arg == name) {
        *missing = *i + 1 >= argc;
        if (!*missing) *value = argv[++*i];
        return true;
    }
    // A prefix test that needs the '=': "--seed=5" gives "5", while "--seedling" is not this
    // option.
    if (arg.rfind(name + "=", 0) != 0) return false;
    *value = arg.substr(name.size() + 1);
    *missing = false;
    return true;
}
