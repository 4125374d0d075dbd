/*
 * Splits stored paths into parts, turns them into Linux paths and finds files whose case differs.
 * The first two work on text alone; findExistingPath asks the file system and splits at "/" only,
 * so a stored path goes through nativePath first.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/cString.h"

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// "C:\Work\Data.cav" gives "C:", "\Work\", "Data" and ".cav"; the four parts joined give the path
// back.
pathParts splitPath(std::string_view path) {
    pathParts p;
    if (path.size() >= 2 && cChar::isAlpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        p.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    size_t sep = std::string_view::npos;
    for (size_t i = path.size(); i-- > 0;) {
        if (isPathSeparator(path[i])) { sep = i; break; }
    }
    std::string_view file = path;
    if (sep != std::string_view::npos) {
        p.directory = std::string(path.substr(0, sep + 1));
        file = path.substr(sep + 1);
    }
    size_t dot = file.rfind('.');
    // Without this test ".." would split into the name "." and the extension ".".
    bool onlyDots = file.find_first_not_of('.') == std::string_view::npos;
    if (dot == std::string_view::npos || dot == 0 || onlyDots) {
        p.name = std::string(file);
    } else {
        p.name = std::string(file.substr(0, dot));
        p.extension = std::string(file.substr(dot));
    }
    return p;
}

std::string nativePath(std::string_view stored) {
    if (stored.size() >= 2 && cChar::isAlpha(static_cast<unsigned char>(stored[0])) && stored[1] == ':')
        stored.remove_prefix(2);
    std::string out(stored);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string findExistingPath(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
    size_t sep = path.rfind('/');
    // "data.txt" is looked up in "." and "/data.txt" in "/", where cutting before the separator
    // would leave no folder name.
    std::string folder = sep == std::string::npos ? "." : (sep == 0 ? "/" : path.substr(0, sep));
    std::string leaf = sep == std::string::npos ? path : path.substr(sep + 1);
    if (leaf.empty()) return path;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return path;
    std::string match;
    int matches = 0;
    while (dirent* e = ::readdir(d)) {
        if (cString(e->d_name).compareTo(cString(leaf), cString::ignoreCase) == 0) {
            ++matches;
            match = e->d_name;
        }
    }
    ::closedir(d);
    // With both "Data.cav" and "DATA.CAV" present, "data.cav" is ambiguous, and no guess is made.
    if (matches != 1) return path;
    return sep == std::string::npos ? match : path.substr(0, sep + 1) + match;
}
