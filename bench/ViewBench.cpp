// roduzuz-view-bench: the 3-D view's fast-forward against the batch tool. The
// same seeded run (default settings unless KEY=VALUE settings are given) is
// made by the batch schedule and then by the view's frames at each speed asked
// for, in a full-screen window; prints the steps per second of each, the
// view's share of the batch figure, its frames per second, the same by
// processor time of the process (which a busy machine disturbs less than the
// wall time), and whether the files of every run are the same.
//
//   roduzuz-view-bench [--out DIR] [--repeat N] [--speeds 100,50] [--no-field]
//                      [--shots DIR] [KEY=VALUE ...]
//
// --no-field: the frames draw the overlay only, as with the field switched off
// by the G key. --shots DIR: every 25th frame of the view runs is written to
// DIR as a PPM picture (overlay off), to compare what two builds draw.
//
// Needs an X display (bench/view.sh runs it under its own Xvfb).
#include <GL/freeglut.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "run/SeededRun.h"
#include "bench/ViewRun.h"
#include "view/gui/Graphics.h"

namespace {

const uint32_t kSeed = 1;
// Processor seconds of the whole process (the GL driver's threads included).
double ProcessSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Best {
    std::string dir;
    int speed = 0;  // 0: the batch schedule
    seeded::RunFigures figures;
    double cpu = 0;  // processor seconds of the fastest run by that measure
    long frames = 0;
    bool same = true;  // every run wrote the batch run's files
    std::string why;
};

// One more run of b; keeps the fastest, and compares its files with the first
// batch run's.
bool RunAgain(Best* b, int k, const std::string& batchDir, const std::vector<std::string>& settings) {
    const std::string dir = b->dir + "-" + std::to_string(k);
    std::filesystem::remove_all(dir);
    gStepsPerFrame = b->speed;
    const double cpuStart = ProcessSeconds();
    seeded::RunFigures figures =
        seeded::Run(dir, kSeed, settings, false, b->speed ? seeded::DriveViewFrames : nullptr);
    const double cpu = ProcessSeconds() - cpuStart;
    gStepsPerFrame = 1;
    if (k == 0 || cpu < b->cpu) b->cpu = cpu;
    if (!figures.settingsOk) {
        std::fprintf(stderr, "settings refused: %s\n", figures.message);
        return false;
    }
    if (k == 0 || figures.seconds < b->figures.seconds) {
        b->figures = figures;
        b->frames = seeded::sViewFrames;
    }
    std::string why;
    if (dir != batchDir && b->same && !seeded::SameFiles(batchDir, dir, &why)) {
        b->same = false;
        b->why = why;
    }
    return true;
}

// The frames are driven by the runs here, not by the window's callbacks.
void NoFrame() {}

void OpenWindow() {
    OpenView();
    glutDisplayFunc(NoFrame);
    glutIdleFunc(nullptr);
    for (int i = 0; i < 100; i++) glutMainLoopEvent();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-output";
    int repeat = 2;
    std::vector<int> speeds = {100};
    std::vector<std::string> settings;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (a == "--speeds" && i + 1 < argc) {
            speeds.clear();
            std::stringstream list(argv[++i]);
            for (std::string s; std::getline(list, s, ',');) speeds.push_back(std::atoi(s.c_str()));
        } else if (a == "--shots" && i + 1 < argc) {
            seeded::sShotDir = argv[++i];
        } else if (a == "--no-field") {
            seeded::sViewField = false;
        } else if (a.find('=') != std::string::npos) {
            settings.push_back(a);
        } else {
            std::fprintf(stderr,
                         "Usage: %s [--out DIR] [--repeat N] [--speeds 100,50] [--no-field] [--shots DIR] [KEY=VALUE ...]\n",
                         argv[0]);
            return 2;
        }
    }
    OpenWindow();
    // Batch and view runs take turns, so that other work on the machine
    // weighs on both alike; the fastest of each counts.
    std::vector<Best> runs(1 + speeds.size());
    runs[0].dir = out + "/batch";
    for (size_t i = 0; i < speeds.size(); i++) {
        runs[i + 1].dir = out + "/view-" + std::to_string(speeds[i]);
        runs[i + 1].speed = speeds[i];
    }
    const std::string batchDir = runs[0].dir + "-0";
    for (int k = 0; k < repeat; k++)
        for (Best& b : runs)
            if (!RunAgain(&b, k, batchDir, settings)) return 1;

    const seeded::RunFigures& batch = runs[0].figures;
    const double batchRate = batch.steps / batch.seconds;
    std::printf("seed %u, %ld steps, best of %d; window %dx%d; field %s\n", kSeed, batch.steps,
                repeat, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT),
                seeded::sViewField ? "drawn" : "off");
    std::printf("%-22s %8s %10s %8s %8s | %8s %10s %8s  %s\n", "run", "seconds", "steps/s",
                "share", "fps", "cpu s", "steps/cpu s", "share", "files identical");
    bool allSame = true;
    for (const Best& b : runs) {
        allSame = allSame && b.same;
        // The view counts no steps of its own: it took the batch run's.
        const double rate = batch.steps / b.figures.seconds;
        char label[32];
        if (b.speed)
            std::snprintf(label, sizeof label, "view, %d steps/frame", b.speed);
        else
            std::snprintf(label, sizeof label, "batch schedule");
        char fps[16] = "-";
        if (b.speed) std::snprintf(fps, sizeof fps, "%.1f", b.frames / b.figures.seconds);
        const double cpuRate = batch.steps / b.cpu;
        std::printf("%-22s %8.2f %10.0f %8.2f %8s | %8.2f %10.0f %8.2f  %s\n", label,
                    b.figures.seconds, rate, rate / batchRate, fps, b.cpu, cpuRate,
                    cpuRate / (batch.steps / runs[0].cpu), b.same ? "yes" : ("no: " + b.why).c_str());
    }
    std::fflush(stdout);
    return allSame ? 0 : 1;
}
