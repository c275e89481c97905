// Chart pages in a window: the page is built and drawn at every expose, so the
// area always shows the figures as they are and fits its current size.
#include "chart/gui/ChartArea.h"

namespace {

struct AreaSource {
    ChartPage (*page)(void*);
    void* data;
};

gboolean chart_area_exposed(GtkWidget* widget, GdkEventExpose*, gpointer user) {
    AreaSource* source = static_cast<AreaSource*>(user);
    cairo_t* cr = gdk_cairo_create(widget->window);
    DrawChart(source->page(source->data), cr, widget->allocation.width, widget->allocation.height);
    cairo_destroy(cr);
    return TRUE;
}

void chart_area_destroyed(GtkWidget*, gpointer user) { delete static_cast<AreaSource*>(user); }

}  // namespace

GtkWidget* NewChartArea(ChartPage (*page)(void* data), void* data, int width, int height) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, width, height);
    AreaSource* source = new AreaSource{page, data};
    g_signal_connect(area, "expose-event", G_CALLBACK(chart_area_exposed), source);
    g_signal_connect(area, "destroy", G_CALLBACK(chart_area_destroyed), source);
    return area;
}
