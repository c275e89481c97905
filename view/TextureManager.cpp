// TGA reading and texture upload. Texture numbers go through gTextureName, so
// a file that fails to load leaves only its own number without an image
// instead of shifting every later image down by one.
#include "view/TextureManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "view/TextureFolder.h"

TextureImage texture;
GLuint gTextureName[kTextureCount + 1];

namespace {

const char* const kTextureFiles[kTextureCount] = {
    "texture1.tga",  "texture4.tga",  "texture5.tga",  "texture6.tga",  "texture7.tga",
    "texture8.tga",  "texture9.tga",  "texture11.tga", "texture12.tga", "texture23.tga",
    "texture24.tga", "texture25.tga", "texture301.tga"};

// Uncompressed true colour, no identification field, no colour map, origin 0.
const unsigned char kTgaHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Bytes left in the file from the current position; the declared image size is
// checked against it before allocating, so a lying header cannot ask for
// gigabytes.
long BytesLeft(FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end - here;
}

bool ReadPixels(TextureImage* image, FILE* file) {
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, kTgaHeader, sizeof header) != 0) return false;
    unsigned char info[6];
    if (std::fread(info, 1, sizeof info, file) != sizeof info) return false;
    image->width = info[0] + 256u * info[1];
    image->height = info[2] + 256u * info[3];
    image->bpp = info[4];
    if (image->width == 0 || image->height == 0 || (image->bpp != 24 && image->bpp != 32))
        return false;

    size_t bytesPerPixel = image->bpp / 8;
    size_t size = static_cast<size_t>(image->width) * image->height * bytesPerPixel;
    long left = BytesLeft(file);
    if (left < 0 || static_cast<size_t>(left) < size) return false;
    image->imageData = static_cast<GLubyte*>(std::malloc(size));
    if (image->imageData == nullptr) return false;
    if (std::fread(image->imageData, 1, size, file) != size) {
        std::free(image->imageData);
        image->imageData = nullptr;
        return false;
    }
    for (size_t i = 0; i < size; i += bytesPerPixel) {
        GLubyte blue = image->imageData[i];
        image->imageData[i] = image->imageData[i + 2];
        image->imageData[i + 2] = blue;
    }
    return true;
}

}  // namespace

bool LoadTGA(TextureImage* image, const char* fileName) {
    image->imageData = nullptr;
    FILE* file = std::fopen(TextureFilePath(fileName).c_str(), "rb");
    if (file == nullptr) return false;
    bool read = ReadPixels(image, file);
    std::fclose(file);
    if (!read) return false;

    GLenum format = image->bpp == 24 ? GL_RGB : GL_RGBA;
    glGenTextures(1, &image->texID);
    glBindTexture(GL_TEXTURE_2D, image->texID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows of 24-bit images need not be 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(image->width),
                 static_cast<GLsizei>(image->height), 0, format, GL_UNSIGNED_BYTE,
                 image->imageData);
    std::free(image->imageData);
    image->imageData = nullptr;
    return true;
}

bool LoadGLTextures() {
    bool loaded = false;
    for (int k = 1; k <= kTextureCount; k++) {
        loaded = LoadTGA(&texture, kTextureFiles[k - 1]);
        gTextureName[k] = loaded ? texture.texID : 0;
    }
    return loaded;
}

void BindTexture(int number) {
    GLuint name = number >= 1 && number <= kTextureCount ? gTextureName[number] : 0;
    glBindTexture(GL_TEXTURE_2D, name);
}
