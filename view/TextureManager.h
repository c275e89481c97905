// The view's thirteen images: reading uncompressed TGA files and handing them
// to GL. The rest of the view names an image by its texture number 1 to 13;
// gTextureName turns that number into the GL name the image was given.
#pragma once

#include <GL/gl.h>

struct TextureImage {
    GLubyte* imageData;  // pixels of the last load; freed once GL has its copy
    GLuint bpp;          // 24 or 32
    GLuint width;
    GLuint height;
    GLuint texID;        // GL name of the uploaded image
};

const int kTextureCount = 13;
const int kFontTexture = 13;

// Reused by every load; after start-up it holds the last file's header.
extern TextureImage texture;
// GL name of texture number k (1..13), 0 when its file could not be read.
extern GLuint gTextureName[kTextureCount + 1];

// Reads gTexFilePath + fileName from the texture folder (view/TextureFolder.h)
// and uploads it as a new 2-D texture. False, with no GL name made, for a
// missing, unreadable, compressed, colour-mapped, empty, truncated or not
// 24/32-bit file.
bool LoadTGA(TextureImage* image, const char* fileName);
// Loads the thirteen files in their fixed order into gTextureName; returns
// the result of the last load.
bool LoadGLTextures();
// Binds texture number `number` (a number without an image binds none).
void BindTexture(int number);
