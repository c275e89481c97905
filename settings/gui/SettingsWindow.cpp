// The settings window: nine framed sections of labelled inputs in one table,
// each input stored on the window under the key the settings table reads, and
// the Run Simulation and Exit Program buttons. The rows of the settings table
// give every input its section, cell, kind, label, tooltip and start value.
#include "settings/gui/SettingsWindow.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "settings/SettingsTable.h"

namespace {

// Every cell of the window is one cell wide and high, filled, padded 4 x 4.
void table_add(int column, int row, GtkWidget* table, GtkWidget* widget, int width, int height,
               int xPadding, int yPadding) {
    GtkAttachOptions fill = static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL);
    gtk_table_attach(GTK_TABLE(table), widget, column, column + width, row, row + height, fill,
                     fill, xPadding, yPadding);
}

void Place(GtkWidget* table, GtkWidget* widget, int column, int row) {
    table_add(column, row, table, widget, 1, 1, 4, 4);
}

GtkWidget* CreateLabel2(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 0.1, 0.5);
    return label;
}

GtkWidget* CreateLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 1.0, 0.5);
    return label;
}

GtkWidget* CreateTextEntry(const char* text) {
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(entry), TRUE);
    gtk_entry_set_text(GTK_ENTRY(entry), text);
    return entry;
}

using InsertFilter = void (*)(GtkEditable*, const gchar*, gint, gint*, gpointer);

GtkWidget* FilteredEntry(const char* text, void (*filter)(GtkWidget*, gpointer),
                         InsertFilter insertFilter) {
    GtkWidget* entry = CreateTextEntry(text);
    g_signal_connect(entry, "insert-text", G_CALLBACK(insertFilter), nullptr);
    g_signal_connect(entry, "changed", G_CALLBACK(filter), nullptr);
    return entry;
}

GtkWidget* CreateIntegerEntry(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return FilteredEntry(text, integer_entry_changed, integer_entry_insert);
}

GtkWidget* CreateRealEntry1(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%.6lf", value);
    return FilteredEntry(text, real_entry_changed, real_entry_insert);
}

GtkWidget* CreateRealEntry2(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%.0lf", value);
    return FilteredEntry(text, real_entry_changed, real_entry_insert);
}

GtkWidget* PlainLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_LEFT);
    return label;
}

void Register(GtkWidget* window, GtkWidget* widget, const char* key, const char* tooltip) {
    g_object_set_data(G_OBJECT(window), key, widget);
    gtk_widget_set_tooltip_text(widget, tooltip);
}

// The value that a row's parameter holds, as a real for the entries that show one.
double NumberOf(const SettingRow& row) {
    return row.kind == SettingKind::Real ? *row.real : static_cast<double>(*row.whole);
}

// The entry of a row, showing the current value of its parameter.
GtkWidget* EntryFor(const SettingRow& row) {
    switch (row.input) {
        case WindowInput::Integer:
        case WindowInput::LabelAbove: return CreateIntegerEntry(*row.whole);
        case WindowInput::RealSix: return CreateRealEntry1(NumberOf(row));
        case WindowInput::RealWhole: return CreateRealEntry2(NumberOf(row));
        default: return CreateTextEntry(SettingText(row).c_str());
    }
}

// Even and Random: one group of two radio buttons in a box; the row's key
// names the first, its off key the second.
GtkWidget* RadioPair(GtkWidget* window, const SettingRow& row) {
    GtkWidget* box = gtk_hbox_new(FALSE, 2);
    GtkWidget* on = gtk_radio_button_new_with_label(nullptr, row.onLabel);
    GtkWidget* off = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(on), row.offLabel);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(SettingText(row) == "on" ? on : off), TRUE);
    gtk_box_pack_start(GTK_BOX(box), on, TRUE, TRUE, 5);
    gtk_box_pack_start(GTK_BOX(box), off, TRUE, TRUE, 5);
    Register(window, on, row.key, row.tooltip);
    Register(window, off, row.offKey, row.offTooltip);
    return box;
}

std::string LabelKey(const SettingRow& row) { return std::string("label ") + row.key; }

// A field label, kept on the window so that it greys out with its input.
void AddLabel(GtkWidget* window, GtkWidget* table, GtkWidget* label, const SettingRow& row,
              int column, int top) {
    Place(table, label, column, top);
    g_object_set_data(G_OBJECT(window), LabelKey(row).c_str(), label);
}

GtkWidget* AddEntry(GtkWidget* window, const SettingRow& row) {
    GtkWidget* entry = EntryFor(row);
    Register(window, entry, row.key, row.tooltip);
    return entry;
}

// One row of the table: its label and its input in their cells. Returns the
// widget that takes the focus for the row.
GtkWidget* AddRow(GtkWidget* window, GtkWidget* table, const SettingRow& row) {
    GtkWidget* input = nullptr;
    switch (row.input) {
        case WindowInput::Check:
            input = gtk_check_button_new_with_label(row.label);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(input), SettingText(row) == "on");
            Register(window, input, row.key, row.tooltip);
            break;
        case WindowInput::Radio:
            AddLabel(window, table, CreateLabel(row.label), row, row.column - 1, row.row);
            input = RadioPair(window, row);
            break;
        case WindowInput::LabelAbove:
            AddLabel(window, table, PlainLabel(row.label), row, row.column, row.row - 1);
            input = AddEntry(window, row);
            break;
        default:
            AddLabel(window, table, CreateLabel(row.label), row, row.column - 1, row.row);
            input = AddEntry(window, row);
            break;
    }
    Place(table, input, row.column, row.row);
    return input;
}

// ---- fields that a switch turns off ----

// The switch row whose parameter decides whether row is checked, or nullptr.
const SettingRow* SwitchOf(const SettingRow& row) {
    if (row.onlyWhen == nullptr) return nullptr;
    for (int i = 0; i < kSettingRowCount; i++)
        if (kSettingRows[i].toggle == row.onlyWhen) return &kSettingRows[i];
    return nullptr;
}

// The fields that are not checked while their switch is off are greyed out
// meanwhile, label and input.
void switch_toggled(GtkWidget*, gpointer window) {
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow* control = SwitchOf(kSettingRows[i]);
        if (control == nullptr) continue;
        const bool on =
            gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(GTK_WIDGET(window), control->key)));
        gtk_widget_set_sensitive(GetData(GTK_WIDGET(window), kSettingRows[i].key), on);
        gpointer label = g_object_get_data(G_OBJECT(window), LabelKey(kSettingRows[i]).c_str());
        if (label != nullptr) gtk_widget_set_sensitive(GTK_WIDGET(label), on);
    }
}

void FollowSwitches(GtkWidget* window) {
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow* control = SwitchOf(kSettingRows[i]);
        if (control == nullptr) continue;
        // Connected once per switch: the first row that depends on it.
        const SettingRow* first = nullptr;
        for (int j = 0; j < kSettingRowCount && first == nullptr; j++)
            if (SwitchOf(kSettingRows[j]) == control) first = &kSettingRows[j];
        if (first == &kSettingRows[i])
            g_signal_connect(GetData(window, control->key), "toggled", G_CALLBACK(switch_toggled),
                             window);
    }
    switch_toggled(nullptr, window);
}

// The rows of one section, top to bottom, then left to right.
std::vector<const SettingRow*> RowsOf(int section) {
    std::vector<const SettingRow*> rows;
    for (int i = 0; i < kSettingRowCount; i++)
        if (kSettingRows[i].section == section) rows.push_back(&kSettingRows[i]);
    std::stable_sort(rows.begin(), rows.end(), [](const SettingRow* a, const SettingRow* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    return rows;
}

// Builds a section; returns its inputs in the order Tab visits them: down each
// column of the section, then the next column.
std::vector<GtkWidget*> AddSection(GtkWidget* window, GtkWidget* table, int section) {
    const SectionLayout& s = kSettingsSections[section];
    // The frame over the whole block of cells, then the heading.
    table_add(s.column, s.row, table, gtk_frame_new(nullptr), s.columnEnd - s.column,
              s.rowEnd - s.row, 0, 0);
    Place(table, CreateLabel2(s.heading), s.column, s.row);
    std::vector<std::pair<std::pair<int, int>, GtkWidget*>> inputs;
    for (const SettingRow* row : RowsOf(section))
        inputs.push_back({{row->column, row->row}, AddRow(window, table, *row)});
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GtkWidget*> order;
    for (const auto& input : inputs) order.push_back(input.second);
    return order;
}

// Tab goes down each section, then on to the next: the sections of the left
// column, of the middle one, of the right one, then the buttons.
const int kTabOrder[kSectionCount] = {
    kSectionGeneral,    kSectionBlocks,     kSectionEnergyCosts, kSectionResources,
    kSectionMigration,  kSectionMateChoice, kSectionBottleneck,  kSectionOutputFiles,
    kSectionFieldSize};

// Enter runs the simulation from any input, check boxes and radio buttons as
// well (where it would otherwise flip them); the push buttons keep Enter for
// their own action.
gboolean window_key_pressed(GtkWidget* window, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
        event->keyval != GDK_KEY_ISO_Enter)
        return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
    run_clicked(nullptr, window);
    return TRUE;
}

// The first text field in the order of Tab.
GtkWidget* FirstField(const std::vector<GtkWidget*>* sectionInputs) {
    for (int section : kTabOrder)
        for (GtkWidget* input : sectionInputs[section])
            if (GTK_IS_ENTRY(input)) return input;
    return nullptr;
}

GtkWidget* AddButton(GtkWidget* table, const char* text, int column, int row) {
    GtkWidget* button = gtk_button_new_with_label(text);
    Place(table, button, column, row);
    return button;
}

// Reset to defaults: every input shows its default, the seed field is
// emptied (the clock seeds the run); nothing is committed until Run.
void reset_clicked(GtkWidget*, gpointer window) {
    std::vector<std::string> defaults;
    for (int i = 0; i < kSettingRowCount; i++) defaults.push_back(kSettingRows[i].defaultText);
    FillSettingsWindow(GTK_WIDGET(window), defaults);
    gtk_entry_set_text(GTK_ENTRY(GetData(GTK_WIDGET(window), kSeedKey)), "");
}

// A folder chooser over the settings window, opening in the folder shown.
void folder_clicked(GtkWidget* button, gpointer window) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        "Output folder", GTK_WINDOW(window), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, GTK_STOCK_CANCEL,
        GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), ChosenFolder(GTK_WIDGET(window)).c_str());
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (chosen != nullptr) ShowFolder(button, chosen);
        g_free(chosen);
    }
    gtk_widget_destroy(chooser);
}

// Below the Field Size section: the seed of the run (empty: from the clock),
// the folder the output files go to, and Reset to defaults. Returns the
// inputs in the order Tab visits them.
std::vector<GtkWidget*> AddRunChoices(GtkWidget* window, GtkWidget* table) {
    const int column = 4;
    Place(table, PlainLabel("Seed (empty: from the clock)"), column, 10);
    GtkWidget* seed = gtk_entry_new();
    if (gWindowSeedSet) gtk_entry_set_text(GTK_ENTRY(seed), std::to_string(gWindowSeed).c_str());
    Register(window, seed, kSeedKey,
             "The seed of the random source: the same seed with the same settings "
             "repeats a run exactly. Leave it empty for a seed from the clock.");
    Place(table, seed, column, 11);
    Place(table, PlainLabel("Output folder"), column, 12);
    GtkWidget* folder = gtk_button_new();
    Register(window, folder, kFolderKey, "");
    ShowFolder(folder, OutputFolderPath());
    g_signal_connect(folder, "clicked", G_CALLBACK(folder_clicked), window);
    Place(table, folder, column, 13);
    GtkWidget* reset = AddButton(table, "Reset to defaults", column, 14);
    gtk_widget_set_tooltip_text(reset, "Every input to its default value, and the seed field emptied.");
    g_signal_connect(reset, "clicked", G_CALLBACK(reset_clicked), window);
    return {seed, folder, reset};
}

}  // namespace

bool OptionsScreen(const std::vector<std::string>* texts) {
    gGTKAnswer = 0;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Roduzuz! Settings");
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), 2);

    GtkWidget* table = gtk_table_new(25, 26, FALSE);
    gtk_container_add(GTK_CONTAINER(window), table);

    std::vector<GtkWidget*> sectionInputs[kSectionCount];
    for (int section = 0; section < kSectionCount; section++)
        sectionInputs[section] = AddSection(window, table, section);
    const std::vector<GtkWidget*> runChoices = AddRunChoices(window, table);
    GtkWidget* load = AddButton(table, "Load\u2026", 4, 15);
    GtkWidget* save = AddButton(table, "Save\u2026", 4, 16);
    GtkWidget* run = AddButton(table, "Run Simulation", 4, 17);
    GtkWidget* exit = AddButton(table, " Exit Program ", 4, 18);

    GList* chain = nullptr;
    for (int section : kTabOrder)
        for (GtkWidget* input : sectionInputs[section]) chain = g_list_append(chain, input);
    for (GtkWidget* input : runChoices) chain = g_list_append(chain, input);
    for (GtkWidget* button : {load, save, run, exit}) chain = g_list_append(chain, button);
    gtk_container_set_focus_chain(GTK_CONTAINER(table), chain);
    g_list_free(chain);

    g_signal_connect(window, "delete-event", G_CALLBACK(exit_clicked), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(window_key_pressed), nullptr);
    g_signal_connect(load, "clicked", G_CALLBACK(load_clicked), window);
    g_signal_connect(save, "clicked", G_CALLBACK(save_clicked), window);
    g_signal_connect(run, "clicked", G_CALLBACK(run_clicked), window);
    g_signal_connect(exit, "clicked", G_CALLBACK(exit_clicked), nullptr);

    if (texts != nullptr) FillSettingsWindow(window, *texts);
    FollowSwitches(window);
    if (GtkWidget* first = FirstField(sectionInputs)) gtk_widget_grab_focus(first);
    gtk_widget_show_all(window);
    gtk_main();
    gtk_widget_destroy(window);
    while (gtk_events_pending()) gtk_main_iteration();
    return gGTKAnswer != 0;
}

gboolean run_clicked(GtkWidget* button, gpointer window) {
    actionOptions(button, window);
    gGTKAnswer = 1;
    return TRUE;
}

// Also the close box's handler: returning TRUE keeps GTK from destroying the
// window, which OptionsScreen destroys itself once the loop has ended.
gboolean exit_clicked(GtkWidget*, gpointer) {
    gtk_main_quit();
    gGTKAnswer = 2;
    return TRUE;
}
