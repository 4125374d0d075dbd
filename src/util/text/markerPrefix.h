// The block-marker prefix of a program line: its leading run of bytes 16 to 21, two for each
// enclosing block (16 active or 17 commented out, then 18 inside, 19 one-line block, 20 first
// line, 21 last line), outermost first.
#pragma once
#include <cstdint>

enum : uint8_t {
    markActive = 16, markCommented = 17, markInside = 18, markOneLine = 19, markFirst = 20, markLast = 21,
};

// The pairs that open a one-line block, start, continue and end a block, active.
inline constexpr char markPairOneLine[2] = {char(markActive), char(markOneLine)};
inline constexpr char markPairFirst[2] = {char(markActive), char(markFirst)};
inline constexpr char markPairInside[2] = {char(markActive), char(markInside)};
inline constexpr char markPairLast[2] = {char(markActive), char(markLast)};

inline bool isMarker(uint8_t c) { return c >= markActive && c <= markLast; }

// 0 for lines shorter than two characters.
inline int32_t markerPrefixLength(const unsigned char* text, int32_t length) {
    if (!text || length < 2) return 0;
    int32_t p = 0;
    while (p < length && isMarker(text[p])) ++p;
    return p;
}
