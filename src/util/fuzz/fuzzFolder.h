// A private folder for a fuzz target's files, its name ending in '/': in memory where there is
// such a folder (the writers flush every file they finish), removed when the process ends. The
// target stops when none can be made.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& fuzzFolder(const char* target) {
    static std::string folder;
    if (!folder.empty()) return folder;
    char pattern[96];
    std::snprintf(pattern, sizeof pattern, "%s/runfuzz-%s-XXXXXX", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp",
                  target);
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "fuzz_%s: cannot make a folder\n", target);
        std::abort();
    }
    folder = std::string(made) + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}
