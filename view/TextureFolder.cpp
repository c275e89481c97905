// The texture folder of a build tree or of an installed copy. The choice is
// made by folder, not by file, so a file missing from the build tree is never
// silently taken from an older installed copy.
#include "view/TextureFolder.h"

#include "BuildInfo.h"
#include "model/Globals.h"
#include "platform/Paths.h"

std::string TextureFolder(const std::string& exeDir, const std::string& prefix) {
    std::string folder = NativePath(prefix);
    std::string beside = exeDir + "/" + folder;
    if (IsFolder(beside)) return beside;
    return exeDir + "/" RODUZUZ_DATA_FROM_BIN "/" + folder;
}

std::string TextureFilePath(const char* fileName) {
    return TextureFolder(ExecutableDir(), gTexFilePath) + fileName;
}
