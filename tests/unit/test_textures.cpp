// The texture files the build draws beside the program: all thirteen present
// in the layout the view accepts, and the font's glyphs in the cells and
// widths the overlay reads them by.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "platform/Paths.h"
#include "view/TextureFolder.h"

namespace {

struct Tga {
    int width = 0, height = 0, bpp = 0;
    std::vector<unsigned char> pixels;  // file order: bottom row first
    int Red(int x, int row) const { return pixels[(row * width + x) * bpp / 8 + 2]; }
};

bool ReadTga(const char* name, Tga* tga) {
    std::strcpy(gTexFilePath, "Textures\\");
    std::ifstream in(TextureFilePath(name), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const unsigned char header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (bytes.size() < 18 || std::memcmp(bytes.data(), header, 12) != 0) return false;
    tga->width = bytes[12] + 256 * bytes[13];
    tga->height = bytes[14] + 256 * bytes[15];
    tga->bpp = bytes[16];
    tga->pixels.assign(bytes.begin() + 18, bytes.end());
    return (tga->bpp == 24 || tga->bpp == 32) &&
           tga->pixels.size() == static_cast<size_t>(tga->width) * tga->height * tga->bpp / 8;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(TextureFiles, AllThirteenAreUncompressedTrueColourImages) {
    const char* names[] = {"texture1.tga",  "texture4.tga",  "texture5.tga",  "texture6.tga",
                           "texture7.tga",  "texture8.tga",  "texture9.tga",  "texture11.tga",
                           "texture12.tga", "texture23.tga", "texture24.tga", "texture25.tga",
                           "texture301.tga"};
    for (const char* name : names) {
        Tga tga;
        ASSERT_TRUE(ReadTga(name, &tga)) << name;
        EXPECT_TRUE(PowerOfTwo(tga.width) && PowerOfTwo(tga.height)) << name;
    }
}

TEST(TextureFiles, FontGlyphsLieInTheirCellsWithinTheirAdvance) {
    ReadData();  // letter widths
    Tga font;
    ASSERT_TRUE(ReadTga("texture301.tga", &font));
    ASSERT_EQ(font.width, font.height);
    const int cell = font.width / 16;
    // Ink columns of each cell, rows counted from the file's first row.
    for (int row = 0; row < 16; row++) {
        for (int col = 0; col < 16; col++) {
            int code = 33 + col + (13 - row) * 16;
            bool glyph = row >= 8 && row <= 13 && code <= 126;
            int left = cell, right = -1, widestRow = -1, widest = 0;
            for (int y = 0; y < cell; y++) {
                int ink = 0;
                for (int x = 0; x < cell; x++) {
                    if (font.Red(col * cell + x, row * cell + y) > 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        ink++;
                    }
                }
                if (ink > widest) {
                    widest = ink;
                    widestRow = y;
                }
            }
            if (!glyph) {
                EXPECT_EQ(right, -1) << "ink in empty cell " << col << "," << row;
                continue;
            }
            SCOPED_TRACE(std::string("glyph '") + static_cast<char>(code) + "'");
            ASSERT_GE(right, 0);
            EXPECT_GE(left, 1) << "clear of the cell to the left";
            EXPECT_LE(right, gLetterWidth[code] * cell) << "within the advance";
            // Upright in a bottom-up file: the bars of these glyphs are at
            // their top, in the upper half of the cell (higher file rows).
            if (std::strchr("T7", code) != nullptr) {
                EXPECT_GT(widestRow, cell / 2);
            }
        }
    }
}

// The folder beside the executable wins when it is there (the build tree);
// otherwise the shared data folder of an installed copy is used.
TEST(TextureFolder, BesideTheExecutableElseTheInstalledDataFolder) {
    char base[] = "/tmp/roduzuz-texfolder-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string root = base;
    auto make = [&](const std::string& dir) {
        std::string path = root;
        size_t start = 0;
        while (start < dir.size()) {
            size_t slash = dir.find('/', start);
            if (slash == std::string::npos) slash = dir.size();
            path += "/" + dir.substr(start, slash - start);
            mkdir(path.c_str(), 0755);
            start = slash + 1;
        }
    };
    make("build/Textures");
    make("tree/bin/Textures");
    make("tree/share/roduzuz/Textures");
    make("prefix/bin");
    make("prefix/share/roduzuz/Textures");
    make("prefix/share/roduzuz/Alt");
    make("plainbin/bin");
    std::fclose(std::fopen((root + "/plainbin/bin/Textures").c_str(), "w"));
    make("plainbin/share/roduzuz/Textures");

    struct Case {
        const char* exeDir;
        const char* prefix;
        const char* folder;
    } cases[] = {
        {"build", "Textures\\", "build/Textures/"},
        {"tree/bin", "Textures\\", "tree/bin/Textures/"},
        {"prefix/bin", "Textures\\", "prefix/bin/../share/roduzuz/Textures/"},
        {"prefix/bin", "Alt\\", "prefix/bin/../share/roduzuz/Alt/"},
        // A file of the folder's name is not the folder.
        {"plainbin/bin", "Textures\\", "plainbin/bin/../share/roduzuz/Textures/"},
    };
    for (const Case& c : cases) {
        std::string folder = TextureFolder(root + "/" + c.exeDir, c.prefix);
        EXPECT_EQ(folder, root + "/" + c.folder) << c.exeDir << " " << c.prefix;
        EXPECT_TRUE(IsFolder(folder)) << folder;
    }
    // Neither there: the installed place, where a missing file then fails to open.
    EXPECT_EQ(TextureFolder(root + "/nowhere/bin", "Textures\\"),
              root + "/nowhere/bin/../share/roduzuz/Textures/");
    std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
