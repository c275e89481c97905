// Path translation for the texture folder and output files.
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

std::string ExecutableDir() {
    char buf[PATH_MAX];
    // readlink adds no NUL, so the string is built from the length n; a failure gives ".".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    // "/opt/x/bin/prog" gives "/opt/x/bin".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string NativePath(const std::string& windowsPath) {
    std::string path = windowsPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool IsFolder(const std::string& path) {
    // stat follows links, so a link to a folder counts as a folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
