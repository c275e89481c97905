// Reading the settings window: its widgets, found by their keys, feed the
// settings table, which checks each row and commits it into the run parameters.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "settings/SettingsTable.h"
#include "settings/window/SettingsWindow.h"

namespace {

// The settings table's view of the window: each key is looked up when the
// table reaches its row, so a missing widget stops the program there.
class WindowSource : public SettingsSource {
public:
    explicit WindowSource(GtkWidget* window) : window_(window) {}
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

int actionOptions(GtkWidget*, gpointer data) {
    WindowSource source(GTK_WIDGET(data));
    const char* message = nullptr;
    const SettingRow* failed = nullptr;
    if (!CommitSettings(source, &message, &failed)) {
        ErrorDialog(message, "Invalid Input", true);
        // Back in the field the message names, ready to be typed over.
        if (failed != nullptr) {
            GtkWidget* input = GetData(GTK_WIDGET(data), failed->key);
            gtk_widget_grab_focus(input);
            if (GTK_IS_ENTRY(input)) gtk_editable_select_region(GTK_EDITABLE(input), 0, -1);
        }
        return 0;
    }
    gtk_main_quit();
    return 1;
}
