// Display tests of the 3-D view under Xvfb: texture loading, the field and its
// models, the crosshair and the text overlay, read back from the frame.
//
// The tests draw with their own texture files: quadrant images for the tile
// and the block, solid colours for the rest, and a font whose every glyph is a
// marker column with the glyph's code in bits beside it, so that text drawn by
// the overlay can be read back character by character.
//
// Started as `gui_view --drive ...` the program instead runs the real view
// (see Drive below); tests/e2e/e2e_view.sh uses that.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

#include "chart/gui/ResultsWindow.h"
#include "chart/gui/ViewChart.h"
#include "ViewTestSupport.h"
#include "output/DataFiles.h"
#include "platform/Random.h"
#include "run/Schedule.h"
#include "view/Draw.h"
#include "view/gui/Graphics.h"
#include "view/Overlay.h"
#include "view/TextureManager.h"

using namespace viewtest;

// Declared here so that main can hand the whole program to it when the first argument is --drive;
// it is defined after the tests.
int Drive(int argc, char** argv);

namespace {

// Folder the test textures are written to, set once by main to the executable's folder plus the
// texture folder name; PathOf joins file names onto it.
std::string gFolder;

// Entry k - 1 is the file of texture number k, the index WriteTestTextures and
// LaterFilesKeepTheirNumbersWhenOneFails both use; number 13, texture301.tga, is the 256-pixel
// font, the rest are 8 by 8.
const char* const kFiles[13] = {
    "texture1.tga",  "texture4.tga",  "texture5.tga",  "texture6.tga",  "texture7.tga",
    "texture8.tga",  "texture9.tga",  "texture11.tga", "texture12.tga", "texture23.tga",
    "texture24.tga", "texture25.tga", "texture301.tga"};

// Exact colours that the tile and block quadrants carry and that the scene tests compare read-back
// pixels against.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
const Rgb kYellow{255, 255, 0}, kMagenta{255, 0, 255}, kCyan{0, 255, 255}, kGrey{128, 128, 128};
// 0.4 * 255 = 102 and 0.9 * 255 = 229.5, read back as 230; a spot that shows this colour has
// nothing drawn over the cleared sky.
const Rgb kSky{102, 102, 230};  // the view's clear colour 0.4, 0.4, 0.9

// Splits an 8 by 8 texture at 4 in both directions, t below 4 being the low half; for example s =
// 5, t = 2 gives lowRight.
Rgb Quadrant(int s, int t, Rgb lowLeft, Rgb lowRight, Rgb highLeft, Rgb highRight) {
    if (t < 4) return s < 4 ? lowLeft : lowRight;
    return s < 4 ? highLeft : highRight;
}

// Font cell: a marker column (cell column 0, glyph rows 2..13 from the top)
// and, in column 1, bit b of (code - 32) at glyph row 3 + b.
bool FontInk(int s, int t) {
    // The 256 font is 16 by 16 cells of 16 texels; j counts from the top of a cell, while row
    // counts from t = 0. Only cell rows 8..13 hold glyphs: row 13 column 0 is code 33, so 'A' (65)
    // sits in row 11 column 0, and codes past 126 stay blank. For 'A', 65 - 32 = 33 has bits 0 and
    // 5 set, so column 1 is inked at j = 3 and j = 8.
    int col = s / 16, row = t / 16, i = s % 16, j = 15 - t % 16;
    if (row < 8 || row > 13) return false;
    int code = 33 + col + (13 - row) * 16;
    if (code > 126) return false;
    if (i == 0) return j >= 2 && j <= 13;
    if (i == 1 && j >= 3 && j <= 9) return ((code - 32) >> (j - 3)) & 1;
    return false;
}

// Solid textures get a colour made from their number; texture 3, for example, is {60, 205, 90}.
// For the numbers 2..12 that reach the default case, no channel leaves 0..255.
Rgb TestTexel(int number, int s, int t) {
    switch (number) {
        case 1: return Quadrant(s, t, kRed, kGreen, kBlue, kWhite);
        case 4: return Quadrant(s, t, kYellow, kMagenta, kCyan, kGrey);
        case 13: return FontInk(s, t) ? kWhite : Rgb{0, 0, 0};
        default:
            return {static_cast<unsigned char>(20 * number),
                    static_cast<unsigned char>(250 - 15 * number),
                    static_cast<unsigned char>(60 + 10 * number)};
    }
}

std::vector<unsigned char> TestTexture(int number) {
    // At 256 texels each of the 16 font cells is 16 texels wide; at 8 the quadrant split at 4
    // falls in the middle.
    int size = number == 13 ? 256 : 8;
    return TgaBytes(size, size, 24, [number](int s, int t) { return TestTexel(number, s, t); });
}

std::string PathOf(const std::string& name) { return gFolder + "/" + name; }

// Run by main before any test, and again by LaterFilesKeepTheirNumbersWhenOneFails to restore the
// file it removes.
void WriteTestTextures() {
    for (int k = 1; k <= 13; k++) WriteFile(PathOf(kFiles[k - 1]), TestTexture(k));
}

// ---- frames ----

void Clear(float r, float g, float b) {
    // Depth is cleared with the colour, so that each test's scene is depth-tested against an empty
    // buffer rather than the previous test's.
    glClearColor(r, g, b, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Looking straight down from (x, y, z): field x to the right, y up.
void CameraAbove(double x, double y, double z) {
    // Tilt and orientation 0 give the straight-down view that ScreenX and ScreenY assume, with an
    // 800 by 600 window.
    gCameraPosX = x;
    gCameraPosY = y;
    gCameraPosZ = z;
    gCameraTilt = 0;
    gCameraOrientation = 0;
    changeSize(800, 600);
    SetCamera2();
}

// Window pixel of a field point under CameraAbove (45 degree field of view).
int ScreenX(double x, double depth) {
    // Half the 45 degree field is pi / 8, so at a given depth the 300 pixels from the centre to
    // the edge cover depth * tan(pi / 8) field units. For example, with the camera at x 250, x =
    // 325 at depth 400 gives 400 + 75 * 300 / 165.7, which is 535. Rows count from the window's
    // bottom, with y up.
    return static_cast<int>(400 + (x - gCameraPosX) * 300 / (depth * std::tan(M_PI / 8)));
}
// Same scale as ScreenX, because the field of view is vertical and pixels are square.
int ScreenY(double y, double depth) {
    return static_cast<int>(300 + (y - gCameraPosY) * 300 / (depth * std::tan(M_PI / 8)));
}

// Overlay units as Frame reads them: 800 by 600 with y down. Depth testing is off so text lands
// over anything already drawn, and the colour is white so the font's texels come through
// unchanged.
void OverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
}

// The whole frame, addressed in overlay units (y down, one unit a pixel).
class Frame {
public:
    // The frame is read once, here; a Frame built before drawing keeps the old pixels, so every
    // test builds one after its drawing.
    Frame() : pixels_(800 * 600 * 4) {
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    int Red(int x, int y) const {
        // Anything outside the window reads as dark, which lets MarkerStarts look one pixel left
        // of x = 0.
        if (x < 0 || x >= 800 || y < 0 || y >= 600) return 0;
        // GL returns rows from the bottom, so overlay row y is stored as row 599 - y.
        return pixels_[4 * ((599 - y) * 800 + x)];
    }
    // Only the red channel counts: white and yellow are lit, kGrey's 128 is not.
    bool Lit(int x, int y) const { return Red(x, y) > 128; }

    // Left edges of glyph markers of a size-16 line with its top at y.
    std::vector<int> MarkerStarts(int y, int from = 0, int to = 800) const {
        std::vector<int> starts;
        // A marker start is lit at glyph rows 2, 8 and 13 and dark one pixel to the left, so a
        // marker drawn wider than a pixel still counts once.
        for (int x = from; x < to; x++)
            if (Lit(x, y + 2) && Lit(x, y + 8) && Lit(x, y + 13) && !Lit(x - 1, y + 8))
                starts.push_back(x);
        return starts;
    }

    // The text of a size-16 line, spaces restored from the gaps between glyphs.
    std::string Text(int y, int from = 0, int to = 800, int* firstX = nullptr) const {
        std::string text;
        int prevX = -1, prevCode = 0;
        // Spaces leave no marker, because code 32 has no ink, so only printing glyphs are found
        // here; leading spaces are not restored.
        for (int x : MarkerStarts(y, from, to)) {
            int code = 32;
            // Column 1 holds code - 32 in rows 3..9, so starting from 32 and adding the lit bits
            // gives the code back.
            for (int b = 0; b < 7; b++)
                if (Lit(x + 1, y + 3 + b)) code += 1 << b;
            if (prevX < 0) {
                if (firstX) *firstX = x;
            } else {
                // The advance expected after the previous glyph is its letter width at size 16,
                // truncated. In "FPS 60", S starts at 41 with an advance of 11 and 6 starts at 58,
                // so the gap of 6 is exactly one space; any gap that is not a whole number of
                // spaces, or is negative, adds '?'.
                int gap = x - prevX - static_cast<int>(16 * gLetterWidth[prevCode]);
                int space = static_cast<int>(16 * gLetterWidth[' ']);
                if (gap < 0 || gap % space != 0) text += '?';
                text.append(gap > 0 ? gap / space : 0, ' ');
            }
            text += static_cast<char>(code);
            prevX = x;
            prevCode = code;
        }
        return text;
    }

    // Glyphs of a size-12 line (minified font): runs of marker pixels on a
    // glyph row that holds only the markers.
    int SmallGlyphs(int y, int from, int to) const {
        // Minified glyphs blur, so a lower threshold than Lit's is used; y + 9 is a row with no
        // code bits in it, so each rising edge there is one glyph's marker.
        int runs = 0;
        for (int x = from; x < to; x++)
            if (Red(x, y + 9) > 100 && Red(x - 1, y + 9) <= 100) runs++;
        return runs;
    }

private:
    std::vector<unsigned char> pixels_;
};

// ---- textures ----

struct TgaCase {
    // The name shows in SCOPED_TRACE, and accepted is what LoadTGA must return for these bytes.
    const char* name;
    std::vector<unsigned char> bytes;
    bool accepted;
};

// The vector is taken by value, so each case edits its own copy and nested calls change two bytes.
std::vector<unsigned char> Edited(std::vector<unsigned char> bytes, size_t at, unsigned char value) {
    bytes[at] = value;
    return bytes;
}

// Every texel of the 4 by 2 test image differs: red is 0..180 across s, green 0 or 100 across t.
Rgb Gradient(int s, int t) {
    return {static_cast<unsigned char>(60 * s), static_cast<unsigned char>(100 * t), 200};
}

// The name is generated and kept, so two calls with nothing in between return consecutive names;
// the TGA test relies on that to see whether LoadTGA generated one.
GLuint NextFreeName() {
    GLuint name;
    glGenTextures(1, &name);
    return name;
}

TEST(Textures, TgaFilesAreAcceptedOnlyInTheUncompressedTrueColourLayout) {
    std::vector<unsigned char> rgb = TgaBytes(4, 2, 24, Gradient);
    // A 32-bit image whose alpha bytes are 77, which the read-back texels must keep.
    std::vector<unsigned char> rgba = TgaBytes(4, 2, 32, Gradient, 77);
    std::vector<unsigned char> shortData = TgaBytes(64, 64, 24, Gradient);
    // 64 by 64 by 24 needs 12288 pixel bytes; one fewer must be refused.
    shortData.pop_back();
    // The edited offsets are TGA header fields: 0 the identification length, 1 the colour map
    // type, 2 the image type, 8 the x origin, 12..13 the width, 14..15 the height and 16 the bits
    // per pixel.
    const TgaCase cases[] = {
        {"24-bit", rgb, true},
        {"32-bit with alpha", rgba, true},
        {"run-length compressed (type 10)", Edited(rgb, 2, 10), false},
        {"colour-mapped", Edited(rgb, 1, 1), false},
        {"with an identification field", Edited(rgb, 0, 4), false},
        {"non-zero x origin", Edited(rgb, 8, 1), false},
        {"zero width", Edited(Edited(rgb, 12, 0), 13, 0), false},
        {"zero height", Edited(Edited(rgb, 14, 0), 15, 0), false},
        {"16-bit", Edited(rgb, 16, 16), false},
        {"8-bit", Edited(rgb, 16, 8), false},
        {"64 x 64 x 24 with one pixel byte short", shortData, false},
        {"header cut after 15 bytes", std::vector<unsigned char>(rgb.begin(), rgb.begin() + 15), false},
        {"header cut after 10 bytes", std::vector<unsigned char>(rgb.begin(), rgb.begin() + 10), false},
    };
    // Packing with alignment 1 makes glGetTexImage write the texels with no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(PathOf("case.tga"), c.bytes);
        TextureImage image{};
        // Taken just before the load, so for a refused file the next name must be before + 1.
        GLuint before = NextFreeName();
        bool loaded = LoadTGA(&image, "case.tga");
        EXPECT_EQ(loaded, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(NextFreeName(), before + 1) << "a refused file must not take a GL name";
            continue;
        }
        bool alpha = image.bpp == 32;
        EXPECT_EQ(image.width, 4u);
        EXPECT_EQ(image.height, 2u);
        // An accepted load must leave imageData null.
        EXPECT_EQ(image.imageData, nullptr) << "the pixels are freed once GL has them";
        glBindTexture(GL_TEXTURE_2D, image.texID);
        GLint alphaBits = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        EXPECT_EQ(alphaBits > 0, alpha);
        std::vector<unsigned char> texels(4 * 2 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        for (int t = 0; t < 2; t++) {
            for (int s = 0; s < 4; s++) {
                const unsigned char* p = &texels[4 * (t * 4 + s)];
                EXPECT_EQ((Rgb{p[0], p[1], p[2]}), Gradient(s, t)) << "texel " << s << "," << t;
                EXPECT_EQ(p[3], alpha ? 77 : 255);
            }
        }
    }
    // A file that does not exist is refused as well.
    EXPECT_FALSE(LoadTGA(&texture, "no-such-file.tga"));
    std::remove(PathOf("case.tga").c_str());
}

TEST(Textures, LaterFilesKeepTheirNumbersWhenOneFails) {
    // Removing one file in the middle shows whether the textures after it keep their numbers.
    std::remove(PathOf("texture5.tga").c_str());  // number 3
    // A missing file still lets LoadGLTextures succeed, with number 3 left at name 0.
    EXPECT_TRUE(LoadGLTextures());
    EXPECT_EQ(gTextureName[3], 0u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int k = 1; k <= 13; k++) {
        if (k == 3) continue;
        SCOPED_TRACE(kFiles[k - 1]);
        ASSERT_NE(gTextureName[k], 0u);
        BindTexture(k);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        // The test textures are square, and with alignment 1 an RGB row is exactly width * 3
        // bytes.
        std::vector<unsigned char> texels(width * width * 3);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        // The first texel of every test texture is distinct (red, yellow, black, or the number's
        // solid colour), so a texture loaded under the wrong number would fail here.
        EXPECT_EQ((Rgb{texels[0], texels[1], texels[2]}), TestTexel(k, 0, 0));
    }
    // Puts texture5.tga back and reloads, so the later tests have all 13 textures.
    WriteTestTextures();
    EXPECT_TRUE(LoadGLTextures());
    EXPECT_NE(gTextureName[3], 0u);
}

// ---- scene ----

TEST(Scene, TileAndBlockShowTheirTexturesWhereTheyLie) {
    // As the spots below show, the first entry is a tile on the ground over 100..200 with texture
    // 1's quadrants, and the second a block whose top at height 100 covers 250..350 with texture
    // 4's.
    gBlocks = {{100, 100, 1, 0}, {250, 100, 4, 1}};
    Clear(0.4f, 0.4f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    // With the eye at height 500 a point at height z lies 500 - z deep, as the loop computes.
    CameraAbove(250, 150, 500);
    // White, so the texels show at their own colour.
    glColor3f(1, 1, 1);
    DrawBlocks();
    struct Spot {
        double x, y, z;
        Rgb colour;
    };
    // Tile: s along x, t along y. Block top: s along x, t falling with y.
    const Spot spots[] = {
        {125, 125, 0, kRed},    {175, 125, 0, kGreen},  {125, 175, 0, kBlue},
        {175, 175, 0, kWhite},  {275, 125, 100, kCyan}, {325, 125, 100, kGrey},
        {275, 175, 100, kYellow}, {325, 175, 100, kMagenta}, {60, 150, 0, kSky},
    };
    for (const Spot& s : spots) {
        int px = ScreenX(s.x, 500 - s.z), py = ScreenY(s.y, 500 - s.z);
        EXPECT_EQ(PixelAt(px, py), s.colour) << "field point " << s.x << "," << s.y << "," << s.z;
    }
    gBlocks.clear();
}

// Only the fields these tests read are set; gender 1 is male and 2 female in the cases below.
Vobble MakeVobble(int x, int y, double age, double gender, double fert, int size, double adult) {
    Vobble v;
    v.X = x;
    v.Y = y;
    v.IntSize = size;
    v.Record[kAge] = age;
    v.Record[kGender] = gender;
    v.Record[kFertFlag] = fert;
    v.Record[kAdultSize] = adult;
    v.Record[kDir] = 90;
    return v;
}

TEST(Scene, ModelFollowsGenderFertilityAndSize) {
    struct Case {
        const char* name;
        double gender, fert;
        int size;
        double adult;
        int list;
    } cases[] = {
        {"adult male", 1, 0, 5, 5, 65},
        {"male still growing", 1, 0, 5, 7, 75},
        {"juvenile female", 2, 1, 3, 8, 73},
        {"female not fertile", 2, 2, 10, 10, 50},
        {"fertile female", 2, 3, 1, 1, 51},
        {"no gender", 0, 0, 4, 4, 0},
        {"female without a fertility state", 2, 0, 4, 4, 0},
    };
    // BodyListFor picks a display list from gender, fertility state, size and adult size; 0, which
    // a gender of 0 or a female with fertility state 0 gives, means no model is drawn.
    for (const Case& c : cases)
        EXPECT_EQ(BodyListFor(MakeVobble(0, 0, 1, c.gender, c.fert, c.size, c.adult)), c.list) << c.name;
}

TEST(Scene, EggsAndBodiesAreDrawnWhereTheyStand) {
    // The male stands at (150, 150), the egg (age 0) at (300, 150) and the genderless one at (220,
    // 220); each carries a different colour field.
    Vobble male = MakeVobble(150, 150, 5, 1, 0, 5, 5);
    male.Record[kColor1] = 1;
    Vobble egg = MakeVobble(300, 150, 0, 2, 1, 0, 5);
    egg.Record[kColor2] = 1;
    Vobble ghost = MakeVobble(220, 220, 5, 0, 0, 5, 5);
    ghost.Record[kColor3] = 1;
    gRoduzuz = {male, egg, ghost};
    Clear(0.4f, 0.4f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    CameraAbove(250, 150, 500);
    DrawRoduzuz();
    // The male's head is sampled 10 above the ground, at depth 490, and the egg on the ground, at
    // depth 500.
    Rgb head = PixelAt(ScreenX(150, 490), ScreenY(150, 490));
    EXPECT_GT(head.r, 40) << head;  // red, darkened by the head texture
    EXPECT_EQ(head.g, 0);
    EXPECT_EQ(head.b, 0);
    Rgb shell = PixelAt(ScreenX(300, 500), ScreenY(150, 500));
    EXPECT_EQ(shell.r, 0);
    EXPECT_GT(shell.g, 40) << shell;
    EXPECT_EQ(PixelAt(ScreenX(220, 490), ScreenY(220, 490)), kSky) << "no model without a gender";

    gRoduzuz = {male};
    DrawRoduzuz();
    // The current colour is checked after a frame with only the male drawn.
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f) << "a body list leaves the colour black";
    gRoduzuz.clear();
}

TEST(Scene, CrosshairRingsAroundTheAimPoint) {
    Clear(0.4f, 0.4f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    CameraAbove(500, 500, 500);
    gVobbleInfo = false;
    DrawCrosshair();
    double cx, cy;
    // The aim is exact in x and within 0.2 in y, as the tolerances below allow.
    CrosshairPoint(cx, cy);
    EXPECT_NEAR(cx, 500, 1e-9);
    EXPECT_NEAR(cy, 500, 0.2);  // the coarse degree factor leaves the aim slightly off
    struct Ring {
        double radius;
        Rgb colour;
    } rings[] = {{6, kRed}, {17, kWhite}, {26, kRed}, {34, kSky}};
    for (const Ring& r : rings) {
        for (int sign : {-1, 1}) {
            EXPECT_EQ(PixelAt(ScreenX(cx + sign * r.radius, 498), ScreenY(cy, 498)), r.colour)
                << "radius " << r.radius;
            EXPECT_EQ(PixelAt(ScreenX(cx, 498), ScreenY(cy + sign * r.radius, 498)), r.colour)
                << "radius " << r.radius;
        }
    }
}

TEST(Scene, InformationLooksOnlyStrictlyWithin27OfTheAim) {
    // With the eye on the ground the aim is exactly below it.
    gCameraPosX = 400;
    gCameraPosY = 300;
    gCameraPosZ = 0;
    gCameraTilt = -45;
    gCameraOrientation = 0;
    gVobbleInfo = true;
    // Every entry starts at -1, so any entry DrawCrosshair writes shows.
    for (double& v : gLook) v = -1;
    // (427, 300) lies exactly 27 from the aim at (400, 300).
    Vobble atEdge = MakeVobble(427, 300, 11, 1, 0, 2, 2);
    Vobble inside = MakeVobble(415, 320, 22, 1, 0, 3, 3);  // distance 25
    Vobble alsoInside = MakeVobble(400, 300, 33, 1, 0, 3, 3);
    gRoduzuz = {atEdge};
    DrawCrosshair();
    EXPECT_EQ(gLook[0], -1) << "distance exactly 27 is outside";
    EXPECT_FALSE(gLookFound);
    gRoduzuz = {atEdge, inside, alsoInside};
    // The record's kPosX is set to 999, while gLook[1] must read 415: entry 1 comes from the grid
    // X, not from the record.
    gRoduzuz[1].Record[kPosX] = 999;
    DrawCrosshair();
    EXPECT_EQ(gLook[0], 22) << "the first Vobble inside is looked at";
    EXPECT_EQ(gLook[1], 415) << "entry 1 is its grid X";
    EXPECT_EQ(gLook[2], 320) << "entry 2 is its grid Y";
    EXPECT_EQ(gLook[kGender], 1);
    EXPECT_TRUE(gLookFound);
    gRoduzuz = {atEdge};
    DrawCrosshair();
    EXPECT_EQ(gLook[0], 22) << "nothing near: the last record stays";
    EXPECT_FALSE(gLookFound) << "but the overlay says there is nothing";
    gRoduzuz.clear();
    gVobbleInfo = false;
}

TEST(Scene, ReshapeToZeroHeightKeepsAFiniteProjection) {
    // With a height of 0 the aspect width / height has no finite value, yet the projection must
    // stay finite; the size is set back for the later tests.
    changeSize(800, 0);
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    for (double v : m) EXPECT_TRUE(std::isfinite(v));
    changeSize(800, 600);
}

// ---- text ----

TEST(Text, GlyphsAdvanceByTheLetterWidths) {
    struct Case {
        const char* text;
        std::vector<int> starts;
    } cases[] = {
        // F 10, P 11, S 11, space 6, 6 10: (w + 2) / 10.25 * 16, truncated.
        {"FPS 60", {20, 30, 41, 58, 68}},
        {"   X", {38}},
        {"   ", {}},
        {"i.l", {20, 24, 28}},
    };
    for (const Case& c : cases) {
        Clear(0, 0, 0);
        OverlayProjection();
        // DrawText2 returns 16, the size it was given.
        EXPECT_EQ(DrawText2(20, 100, c.text, 16), 16);
        Frame frame;
        EXPECT_EQ(frame.MarkerStarts(100), c.starts) << '"' << c.text << '"';
    }
    Clear(0, 0, 0);
    OverlayProjection();
    DrawText2(20, 100, "Rep/Total 1/8", 16);
    // Reading the whole line back also checks the spaces and '/'.
    EXPECT_EQ(Frame().Text(100), "Rep/Total 1/8");
}

// Figures whose printed form the overlay tests expect: gIndex[8] is shown as Avg Fitness, [0] as
// Rep Rate and [7] as Death Rate, each with two decimals. Every mode flag except gVobbleTarget is
// cleared, and tests call it again at their end to leave this state.
void SetOverlayFigures() {
    gFPS = 60;
    gMasterClock = 12.34;
    gStopTime = 30;
    gReplicateCounter = 2;
    gReplicates = 3;
    gTotalNewRoduzuz = 250;
    gNumberOfRoduzuz = 199;
    gIndex[8] = 1.5;
    gIndex[0] = 0.25;
    gIndex[7] = 3.5;
    gTargetMode = gSlowCamera = gVobbleInfo = gAlleleLook = false;
    gVobbleTarget = true;
}

std::vector<std::string> OverlayLines(const Frame& frame, int count) {
    std::vector<std::string> lines;
    // Lines are 14 units apart starting at 14 and are read only left of x 600, away from the
    // right-hand panel.
    for (int k = 1; k <= count; k++) lines.push_back(frame.Text(14 * k, 0, 600));
    return lines;
}

TEST(Overlay, RunFiguresAndModeLines) {
    SetOverlayFigures();
    const std::vector<std::string> figures = {
        "FPS 60",          "Time 12.34 of 30", "Rep/Total 2/3",  "Total New 250",
        "#Roduzuz 199",    "Avg Fitness 1.50", "Rep Rate 0.25", "Death Rate 3.50"};
    struct Case {
        bool target, vobbles, slow;
        std::vector<std::string> extra;
    } cases[] = {
        {false, true, false, {"", ""}},
        {true, true, false, {"TARGET MODE - Vobble", ""}},
        {true, false, true, {"TARGET MODE - Resource", "Slow Camera - ON"}},
        {false, true, true, {"Slow Camera - ON", ""}},
    };
    for (const Case& c : cases) {
        gTargetMode = c.target;
        gVobbleTarget = c.vobbles;
        gSlowCamera = c.slow;
        Clear(0, 0, 0);
        RenderOverlay();
        std::vector<std::string> expected = figures;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(OverlayLines(Frame(), 10), expected);
    }
    SetOverlayFigures();
}

// The seed of the run stands in the bottom left corner, apart from the figures.
TEST(Overlay, SeedInTheBottomLeftCorner) {
    SetOverlayFigures();
    // The largest 32-bit seed must print in full.
    SRand(4294967295u);
    Clear(0, 0, 0);
    RenderOverlay();
    EXPECT_EQ(Frame().Text(gScreenHeight - 16, 0, 600), "Seed 4294967295");
    EXPECT_EQ(OverlayLines(Frame(), 3).back(), "Rep/Total 2/3");
}

TEST(Overlay, InformationPanelStartsBelowTheLastModeLine) {
    SetOverlayFigures();
    // Entry i reads i + 0.5, so each label's value tells its index: Age is entry 0, Dir 12,
    // AdultSize 25, ResAtt.LNG.Sm 26, CauseDth 38.
    for (int i = 0; i < 40; i++) gLook[i] = i + 0.5;
    gVobbleInfo = gTargetMode = gLookFound = true;
    for (bool slow : {false, true}) {
        gSlowCamera = slow;
        // Target mode is on, so there is one mode line (row 9 at 126 = 14 * 9) or, with the slow
        // camera, two (row 10 at 140); the panel starts at that line.
        int top = slow ? 140 : 126;
        Clear(0, 0, 0);
        RenderOverlay();
        Frame frame;
        EXPECT_EQ(frame.Text(top + 14, 0, 223), "Age 0.5");
        EXPECT_EQ(frame.Text(top + 14 * 13, 0, 223), "Dir 12.5");
        EXPECT_EQ(frame.Text(top + 14 * 26, 0, 223), "AdultSize 25.5");
        EXPECT_EQ(frame.Text(top + 14, 223, 660), "ResAtt.LNG.Sm 26.5");
        EXPECT_EQ(frame.Text(top + 14 * 13, 223, 660), "CauseDth 38.5");
        // Columns split at x 223: 26 entries on the left, 13 on the right.
        EXPECT_EQ(frame.Text(top + 14 * 27, 0, 660), "") << "26 entries in the first column";
        EXPECT_EQ(frame.Text(top + 14 * 14, 223, 660), "") << "13 in the second";
    }
    // Nothing under the crosshair: a short line instead of a record.
    gLookFound = false;
    gSlowCamera = false;
    Clear(0, 0, 0);
    RenderOverlay();
    Frame frame;
    EXPECT_EQ(frame.Text(126 + 14, 0, 660), "Nothing here");
    EXPECT_EQ(frame.Text(126 + 14 * 2, 0, 660), "");
    EXPECT_EQ(frame.Text(126 + 14 * 13, 0, 660), "");
    SetOverlayFigures();
}

TEST(Overlay, AllelePanelCutsFrequenciesToTwoDecimals) {
    SetOverlayFigures();
    gAlleleLook = true;
    // "0.45", "1", "0.99", "0": glyph counts tell truncation from rounding.
    const double freq[] = {0.4567, 1, 0.999, 0};
    // Counts of the drawn glyphs: 0.999 giving 4 ("0.99") rather than 1 shows it is cut, not
    // rounded.
    const int glyphs[] = {4, 1, 4, 1};
    for (int t = 0; t < gNumberOfTraits; t++) gAlleleFreq[t] = t < 4 ? freq[t] : 0.5;
    Clear(0, 0, 0);
    RenderOverlay();
    Frame frame;
    // The heading sits at 32, and trait rows follow 14 apart, names left of x 758 and frequencies
    // right of it.
    EXPECT_GT(frame.SmallGlyphs(32, 670, 800), 10) << "heading";
    for (int t = 0; t < gNumberOfTraits; t++) {
        int y = 32 + 14 * (t + 1);
        EXPECT_GT(frame.SmallGlyphs(y, 660, 758), 3) << "name of trait " << t;
        if (t < 4) {
            EXPECT_EQ(frame.SmallGlyphs(y, 758, 800), glyphs[t]) << "frequency " << freq[t];
        }
    }
    // A row 24 would be a 24th trait.
    EXPECT_EQ(frame.SmallGlyphs(32 + 14 * 24, 600, 800), 0) << "23 traits, no more";
    gAlleleLook = false;
}

// ---- defects once seen in the view ----

TEST(Scene, FinsShowTheOrganismsOwnColour) {
    Clear(0.4f, 0.4f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    changeSize(800, 600);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A side view, at the model's height, so the fin stands out against the sky.
    gluLookAt(-20, -100, 10, -20, 0, 10, 0, 0, 1);  // from the side, level with the body
    glColor3f(0, 1, 0);
    glPushMatrix();
    // Scaling by 10 moves the model's (-2.8, 0, 1.4) to (-28, 0, 14), the point projected below.
    glScalef(10, 10, 10);
    glCallList(kListBodies + 2);  // adult male
    glPopMatrix();
    // A point of the fin above the abdomen and the thorax: (-2.8, 0, 1.4) of
    // the model.
    double model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(-28, 0, 14, model, projection, viewport, &wx, &wy, &wz);
    // Green is the colour set before the list; the fin must show it.
    EXPECT_EQ(PixelAt(static_cast<int>(wx), static_cast<int>(wy)), kGreen);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing is on again after the body";
}

// Counts lit pixels in the half-open rectangle, from a frame read at the time of the call.
int LitCount(int x0, int y0, int x1, int y1) {
    Frame frame;
    int lit = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) lit += frame.Lit(x, y);
    return lit;
}

TEST(Overlay, TextAndBannersAreFilledInWireframeMode) {
    SetOverlayFigures();
    std::vector<std::string> filled[2];
    int banner[2];
    // The overlay and banner are drawn once in fill mode and once in line mode; the wireframe
    // results must equal the filled ones.
    for (int wire = 0; wire < 2; wire++) {
        glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
        Clear(0, 0, 0);
        RenderOverlay();
        filled[wire] = OverlayLines(Frame(), 8);
        Clear(0, 0, 0);
        DrawBanner(false);
        // The banner region, rows 250..330.
        banner[wire] = LitCount(0, 250, 800, 330);
        GLint mode[2];
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], wire ? GL_LINE : GL_FILL) << "the view's mode is given back";
    }
    // Fill mode is restored so the later tests draw filled polygons.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(filled[1], filled[0]);
    EXPECT_EQ(filled[1][0], "FPS 60");
    EXPECT_GT(banner[0], 500);
    EXPECT_EQ(banner[1], banner[0]);
}

// ---- marks over the view: the paused mark, confirmations, the key table ----

TEST(Overlay, PausedMarkShowsOnlyWhilePausedCentredAtAnySize) {
    for (int h : {600, 400}) {
        SCOPED_TRACE(h);
        glViewport(0, 0, 800, h);
        // The viewport sits at the bottom of the window, so in y-down frame rows it begins at 600
        // - h.
        int top = 600 - h;  // frame rows above the viewport
        double scale = h / 600.0;
        for (bool paused : {false, true}) {
            gPauseAction = paused;
            Clear(0, 0, 0);
            RenderMarks();
            Frame frame;
            int lit = 0, left = 800, right = 0, low = 600, high = 0;
            for (int y = top; y < 600; y++) {
                for (int x = 0; x < 800; x++) {
                    if (!frame.Lit(x, y)) continue;
                    lit++;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
            }
            if (!paused) {
                EXPECT_EQ(lit, 0);
                continue;
            }
            // The lit area shrinks with the square of the scale.
            EXPECT_GT(lit, 100 * scale * scale);
            EXPECT_NEAR((left + right) / 2.0, 400, 12) << "centred";
            // Letters of size 28 from 24 units down: within 24 .. 52 units.
            EXPECT_GE(low, top + 24 * scale - 1);
            EXPECT_LE(high, top + 52 * scale + 1);
            // The width may be off by up to one glyph height.
            EXPECT_NEAR(right - left, TextWidth("PAUSED", 28) * scale, 28 * scale)
                << "as wide as it is high, in proportion";
        }
    }
    // Restores the full viewport and the unpaused state for the tests after.
    glViewport(0, 0, 800, 600);
    gPauseAction = false;
}

TEST(Overlay, KeyTableAndConfirmationReadOverTheView) {
    gHelpShown = true;
    ClearConfirmation();
    // With 2 and true the confirmation reads "Killed 2 Roduzuz", as checked below.
    ConfirmTarget(2, true);
    Clear(0, 0, 0);
    RenderMarks();
    Frame frame;
    // Table rows are 18 apart from 137; keys are read in 190..315 and their meanings in 315..700.
    EXPECT_EQ(frame.Text(110, 190, 700), "KEYS  (H to close)");
    EXPECT_EQ(frame.Text(137, 190, 315), "Left  Right");
    EXPECT_EQ(frame.Text(137, 315, 700), "turn the camera");
    EXPECT_EQ(frame.Text(137 + 18 * 12, 190, 315), "V");
    EXPECT_EQ(frame.Text(137 + 18 * 17, 190, 315), "+  -");
    EXPECT_EQ(frame.Text(137 + 18 * 18, 190, 315), "H");
    EXPECT_EQ(frame.Text(137 + 18 * 19, 315, 700), "stop the run");
    int x = 0;
    EXPECT_EQ(frame.Text(540, 0, 800, &x), "Killed 2 Roduzuz");
    // x is the first marker; adding half the text width must land within 3 of the centre, 400.
    EXPECT_NEAR(x + TextWidth("Killed 2 Roduzuz", 16) / 2.0, 400, 3) << "centred";
    gHelpShown = false;
    ClearConfirmation();
    Clear(0, 0, 0);
    RenderMarks();
    // With the table hidden and the confirmation cleared, nothing at all is drawn.
    EXPECT_EQ(LitCount(0, 0, 800, 600), 0);
}

// Red of the pixel at overlay units (u, v) in a viewport of height h from the
// bottom left corner of the window.
int RedAtUnits(double u, double v, int h) {
    // One overlay unit is h / 600 pixels; v counts down, while PixelAt counts rows up from the
    // bottom.
    double scale = h / 600.0;
    return PixelAt(static_cast<int>(u * scale), h - 1 - static_cast<int>(v * scale)).r;
}

TEST(Overlay, PanelsStandOnADarkBackingInProportionAtAnySize) {
    SetOverlayFigures();
    gAlleleLook = true;
    for (int t = 0; t < gNumberOfTraits; t++) gAlleleFreq[t] = 0.5;
    struct Size {
        int w, h, unitsWide;
    } sizes[] = {{800, 600, 800}, {800, 400, 1200}, {400, 300, 800}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // A white clear, so that the backing's red of 102 stands apart from 255 outside it.
        Clear(1, 1, 1);
        glViewport(0, 0, size.w, size.h);
        EXPECT_EQ(OverlayWidth(), size.unitsWide);
        RenderOverlay();
        // The figures' backing: 4 units around the lines from (20, 14) to the
        // bottom of "Death Rate" at 14 * 8 + 16.
        EXPECT_NEAR(RedAtUnits(17, 12, size.h), 102, 3) << "inside the backing";
        EXPECT_NEAR(RedAtUnits(17, 130, size.h), 102, 3);
        EXPECT_EQ(RedAtUnits(13, 12, size.h), 255) << "left of it";
        EXPECT_EQ(RedAtUnits(17, 135, size.h), 255) << "below it";
        // The allele panel keeps to the right edge.
        int right = size.unitsWide - 800;
        EXPECT_NEAR(RedAtUnits(658 + right, 30, size.h), 102, 3) << "allele backing";
        EXPECT_EQ(RedAtUnits(652 + right, 30, size.h), 255) << "left of the allele backing";
    }
    glViewport(0, 0, 800, 600);
    gAlleleLook = false;
}

}  // namespace

namespace {
// The view's frame, and a line for every flip of the overlay, so that a script
// can count what its key presses did.
void DrivenFrame() {
    // Both are set at the first frame: overlay to the state at the start, flips to 0.
    static bool overlay = gOverlay;
    static int flips = 0;
    display();
    // A line is printed only when the overlay state has changed since the last frame.
    if (gOverlay == overlay) return;
    overlay = gOverlay;
    std::printf("overlay flip %d to %d\n", ++flips, gOverlay);
    std::fflush(stdout);
}
}  // namespace

// `gui_view --drive [stop=T] [step=S] [reps=N] [roduzuz=N] [blocks=0|1]`: a run
// with the real view, as the program starts it after its settings window, in
// the working folder. At the exit the view state is printed, so that a script
// can tell what the keys it sent did.
int Drive(int argc, char** argv) {
    std::strcpy(gEndChar, "\n");
    std::strcpy(gTexFilePath, "Textures\\");
    std::strcpy(gFilePath, "");
    // Seeded from the clock, unlike the tests, which set their seed.
    SRand(static_cast<uint32_t>(time(nullptr)));
    InitGlobals();
    ReadData();
    for (int i = 2; i < argc; i++) {
        double value = 0;
        char key[32];
        // Each option is lower-case letters, up to 31, then = and a number; any other form ends
        // the program with status 2.
        if (std::sscanf(argv[i], "%31[a-z]=%lf", key, &value) != 2) {
            std::fprintf(stderr, "gui_view --drive: bad option %s\n", argv[i]);
            return 2;
        }
        std::string k = key;
        if (k == "stop") gStopTime = value;
        else if (k == "step") gOutputStep = static_cast<int>(value);
        else if (k == "reps") gReplicates = static_cast<int>(value);
        else if (k == "roduzuz") gSetRoduzuz = static_cast<int>(value);
        else if (k == "blocks") gBlocksSwitch = value != 0;
        else {
            std::fprintf(stderr, "gui_view --drive: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    gShowResults = false;  // as roduzuz --no-results: the process ends with the view
    // The view state is printed from an atexit handler, so it appears whenever the process ends
    // through exit.
    std::atexit([] {
        std::printf("view fps=%g pause=%d target=%d info=%d alleles=%d wire=%d chart=%d angle=%g "
                    "tilt=%g x=%g y=%g clock=%g rep=%d\n",
                    gFPS, gPauseAction, gTargetMode, gVobbleInfo, gAlleleLook, gPolygonMode,
                    gChartLook, gCameraTargetAngle, gCameraTargetTilt, gCameraTargetX,
                    gCameraTargetY, gMasterClock, gReplicateCounter);
        std::fflush(stdout);
    });
    PrepareRun();
    SetFiles();
    std::printf("view starting\n");
    std::fflush(stdout);
    OpenView();
    // Both the display and idle callbacks run DrivenFrame, so every frame checks for an overlay
    // flip.
    glutDisplayFunc(DrivenFrame);
    glutIdleFunc(DrivenFrame);
    glutMainLoop();
    CloseFiles();
    return 0;
}

int main(int argc, char** argv) {
    // Only --drive as the first argument runs the view; anything else goes to the tests.
    if (argc > 1 && std::strcmp(argv[1], "--drive") == 0) return Drive(argc, argv);
    OpenTestWindow(&argc, argv);
    InitGlobals();
    ReadData();
    std::string name = TextureFolderName(argv[0]);
    gFolder = ExecutableDir() + "/" + name;
    // The mkdir result is not checked, so a folder left by an earlier run is used as it stands.
    mkdir(gFolder.c_str(), 0755);
    // Texture paths hold the folder name followed by a backslash, as Drive's "Textures\\" does;
    // the tests pass bare file names that they write under gFolder.
    std::snprintf(gTexFilePath, sizeof gTexFilePath, "%s\\", name.c_str());
    // The textures are written before SetUpView and before any test runs.
    WriteTestTextures();
    SetUpView();
    changeSize(800, 600);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
