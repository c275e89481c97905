// The chart images of a set of population data files, named after their runs.
#include "chart/ChartFiles.h"

#include <cstdio>

#include "chart/PopulationCharts.h"
#include "chart/RunSettings.h"
#include "model/Globals.h"
#include "output/OutputFiles.h"

// Each run name is joined to the next with "+", so Trial and Other give "Trial+Other". Past 120
// characters with two or more files, the name becomes the first run plus a count: five files give
// "Trial+4 more". A single file keeps its name whatever its length.
std::string ChartFilesName(const std::vector<PopulationData>& files) {
    std::string name;
    for (size_t i = 0; i < files.size(); i++) name += (i ? "+" : "") + RunName(files[i].path);
    // Many runs would make a name longer than a file system allows.
    if (name.size() > 120 && files.size() > 1)
        name = RunName(files[0].path) + "+" + std::to_string(files.size() - 1) + " more";
    return name;
}

std::string ChartSubtitle(const std::vector<PopulationData>& files) {
    std::string subtitle;
    for (const PopulationData& file : files) {
        std::string differ;
        const std::string stop = StopText(file);
        // A file adds nothing only when SettingsThatDiffer returns false and it has no stop text.
        // A stopped run with no differing settings still gets an entry, "<stop>; default
        // settings".
        if (!SettingsThatDiffer(file.path, &differ) && stop.empty()) continue;  // no information file
        if (differ.empty()) differ = "default settings";
        // A stop comes first: whoever reads the chart must not take it for a crash.
        if (!stop.empty()) differ = stop + "; " + differ;
        // Entries are joined with "; ", and only with several files is each prefixed by its run
        // name, as in "Trial: default settings; Other: ...".
        if (files.size() > 1) differ = RunName(file.path) + ": " + differ;
        subtitle += (subtitle.empty() ? "" : "; ") + differ;
    }
    return subtitle;
}

bool WriteChartFiles(const std::vector<PopulationData>& files, const ChartFileOptions& options,
                     std::vector<std::string>* written, std::vector<std::string>* errors) {
    bool ok = true;
    ChartRequest request;
    request.traits = options.traits;
    request.subtitle = ChartSubtitle(files);
    // An empty folder means the working directory, and the added slash lets folder and name join
    // into one path.
    std::string folder = options.folder.empty() ? "." : options.folder;
    if (folder.back() != '/') folder += '/';
    // There is one image per kind, all with the same subtitle and traits. A failed kind is
    // recorded and the loop goes on, so ok tells only that at least one image failed.
    for (ChartKind kind : kChartKinds) {
        request.kind = kind;
        std::string path = folder + ChartFilesName(files) + " Plot " + ChartKindName(kind) + "." +
                           ChartFormatExtension(options.format);
        std::string error;
        if (WriteChart(PopulationChart(files, request), path, options.format, options.width,
                       options.height, &error)) {
            written->push_back(path);
        } else {
            errors->push_back(error);
            ok = false;
        }
    }
    return ok;
}

bool PlotCompletedRun(const char* program) {
    // With gFileOut[0] off it returns true and does nothing. Otherwise it draws one file with the
    // default size, format and traits into gFilePath, and drops the written paths.
    if (!gFileOut[0]) return true;
    std::vector<PopulationData> files(1);
    std::string error;
    if (!ReadPopulationData(OutputFileName(" Population Data.txt"), &files[0], &error)) {
        std::fprintf(stderr, "%s: cannot plot %s\n", program, error.c_str());
        return false;
    }
    ChartFileOptions options;
    options.folder = gFilePath;
    std::vector<std::string> written, errors;
    bool ok = WriteChartFiles(files, options, &written, &errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s: cannot write %s\n", program, e.c_str());
    return ok;
}
