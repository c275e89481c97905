// Where the view reads its images from. Run from the build tree, a program
// finds the texture folder beside its executable; installed, it finds it in
// the shared data folder (../share/roduzuz from its bin folder).
#pragma once

#include <string>

// Folder of the texture files, ending in '/', for an executable in `exeDir`
// and a folder prefix in the Windows form ("Textures\"): the folder beside
// the executable when it exists, else the one in the shared data folder.
std::string TextureFolder(const std::string& exeDir, const std::string& prefix);
// Full path of a texture file of the running program, under gTexFilePath.
std::string TextureFilePath(const char* fileName);
