// Reading an option line field by field: a field that does not parse leaves its target as it
// was and ends the line, so every later field keeps its value too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class cOptionLineReader {
public:
    explicit cOptionLineReader(const std::string& line) : s_(line) {}
    // Blanks, then an optional sign and decimal digits.
    bool readInt(int32_t& out);
    // Three integers as red, green and blue (each taken as it is read).
    bool readRgb(zColor& out);
    // Up to maxChars characters before a comma (possibly none), then the one character after
    // them, which the caller checks.
    bool readName(std::string& out, size_t maxChars, char& separator);
    bool ok() const { return ok_; }

private:
    const std::string& s_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Option names (font faces, dictionary names) are kept to this many characters.
constexpr size_t optionNameMax = 79;

// " r g b" of an RGB value.
std::string rgbText(zColor c);
