// Paths between a program and the files it names: the stored relative form of an input file
// or a module's file, and the full path a module list resolves such a name to.
#pragma once
#include <string>

class cFileName;

// Whether a stored path names its file without a folder to resolve against: it starts with a
// separator or carries a drive ("X:").
bool isAbsolutePath(const std::string& path);
// Every "." and ".." of a path taken out ("/a/b/../x.cav" gives "/a/x.cav"); ".." above the
// root stays at the root. Separators become "/".
std::string normalisePath(const std::string& path);
// The input file's name as a program (or executable) `base` stores it: the bare name in the
// same folder, the rest of the folder below it, else the full name.
std::string relativeFileName(const std::string& base, const std::string& file);
// A module file's full path against the module directory (which ends with a separator).
std::string resolveModulePath(const std::string& directory, const std::string& fileName);
// A chosen file's path shortened against the module directory, where it lies in or below it.
std::string makeRelativeTo(const std::string& directory, const std::string& path);
// The folder part (with its separator) of a path, drive included.
std::string folderOf(const std::string& path);
// A file name's name and extension ("t.cav"), and its drive and directory.
std::string nameAndExtension(const cFileName& f);
std::string folderOf(const cFileName& f);
