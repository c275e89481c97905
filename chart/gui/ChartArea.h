// A drawing area of the toolkit that shows a chart page, redrawn from a
// function of the caller whenever the area is exposed.
#pragma once

#include <gtk/gtk.h>

#include "chart/Chart.h"

// page(data) gives the page to draw at each expose.
GtkWidget* NewChartArea(ChartPage (*page)(void* data), void* data, int width, int height);
