// The bytes of an RTF picture: its hex lines, from the first line break at or after `from` up to
// the brace that closes the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> rtfPictureBytes(const std::string& rtf, size_t from = 0) {
    std::vector<uint8_t> bytes;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = rtf.find('\n', from); i != std::string::npos && i + 1 < rtf.size() && rtf[i] != '}';) {
        if (rtf[i] == '\n') {
            ++i;
            continue;
        }
        bytes.push_back(uint8_t(nibble(rtf[i]) * 16 + nibble(rtf[i + 1])));
        i += 2;
    }
    return bytes;
}

// The same bytes as text, for finding the names and numbers a picture draws.
inline std::string rtfPictureText(const std::string& rtf, size_t from = 0) {
    const std::vector<uint8_t> bytes = rtfPictureBytes(rtf, from);
    return std::string(bytes.begin(), bytes.end());
}
