// The numeric entry filters: after every change an integer or real entry keeps
// only the longest beginning of its text that reads as a number, so letters
// and stray signs never stay in a numeric field. Ranges are the validation's
// business.
#include <gtk/gtk.h>

#include <cstdlib>

#include "settings/window/SettingsWindow.h"

namespace {

typedef void (*EntryFilter)(GtkWidget*, gpointer);

// Cuts the entry to its first n characters; returns n. The handler is blocked
// meanwhile, since the cut is itself a change.
int CutToNumber(GtkWidget* entry, gpointer data, EntryFilter self, bool real) {
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
    char* end = nullptr;
    if (real)
        std::strtod(text, &end);
    else
        std::strtol(text, &end, 10);
    // What a number can consume is plain ASCII, so bytes count characters here.
    int n = static_cast<int>(end - text);

    g_signal_handlers_block_by_func(entry, reinterpret_cast<gpointer>(self), data);
    if (n == 0) {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
    } else {
        gtk_entry_set_max_length(GTK_ENTRY(entry), n);
        gtk_entry_set_max_length(GTK_ENTRY(entry), 0);
    }
    g_signal_handlers_unblock_by_func(entry, reinterpret_cast<gpointer>(self), data);
    return n;
}

}  // namespace

void integer_entry_changed(GtkWidget* entry, gpointer data) {
    CutToNumber(entry, data, integer_entry_changed, false);
}

void real_entry_changed(GtkWidget* entry, gpointer data) {
    int n = CutToNumber(entry, data, real_entry_changed, true);
    gtk_editable_set_position(GTK_EDITABLE(entry), n);
}
