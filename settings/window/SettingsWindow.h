// The settings window, its error dialog and the numeric entry filters.
#pragma once

#include <gtk/gtk.h>

// Shows the settings window and runs it until the user ran (gGTKAnswer 1) or
// left (gGTKAnswer 2, Exit Program or the close box); returns gGTKAnswer != 0.
bool OptionsScreen();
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
// The Ok button: stores 1 into the int at data and ends the dialog's loop.
void ok_click(GtkWidget* button, gpointer data);

// "changed" filters of the numeric entries: cut the text back to its longest
// beginning that reads as a number.
void integer_entry_changed(GtkWidget* entry, gpointer data);
void real_entry_changed(GtkWidget* entry, gpointer data);
