// The charts in the windows under Xvfb: the headless window's live chart (a
// point per whole time unit, drawn while the run goes, and the same files with
// and without it), and the Results window after a run (a chart shown, the
// chooser, an image saved, closing it returning).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "output/DataFiles.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "run/SeededRun.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsTable.h"
#include "chart/LiveSeries.h"
#include "chart/gui/LiveChart.h"
#include "chart/gui/ResultsWindow.h"
#include "run/gui/NoGraphics.h"

namespace fs = std::filesystem;

namespace {

// Pixels of a widget as it is on the screen.
struct Shot {
    GdkPixbuf* pixbuf = nullptr;
    explicit Shot(GtkWidget* widget) {
        gdk_display_sync(gdk_display_get_default());
        GtkAllocation a = widget->allocation;
        // A widget with a window of its own starts at that window's corner;
        // one without sits at its allocation in its parent's window.
        const bool own = !GTK_WIDGET_NO_WINDOW(widget);
        pixbuf = gdk_pixbuf_get_from_drawable(nullptr, widget->window, nullptr, own ? 0 : a.x,
                                              own ? 0 : a.y, 0, 0, a.width, a.height);
    }
    ~Shot() {
        if (pixbuf) g_object_unref(pixbuf);
    }
    // Pixels of the first palette colour (a line or its band).
    int Blue() const {
        int count = 0, w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
        int stride = gdk_pixbuf_get_rowstride(pixbuf), n = gdk_pixbuf_get_n_channels(pixbuf);
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const guchar* q = p + y * stride + x * n;
                count += q[2] > 150 && q[2] - q[0] > 60;
            }
        return count;
    }
    // For looking at by eye: ROD_SHOTS=folder keeps the pictures.
    void Keep(const char* name) const {
        const char* folder = std::getenv("ROD_SHOTS");
        if (folder) gdk_pixbuf_save(pixbuf, (std::string(folder) + "/" + name).c_str(), "png", nullptr, nullptr);
    }
};

GtkWidget* FindArea(GtkWidget* window) {
    std::vector<GtkWidget*> areas = FindAll(window, GTK_TYPE_DRAWING_AREA);
    return areas.empty() ? nullptr : areas[0];
}

// Watches the headless window: the chart's blue pixels soon after times 1
// and 3 of the first replicate.
struct LiveWatch {
    int blueAtTime3 = -1;
    int blueAtTime1 = -1;
};

void LookAtChart(int* blue, const char* name) {
    GtkWidget* window = FindWindow("Roduzuz!");
    if (!window) return;
    GtkWidget* area = FindArea(window);
    if (!area) return;
    gdk_window_process_all_updates();
    Shot shot(area);
    *blue = shot.Blue();
    Shot(window).Keep(name);
}

LiveWatch* sWatch = nullptr;
gboolean watch_live(gpointer) {
    if (!sWatch || gReplicateCounter != 1) return TRUE;
    if (gMasterClockInt >= 100 && sWatch->blueAtTime1 < 0) LookAtChart(&sWatch->blueAtTime1, "live1.png");
    if (gMasterClockInt >= 300 && sWatch->blueAtTime3 < 0) LookAtChart(&sWatch->blueAtTime3, "live3.png");
    return TRUE;
}

// A seeded run of the headless window writing its files into dir.
void HeadlessRun(const std::string& dir, bool chart, LiveWatch* watch) {
    std::strcpy(gEndChar, "\n");
    seeded::StartAsNewProcess();
    GivenSettings source({"sFilename=Live", "nRoduzuz=40", "fSimEnd=10", "nOutputStep=1", "nReplicates=2"});
    const char* message = nullptr;
    ASSERT_TRUE(CommitSettings(source, &message)) << message;
    fs::create_directories(dir);
    std::snprintf(gFilePath, sizeof gFilePath, "%s/", dir.c_str());
    gLiveChartOn = chart;
    sWatch = watch;
    guint source_id = g_timeout_add(1, watch_live, nullptr);
    SRand(11);
    PrepareRun();
    SetFiles();
    NoGraphics();
    CloseFiles();
    g_source_remove(source_id);
    sWatch = nullptr;
    gLiveChartOn = true;
}

std::string TempDir() {
    char pattern[] = "/tmp/roduzuz-guicharts-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    return pattern;
}

TEST(LiveChart, DrawsAPointPerTimeUnitAndLeavesTheFilesAsTheyWere) {
    std::string dir = TempDir();
    LiveWatch watch;
    HeadlessRun(dir + "/with", true, &watch);
    // Two replicates of 10 time units: rows 0 to 10 each, the founders and the
    // last row taken from the population table.
    ASSERT_EQ(gLiveSeries.size(), 2u);
    for (const auto& line : gLiveSeries) {
        ASSERT_EQ(line.size(), 11u);
        for (size_t i = 0; i < line.size(); i++) EXPECT_EQ(line[i].time, i);
    }
    // The points equal the population file's rows of N and the first trait.
    for (int r = 0; r < 2; r++)
        for (int i = 0; i <= 10; i++) {
            EXPECT_EQ(gLiveSeries[r][i].n, gItem[r][i][gNumberOfTraits]) << r << " " << i;
            EXPECT_DOUBLE_EQ(gLiveSeries[r][i].frequency[0], gItem[r][i][0]) << r << " " << i;
        }
    EXPECT_GE(watch.blueAtTime1, 0) << "the chart was never looked at";
    EXPECT_GT(watch.blueAtTime3, watch.blueAtTime1) << "the lines grow as the run goes";

    HeadlessRun(dir + "/without", false, nullptr);
    std::string why;
    EXPECT_TRUE(seeded::SameFiles(dir + "/with", dir + "/without", &why)) << why;
    fs::remove_all(dir);
}

struct ResultsCheck {
    std::string dir;
    int blueAlleles = -1, blueSize = -1;
    bool traitSensitiveForAll = true, traitSensitiveForOne = false;
    bool saved = false;
    std::string saveError;
    std::vector<std::string> names;  // suggested by Save image... chart by chart
    bool refusedJpeg = false;
    std::string jpegError;
};

gboolean check_results(gpointer data) {
    ResultsCheck* c = static_cast<ResultsCheck*>(data);
    GtkWidget* window = FindWindow("Roduzuz! Results");
    if (!window) return TRUE;
    Pump();
    gdk_window_process_all_updates();
    GtkWidget* area = FindArea(window);
    std::vector<GtkWidget*> combos = FindAll(window, GTK_TYPE_COMBO_BOX);
    if (area && combos.size() == 2) {
        c->blueAlleles = Shot(area).Blue();
        Shot(window).Keep("results.png");
        c->traitSensitiveForAll = gtk_widget_get_sensitive(combos[1]);
        c->names.push_back(ResultsImageName());
        gtk_combo_box_set_active(GTK_COMBO_BOX(combos[0]), 1);
        gtk_combo_box_set_active(GTK_COMBO_BOX(combos[1]), 3);
        c->names.push_back(ResultsImageName());
        c->traitSensitiveForOne = gtk_widget_get_sensitive(combos[1]);
        gtk_combo_box_set_active(GTK_COMBO_BOX(combos[0]), 3);
        c->names.push_back(ResultsImageName());
        gtk_combo_box_set_active(GTK_COMBO_BOX(combos[0]), 2);
        c->names.push_back(ResultsImageName());
        c->refusedJpeg = !SaveResultsImage(c->dir + "/saved.jpg", &c->jpegError);
        Pump();
        gdk_window_process_all_updates();
        c->blueSize = Shot(area).Blue();
        c->saved = SaveResultsImage(c->dir + "/saved", &c->saveError) &&
                   SaveResultsImage(c->dir + "/saved.svg", &c->saveError) &&
                   SaveResultsImage(c->dir + "/saved.PDF", &c->saveError);
    }
    GtkWidget* close = FindButton(window, "Close");
    if (close) gtk_button_clicked(GTK_BUTTON(close));
    else gtk_widget_destroy(window);
    return FALSE;
}

TEST(Results, ShowsTheRunsChartsSavesAnImageAndClosingReturns) {
    std::string dir = TempDir();
    HeadlessRun(dir, true, nullptr);
    ResultsCheck check;
    check.dir = dir;
    g_timeout_add(200, check_results, &check);
    ShowResults();  // returns when the window is closed
    EXPECT_EQ(FindWindow("Roduzuz! Results"), nullptr);
    EXPECT_GT(check.blueAlleles, 500) << "no chart in the window";
    EXPECT_GT(check.blueSize, 500) << "no chart of N";
    EXPECT_FALSE(check.traitSensitiveForAll);
    EXPECT_TRUE(check.traitSensitiveForOne);
    EXPECT_TRUE(check.saved) << check.saveError;
    // Save image... suggests each chart's own name, and refuses a type it
    // cannot write instead of adding ".png" to it.
    const std::vector<std::string> names = {"Live Plot Alleles.png", "Live Plot Speed.png",
                                            "Live Plot Rates.png", "Live Plot N.png"};
    EXPECT_EQ(check.names, names);
    EXPECT_TRUE(check.refusedJpeg);
    EXPECT_NE(check.jpegError.find("\".jpg\""), std::string::npos) << check.jpegError;
    EXPECT_FALSE(std::ifstream(dir + "/saved.jpg").good());
    EXPECT_FALSE(std::ifstream(dir + "/saved.jpg.png").good());
    GdkPixbuf* saved = gdk_pixbuf_new_from_file((dir + "/saved.png").c_str(), nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_GE(gdk_pixbuf_get_width(saved), 1200);
    g_object_unref(saved);
    // The format follows the name's extension, in any case.
    auto start = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string head(5, '\0');
        in.read(&head[0], 5);
        return head;
    };
    EXPECT_EQ(start(dir + "/saved.svg"), "<?xml");
    EXPECT_EQ(start(dir + "/saved.PDF"), "%PDF-");

    gShowResults = false;
    ShowResults();  // returns at once
    gShowResults = true;
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) { return RunDisplayTests(argc, argv, "gui_charts"); }
