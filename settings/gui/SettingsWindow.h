// The settings window, its error dialog and the numeric entry filters.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

// Shows the settings window and runs it until the user ran (gGTKAnswer 1) or
// left (gGTKAnswer 2, Exit Program or the close box); returns gGTKAnswer != 0.
// With texts (one per row of the settings table), the inputs show those
// instead of the current parameters.
bool OptionsScreen(const std::vector<std::string>* texts = nullptr);
// Handlers of the window's buttons and close box.
gboolean run_clicked(GtkWidget* button, gpointer window);
gboolean exit_clicked(GtkWidget* widget, gpointer data);

// Reads every input of the settings window (the object given as data) through
// the settings table. On the first invalid row it shows that row's message in
// the error dialog and returns 0; when all rows pass it ends the window's main
// loop and returns 1.
int actionOptions(GtkWidget* widget, gpointer data);
// The widget stored on the window under key; a missing key is a programming
// error that aborts the program.
GtkWidget* GetData(GtkWidget* object, const char* key);
// An entry's text as a whole number (strtol-like) or a real number (strtod-like).
int read_n(GtkWidget* entry);
double read_d(GtkWidget* entry);

// Shows message in a small dialog with an Ok button and returns once it was
// dismissed; a modal dialog takes the input while it is open.
void ErrorDialog(const char* message, const char* title, bool modal);
// Asks whether a run may replace the files of an earlier run (named in the
// dialog); true for Replace, false for Cancel or a closed dialog.
bool AskReplaceFiles(const std::vector<std::string>& files);
// The Ok button: stores 1 into the int at data and ends the dialog's loop.
void ok_click(GtkWidget* button, gpointer data);

// "changed" filters of the numeric entries: cut the text back to its longest
// beginning that reads as a number.
void integer_entry_changed(GtkWidget* entry, gpointer data);
void real_entry_changed(GtkWidget* entry, gpointer data);
// "insert-text" filters: what is typed or pasted goes in only as far as the
// whole text still reads as a number; a character that does not fit is
// refused on its own.
void integer_entry_insert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                          gpointer data);
void real_entry_insert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                       gpointer data);

// ---- settings files in the window ----

// The seed of the run to come, when one was chosen: by `roduzuz --seed N`
// (fixed: a loaded file does not replace it) or by a loaded settings file.
// Without one the clock seeds the run.
extern bool gWindowSeedSet;
extern bool gWindowSeedFixed;
extern uint32_t gWindowSeed;
// The file the window was last filled from (by --settings or Load...), for its
// run lines ("stopped = ...") and its name in their messages: a run started
// from the window repeats what the file records. Empty until a file is loaded.
extern SettingsFile gWindowFile;

// The keys of the seed field and the output-folder chooser on the window.
const char* const kSeedKey = "seed";
const char* const kFolderKey = "output folder";
// The output folder as the run will use it (gFilePath), as an absolute path
// without a trailing slash.
std::string OutputFolderPath();
// The folder chosen in the window's output-folder chooser.
std::string ChosenFolder(GtkWidget* window);
// Makes the output-folder button show folder's last part (the whole path in
// its tooltip) and hold the path for the run.
void ShowFolder(GtkWidget* button, const std::string& folder);
// The seed field: *given false when it is empty; false (with the error
// dialog shown and the focus in the field) when its text is no seed.
bool ReadSeedField(GtkWidget* window, bool* given, uint32_t* seed);
// Takes the seed field and the output folder for the run: false (with the
// error dialog shown and the focus in the field) for a seed that does not
// read or a folder name too long to hold.
bool CommitRunChoices(GtkWidget* window);
// Shows a failed check in the error dialog, then puts the focus in the field
// it names, its text selected.
void ShowInvalidInput(GtkWidget* window, const char* message, const SettingRow* failed);

// Puts texts (one per row of the settings table, in its order) into the
// window's inputs; commits nothing.
void FillSettingsWindow(GtkWidget* window, const std::vector<std::string>& texts);
// The text of every row as the window's inputs show it, in the table's order.
std::vector<std::string> SettingsWindowTexts(GtkWidget* window);
// Load...: a file chooser, then the chosen settings file fills the inputs (and
// gives the seed), or the error dialog names what is wrong with it.
void load_clicked(GtkWidget* button, gpointer window);
// Save...: a file chooser, then every input as shown, and the seed if one was
// chosen, is written to the chosen file.
void save_clicked(GtkWidget* button, gpointer window);
