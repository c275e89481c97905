// Paths: the model keeps its folder prefixes in the Windows form ("Textures\");
// these helpers turn them into real paths on this system.
#pragma once

#include <string>

// Folder of the running executable (from /proc/self/exe), without a trailing '/'.
std::string ExecutableDir();
// Backslashes become slashes.
std::string NativePath(const std::string& windowsPath);
// True when `path` names an existing folder.
bool IsFolder(const std::string& path);
