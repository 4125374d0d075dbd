// Path splitting and resolving. Stored paths may come from Windows ("C:\Work\Data.cav"):
// both separators split, a leading drive ("X:") is kept as a part but ignored when resolving,
// and case is kept (Linux names are case-sensitive).
#pragma once
#include <string>
#include <string_view>

struct pathParts {
    std::string drive;      // "X:" or empty
    std::string directory;  // up to and including the last separator, or empty
    std::string name;       // base name without extension
    std::string extension;  // from the last dot of the file part, with the dot, or empty
};

// A file part that starts with its only dot (".profile") is a name without extension.
pathParts splitPath(std::string_view path);
bool isPathSeparator(char c);

// The path to hand to the file system: drive dropped, "\" mapped to "/".
std::string nativePath(std::string_view stored);

// For files that must exist: the path itself when it exists, else the one entry of its
// folder whose name matches the last component ignoring ASCII case; else the path unchanged.
std::string findExistingPath(const std::string& path);
