// The Results window: the run's population data file read back once, and the
// chart chosen drawn into the window at its current size.
#include "chart/gui/ResultsWindow.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/ChartFiles.h"
#include "chart/PopulationCharts.h"
#include "chart/gui/ChartArea.h"
#include "model/Globals.h"
#include "output/OutputFiles.h"

// Starts true, so ShowResults opens the window unless this is set false before it is called.
bool gShowResults = true;

namespace {

// The entries of the chart chooser, in order.
enum Choice { kAllTraits, kOneTrait, kSize, kRates };
// The order must match the Choice enum: the chart combo's active index is compared directly with
// kAllTraits..kRates, and BuildWindow copies all four entries in this order.
const char* const kChoiceNames[] = {"Allele frequencies, all traits", "Allele frequency of one trait",
                                    "Population size N", "Rates and means"};

// One instance lives on ShowResults' stack for the length of gtk_main. Every callback receives it
// as its data pointer, and sResults points to it so that SaveResultsImage can reach the shown
// chart.
struct Results {
    // ReadRunFiles fills this with at most one entry. Its emptiness selects the message-only page
    // in ShownPage and disables Save image...
    std::vector<PopulationData> files;  // empty when no population file was read
    std::string problem;                // why there is nothing to draw
    std::string subtitle;
    GtkWidget* window = nullptr;
    GtkWidget* chart = nullptr;
    GtkWidget* trait = nullptr;
    GtkWidget* area = nullptr;
};

// Non-null only while ShowResults is inside gtk_main. Otherwise SaveResultsImage fails and
// ResultsImageName returns an empty string.
Results* sResults = nullptr;

// This is the page source the chart area calls on each redraw. SaveResultsImage also calls it, so
// a saved file shows the same chart as the window. Index 2 maps to the population kind, 3 to
// rates, and 0 and 1 to alleles; index 1 additionally restricts the request to the chosen trait's
// column.
ChartPage ShownPage(void* data) {
    Results* r = static_cast<Results*>(data);
    ChartPage page;
    if (r->files.empty()) {
        page.title = r->problem;
        return page;
    }
    int choice = gtk_combo_box_get_active(GTK_COMBO_BOX(r->chart));
    ChartRequest request;
    request.subtitle = r->subtitle;
    request.kind = choice == kSize ? ChartKind::kPopulation : choice == kRates ? ChartKind::kRates
                                                                               : ChartKind::kAlleles;
    if (choice == kOneTrait) {
        int t = gtk_combo_box_get_active(GTK_COMBO_BOX(r->trait));
        // The trait combo's index equals a column index because BuildWindow filled it from the
        // first TraitColumns columns. An index of -1 (empty combo) or one out of range leaves
        // request.traits as constructed.
        if (t >= 0 && t < TraitColumns(r->files[0])) request.traits = {r->files[0].columns[t]};
    }
    return PopulationChart(r->files, request);
}

void choice_changed(GtkComboBox*, gpointer data) {
    Results* r = static_cast<Results*>(data);
    // The trait combo is usable only for the single-trait chart. Both combos call this handler, so
    // changing the trait also queues a redraw, which calls ShownPage again.
    gtk_widget_set_sensitive(r->trait, gtk_combo_box_get_active(GTK_COMBO_BOX(r->chart)) == kOneTrait);
    gtk_widget_queue_draw(r->area);
}

// An absolute gFilePath is returned unchanged; a relative one is joined to the working directory.
// For example, "out" in /tmp gives "/tmp/out", and an empty path gives /tmp itself. getcwd with a
// null buffer allocates the string, which is freed here; on failure "." stands in.
std::string OutputFolder() {
    std::string folder = gFilePath;
    if (!folder.empty() && folder[0] == '/') return folder;
    char* cwd = getcwd(nullptr, 0);
    std::string here = cwd ? cwd : ".";
    free(cwd);
    return folder.empty() ? here : here + "/" + folder;
}

void AddFilter(GtkWidget* chooser, const char* name, const char* pattern) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name);
    gtk_file_filter_add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
}

void ShowError(GtkWidget* parent, const std::string& text) {
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(parent), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_CLOSE, "%s", text.c_str());
    // The dialog is modal, and gtk_dialog_run blocks until it is closed, so the caller continues
    // only afterwards.
    gtk_window_set_title(GTK_WINDOW(dialog), "Roduzuz! Results");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

// The chart's name as the batch tool and roduzuz-plot write it ("Sim1 Plot
// N.png"); a single trait's chart is named after the trait.
std::string ImageName(Results* r) {
    // For example, with gFile "Sim1" and the single-trait chart on a trait named "Speed", the
    // result is "Sim1 Plot Speed.png". When no trait is active, the text is null and the allele
    // chart's name is kept.
    const int choice = gtk_combo_box_get_active(GTK_COMBO_BOX(r->chart));
    std::string what = ChartKindName(choice == kSize    ? ChartKind::kPopulation
                                     : choice == kRates ? ChartKind::kRates
                                                        : ChartKind::kAlleles);
    if (choice == kOneTrait) {
        gchar* trait = gtk_combo_box_get_active_text(GTK_COMBO_BOX(r->trait));
        if (trait != nullptr) what = trait;
        g_free(trait);
    }
    return std::string(gFile) + " Plot " + what + ".png";
}

void save_clicked(GtkButton*, gpointer data) {
    Results* r = static_cast<Results*>(data);
    GtkWidget* chooser = gtk_file_chooser_dialog_new("Save image", GTK_WINDOW(r->window),
                                                     GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_CANCEL,
                                                     GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE, GTK_RESPONSE_ACCEPT,
                                                     nullptr);
    // The filter only narrows what the dialog lists; SaveResultsImage itself checks the extension
    // of the name typed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), OutputFolder().c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), ImageName(r).c_str());
    AddFilter(chooser, "Images (PNG, SVG, PDF)", "*.[pPsS][nNvVdD][gGfF]");
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        std::string error;
        // A null name saves nothing. The error dialog is parented to the chooser, which is still
        // open, so it appears above it.
        if (name && !SaveResultsImage(name, &error)) ShowError(chooser, "The image was not saved:\n" + error);
        g_free(name);
    }
    gtk_widget_destroy(chooser);
}

// Destroying the window emits "destroy", which ends gtk_main through window_destroyed, so
// ShowResults returns.
void close_clicked(GtkButton*, gpointer data) { gtk_widget_destroy(static_cast<Results*>(data)->window); }

void window_destroyed(GtkWidget*, gpointer) { gtk_main_quit(); }

GtkWidget* Combo(const std::vector<std::string>& entries, int active) {
    GtkWidget* combo = gtk_combo_box_new_text();
    for (const std::string& e : entries) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), e.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    return combo;
}

void ReadRunFiles(Results* r) {
    // An empty gFileOut means the population data file was not written in this run.
    if (!gFileOut[0]) {
        r->problem = "No population data file was written in this run (its switch was off)";
        return;
    }
    // A one-element list because PopulationChart and ChartSubtitle take a list. r->files is
    // assigned only after a successful read, so a failure leaves it empty and the problem text is
    // shown instead of a chart.
    std::vector<PopulationData> files(1);
    std::string error;
    if (!ReadPopulationData(OutputFileName(" Population Data.txt"), &files[0], &error)) {
        r->problem = "No charts: " + error;
        return;
    }
    r->files = files;
    r->subtitle = ChartSubtitle(files);
}

void BuildWindow(Results* r) {
    r->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(r->window), "Roduzuz! Results");
    gtk_window_set_default_size(GTK_WINDOW(r->window), 1000, 720);
    gtk_window_set_position(GTK_WINDOW(r->window), GTK_WIN_POS_CENTER);
    g_signal_connect(r->window, "destroy", G_CALLBACK(window_destroyed), nullptr);

    GtkWidget* box = gtk_vbox_new(FALSE, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 8);
    gtk_container_add(GTK_CONTAINER(r->window), box);

    GtkWidget* bar = gtk_hbox_new(FALSE, 6);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar), gtk_label_new("Chart:"), FALSE, FALSE, 0);
    // The chart chooser holds all four names and opens on all traits, which is why the trait combo
    // starts insensitive.
    r->chart = Combo(std::vector<std::string>(kChoiceNames, kChoiceNames + 4), kAllTraits);
    gtk_box_pack_start(GTK_BOX(bar), r->chart, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar), gtk_label_new("Trait:"), FALSE, FALSE, 0);
    std::vector<std::string> traits;
    // When no file was read, the trait combo is left empty with no active entry (-1).
    if (!r->files.empty())
        traits.assign(r->files[0].columns.begin(), r->files[0].columns.begin() + TraitColumns(r->files[0]));
    r->trait = Combo(traits, traits.empty() ? -1 : 0);
    gtk_widget_set_sensitive(r->trait, FALSE);
    gtk_box_pack_start(GTK_BOX(bar), r->trait, FALSE, FALSE, 0);
    GtkWidget* close = gtk_button_new_with_label("Close");
    gtk_box_pack_end(GTK_BOX(bar), close, FALSE, FALSE, 0);
    GtkWidget* save = gtk_button_new_with_label("Save image...");
    // Without data there is nothing to save.
    gtk_widget_set_sensitive(save, !r->files.empty());
    gtk_box_pack_end(GTK_BOX(bar), save, FALSE, FALSE, 0);

    // Each redraw of the area calls ShownPage with r.
    r->area = NewChartArea(ShownPage, r, 640, 420);
    gtk_box_pack_start(GTK_BOX(box), r->area, TRUE, TRUE, 0);

    GtkWidget* folder = gtk_label_new(("Output files are in " + OutputFolder()).c_str());
    gtk_label_set_selectable(GTK_LABEL(folder), TRUE);
    gtk_misc_set_alignment(GTK_MISC(folder), 0, 0.5);
    gtk_box_pack_start(GTK_BOX(box), folder, FALSE, FALSE, 0);

    // The handlers are connected only after Combo has set each active entry, so those initial
    // selections do not fire choice_changed before r->area exists.
    g_signal_connect(r->chart, "changed", G_CALLBACK(choice_changed), r);
    g_signal_connect(r->trait, "changed", G_CALLBACK(choice_changed), r);
    g_signal_connect(save, "clicked", G_CALLBACK(save_clicked), r);
    g_signal_connect(close, "clicked", G_CALLBACK(close_clicked), r);
    gtk_widget_show_all(r->window);
    // On top and with the keyboard, also without a window manager (then GDK
    // gives it the input focus itself).
    gtk_window_present(GTK_WINDOW(r->window));
}

}  // namespace

bool SaveResultsImage(const std::string& path, std::string* error) {
    // Save fails when no Results window is shown.
    if (!sResults) {
        *error = "no results are shown";
        return false;
    }
    ChartFormat format = ChartFormat::kPng;
    std::string name = path;
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot counts as an extension only if it follows the last slash. So "/tmp/a.b/plot" becomes
    // "/tmp/a.b/plot.png", while "plot.svg" is passed to ParseChartFormat as "svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        name += ".png";
    } else if (!ParseChartFormat(name.substr(dot + 1), &format)) {
        *error = "\"" + name.substr(dot) + "\" is not an image type this program writes: end the name in .png, .svg or .pdf";
        return false;
    }
    // The image is never smaller than 1200 x 800: a 900 x 500 area is written at 1200 x 800, while
    // a larger window keeps its own size.
    GtkAllocation size = sResults->area->allocation;
    return WriteChart(ShownPage(sResults), name, format, std::max(size.width, 1200),
                      std::max(size.height, 800), error);
}

std::string ResultsImageName() { return sResults != nullptr ? ImageName(sResults) : std::string(); }

void ShowResults() {
    if (!gShowResults) return;
    // The files are read before BuildWindow because it sizes the trait combo and the Save button's
    // sensitivity from r->files. sResults is cleared after gtk_main so it never outlives this
    // stack object.
    Results results;
    ReadRunFiles(&results);
    sResults = &results;
    BuildWindow(&results);
    gtk_main();
    sResults = nullptr;
}
