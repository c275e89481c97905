// Text overlay: one textured quad per character from the 16 x 16 font grid,
// advanced by the proportional letter widths, gathered into client arrays and
// drawn with one call per string. Each panel stands on a translucent dark
// backing so that it reads over light blocks.
#include "view/Overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/Random.h"
#include "settings/MeasuresTable.h"
#include "view/Scene.h"
#include "view/TextureManager.h"

namespace {

// Draws the text overlay in a top-left, y-down orthographic projection whose units are as wide as
// they are high. Callers collect lines into a Panel, which formats each line, measures it with
// TextWidth to size one translucent backing, then draws the text through DrawText2. Every panel
// draw must fall between BeginOverlay and EndOverlay, which swap in the projection and put back
// the matrices and polygon mode. The short confirmation after Space lives in gConfirmation, timed
// on a steady clock; RenderMarks shows it with the paused mark and the key table.
const int kLineStep = 14;
const int kTextSize = 16;
const int kLeft = 20;
const int kInfoColumns = 26;   // record entries in the panel's first column
// The x of the record panel's second column.
const int kSecondColumn = 20 + 203;
const int kBackingMargin = 4;
const float kBackingAlpha = 0.6f;
// How long a confirmation stays up, in steady-clock seconds. A use within this time may add to the
// count on show.
const double kConfirmationSeconds = 2.5;

int gOverlayWidth = 800;  // units across the viewport, set by BeginOverlay

// Text and banners are drawn filled whatever the view's polygon mode: in
// wireframe mode the glyph quads would otherwise show as outlines only.
void BeginOverlay() {
    // The polygon bit pushed here is popped last, in EndOverlay.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gOverlayWidth = OverlayWidth();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top are given as gScreenHeight and 0, which puts y = 0 at the top with y running
    // down. Taking the width from OverlayWidth keeps units square. Example: a 1600 by 900 viewport
    // with gScreenHeight 600 gives 1066 units across.
    glOrtho(0, gOverlayWidth, gScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Depth test is off so the text draws over the scene.
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
}

void EndOverlay() {
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Offsets of the panels laid out for the configured width.
int RightShift() { return gOverlayWidth - gScreenWidth; }
// Example: a 1066-unit overlay on an 800-wide configured screen gives a right shift of 266 and a
// centre shift of 133.
int CentreShift() { return (gOverlayWidth - gScreenWidth) / 2; }

struct TextItem {
    int x, y, size;
    std::string text;
};

// A group of lines drawn on one dark backing around them all.
class Panel {
public:
    template <typename... Args>
    void Add(int x, int y, int size, const char* format, Args... args) {
        char text[128];
        std::snprintf(text, sizeof text, format, args...);
        items_.push_back({x, y, size, text});
    }
    // Adds 14 to y, then one line at the left margin, size 16.
    template <typename... Args>
    void Line(int& y, const char* format, Args... args) {
        // y moves first, so a panel started at y = 0 puts its first line at 14.
        y += kLineStep;
        Add(kLeft, y, kTextSize, format, args...);
    }
    void Draw() const {
        // An empty panel draws no backing at all.
        if (items_.empty()) return;
        // The box starts at the first item and grows to take in every line: right from each line's
        // advance, bottom from its cell height. Example: lines at y 14 and 28 with size 16 give
        // top 14 and bottom 44, so the backing spans 10..48.
        int left = items_[0].x, top = items_[0].y, right = left, bottom = top;
        for (const TextItem& t : items_) {
            left = std::min(left, t.x);
            top = std::min(top, t.y);
            right = std::max(right, t.x + TextWidth(t.text.c_str(), t.size));
            bottom = std::max(bottom, t.y + t.size);
        }
        Backing(left - kBackingMargin, top - kBackingMargin, right + kBackingMargin,
                bottom + kBackingMargin);
        // The text goes after the backing so it is blended on top of the dark rectangle.
        for (const TextItem& t : items_) DrawText2(t.x, t.y, t.text.c_str(), t.size);
    }

private:
    static void Backing(int left, int top, int right, int bottom) {
        // The pushed bits restore texturing, culling, blending and the colour after the rectangle.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);  // y runs down here, which turns the winding over
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, kBackingAlpha);
        glRecti(left, top, right, bottom);
        glPopAttrib();
    }
    std::vector<TextItem> items_;
};

void InformationPanel(Panel& panel, int top) {
    for (int i = 0; i < kRecordFields; i++) {
        bool first = i < kInfoColumns;
        // Entries 0..25 fill rows 1..26 of the first column, and entry 26 starts row 1 of the
        // second. Both columns begin one step under top.
        int row = first ? i + 1 : i - kInfoColumns + 1;
        // Each value is labelled with the name two places further on in gIndexName2.
        panel.Add(first ? kLeft : kSecondColumn, top + kLineStep * row, kTextSize, "%s %g",
                  gIndexName2[i + 2], gLook[i]);
    }
}

void AllelePanel() {
    Panel panel;
    int shift = RightShift();
    // These positions move right with the window's extra width.
    panel.Add(670 + shift, 32, 12, "%s", "Allele Frequencies");
    for (int t = 0; t < gNumberOfTraits; t++) {
        int y = 32 + kLineStep * (t + 1);
        panel.Add(660 + shift, y, 12, "%s", gIndexName[t]);
        // The frequency is cut, not rounded, to two decimals: 0.4567 becomes 45, then 0.45.
        panel.Add(760 + shift, y, 12, "%g", static_cast<int>(gAlleleFreq[t] * 100) / 100.0);
    }
    panel.Draw();
}

struct KeyHelp {
    const char* keys;
    const char* action;
};

const KeyHelp kKeyTable[] = {
    {"Left  Right", "turn the camera"},
    {"Up  Down", "move forward / back"},
    {"K  ,", "camera up / down"},
    {".  L", "tilt up / down"},
    {"Left drag", "turn and tilt the camera"},
    {"Wheel", "move forward / back"},
    {"C", "slow camera"},
    {"T", "target mode"},
    {"R", "aim at Roduzuz or at food"},
    {"Space", "kill or remove under the crosshair"},
    {"I", "information on a Vobble"},
    {"A", "allele frequencies"},
    {"V", "live chart"},
    {"O", "overlay on / off"},
    {"W", "wireframe"},
    {"G", "field on / off"},
    {"P", "pause / resume"},
    {"+  -", "faster / slower (steps per frame)"},
    {"H", "this key table"},
    {"Esc", "stop the run"},
};

const int kHelpLeft = 200, kHelpTop = 110, kHelpStep = 18, kHelpActions = 120;

void HelpPanel() {
    Panel panel;
    int x = kHelpLeft + CentreShift();
    panel.Add(x, kHelpTop, kTextSize, "%s", "KEYS  (H to close)");
    // The first row sits half a step under the heading, then each row a full step lower: the first
    // lands at 110 + 9 + 18 = 137.
    int y = kHelpTop + kHelpStep / 2;
    for (const KeyHelp& k : kKeyTable) {
        y += kHelpStep;
        panel.Add(x, y, kTextSize, "%s", k.keys);
        panel.Add(x + kHelpActions, y, kTextSize, "%s", k.action);
    }
    panel.Draw();
}

// One centred line on its backing.
void CentredLine(int y, int size, const char* text) {
    Panel panel;
    // The line is centred by its advance across the whole overlay width.
    panel.Add((gOverlayWidth - TextWidth(text, size)) / 2, y, size, "%s", text);
    panel.Draw();
}

double Now() {
    // A steady clock does not go back, so changes to the wall clock do not move a confirmation's
    // deadline.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Holds the text on show, the steady-clock second at which it disappears, the count it shows, and
// whether that count is of kills (true) or of food removed.
struct Confirmation {
    std::string text;
    double until = 0;
    int count = 0;
    bool roduzuz = true;
} gConfirmation;

void BannerText(int x, const char* text) {
    BeginOverlay();
    // Drawn straight with DrawText2, 280 units down at size 28, with no panel backing.
    DrawText2(x + CentreShift(), 280, text, 28);
    EndOverlay();
}

}  // namespace

int OverlayWidth() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport with no height falls back to the configured width instead of dividing by zero.
    if (viewport[3] <= 0) return gScreenWidth;
    return static_cast<int>(static_cast<double>(viewport[2]) * gScreenHeight / viewport[3]);
}

int TextWidth(const char* text, int size) {
    int width = 0;
    for (const char* p = text; *p; p++) {
        int c = static_cast<unsigned char>(*p);
        // Bytes above 126 add nothing, which keeps reads of gLetterWidth within 0..126. Example:
        // size 16 and a letter width of 0.5 add 8.
        if (c <= 126) width += static_cast<int>(size * gLetterWidth[c]);
    }
    return width;
}

int DrawText2(int x, int y, const char* text, int size) {
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The blend uses one for the source and one minus the source colour for the destination. Light
    // font texels brighten what lies behind; black ones leave it as it was.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glPushAttrib(GL_TEXTURE_BIT);
    BindTexture(kFontTexture);

    size_t length = std::strlen(text);
    std::vector<GLint> cells;
    std::vector<GLint> places;
    // Each glyph takes eight integers in each array: four corners of two coordinates.
    cells.reserve(8 * length);
    places.reserve(8 * length);
    for (size_t i = 0; i < length; i++) {
        int c = static_cast<unsigned char>(text[i]);
        if (c > 126) c = 0;  // outside the font: no glyph, no advance
        // Codes below 33, space among them, get no quad but still advance x.
        if (c >= 33) {
            // Cells of the 16 by 16 grid start at code 33, with rows counting down from 13.
            // Example: 'A' (65) gives 32, so column 0 and row 11, with cell corners (0, 11)..(1,
            // 12).
            int col = (c - 33) % 16;
            int row = 13 - (c - 33) / 16;
            // The quad's top screen corners take row + 1, since texture t grows upward while y
            // grows downward.
            const GLint quadCells[8] = {col, row + 1, col, row, col + 1, row, col + 1, row + 1};
            const GLint quadPlaces[8] = {x, y, x, y + size, x + size, y + size, x + size, y};
            cells.insert(cells.end(), quadCells, quadCells + 8);
            places.insert(places.end(), quadPlaces, quadPlaces + 8);
        }
        x += static_cast<int>(size * gLetterWidth[c]);
    }

    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Scaling the texture matrix by 1/16 turns whole cell numbers into texture coordinates. The
    // scale is popped after drawing.
    glScalef(0.0625f, 0.0625f, 0.0625f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_INT, 0, cells.data());
    glVertexPointer(2, GL_INT, 0, places.data());
    // One draw covers the whole string. The count is of vertices, at two integers each.
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(places.size() / 2));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    // Pops the texture bit, then the colour-buffer bit, the reverse of the pushes.
    glPopAttrib();
    glPopAttrib();
    return size;
}

void RenderOverlay() {
    BeginOverlay();
    Panel figures;
    int y = 0;
    // Figures start at y = 0, so the first line sits at 14 and each later one 14 lower.
    figures.Line(y, "FPS %2.0f", gFPS);
    figures.Line(y, "Time %.02f of %g", gMasterClock, gStopTime);
    figures.Line(y, "Rep/Total %d/%d", gReplicateCounter, gReplicates);
    figures.Line(y, "Total New %u", static_cast<unsigned>(gTotalNewRoduzuz));
    figures.Line(y, "#Roduzuz %d", gNumberOfRoduzuz);
    for (const MeasureRow* m : OverlayMeasures()) figures.Line(y, "%s %2.2f", m->overlay, MeasureValue(*m));
    if (gTargetMode) figures.Line(y, "TARGET MODE - %s", gVobbleTarget ? "Vobble" : "Resource");
    if (gSlowCamera) figures.Line(y, "%s", "Slow Camera - ON");
    if (gStepsPerFrame != 1) figures.Line(y, "Steps/Frame %d", gStepsPerFrame);
    // The record joins this panel, one step under its last line, so one backing covers both.
    if (gVobbleInfo && gLookFound) InformationPanel(figures, y);
    figures.Draw();
    if (gVobbleInfo && !gLookFound) {
        // Where the record would start, on a backing of its own.
        Panel nothing;
        nothing.Line(y, "%s", "Nothing here");
        nothing.Draw();
    }
    if (gAlleleLook) AllelePanel();
    // Bottom left: the seed, which with the settings file repeats the run.
    Panel seed;
    // Line adds 14 first, so the seed's cell ends at the window's bottom. With gScreenHeight 600,
    // y is 584 and the cell spans 584..600.
    int bottom = gScreenHeight - kTextSize - kLineStep;
    seed.Line(bottom, "Seed %u", RandSeed());
    seed.Draw();
    EndOverlay();
}

void RenderMarks() {
    bool confirming = Now() < gConfirmation.until;
    // With nothing to show, it returns before BeginOverlay and leaves the projection untouched.
    if (!gPauseAction && !confirming && !gHelpShown) return;
    BeginOverlay();
    if (gPauseAction) CentredLine(24, 28, "PAUSED");
    if (confirming) CentredLine(gScreenHeight - 60, kTextSize, gConfirmation.text.c_str());
    if (gHelpShown) HelpPanel();
    EndOverlay();
}

void ConfirmTarget(int count, bool roduzuz) {
    double now = Now();
    bool showing = now < gConfirmation.until;
    // Holding Space keeps the count of what it did, not the empty frames after.
    if (showing && count == 0) return;
    // Another use of the same kind within the time adds to the shown count; a use of the other
    // kind starts a new count. Example: 2 killed, then 1 more within 2.5 s, shows "Killed 3
    // Roduzuz".
    if (showing && gConfirmation.roduzuz == roduzuz) count += gConfirmation.count;
    char text[64];
    if (count == 0)
        std::snprintf(text, sizeof text, "Nothing to %s under the crosshair",
                      roduzuz ? "kill" : "remove");
    else if (roduzuz)
        std::snprintf(text, sizeof text, "Killed %d %s", count, count == 1 ? "Vobble" : "Roduzuz");
    else
        std::snprintf(text, sizeof text, "Removed %d food item%s", count, count == 1 ? "" : "s");
    // Each accepted call moves the deadline to 2.5 s from now, so quick uses keep the message up.
    gConfirmation = {text, now + kConfirmationSeconds, count, roduzuz};
}

const char* CurrentConfirmation() {
    // The pointer is into gConfirmation's text and holds only until the next ConfirmTarget or
    // ClearConfirmation.
    return Now() < gConfirmation.until ? gConfirmation.text.c_str() : "";
}

// Resets to the defaults, with deadline 0 and count 0, so the next use starts a new count.
void ClearConfirmation() { gConfirmation = Confirmation(); }

void DrawBanner(bool complete) {
    // Each banner gets its own overlay bracket, 28 units high, with x offset by the centre shift.
    if (complete)
        BannerText(115, "S I M U L A T I O N    C O M P L E T E");
    else
        BannerText(105, "S I M U L A T I O N    T E R M I N A T E D");
}
