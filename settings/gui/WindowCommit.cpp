// Reading the settings window: its widgets, found by their keys, feed the
// settings table, which checks each row and commits it into the run parameters.
#include <gtk/gtk.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/Globals.h"
#include "settings/SettingsFile.h"

#include "settings/SettingsTable.h"
#include "settings/gui/SettingsWindow.h"

namespace {

// The settings table's view of the window: each key is looked up when the
// table reaches its row, so a missing widget stops the program there.
class WindowSource : public SettingsSource {
public:
    // Holds the settings window whose object data carries every input under its key; the settings
    // table calls Text and Toggle on it row by row.
    explicit WindowSource(GtkWidget* window) : window_(window) {}
    // The returned text belongs to the entry and stays valid only until the entry changes, so the
    // table must use or copy it before the window is edited again.
    const char* Text(const char* key) override {
        return gtk_entry_get_text(GTK_ENTRY(GetData(window_, key)));
    }
    bool Toggle(const char* key) override {
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window_, key)));
    }

private:
    GtkWidget* window_;
};

}  // namespace

// g_object_get_data gives null both for a key never set and for one set to null, so either case
// aborts here instead of handing a null widget to a GTK cast.
GtkWidget* GetData(GtkWidget* object, const char* key) {
    gpointer widget = g_object_get_data(G_OBJECT(object), key);
    if (!widget) {
        std::fprintf(stderr, "No such data named ``%s''!\n", key);
        std::abort();
    }
    return GTK_WIDGET(widget);
}

int read_n(GtkWidget* entry) { return ReadWhole(gtk_entry_get_text(GTK_ENTRY(entry))); }

double read_d(GtkWidget* entry) { return ReadReal(gtk_entry_get_text(GTK_ENTRY(entry))); }

// Every input takes the focus, but only an entry gets its whole text selected (0 to -1), so typing
// replaces it; a check or radio button is only focused.
void FocusField(GtkWidget* input) {
    gtk_widget_grab_focus(input);
    if (GTK_IS_ENTRY(input)) gtk_editable_select_region(GTK_EDITABLE(input), 0, -1);
}

// With failed null the dialog is shown and the focus is left where it was.
void ShowInvalidInput(GtkWidget* window, const char* message, const SettingRow* failed) {
    ErrorDialog(message, "Invalid Input", true);
    // Back in the field the message names, ready to be typed over.
    if (failed != nullptr) FocusField(GetData(window, failed->key));
}

// Trailing slashes are trimmed but a lone "/" is kept (size > 1). Example: gFilePath "out//" with
// working folder /home/x gives "/home/x/out"; an empty gFilePath gives "/home/x". If getcwd fails,
// "." stands in for the working folder.
std::string OutputFolderPath() {
    std::string folder = gFilePath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && folder[0] == '/') return folder;
    char* cwd = getcwd(nullptr, 0);
    const std::string here = cwd != nullptr ? cwd : ".";
    std::free(cwd);
    return folder.empty() ? here : here + "/" + folder;
}

// ShowFolder stores the path on the chooser button under the same key; until it has run, the
// folder the run would use now is shown.
std::string ChosenFolder(GtkWidget* window) {
    const gpointer chosen = g_object_get_data(G_OBJECT(GetData(window, kFolderKey)), kFolderKey);
    return chosen != nullptr ? static_cast<const char*>(chosen) : OutputFolderPath();
}

void ShowFolder(GtkWidget* button, const std::string& folder) {
    g_object_set_data_full(G_OBJECT(button), kFolderKey, g_strdup(folder.c_str()), g_free);
    gchar* name = g_path_get_basename(folder.c_str());
    gtk_button_set_label(GTK_BUTTON(button), name);
    g_free(name);
    const std::string tip = "The output files of the run are written to " + folder + ".";
    gtk_widget_set_tooltip_text(button, tip.c_str());
}

// *seed is 0 whenever the field is empty.
bool ReadSeedField(GtkWidget* window, bool* given, uint32_t* seed) {
    GtkWidget* field = GetData(window, kSeedKey);
    const std::string text = gtk_entry_get_text(GTK_ENTRY(field));
    *given = !text.empty();
    *seed = 0;
    if (!*given || ParseSeed(text, seed)) return true;
    ErrorDialog("Invalid Seed (a whole number 0-4294967295, or empty for a seed from the clock).",
                "Invalid Input", true);
    FocusField(field);
    return false;
}

// The seed is read first, so a bad seed leaves gFilePath and the seed globals untouched; the
// globals are written only after both checks pass.
bool CommitRunChoices(GtkWidget* window) {
    bool seeded = false;
    uint32_t seed = 0;
    if (!ReadSeedField(window, &seeded, &seed)) return false;
    // The working folder stays "" so that names and messages read as before.
    std::string folder = ChosenFolder(window);
    char* cwd = getcwd(nullptr, 0);
    const bool here = cwd != nullptr && folder == cwd;
    std::free(cwd);
    // Example: with working folder /home/x, choosing /home/x gives "" and choosing /home/x/out
    // gives "/home/x/out/".
    folder = here ? "" : folder + "/";
    // The + 1 leaves room for the terminating zero, so the snprintf below never cuts the path.
    if (folder.size() + 1 > sizeof gFilePath) {
        ErrorDialog("The output folder's name is too long: choose a folder nearer the top.",
                    "Invalid Input", true);
        return false;
    }
    std::snprintf(gFilePath, sizeof gFilePath, "%s", folder.c_str());
    gWindowSeedSet = seeded;
    gWindowSeed = seed;
    return true;
}

// gtk_main_quit is reached only when the table and the run choices both pass; a return of 0 leaves
// the loop of OptionsScreen running, so the user can correct the named field.
int actionOptions(GtkWidget*, gpointer data) {
    WindowSource source(GTK_WIDGET(data));
    const char* message = nullptr;
    const SettingRow* failed = nullptr;
    if (!CommitSettings(source, &message, &failed)) {
        ShowInvalidInput(GTK_WIDGET(data), message, failed);
        return 0;
    }
    if (!CommitRunChoices(GTK_WIDGET(data))) return 0;
    gtk_main_quit();
    return 1;
}
