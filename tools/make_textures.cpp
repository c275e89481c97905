// Draws the thirteen texture images of the 3-D view and writes them as
// uncompressed 24-bit TGA files into the folder given as the only argument.
//
// Ground and blocks are drawn as they should look. The organism skins and the
// egg are drawn as markings on black, because the view lays them over the
// organism's own colour in blend mode, where black keeps the colour and white
// darkens it to black. The font is white on black in the 16 x 16 cell grid
// that the overlay reads: code c at column (c - 33) % 16 and, counted from the
// image's bottom row (the first row of a bottom-up file), row 13 - (c - 33) / 16.
// Each glyph is fitted into the ink span its advance width leaves it.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "model/Globals.h"
#include "output/ReadData.h"

namespace {

const int kFontSize = 512;
const int kCell = kFontSize / 16;

// Deterministic value noise in 0..1: a pattern, not a random draw.
double Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

// Smooth noise that wraps every `period` cells, so tiles join without seams.
double Noise(double x, double y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Fractal noise over a size x size image, wrapping at its edges.
double Fbm(int x, int y, int size, int seed) {
    double sum = 0, amplitude = 0.5;
    for (int octave = 0, period = 4; octave < 4; octave++, period *= 2) {
        sum += amplitude * Noise(x * period / static_cast<double>(size),
                                 y * period / static_cast<double>(size), period, seed + octave);
        amplitude /= 2;
    }
    return sum / 0.9375;
}

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Image {
public:
    explicit Image(int size)
        : size_(size), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size)),
          cr_(cairo_create(surface_)) {}
    ~Image() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    int size() const { return size_; }
    cairo_t* cr() { return cr_; }

    // Sets every pixel from a function of its position (top-down rows).
    void Shade(const std::function<Rgb(int, int)>& colour) {
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < size_; y++) {
            for (int x = 0; x < size_; x++) {
                Rgb c = colour(x, y);
                auto* p = reinterpret_cast<uint32_t*>(data + y * stride) + x;
                *p = Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
            }
        }
        cairo_surface_mark_dirty(surface_);
    }

    // 24-bit uncompressed TGA, bottom row first.
    bool WriteTga(const std::string& path) {
        cairo_surface_flush(surface_);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        unsigned char header[18] = {0, 0, 2};
        header[12] = size_ & 0xff;
        header[13] = size_ >> 8;
        header[14] = size_ & 0xff;
        header[15] = size_ >> 8;
        header[16] = 24;
        std::fwrite(header, 1, sizeof header, file);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = size_ - 1; y >= 0; y--) {
            for (int x = 0; x < size_; x++) {
                // RGB24 pixels are native 32-bit words: blue is the low byte.
                uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                unsigned char bgr[3] = {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                                        static_cast<unsigned char>(p >> 16)};
                std::fwrite(bgr, 1, 3, file);
            }
        }
        return std::fclose(file) == 0;
    }

private:
    static uint32_t Byte(double v) {
        return static_cast<uint32_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
    }
    int size_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void Ground(Image& img) {
    int n = img.size();
    img.Shade([n](int x, int y) {
        double v = Fbm(x, y, n, 11);
        double blades = Hash(x, y, 12);
        Rgb c = Mix({0.22, 0.42, 0.16}, {0.45, 0.55, 0.22}, v);
        c = Mix(c, {0.55, 0.47, 0.30}, std::fmax(0, Fbm(x, y, n, 13) - 0.55) * 1.6);
        double k = 0.9 + 0.2 * blades;
        // A darker rim so the tile grid shows on the field.
        int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
        if (edge < 2) k *= 0.75;
        return Rgb{c.r * k, c.g * k, c.b * k};
    });
}

void Bricks(Image& img, Rgb brick, Rgb mortar, int seed) {
    int n = img.size();
    img.Shade([=](int x, int y) {
        int rows = 8, rowH = n / rows, brickW = n / 4;
        int row = y / rowH;
        int shifted = x + (row % 2) * brickW / 2;
        bool joint = y % rowH < 2 || shifted % brickW < 2;
        double v = Fbm(x, y, n, seed);
        double tone = 0.85 + 0.3 * Hash(shifted / brickW, row, seed);
        Rgb c = joint ? mortar : Mix(brick, {brick.r * 0.7, brick.g * 0.7, brick.b * 0.7}, v);
        return joint ? c : Rgb{c.r * tone, c.g * tone, c.b * tone};
    });
}

void Granite(Image& img) {
    int n = img.size();
    img.Shade([n](int x, int y) {
        double v = Fbm(x, y, n, 21);
        double speck = Hash(x, y, 22) > 0.93 ? 0.25 : 0;
        Rgb c = Mix({0.35, 0.35, 0.38}, {0.70, 0.68, 0.66}, v);
        return Rgb{c.r + speck, c.g + speck, c.b + speck};
    });
}

void Planks(Image& img) {
    int n = img.size();
    img.Shade([n](int x, int y) {
        int plank = x / (n / 4);
        double grain = 0.5 + 0.5 * std::sin((y + 40 * Fbm(x, y, n, 31 + plank)) * 0.35);
        bool gap = x % (n / 4) < 2;
        Rgb c = Mix({0.45, 0.28, 0.12}, {0.68, 0.48, 0.26}, grain * 0.7 + 0.3 * Hash(plank, 0, 32));
        return gap ? Rgb{0.15, 0.09, 0.04} : c;
    });
}

void Crate(Image& img) {
    int n = img.size();
    img.Shade([n](int x, int y) {
        double v = Fbm(x, y, n, 41);
        Rgb c = Mix({0.55, 0.45, 0.25}, {0.75, 0.62, 0.36}, v);
        int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
        bool frame = edge < n / 10 || std::abs(x - y) < n / 14 || std::abs(x + y - n) < n / 14;
        return frame ? Rgb{c.r * 0.7, c.g * 0.7, c.b * 0.7} : c;
    });
}

// Markings for the blend-mode skins: grey level = how much the organism's
// colour is darkened there.
void Markings(Image& img, const std::function<double(int, int, int)>& level) {
    int n = img.size();
    img.Shade([&](int x, int y) {
        double v = level(x, y, n);
        return Rgb{v, v, v};
    });
}

void Checker(Image& img) {
    int n = img.size();
    img.Shade([n](int x, int y) {
        bool dark = ((x / (n / 8)) + (y / (n / 8))) % 2 == 0;
        return dark ? Rgb{0.3, 0.3, 0.35} : Rgb{0.8, 0.8, 0.75};
    });
}

bool Font(Image& img) {
    cairo_t* cr = img.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    pango_font_description_set_absolute_size(font, 25 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    bool found = true;
    const double unit = kCell / 10.25;
    const int baseline = 25;  // from the top of the cell
    for (int c = 33; c <= 126; c++) {
        char text[2] = {static_cast<char>(c), 0};
        pango_layout_set_text(layout, text, 1);
        if (pango_layout_get_unknown_glyphs_count(layout) > 0) found = false;
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        int layoutBaseline = pango_layout_get_baseline(layout) / PANGO_SCALE;

        // The overlay advances by gLetterWidth cells, 2 units of it spacing.
        double spanLeft = unit;
        double spanWidth = std::fmin(gLetterWidth[c] * kCell - 2 * unit, kCell - 2 - spanLeft);
        // Narrow glyphs are widened a little towards their span, wide ones
        // narrowed to fit it.
        double scale = ink.width > 0 ? std::fmin(spanWidth / ink.width, 1.15) : 1.0;
        int col = (c - 33) % 16;
        int rowFromTop = 15 - (13 - (c - 33) / 16);

        cairo_save(cr);
        cairo_rectangle(cr, col * kCell, rowFromTop * kCell, kCell, kCell);
        cairo_clip(cr);
        cairo_translate(cr, col * kCell + spanLeft + (spanWidth - ink.width * scale) / 2,
                        rowFromTop * kCell + baseline - layoutBaseline);
        cairo_scale(cr, scale, 1);
        cairo_translate(cr, -ink.x, 0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures OUTPUT_FOLDER\n");
        return 2;
    }
    ReadData();  // the letter widths
    std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    auto save = [&](Image& img, const char* name) {
        if (!img.WriteTga(folder + name)) {
            std::fprintf(stderr, "make_textures: cannot write %s%s\n", folder.c_str(), name);
            ok = false;
        }
    };

    Image ground(128);
    Ground(ground);
    save(ground, "texture1.tga");

    Image male(64);  // thorax and abdomen of the adult male: dark bands
    Markings(male, [](int, int y, int n) { return (y * 8 / n) % 2 == 0 ? 0.55 : 0.0; });
    save(male, "texture4.tga");

    Image egg(64);  // speckles
    Markings(egg, [](int x, int y, int n) { return Fbm(x, y, n, 51) > 0.62 ? 0.6 : 0.05; });
    save(egg, "texture5.tga");

    Image bricks(128), granite(128), planks(128), crate(128);
    Bricks(bricks, {0.62, 0.26, 0.18}, {0.78, 0.76, 0.70}, 61);
    Granite(granite);
    Planks(planks);
    Crate(crate);
    save(bricks, "texture6.tga");
    save(granite, "texture7.tga");
    save(planks, "texture8.tga");
    save(crate, "texture9.tga");

    Image maleHead(64);  // dark eye patches across the head
    Markings(maleHead, [](int x, int y, int n) {
        return (x * 4 / n) % 2 == 0 && y > n / 3 && y < 2 * n / 3 ? 0.8 : 0.1;
    });
    save(maleHead, "texture11.tga");

    Image spare(64);
    Checker(spare);
    save(spare, "texture12.tga");

    Image fertile(64);  // fertile female: bold spots
    Markings(fertile, [](int x, int y, int n) {
        int cell = n / 4;
        double dx = x % cell - cell / 2.0, dy = y % cell - cell / 2.0;
        return dx * dx + dy * dy < cell * cell / 9.0 ? 0.7 : 0.0;
    });
    save(fertile, "texture23.tga");

    Image plain(64);  // not fertile female and juvenile: soft mottling
    Markings(plain, [](int x, int y, int n) { return 0.35 * Fbm(x, y, n, 71); });
    save(plain, "texture24.tga");

    Image head(64);  // female and juvenile head: a darker crown
    Markings(head, [](int, int y, int n) { return y < n / 3 ? 0.5 : 0.1; });
    save(head, "texture25.tga");

    Image font(kFontSize);
    if (!Font(font)) {
        std::fprintf(stderr, "make_textures: the font lacks some glyphs\n");
        ok = false;
    }
    save(font, "texture301.tga");
    return ok ? 0 : 1;
}
