// Load... and Save... of the settings window: settings files read into the
// inputs and written from them. Nothing is committed until Run Simulation.
#include <gtk/gtk.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/SafeFile.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"
#include "settings/gui/SettingsWindow.h"

// While gWindowSeedFixed is false, Load... copies a file's seed into gWindowSeedSet and
// gWindowSeed. When the window is built, its seed field shows gWindowSeed only if gWindowSeedSet
// is true.
bool gWindowSeedSet = false;
bool gWindowSeedFixed = false;
uint32_t gWindowSeed = 0;
// The last file that Load... both read and checked. It is replaced only after the window has been
// filled from it.
SettingsFile gWindowFile;

namespace {

// The title of both the read error dialog and the write error dialog.
const char* const kFileErrorTitle = "Settings File";

void AddFilter(GtkWidget* chooser, const char* name, const char* pattern) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name);
    gtk_file_filter_add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
}

// The file the user chose in a chooser of the given action, or empty. It
// opens in the window's output folder, showing settings files first.
std::string ChooseFile(GtkWidget* window, const char* title, GtkFileChooserAction action,
                       const char* accept, const std::string& suggested) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        title, GTK_WINDOW(window), action, GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, accept,
        GTK_RESPONSE_ACCEPT, nullptr);
    // GTK asks this only in save mode, so Save... confirms before replacing an existing file and
    // Load... is unaffected.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), ChosenFolder(window).c_str());
    AddFilter(chooser, "Settings files (*.txt)", "*.txt");
    AddFilter(chooser, "All files", "*");
    // Load... passes an empty name, so only Save... proposes a file name.
    if (!suggested.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested.c_str());
    std::string chosen;
    // If the user cancels, closes the chooser, or picks something without a local filename, the
    // result is empty, which both callers read as nothing chosen.
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (name != nullptr) chosen = name;
        g_free(name);
    }
    gtk_widget_destroy(chooser);
    return chosen;
}

GtkToggleButton* ToggleOf(GtkWidget* window, const char* key) {
    return GTK_TOGGLE_BUTTON(GetData(window, key));
}

}  // namespace

namespace {

// A number as its entry shows it when the user has not typed it ("%d",
// "%.6lf" or "%.0lf" by the kind of entry), unless that spelling would not
// read back to the same value (0.30000000000000004 stays as it is).
std::string ShownText(const SettingRow& row, const std::string& text) {
    // RealSix entries use six decimals, RealWhole entries and other Whole settings use none, and
    // plain text rows keep their text. For example, "3" in a RealSix entry shows as "3.000000",
    // but "0.1234567" stays as it is because "0.123457" reads back as a different value.
    const char* format = row.input == WindowInput::RealSix     ? "%.6lf"
                         : row.input == WindowInput::RealWhole ? "%.0lf"
                         : row.kind == SettingKind::Whole      ? "%.0lf"
                                                               : nullptr;
    if (format == nullptr) return text;
    const double value = ReadReal(text.c_str());
    // 512 bytes hold even a huge value printed with "%.0lf", such as 1e300 with its 301 digits.
    char shown[512];
    std::snprintf(shown, sizeof shown, format, value);
    return ReadReal(shown) == value ? shown : text;
}

}  // namespace

// texts follows the order of kSettingRows and must have at least kSettingRowCount entries; nothing
// checks its size.
void FillSettingsWindow(GtkWidget* window, const std::vector<std::string>& texts) {
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        if (row.kind != SettingKind::Toggle) {
            gtk_entry_set_text(GTK_ENTRY(GetData(window, row.key)), ShownText(row, texts[i]).c_str());
            continue;
        }
        bool on = false;
        // on starts false, so a toggle stays off unless ParseToggle sets it.
        ParseToggle(texts[i], &on);
        // Making a radio button inactive does not select its partner, so an off radio pair
        // activates its off button explicitly.
        if (row.offKey != nullptr && !on)
            gtk_toggle_button_set_active(ToggleOf(window, row.offKey), TRUE);
        else
            gtk_toggle_button_set_active(ToggleOf(window, row.key), on);
    }
}

// Rows are read in kSettingRows order, and toggles are read as "on" or "off" from the button under
// the row's key. This is the same form that FillSettingsWindow and CheckSettingTexts take.
std::vector<std::string> SettingsWindowTexts(GtkWidget* window) {
    std::vector<std::string> texts;
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        if (row.kind == SettingKind::Toggle)
            texts.push_back(gtk_toggle_button_get_active(ToggleOf(window, row.key)) ? "on" : "off");
        else
            texts.push_back(gtk_entry_get_text(GTK_ENTRY(GetData(window, row.key))));
    }
    return texts;
}

void load_clicked(GtkWidget*, gpointer window) {
    const std::string path = ChooseFile(GTK_WIDGET(window), "Load Settings",
                                        GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_OPEN, "");
    if (path.empty()) return;
    SettingsFile file;
    std::string message;
    // Either a read failure or a non-empty check message stops the load and leaves the window and
    // gWindowFile unchanged.
    if (!ReadSettingsFile(path, &file, &message) ||
        !(message = CheckSettingsFileValues(file)).empty()) {
        ErrorDialog(message.c_str(), kFileErrorTitle, true);
        return;
    }
    FillSettingsWindow(GTK_WIDGET(window), SettingsFileValues(file));
    gWindowFile = file;
    // A fixed seed is kept, so a loaded file changes neither the seed nor its field.
    if (!gWindowSeedFixed) {
        gWindowSeedSet = file.seeded;
        gWindowSeed = file.seed;
        gtk_entry_set_text(GTK_ENTRY(GetData(GTK_WIDGET(window), kSeedKey)),
                           file.seeded ? std::to_string(file.seed).c_str() : "");
    }
}

void save_clicked(GtkWidget*, gpointer window) {
    const std::vector<std::string> texts = SettingsWindowTexts(GTK_WIDGET(window));
    // A file that Load... or a run would refuse is not written.
    const char* problem = nullptr;
    const SettingRow* failed = nullptr;
    // The check runs before the chooser opens, so no file is picked for settings that would be
    // refused.
    if (!CheckSettingTexts(texts, &problem, &failed)) {
        ShowInvalidInput(GTK_WIDGET(window), problem, failed);
        return;
    }
    bool seeded = false;
    uint32_t seed = 0;
    if (!ReadSeedField(GTK_WIDGET(window), &seeded, &seed)) return;
    const std::string name = gtk_entry_get_text(GTK_ENTRY(GetData(GTK_WIDGET(window), "sFilename")));
    const std::string path = ChooseFile(GTK_WIDGET(window), "Save Settings",
                                        GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_SAVE,
                                        name + " Settings.txt");
    if (path.empty()) return;
    // A seed is written only when the seed field holds one.
    const std::string text = SettingsFileText(texts, seeded ? &seed : nullptr);
    std::string why;
    if (!WriteFileWhole(path, text, &why)) {
        const std::string message = "Cannot write \"" + path + "\": " + why;
        ErrorDialog(message.c_str(), kFileErrorTitle, true);
    }
}
