// Relative and resolved paths of input files and module files; folders are compared byte for
// byte, since names on this system are case-sensitive.
#include "progfile/programPaths.h"

#include <vector>

#include "platform/paths.h"
#include "util/cFileName.h"

bool isAbsolutePath(const std::string& path) {
    if (path.empty()) return false;
    if (isPathSeparator(path[0])) return true;
    return !splitPath(path).drive.empty();
}

std::string normalisePath(const std::string& path) {
    pathParts p = splitPath(path);
    std::string rest = path.substr(p.drive.size());
    const bool rooted = !rest.empty() && isPathSeparator(rest[0]);
    std::vector<std::string> parts;
    size_t i = 0;
    // The bound includes rest.size() so that the last part is handled too; an empty part, as after
    // a closing separator, is dropped below.
    while (i <= rest.size()) {
        size_t j = i;
        while (j < rest.size() && !isPathSeparator(rest[j])) ++j;
        std::string part = rest.substr(i, j - i);
        // A ".." removes the part before it. With none left, a rooted path drops it and a relative
        // one keeps it: "/../b" gives "/b", but "a/../../b" gives "../b".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    // Only the separators after the drive are rebuilt here, one between parts, so "a//b" comes out
    // as "a/b".
    std::string out = p.drive + (rooted ? "/" : "");
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '/';
        out += parts[k];
    }
    // A path naming a folder keeps its closing separator.
    if (!rest.empty() && isPathSeparator(rest.back()) && !parts.empty()) out += '/';
    return out;
}

std::string folderOf(const std::string& path) {
    pathParts p = splitPath(path);
    return p.drive + p.directory;
}

namespace {
std::string slashed(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}
}  // namespace

std::string relativeFileName(const std::string& base, const std::string& file) {
    if (file.empty()) return file;
    pathParts b = splitPath(base), f = splitPath(file);
    // Folders are compared in slashed copies, so "\" and "/" match. The copies keep their length,
    // which lets bd.size() index the original f.directory below.
    const std::string bd = slashed(b.directory), fd = slashed(f.directory);
    // For a base of "/w/p.cav", "/w/a.txt" is stored as "a.txt" and "/w/in/a.txt" as "in/a.txt". A
    // file in "/w2/" keeps its full name, because the compared folder "/w/" ends with its
    // separator.
    if (b.drive == f.drive && bd == fd) return f.name + f.extension;
    if (b.drive == f.drive && fd.size() > bd.size() && fd.compare(0, bd.size(), bd) == 0 && !bd.empty())
        return f.directory.substr(bd.size()) + f.name + f.extension;
    return file;
}

std::string resolveModulePath(const std::string& directory, const std::string& fileName) {
    std::string name = slashed(fileName);
    // An absolute name ignores the module directory altogether.
    if (isAbsolutePath(name)) return normalisePath(name);
    pathParts d = splitPath(directory);
    std::string dir = slashed(d.drive.empty() ? directory : directory.substr(d.drive.size()));
    // The separator is added when absent, so that "/w/mods" and "../a.cav" join as
    // "/w/mods/../a.cav" and give "/w/a.cav".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return normalisePath(dir + name);
}

std::string makeRelativeTo(const std::string& directory, const std::string& path) {
    pathParts p = splitPath(path), d = splitPath(directory);
    // A path without a drive passes this test and is compared by folder alone; one on another
    // drive is returned unchanged.
    if (!p.drive.empty() && p.drive != d.drive) return path;
    std::string dd = slashed(d.directory), pd = slashed(p.directory);
    if (!dd.empty() && dd.back() != '/') dd += '/';
    // A path with no folder part is taken to lie in the module directory already, so its bare name
    // is returned. Unlike relativeFileName, the subfolder form below is returned with "/"
    // separators.
    if (pd.empty() || pd == dd) return p.name + p.extension;
    if (pd.size() > dd.size() && pd.compare(0, dd.size(), dd) == 0) return pd.substr(dd.size()) + p.name + p.extension;
    return path;
}

std::string nameAndExtension(const cFileName& f) { return f.name().str() + f.extension().str(); }
std::string folderOf(const cFileName& f) { return f.drive().str() + f.directory().str(); }
