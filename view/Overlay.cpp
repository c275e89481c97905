// Text overlay: one textured quad per character from the 16 x 16 font grid,
// advanced by the proportional letter widths, gathered into client arrays and
// drawn with one call per string.
#include "view/Overlay.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "model/Globals.h"
#include "platform/Random.h"
#include "view/TextureManager.h"

namespace {

const int kLineStep = 14;
const int kTextSize = 16;
const int kLeft = 20;
const int kInfoColumns = 26;   // record entries in the panel's first column
const int kSecondColumn = 20 + 203;

void BeginOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, gScreenWidth, gScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
}

void EndOverlay() {
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Adds 14 to y, then writes one formatted line at the left margin.
template <typename... Args>
void Line(int& y, const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    y += kLineStep;
    DrawText2(kLeft, y, text, kTextSize);
}

void InformationPanel(int top) {
    char text[64];
    for (int i = 0; i < kRecordFields; i++) {
        std::snprintf(text, sizeof text, "%s %g", gIndexName2[i + 2], gLook[i]);
        bool first = i < kInfoColumns;
        int row = first ? i + 1 : i - kInfoColumns + 1;
        DrawText2(first ? kLeft : kSecondColumn, top + kLineStep * row, text, kTextSize);
    }
}

void AllelePanel() {
    DrawText2(670, 32, "Allele Frequencies", 12);
    char text[32];
    for (int t = 0; t < gNumberOfTraits; t++) {
        int y = 32 + kLineStep * (t + 1);
        DrawText2(660, y, gIndexName[t], 12);
        std::snprintf(text, sizeof text, "%g", static_cast<int>(gAlleleFreq[t] * 100) / 100.0);
        DrawText2(760, y, text, 12);
    }
}

// The banner is the last thing the program shows; it is held without handling
// window events until the whole-second clock has moved on by seven.
void Banner(int x, const char* text) {
    BeginOverlay();
    DrawText2(x, 280, text, 28);
    EndOverlay();
    glFlush();
    glutSwapBuffers();
    std::time_t end = std::time(nullptr) + 7;
    while (std::time(nullptr) < end) usleep(20000);
}

}  // namespace

int DrawText2(int x, int y, const char* text, int size) {
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glPushAttrib(GL_TEXTURE_BIT);
    BindTexture(kFontTexture);

    size_t length = std::strlen(text);
    std::vector<GLint> cells;
    std::vector<GLint> places;
    cells.reserve(8 * length);
    places.reserve(8 * length);
    for (size_t i = 0; i < length; i++) {
        int c = static_cast<unsigned char>(text[i]);
        if (c > 126) c = 0;  // outside the font: no glyph, no advance
        if (c >= 33) {
            int col = (c - 33) % 16;
            int row = 13 - (c - 33) / 16;
            const GLint quadCells[8] = {col, row + 1, col, row, col + 1, row, col + 1, row + 1};
            const GLint quadPlaces[8] = {x, y, x, y + size, x + size, y + size, x + size, y};
            cells.insert(cells.end(), quadCells, quadCells + 8);
            places.insert(places.end(), quadPlaces, quadPlaces + 8);
        }
        x += static_cast<int>(size * gLetterWidth[c]);
    }

    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(0.0625f, 0.0625f, 0.0625f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_INT, 0, cells.data());
    glVertexPointer(2, GL_INT, 0, places.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(places.size() / 2));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopAttrib();
    glPopAttrib();
    return size;
}

void RenderOverlay() {
    BeginOverlay();
    int y = 0;
    Line(y, "FPS %2.0f", gFPS);
    Line(y, "Time %.02f", gMasterClock);
    Line(y, "Rep/Total %d/%d", gReplicateCounter, gReplicates);
    Line(y, "Total New %u", static_cast<unsigned>(gTotalNewRoduzuz));
    Line(y, "#Roduzuz %d", gNumberOfRoduzuz);
    Line(y, "Avg Fitness %2.2f", gIndex[8]);
    Line(y, "Rep Rate %2.2f", gIndex[0]);
    Line(y, "Death Rate %2.2f", gIndex[7]);
    if (gTargetMode) Line(y, "TARGET MODE - %s", gVobbleTarget ? "Vobble" : "Resource");
    if (gSlowCamera) Line(y, "%s", "Slow Camera - ON");
    if (gVobbleInfo) InformationPanel(y);
    if (gAlleleLook) AllelePanel();
    // Bottom left: the seed, which with the settings file repeats the run.
    int bottom = gScreenHeight - kTextSize - kLineStep;
    Line(bottom, "Seed %u", RandSeed());
    EndOverlay();
}

void RenderExitOverlay() { Banner(115, "S I M U L A T I O N    C O M P L E T E"); }

void RenderKillOverlay() { Banner(105, "S I M U L A T I O N    T E R M I N A T E D"); }
