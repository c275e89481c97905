// Shared by the display tests of the 3-D view: a window of the configured
// 800 x 600 (so one overlay unit is one pixel), TGA files written by the
// tests themselves, and reading pixels back.
#pragma once

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/Paths.h"

namespace viewtest {

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// File bytes of an uncompressed TGA; texel(s, t) gives the colour of column s
// of file row t (file rows go up, so t is also the texture row).
inline std::vector<unsigned char> TgaBytes(int width, int height, int bpp,
                                           const std::function<Rgb(int, int)>& texel,
                                           unsigned char alpha = 255) {
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = width & 0xff;
    bytes[13] = (width >> 8) & 0xff;
    bytes[14] = height & 0xff;
    bytes[15] = (height >> 8) & 0xff;
    bytes[16] = static_cast<unsigned char>(bpp);
    for (int t = 0; t < height; t++) {
        for (int s = 0; s < width; s++) {
            Rgb c = texel(s, t);
            bytes.insert(bytes.end(), {c.b, c.g, c.r});
            if (bpp == 32) bytes.push_back(alpha);
        }
    }
    return bytes;
}

// The folder the tests' texture files go to, beside the test program, named
// after it so that display tests running side by side do not share files.
inline std::string TextureFolderName(const char* program) {
    std::string name = program;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name + "_textures";
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline Rgb PixelAt(int x, int y) {
    unsigned char p[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// One row of the back buffer, in window coordinates (y up).
inline std::vector<Rgb> RowAt(int y, int width) {
    std::vector<unsigned char> p(4 * width);
    glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    std::vector<Rgb> row(width);
    for (int x = 0; x < width; x++) row[x] = {p[4 * x], p[4 * x + 1], p[4 * x + 2]};
    return row;
}

namespace detail {
inline int& Reshapes() {
    static int count = 0;
    return count;
}
inline void NoDisplay() {}
inline void CountReshape(int w, int h) {
    if (w == 800 && h == 600) Reshapes() += 1;
}
}  // namespace detail

// Opens the test window and waits until it is mapped at its size. freeglut
// ends the process with status 1 when there is no display.
inline void OpenTestWindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(800, 600);
    glutCreateWindow("Roduzuz view test");
    glutDisplayFunc(detail::NoDisplay);
    glutReshapeFunc(detail::CountReshape);
    for (int i = 0; i < 200 && detail::Reshapes() == 0; i++) glutMainLoopEvent();
}

}  // namespace viewtest
