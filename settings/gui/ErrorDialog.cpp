// The error dialog: a message beside a built-in warning icon, and one Ok
// button that ends the dialog's own main loop.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "model/Globals.h"
#include "settings/gui/SettingsWindow.h"

namespace {

// 40 x 40: a white disc with a red exclamation mark, its edges smoothed
// towards the dialog's grey; outside the disc the icon is transparent.
const char* error_xpm[] = {
    "40 40 14 1",
    "  c None",
    "o c #FFFFFF",
    "X c #FF0000",
    ". c #ECECEC",
    "+ c #F2F2F2",
    "@ c #F7F7F7",
    "# c #FBFBFB",
    "$ c #FEFEFE",
    "% c #FF7770",
    "& c #FFB3B0",
    "* c #FFEED5",
    "= c #FFE6C0",
    "- c #FFCE93",
    "; c #FFF7EA",
    "                                        ",
    "                                        ",
    "                                        ",
    "                                        ",
    "                                        ",
    "               .@#$oo$#@.               ",
    "             +$oooooooooo$+             ",
    "           +$oooooo&&oooooo$+           ",
    "          @ooooooo-XX-ooooooo@          ",
    "         @oooooooo-XX-oooooooo@         ",
    "        @ooooooooo-XX-ooooooooo@        ",
    "       +oooooooooo-XX-oooooooooo+       ",
    "       $oooooooooo-XX-oooooooooo$       ",
    "      +ooooooooooo=XX=ooooooooooo+      ",
    "      $ooooooooooo=XX=ooooooooooo$      ",
    "     .oooooooooooo=XX=oooooooooooo.     ",
    "     @oooooooooooo=XX=oooooooooooo@     ",
    "     #oooooooooooo=XX=oooooooooooo#     ",
    "     $oooooooooooo*XX*oooooooooooo$     ",
    "     ooooooooooooo*XX*ooooooooooooo     ",
    "     ooooooooooooo*XX*ooooooooooooo     ",
    "     $oooooooooooo*XX*oooooooooooo$     ",
    "     #oooooooooooo;XX;oooooooooooo#     ",
    "     @ooooooooooooo;;ooooooooooooo@     ",
    "     .oooooooooooooooooooooooooooo.     ",
    "      $oooooooooooooooooooooooooo$      ",
    "      +oooooooooooo==oooooooooooo+      ",
    "       $oooooooooo%XX%oooooooooo$       ",
    "       +ooooooooo=XXXX=ooooooooo+       ",
    "        @oooooooo=XXXX=oooooooo@        ",
    "         @oooooooo%XX%oooooooo@         ",
    "          @oooooooo==oooooooo@          ",
    "           +$oooooooooooooo$+           ",
    "             +$oooooooooo$+             ",
    "               .@#$oo$#@.               ",
    "                                        ",
    "                                        ",
    "                                        ",
    "                                        ",
    "                                        "
};

// The window the dialog belongs to: the visible toplevel that has the focus,
// else the first visible one (the settings window while it is open).
GtkWindow* OwnerWindow(GtkWidget* dialog) {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* owner = nullptr;
    for (GList* w = windows; w; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (GTK_WIDGET(window) == dialog || !gtk_widget_get_visible(GTK_WIDGET(window)) ||
            gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
            continue;
        if (!owner || gtk_window_has_toplevel_focus(window)) owner = window;
    }
    g_list_free(windows);
    return owner;
}

// Closing the dialog through the window manager dismisses it like Ok, so the
// nested loop can never outlive its window.
gboolean dialog_closed(GtkWidget* dialog, GdkEvent*, gpointer) {
    ok_click(dialog, &gGTKAnswer);
    return TRUE;
}

GtkWidget* ErrorIcon(GtkWidget* window) {
    gtk_widget_realize(window);
    GdkBitmap* mask = nullptr;
    GdkPixmap* pixmap = gdk_pixmap_create_from_xpm_d(gtk_widget_get_window(window), &mask, nullptr,
                                                     const_cast<gchar**>(error_xpm));
    GtkWidget* icon = gtk_image_new_from_pixmap(pixmap, mask);
    g_object_unref(pixmap);
    if (mask) g_object_unref(mask);
    return icon;
}

}  // namespace

void ErrorDialog(const char* message, const char* title, bool modal) {
    // A decorated dialog rather than a bare pop-up, so that its title shows
    // and window managers keep it above the settings window.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (modal) gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    GtkWindow* owner = OwnerWindow(window);
    if (owner) {
        gtk_window_set_transient_for(GTK_WINDOW(window), owner);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
    }
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_container_set_border_width(GTK_CONTAINER(window), 5);
    gtk_window_set_default_size(GTK_WINDOW(window), 255, 110);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_deletable(GTK_WINDOW(window), FALSE);
    g_signal_connect(window, "delete-event", G_CALLBACK(dialog_closed), nullptr);

    GtkWidget* outer = gtk_vbox_new(FALSE, 2);
    gtk_container_add(GTK_CONTAINER(window), outer);
    GtkWidget* inner = gtk_vbox_new(FALSE, 2);
    gtk_box_pack_start(GTK_BOX(outer), inner, TRUE, TRUE, 0);

    GtkWidget* row = gtk_hbox_new(FALSE, 2);
    gtk_box_pack_start(GTK_BOX(inner), row, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), ErrorIcon(window), FALSE, FALSE, 0);
    GtkWidget* label = gtk_label_new(message);
    gtk_misc_set_padding(GTK_MISC(label), 10, 10);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);

    gtk_box_pack_start(GTK_BOX(inner), gtk_hseparator_new(), FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_hbutton_box_new();
    gtk_box_set_homogeneous(GTK_BOX(buttons), TRUE);
    gtk_box_set_spacing(GTK_BOX(buttons), 5);
    gtk_container_set_border_width(GTK_CONTAINER(buttons), 8);
    gtk_widget_set_size_request(buttons, 190, 50);
    gtk_box_pack_start(GTK_BOX(inner), buttons, TRUE, TRUE, 0);
    GtkWidget* ok = gtk_button_new_with_label("Ok");
    gtk_box_pack_start(GTK_BOX(buttons), ok, TRUE, TRUE, 0);
    g_signal_connect(ok, "clicked", G_CALLBACK(ok_click), &gGTKAnswer);

    if (modal) gtk_grab_add(window);
    gtk_widget_show_all(window);
    gtk_main();
    if (modal) gtk_grab_remove(window);
    gtk_widget_destroy(window);
}

void ok_click(GtkWidget*, gpointer data) {
    *static_cast<int*>(data) = 1;
    gtk_main_quit();
}

bool AskReplaceFiles(const std::vector<std::string>& files) {
    // Enough names to see what is at stake without a dialog taller than the screen.
    const size_t kShown = 12;
    std::string list;
    for (size_t i = 0; i < files.size() && i < kShown; i++) list += "    " + files[i] + "\n";
    if (files.size() > kShown) list += "    and " + std::to_string(files.size() - kShown) + " more\n";
    GtkWidget* dialog = gtk_message_dialog_new(
        OwnerWindow(nullptr), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE,
        "This run would replace the files of an earlier run of the same name:");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", list.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Replace Files");
    // Between the settings window and the run no other window is open: in the
    // middle of the screen, and with the keyboard also without a window manager.
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    GtkWidget* cancel = gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Replace", GTK_RESPONSE_ACCEPT);
    // Keeping the data is what a stray Enter should do.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(cancel);
    gtk_window_present(GTK_WINDOW(dialog));
    const bool replace = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return replace;
}
