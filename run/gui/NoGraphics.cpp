// The headless run window. The simulation runs between passes of the main
// loop: after every step one pass handles the window's events and moves the
// bars, so the window stays responsive on the program's one thread.
#include "run/gui/NoGraphics.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "chart/gui/LiveChart.h"
#include "model/Globals.h"
#include "platform/KeyState.h"
#include "platform/Random.h"
#include "platform/gui/KeyEventsGtk.h"
#include "run/Schedule.h"

namespace {

struct ProgressWindow {
    GtkWidget* window;
    GtkWidget* timeBar;
    GtkWidget* replicateBar;
};

// The run is held between two steps while paused; the window stays live.
bool gHeadlessPaused = false;
const gulong kPausedPassMicroseconds = 20000;

void pause_clicked(GtkButton* button, gpointer) {
    gHeadlessPaused = !gHeadlessPaused;
    gtk_button_set_label(button, gHeadlessPaused ? "Resume" : "Pause");
}

void AddShown(GtkWidget* box, GtkWidget* widget) {
    gtk_box_pack_start(GTK_BOX(box), widget, FALSE, FALSE, 0);
    gtk_widget_show(widget);
}

void AddLabel(GtkWidget* box, const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 0.01, 0.5);
    AddShown(box, label);
}

// The close box stops the run like Escape. The window itself stays until the
// run has ended, so the bars are never updated after their destruction.
gboolean window_closed(GtkWidget*, GdkEvent*, gpointer) {
    gExitFlag = 2;
    return TRUE;
}

ProgressWindow* OpenProgressWindow() {
    ProgressWindow* record = static_cast<ProgressWindow*>(g_malloc(sizeof(ProgressWindow)));
    record->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(record->window), "Roduzuz!");
    gtk_window_set_position(GTK_WINDOW(record->window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(record->window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(record->window), 167, 108);
    gtk_container_set_border_width(GTK_CONTAINER(record->window), 0);
    g_signal_connect(record->window, "delete-event", G_CALLBACK(window_closed), nullptr);
    ConnectKeyEvents(record->window);

    GtkWidget* box = gtk_vbox_new(FALSE, 5);
    gtk_container_set_border_width(GTK_CONTAINER(box), 5);
    gtk_container_add(GTK_CONTAINER(record->window), box);
    gtk_widget_show(box);
    AddLabel(box, "Time Progress");
    record->timeBar = gtk_progress_bar_new();
    AddShown(box, record->timeBar);
    AddLabel(box, "Replicate Progress");
    record->replicateBar = gtk_progress_bar_new();
    AddShown(box, record->replicateBar);
    AddLabel(box, "Hit esc to stop simulation.");
    AddLabel(box, ("Seed " + std::to_string(RandSeed())).c_str());
    GtkWidget* pause = gtk_button_new_with_label("Pause");
    g_signal_connect(pause, "clicked", G_CALLBACK(pause_clicked), nullptr);
    AddShown(box, pause);
    AddLiveChart(box);

    // Below the toolkit's redraws and default idle work, which run first in a pass.
    g_idle_add_full(300, progress_update, record, nullptr);
    gtk_widget_show_all(record->window);
    return record;
}

// One pass of the main loop after each step; progress_update ends it. While
// paused, passes go on (a few dozen a second) without steps.
void AfterStep() {
    LiveChartAfterStep();
    CheckKeyboard3();
    gtk_main();
    while (gHeadlessPaused && gExitFlag != 2) {
        g_usleep(kPausedPassMicroseconds);
        CheckKeyboard3();
        gtk_main();
    }
}

// "Time 37 of 100"; in hundredths when the whole run is shorter than ten.
void SetTimeText(GtkWidget* bar) {
    char text[64];
    if (gStopTime >= 10)
        std::snprintf(text, sizeof text, "Time %d of %g", static_cast<int>(gMasterClock), gStopTime);
    else
        std::snprintf(text, sizeof text, "Time %.2f of %g", gMasterClock, gStopTime);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(bar), text);
}

}  // namespace

gboolean progress_update(gpointer record) {
    ProgressWindow* w = static_cast<ProgressWindow*>(record);
    SetTimeText(w->timeBar);
    char text[64];
    std::snprintf(text, sizeof text, "Replicate %d of %d", gReplicateCounter, gReplicates);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(w->replicateBar), text);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w->timeBar), gMasterClock / gStopTime);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w->replicateBar),
                                  (gReplicateCounter - 1) / static_cast<double>(gReplicates));
    gtk_main_quit();
    return TRUE;
}

void CheckKeyboard3() {
    if (GetKeyState(VK_ESCAPE) < 0) gExitFlag = 2;
}

void NoGraphics() {
    gHeadlessPaused = false;
    ProgressWindow* record = OpenProgressWindow();
    RunAllReplicates(AfterStep);
    g_source_remove_by_user_data(record);
    gtk_widget_destroy(record->window);
    g_free(record);
}
