// The live chart in the 3-D view: drawn with the chart module into a cairo
// image, then copied into the frame with glDrawPixels, so the view needs no
// texture name of its own.
#include "chart/gui/ViewChart.h"

#include <GL/gl.h>
#include <cairo.h>

#include <algorithm>

#include "chart/LiveSeries.h"
#include "chart/gui/LiveChart.h"

bool gChartLook = false;

namespace {

cairo_surface_t* sImage = nullptr;
int sWidth = 0, sHeight = 0;
int sTrait = -1;

// The panel takes about a third of the window's width.
void PanelSize(int viewWidth, int viewHeight, int* width, int* height) {
    *width = std::clamp(viewWidth * 34 / 100, 320, 720);
    *height = std::min(*width * 3 / 4, viewHeight - 20);
}

void RedrawImage(int width, int height) {
    if (sImage && (width != sWidth || height != sHeight)) {
        cairo_surface_destroy(sImage);
        sImage = nullptr;
    }
    if (!sImage) sImage = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    sWidth = width, sHeight = height, sTrait = gLiveTrait;
    cairo_t* cr = cairo_create(sImage);
    DrawChart(LiveChart(gLiveTrait), cr, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(sImage);
}

}  // namespace

void RenderChartPanel() {
    bool changed = LiveChartChanged();
    if (!gChartLook) return;
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    int width, height;
    PanelSize(view[2], view[3], &width, &height);
    if (height < 100) return;
    if (changed || !sImage || width != sWidth || height != sHeight || sTrait != gLiveTrait)
        RedrawImage(width, height);

    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, view[2], 0, view[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Rows of the image run downwards from its top left corner.
    const int margin = 10;
    glRasterPos2i(view[2] - width - margin, margin + height);
    glPixelZoom(1, -1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, cairo_image_surface_get_stride(sImage) / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(width, height, GL_BGRA, GL_UNSIGNED_BYTE, cairo_image_surface_get_data(sImage));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelZoom(1, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
