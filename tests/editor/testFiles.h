// Whole files as bytes, for tests that compare stored forms byte for byte.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Builds paths in the system's temporary directory and moves whole files in and out as byte
// vectors.
inline std::string tempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A file that cannot be opened gives an empty vector, just like an empty file.
inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int keeps the byte 0xFF apart from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    return out;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
