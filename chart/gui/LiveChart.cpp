// The live chart widget: a trait drop-down above a chart area that is redrawn
// when a whole time unit has passed.
#include "chart/gui/LiveChart.h"

#include "chart/LiveSeries.h"
#include "chart/gui/ChartArea.h"
#include "model/Globals.h"

bool gLiveChartOn = true;
int gLiveTrait = 0;

namespace {

// This is null before any chart is added and after the area is destroyed, so the redraw calls
// below skip a widget that is gone.
GtkWidget* sArea = nullptr;
// This is set by a trait choice or a new point, and only LiveChartChanged clears it.
bool sChanged = false;

// The page is rebuilt at each expose, so a new gLiveTrait shows at the next redraw.
ChartPage LivePage(void*) { return LiveChart(gLiveTrait); }

void trait_chosen(GtkComboBox* combo, gpointer) {
    gLiveTrait = gtk_combo_box_get_active(combo);
    sChanged = true;
    if (sArea) gtk_widget_queue_draw(sArea);
}

void area_gone(GtkWidget*, gpointer) { sArea = nullptr; }

}  // namespace

void AddLiveChart(GtkWidget* box) {
    // The series is cleared even when the chart is off, so a later run starts from empty.
    ClearLiveSeries();
    if (!gLiveChartOn) return;
    GtkWidget* row = gtk_hbox_new(FALSE, 5);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Trait:"), FALSE, FALSE, 0);
    GtkWidget* combo = gtk_combo_box_new_text();
    for (int t = 0; t < gNumberOfTraits; t++) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), gIndexName[t]);
    // The combo's index is the trait index, because the names are appended in trait order.
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), gLiveTrait);
    g_signal_connect(combo, "changed", G_CALLBACK(trait_chosen), nullptr);
    gtk_box_pack_start(GTK_BOX(row), combo, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
    sArea = NewChartArea(LivePage, nullptr, 380, 300);
    g_signal_connect(sArea, "destroy", G_CALLBACK(area_gone), nullptr);
    gtk_box_pack_start(GTK_BOX(box), sArea, TRUE, TRUE, 0);
    gtk_widget_show_all(row);
    gtk_widget_show(sArea);
}

void LiveChartAfterStep() {
    // The area is redrawn only when sampling reports a new whole-time-unit point.
    if (!SampleLiveSeries()) return;
    sChanged = true;
    if (sArea) gtk_widget_queue_draw(sArea);
}

bool LiveChartChanged() {
    bool changed = sChanged;
    // The flag is read and then cleared, so of two calls in a row only the first sees true.
    sChanged = false;
    return changed;
}
