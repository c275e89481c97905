// Draws the program's icon, a walking organism on a tile of the field with a
// seed of food before it, into a hicolor icon tree: the scalable SVG and PNG
// images of the usual sizes, all from the same drawing code.
//   make_icon OUTPUT_FOLDER ICON_NAME
// writes OUTPUT_FOLDER/scalable/apps/ICON_NAME.svg and
// OUTPUT_FOLDER/NxN/apps/ICON_NAME.png.
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const int kPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void RoundedSquare(cairo_t* cr, double x, double y, double side, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path with `fill` (which it releases) and outlines it.
void FillAndOutline(cairo_t* cr, cairo_pattern_t* fill, double r, double g, double b,
                    double width) {
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The field tile: grass with a darker rim and a faint grid, as in the view.
void Tile(cairo_t* cr) {
    RoundedSquare(cr, 0.04, 0.04, 0.92, 0.16);
    cairo_pattern_t* grass = cairo_pattern_create_radial(0.4, 0.35, 0.05, 0.5, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgb(grass, 0, 0.50, 0.70, 0.28);
    cairo_pattern_add_color_stop_rgb(grass, 1, 0.20, 0.42, 0.15);
    FillAndOutline(cr, grass, 0.13, 0.28, 0.10, 0.03);

    cairo_save(cr);
    RoundedSquare(cr, 0.04, 0.04, 0.92, 0.16);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.10, 0.25, 0.08, 0.35);
    cairo_set_line_width(cr, 0.018);
    for (double at : {0.35, 0.65}) {
        cairo_move_to(cr, at, 0);
        cairo_line_to(cr, at, 1);
        cairo_move_to(cr, 0, at);
        cairo_line_to(cr, 1, at);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Food(cairo_t* cr) {
    cairo_arc(cr, 0.76, 0.24, 0.075, 0, 2 * M_PI);
    FillAndOutline(cr, cairo_pattern_create_rgb(0.86, 0.16, 0.12), 0.45, 0.05, 0.04, 0.02);
}

// A shaded segment of the body: an ellipse lit from the upper left.
void Segment(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - rx * 0.4, y - ry * 0.4, 0.01, x, y,
                                                         std::fmax(rx, ry) * 1.1);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.86, 0.62, 0.95);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.42, 0.20, 0.58);
    FillAndOutline(cr, shade, 0.16, 0.06, 0.22, 0.022);
}

// Head towards the food in the upper right; three pairs of legs.
void Organism(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0.46, 0.54);
    cairo_rotate(cr, -M_PI / 4);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.08);
    cairo_set_line_width(cr, 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side : {-1, 1}) {
        for (int pair = 0; pair < 3; pair++) {
            double x = -0.06 + 0.09 * pair;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x - 0.03 + 0.06 * pair, side * 0.17);
            cairo_line_to(cr, x - 0.08 + 0.12 * pair, side * 0.27);
        }
    }
    cairo_move_to(cr, 0.27, -0.03);
    cairo_line_to(cr, 0.36, -0.10);
    cairo_move_to(cr, 0.27, 0.03);
    cairo_line_to(cr, 0.36, 0.10);
    cairo_stroke(cr);
    Segment(cr, -0.17, 0, 0.17, 0.12);  // abdomen
    Segment(cr, 0.04, 0, 0.09, 0.08);   // thorax
    Segment(cr, 0.20, 0, 0.08, 0.075);  // head
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    for (int side : {-1, 1}) {
        cairo_arc(cr, 0.24, side * 0.035, 0.02, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The whole icon in a unit square.
void Draw(cairo_t* cr, double size) {
    cairo_scale(cr, size, size);
    Tile(cr);
    Food(cr);
    Organism(cr);
}

bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

bool WriteSvg(const std::string& folder, const std::string& name) {
    std::string dir = folder + "/scalable/apps";
    if (!MakeFolders(dir)) return false;
    cairo_surface_t* surface = cairo_svg_surface_create((dir + "/" + name + ".svg").c_str(), 256, 256);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool WritePng(const std::string& folder, const std::string& name, int size) {
    std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!MakeFolders(dir)) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, size);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, (dir + "/" + name + ".png").c_str()) ==
              CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    std::string folder = argv[1], name = argv[2];
    bool ok = WriteSvg(folder, name);
    for (int size : kPngSizes) ok = WritePng(folder, name, size) && ok;
    if (!ok) std::fprintf(stderr, "make_icon: cannot write the icon into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
