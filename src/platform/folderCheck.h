// Whether a folder exists, for settings that name a folder without entering it.
#pragma once
#include <string>

// True when the path names an existing folder (a symbolic link to one counts).
bool isExistingFolder(const std::string& path);
