// Every test process works in a temporary folder of its own, so suites that run side by side
// (several build trees, ctest -j) never share a file name under /tmp.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline void usePrivateTempFolder() {
    static std::string folder;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/cavtest-XXXXXX";
    if (!mkdtemp(pattern.data())) return;  // the shared folder still works, only less isolated
    folder = pattern;
    setenv("TMPDIR", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}
