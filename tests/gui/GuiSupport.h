// Helpers shared by the display tests: opening the display, finding windows
// and widgets by what the user sees, and letting the toolkit catch up.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/Globals.h"

// The display tests' main: no display is a failure, never a skip. A warning or
// critical of the toolkit (a call on a destroyed widget, a quit outside any
// loop) aborts the test program, and a hung nested loop is ended by the alarm.
inline int RunDisplayTests(int argc, char** argv, const char* name) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "%s: cannot open the X display; run it under xvfb-run\n", name);
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
    alarm(120);
    InitGlobals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Handles every event that is pending, after the X server has delivered all
// that it has (so events we sent ourselves are in).
inline void Pump() {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration();
}

// The visible toplevel window with this title, or null.
inline GtkWidget* FindWindow(const char* title) {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
        if (t && std::string(t) == title && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    }
    g_list_free(windows);
    return found;
}

inline void CollectAll(GtkWidget* widget, GType type, std::vector<GtkWidget*>& out) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) out.push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next) CollectAll(GTK_WIDGET(c->data), type, out);
        g_list_free(children);
    }
}

// Every widget of the type under root, in packing order.
inline std::vector<GtkWidget*> FindAll(GtkWidget* root, GType type) {
    std::vector<GtkWidget*> out;
    CollectAll(root, type, out);
    return out;
}

// The push button under root whose label is text exactly, or null.
inline GtkWidget* FindButton(GtkWidget* root, const char* text) {
    for (GtkWidget* b : FindAll(root, GTK_TYPE_BUTTON)) {
        const char* label = gtk_button_get_label(GTK_BUTTON(b));
        if (!GTK_IS_TOGGLE_BUTTON(b) && label && std::string(label) == text) return b;
    }
    return nullptr;
}

// Texts of the labels under root, in packing order.
inline std::vector<std::string> LabelTexts(GtkWidget* root) {
    std::vector<std::string> texts;
    for (GtkWidget* l : FindAll(root, GTK_TYPE_LABEL)) texts.push_back(gtk_label_get_text(GTK_LABEL(l)));
    return texts;
}

// Sends an event as the window manager or X server would deliver it.
inline void Deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// The close box of a window: the delete request a window manager sends.
inline void PressCloseBox(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    Deliver(event);
}
