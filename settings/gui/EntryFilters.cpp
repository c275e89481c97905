// The numeric entry filters. A typed or pasted text goes in only as far as
// the entry still reads as a number as a whole, so a stray character is
// refused where it is typed and the rest of the text stays; an integer entry
// refuses a decimal point. After any other change (a deletion) the entry keeps
// the longest beginning of its text that reads as a number. Ranges are the
// validation's business.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

#include <cstdlib>
#include <string>

#include "settings/gui/SettingsWindow.h"

namespace {

typedef void (*EntryFilter)(GtkWidget*, gpointer);

// Cuts the entry to the longest beginning that reads as a number; returns its
// length, or -1 when the whole text reads (nothing cut). The handler is
// blocked meanwhile, since the cut is itself a change.
int CutToNumber(GtkWidget* entry, gpointer data, EntryFilter self, bool real) {
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
    char* end = nullptr;
    if (real)
        std::strtod(text, &end);
    else
        std::strtol(text, &end, 10);
    // What a number can consume is plain ASCII, so bytes count characters here.
    int n = static_cast<int>(end - text);
    if (text[n] == '\0' && n > 0) return -1;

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

// How many characters of text a number reads (strtod or strtol).
size_t NumberLength(const char* text, bool real) {
    char* end = nullptr;
    if (real)
        std::strtod(text, &end);
    else
        std::strtol(text, &end, 10);
    return static_cast<size_t>(end - text);
}

// True when the whole text reads as a number (or is empty).
bool WholeTextIsNumber(const std::string& text, bool real) {
    return text.empty() || NumberLength(text.c_str(), real) == text.size();
}

// "insert-text": lets in the longest beginning of the inserted text with which
// the entry still reads as a number as a whole.
void FilterInsertion(GtkEditable* editable, const gchar* inserted, gint length, gint* position,
                     gpointer self, bool real) {
    const std::string before = gtk_entry_get_text(GTK_ENTRY(editable));
    const std::string text(inserted, length < 0 ? std::strlen(inserted) : static_cast<size_t>(length));
    // Numbers are plain ASCII: a byte position is a character position up to
    // the cursor of an entry that holds a number.
    const size_t at = std::min(static_cast<size_t>(*position), before.size());
    size_t keep = text.size();
    while (keep > 0 && !WholeTextIsNumber(before.substr(0, at) + text.substr(0, keep) + before.substr(at), real))
        keep--;
    if (keep == text.size()) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (keep == 0) return;
    g_signal_handlers_block_by_func(editable, self, nullptr);
    gtk_editable_insert_text(editable, text.c_str(), static_cast<gint>(keep), position);
    g_signal_handlers_unblock_by_func(editable, self, nullptr);
}

}  // namespace

void integer_entry_insert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                          gpointer) {
    FilterInsertion(editable, text, length, position, reinterpret_cast<gpointer>(integer_entry_insert),
                    false);
}

void real_entry_insert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                       gpointer) {
    FilterInsertion(editable, text, length, position, reinterpret_cast<gpointer>(real_entry_insert),
                    true);
}

void integer_entry_changed(GtkWidget* entry, gpointer data) {
    CutToNumber(entry, data, integer_entry_changed, false);
}

// After a cut the cursor stands at the end of what was kept.
void real_entry_changed(GtkWidget* entry, gpointer data) {
    int n = CutToNumber(entry, data, real_entry_changed, true);
    if (n >= 0) gtk_editable_set_position(GTK_EDITABLE(entry), n);
}
