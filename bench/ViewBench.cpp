// roduzuz-view-bench: the 3-D view's fast-forward against the batch tool. The
// same seeded run (default settings unless KEY=VALUE settings are given) is
// made by the batch schedule and then by the view's frames at each speed asked
// for, in a full-screen window; prints the steps per second of each, the
// view's share of the batch figure, its frames per second, and whether the
// files of every run are the same.
//
//   roduzuz-view-bench [--out DIR] [--repeat N] [--speeds 100,50] [KEY=VALUE ...]
//
// Needs an X display (bench/view.sh runs it under its own Xvfb).
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/SeededRun.h"
#include "bench/ViewRun.h"
#include "view/Graphics.h"

namespace {

const uint32_t kSeed = 1;
long sFrames = 0;

void CountedViewFrames() {
    sFrames = 0;
    gExitFlag = 1;
    for (;;) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunFrameSteps();
        if (gExitFlag == 2) return;
        DrawFrame();
        glutMainLoopEvent();
        sFrames++;
    }
}

// The fastest of `repeat` runs; false when the settings are refused or a
// repeated run wrote other files than the first.
bool BestOf(int repeat, const std::string& dir, const std::vector<std::string>& settings,
            void (*drive)(), seeded::RunFigures* best, long* frames, std::string* why) {
    for (int k = 0; k < repeat; k++) {
        const std::string runDir = k == 0 ? dir : dir + "-again";
        std::filesystem::remove_all(runDir);
        seeded::RunFigures figures = seeded::Run(runDir, kSeed, settings, false, drive);
        if (!figures.settingsOk) {
            *why = figures.message;
            return false;
        }
        if (k == 0 || figures.seconds < best->seconds) {
            *best = figures;
            *frames = sFrames;
        }
        if (k > 0 && !seeded::SameFiles(dir, runDir, why)) return false;
    }
    return true;
}

// Opens the view's full-screen window and waits until it covers the screen.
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
        } else if (a.find('=') != std::string::npos) {
            settings.push_back(a);
        } else {
            std::fprintf(stderr,
                         "Usage: %s [--out DIR] [--repeat N] [--speeds 100,50] [KEY=VALUE ...]\n",
                         argv[0]);
            return 2;
        }
    }
    OpenWindow();
    std::string why;
    seeded::RunFigures batch;
    long frames = 0;
    if (!BestOf(repeat, out + "/batch", settings, nullptr, &batch, &frames, &why)) {
        std::fprintf(stderr, "batch: %s\n", why.c_str());
        return 1;
    }
    const double batchRate = batch.steps / batch.seconds;
    std::printf("seed %u, %ld steps, best of %d; window %dx%d\n", kSeed, batch.steps, repeat,
                glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    std::printf("%-22s %8s %10s %8s %8s  %s\n", "run", "seconds", "steps/s", "share", "fps",
                "files identical");
    std::printf("%-22s %8.2f %10.0f %8s %8s  %s\n", "batch schedule", batch.seconds, batchRate,
                "1.00", "-", "-");
    bool allSame = true;
    for (int speed : speeds) {
        gStepsPerFrame = speed;
        seeded::RunFigures view;
        const std::string dir = out + "/view-" + std::to_string(speed);
        bool ok = BestOf(repeat, dir, settings, CountedViewFrames, &view, &frames, &why);
        bool same = ok && seeded::SameFiles(out + "/batch", dir, &why);
        allSame = allSame && same;
        // The view counts no steps of its own: it took the batch run's.
        const double rate = batch.steps / view.seconds;
        char label[32];
        std::snprintf(label, sizeof label, "view, %d steps/frame", speed);
        std::printf("%-22s %8.2f %10.0f %8.2f %8.1f  %s\n", label, view.seconds, rate,
                    rate / batchRate, frames / view.seconds, same ? "yes" : ("no: " + why).c_str());
    }
    std::fflush(stdout);
    return allSame ? 0 : 1;
}
