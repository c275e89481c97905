// Writing the chart files of one or more population data files: one image per
// kind of chart, "<name> Plot Alleles.<ext>", "<name> Plot N.<ext>" and
// "<name> Plot Rates.<ext>", where name is the run's file-name base (or the
// bases of several runs joined by "+").
#pragma once

#include <string>
#include <vector>

#include "chart/Chart.h"
#include "chart/PopulationData.h"

struct ChartFileOptions {
    std::string folder = ".";  // where the images go
    ChartFormat format = ChartFormat::kPng;
    int width = 1200, height = 800;
    std::vector<std::string> traits;  // allele panels to draw; empty: every trait
};

// The name the images of these files share ("Trial", "Trial+Other").
std::string ChartFilesName(const std::vector<PopulationData>& files);

// The subtitle of the files' charts: the settings that differ from the
// defaults, each file's prefixed by its run name when there are several.
std::string ChartSubtitle(const std::vector<PopulationData>& files);

// Writes the three images; returns false with one line per failure appended
// to *errors. written receives the paths that were written.
bool WriteChartFiles(const std::vector<PopulationData>& files, const ChartFileOptions& options,
                     std::vector<std::string>* written, std::vector<std::string>* errors);

// The charts of the run whose files were just completed: when its population
// data file was written, the three PNG images ("<base> Plot Alleles.png", ...)
// beside it. Failures are reported on standard error after program's name.
// Returns false when the file cannot be read or an image cannot be written.
bool PlotCompletedRun(const char* program);
