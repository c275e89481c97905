// Key events of a GTK toplevel into the key-state table.
#include "platform/gui/KeyEventsGtk.h"

#include <gdk/gdkkeysyms.h>

#include "platform/KeyState.h"

namespace {

gboolean key_pressed(GtkWidget*, GdkEventKey* event, gpointer) {
    KeyStatePress(VirtualKeyFromKeyval(event->keyval));
    return FALSE;  // the focused widget still gets the key
}

gboolean key_released(GtkWidget*, GdkEventKey* event, gpointer) {
    KeyStateRelease(VirtualKeyFromKeyval(event->keyval));
    return FALSE;
}

gboolean focus_lost(GtkWidget*, GdkEventFocus*, gpointer) {
    KeyStateReset();
    return FALSE;
}

}  // namespace

int VirtualKeyFromKeyval(guint keyval) {
    switch (keyval) {
        case GDK_Escape: return VK_ESCAPE;
        case GDK_Left: case GDK_KP_Left: return VK_LEFT;
        case GDK_Up: case GDK_KP_Up: return VK_UP;
        case GDK_Right: case GDK_KP_Right: return VK_RIGHT;
        case GDK_Down: case GDK_KP_Down: return VK_DOWN;
        case GDK_KP_Space: return VK_SPACE;
        default: break;
    }
    // Below 128 the GDK key values of printable keys are their ASCII codes.
    return keyval < 128 ? VirtualKeyFromChar(static_cast<int>(keyval)) : 0;
}

void ConnectKeyEvents(GtkWidget* toplevel) {
    gtk_widget_add_events(toplevel, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(toplevel, "key-press-event", G_CALLBACK(key_pressed), nullptr);
    g_signal_connect(toplevel, "key-release-event", G_CALLBACK(key_released), nullptr);
    g_signal_connect(toplevel, "focus-out-event", G_CALLBACK(focus_lost), nullptr);
}
