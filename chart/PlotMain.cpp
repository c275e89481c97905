// roduzuz-plot: the charts of one or more population data files as images.
// Several files are overlaid, one colour per file, so runs with different
// settings can be compared on one page.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/ChartFiles.h"
#include "chart/PopulationCharts.h"
#include "chart/RunSettings.h"
#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/CommandLine.h"
#include "run/StartUp.h"

namespace {

// Prefix of every message, and the name shown in the usage text.
const char* const kProgram = "roduzuz-plot";

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: %s FILE... [--out DIR] [--format png|svg|pdf] [--size WxH] [--traits NAMES]\n"
                 "Draws the charts of population data files (\"<base> Population Data.txt\")\n"
                 "into three images, named after the files.\n"
                 "  <name> Plot Alleles.<ext>  allele frequency of each trait over time\n"
                 "  <name> Plot N.<ext>        population size N over time\n"
                 "  <name> Plot Rates.<ext>    reproduction and death rates, r, fitness,\n"
                 "                             proportion of males, mean speed, sensing range, size\n"
                 "Each replicate is a thin line, the mean a thick one, with a band of +/- 1\n"
                 "standard deviation. Several files are overlaid, one colour per file, and\n"
                 "<name> joins their bases with '+'. The title names the settings that differ\n"
                 "from the defaults, read from \"<base> Settings.txt\" beside each file (from\n"
                 "\"<base> Info.txt\" for runs that wrote no settings file).\n\n"
                 "  --out DIR          folder of the images, made when missing (default: the\n"
                 "                     working directory)\n"
                 "  --format FORMAT    png (default), svg or pdf\n"
                 "  --size WxH         image size in pixels (points for svg and pdf),\n"
                 "                     640x480 to 8000x8000 (default 1200x800)\n"
                 "  --traits NAMES     allele panels to draw, comma-separated trait names as\n"
                 "                     in the file (e.g. Speed,Red.Color); default: all\n"
                 "  --help             this text\n"
                 "  --version          the version\n\n"
                 "Exit status: 0 done; 1 an image could not be written; 2 a bad argument or a\n"
                 "file that cannot be read as population data.\n",
                 kProgram);
}


bool ParseSize(const std::string& text, int* width, int* height) {
    char extra;
    // The trailing %c catches anything after the height: "1200x800" converts two fields and
    // passes, while "1200x800px" converts three and "1200" one, and both are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", width, height, &extra) != 2) return false;
    // The charts' panels, legend and titles are laid out for 640x480 and up.
    return *width >= 640 && *width <= 8000 && *height >= 480 && *height <= 8000;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the piece after the last comma be read. Empty pieces are dropped, so
    // "Speed,,Red.Color," gives two names and "" or "," gives none.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

struct Arguments {
    std::vector<std::string> files;
    ChartFileOptions options;
};

// Returns -1 when the arguments are good, otherwise the exit status.
int ParseArguments(int argc, char** argv, Arguments* args) {
    // The first bad argument ends parsing with UsageError's status, before --help or --version are
    // answered; standard options are only skipped here. Anything not starting with '-' is a file,
    // and a lone "-" counts as a file name too.
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i], value;
        bool missing = false;
        if (StandardOption(arg)) continue;
        if (OptionValue("--out", argc, argv, &i, &value, &missing)) {
            if (missing || value.empty()) return UsageError("--out needs a folder");
            args->options.folder = value;
        } else if (OptionValue("--format", argc, argv, &i, &value, &missing)) {
            if (missing || !ParseChartFormat(value, &args->options.format))
                return UsageError("--format takes png, svg or pdf");
        } else if (OptionValue("--size", argc, argv, &i, &value, &missing)) {
            if (missing || !ParseSize(value, &args->options.width, &args->options.height))
                return UsageError("--size takes WIDTHxHEIGHT, 640x480 to 8000x8000 (e.g. 1200x800)");
        } else if (OptionValue("--traits", argc, argv, &i, &value, &missing)) {
            // The value is split before the check, so a value made only of commas also fails, as
            // it yields no names.
            args->options.traits = SplitCommas(value);
            if (missing || args->options.traits.empty())
                return UsageError("--traits needs trait names separated by commas");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else {
            args->files.push_back(arg);
        }
    }
    return -1;
}

// Values past what a chart's axes can span (an infinity, or beyond 1e30)
// would leave the whole panel blank; they are left out as gaps, with a
// warning, so the rest is drawn.
void LeaveOutUndrawable(PopulationData* data) {
    // Values are changed in place in every column and replicate. NaN values are neither counted
    // nor changed, because isinf is false for them and so is the comparison. Only the first value
    // left out is kept for the warning: three values, the first inf, print "3 value(s) ... (such
    // as inf)".
    const double kLargest = 1e30;
    long count = 0;
    double example = 0;
    for (auto& column : data->values)
        for (auto& replicate : column)
            for (double& v : replicate)
                if (std::isinf(v) || std::fabs(v) > kLargest) {
                    if (count++ == 0) example = v;
                    v = std::nan("");
                }
    if (count > 0)
        std::fprintf(stderr, "%s: warning: %s: %ld value(s) cannot be drawn (such as %g) and are left out\n",
                     kProgram, data->path.c_str(), count, example);
}

// Joins with ", " the first TraitColumns(data) column names, for the unknown-trait message.
std::string TraitList(const PopulationData& data) {
    std::string list;
    for (int c = 0; c < TraitColumns(data); c++) list += (c ? ", " : "") + data.columns[c];
    return list;
}

}  // namespace

// First the streams and the model data, then the arguments, then every file is read and checked,
// then the folder, then the images. Every stage before WriteChartFiles returns before any image is
// drawn.
int main(int argc, char** argv) {
    // A closed standard stream would make the first image take its number,
    // and the chart library's messages would land in the image.
    OpenClosedStandardStreams();
    std::strcpy(gEndChar, "\n");
    ReadData();
    CaptureDefaultSettings();

    SetCommandLine(kProgram, PrintUsage, "");
    Arguments args;
    int status = ParseArguments(argc, argv, &args);
    // A negative status means parsing went through; only then are the standard options answered,
    // and any status they give ends the program.
    if (status < 0) status = AnswerStandardOptions();
    if (status >= 0) return status;
    if (args.files.empty()) return UsageError("no population data file given");

    // All files are read, cleaned and checked before any is drawn. The first unreadable file or
    // unknown trait ends the run with the usage status, and only the first unknown name is
    // reported.
    std::vector<PopulationData> files(args.files.size());
    for (size_t i = 0; i < args.files.size(); i++) {
        std::string error;
        if (!ReadPopulationData(args.files[i], &files[i], &error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return kExitUsage;
        }
        LeaveOutUndrawable(&files[i]);
        std::vector<std::string> unknown = UnknownTraits(files[i], args.options.traits);
        if (!unknown.empty())
            return UsageError("no trait \"" + unknown[0] + "\" in " + args.files[i] + " (traits: " +
                              TraitList(files[i]) + ")");
    }

    // The folder of the images is made when missing, as the sweep's --out is.
    if (!args.options.folder.empty()) {
        std::error_code made;
        // create_directories leaves an existing folder alone without an error, so the default "."
        // passes. A folder that cannot be made ends the run with the failure status before any
        // image is drawn.
        std::filesystem::create_directories(args.options.folder, made);
        if (made) {
            std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", kProgram,
                         args.options.folder.c_str(), made.message().c_str());
            return kExitFailed;
        }
    }

    std::vector<std::string> written, errors;
    bool ok = WriteChartFiles(files, args.options, &written, &errors);
    // Written paths go to standard output one per line, and failures go to standard error. One
    // failure gives the failure status even though the other images were written.
    for (const std::string& path : written) std::printf("%s\n", path.c_str());
    for (const std::string& error : errors) std::fprintf(stderr, "%s: cannot write %s\n", kProgram, error.c_str());
    return ok ? kExitDone : kExitFailed;
}
