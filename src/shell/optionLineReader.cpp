// The option line reader.
#include "shell/optionLineReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool cOptionLineReader::readInt(int32_t& out) {
    if (!ok_) return false;
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    // The c_str pointer is null-terminated, so strtol stops at the end of the line by itself.
    const char* start = s_.c_str() + at_;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(start, &end, 10);
    if (end == start) return ok_ = false;
    // strtol stops at the limits of long, which may be wider than 32 bits, so both cases are
    // clamped here by sign: 3000000000 gives 2147483647.
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN) v = v < 0 ? INT32_MIN : INT32_MAX;
    at_ += size_t(end - start);
    out = int32_t(v);
    return true;
}

bool cOptionLineReader::readRgb(zColor& out) {
    // Starts from the current channels, so "10 20 x" changes red and green and keeps the old blue.
    int32_t r = zRed(out), g = zGreen(out), b = zBlue(out);
    bool all = readInt(r) && readInt(g) && readInt(b);
    out = zRgb(uint8_t(r), uint8_t(g), uint8_t(b));
    return all;
}

bool cOptionLineReader::readName(std::string& out, size_t maxChars, char& separator) {
    if (!ok_) return false;
    size_t n = 0;
    while (at_ + n < s_.size() && n < maxChars && s_[at_ + n] != ',') ++n;
    // A name that runs to the end of the line has no separator and fails; with maxChars 3, "abcd"
    // gives "abc" and the separator 'd'.
    if (at_ + n >= s_.size()) return ok_ = false;
    out.assign(s_, at_, n);
    separator = s_[at_ + n];
    at_ += n + 1;
    return true;
}

std::string rgbText(zColor c) {
    return " " + std::to_string(zRed(c)) + " " + std::to_string(zGreen(c)) + " " + std::to_string(zBlue(c));
}
