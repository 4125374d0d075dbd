// Rules shared by string scalars and string arrays: positions and counts given as reals, the
// three editing built-ins, byte order, tokens and white space.
#pragma once
#include <cstdint>
#include <istream>

#include "platform/cString.h"

// Longest token or line a single read assembles.
constexpr int32_t maxTokenLength = 32000;

// White space of text read by the values: bytes 9 to 13 and 32 (never bytes from 128 up).
inline bool isTextSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// A position or count given as a real, truncated toward zero. NaN counts as 0 and values
// beyond the 64-bit range saturate, so no conversion is undefined.
int64_t truncatedIndex(double v);

namespace strRules {
// this = part of source; an absent length is a null pointer. A start at or beyond the end
// leaves target as it is.
void sub(cString& target, const cString& source, double start, const double* length);
void insert(cString& target, double position, const cString& text);
void remove(cString& target, double position, const double* count);
// Unsigned byte order; a prefix sorts first. -1, 0 or 1.
int compare(const cString& a, const cString& b);
// The next token of source from position p (see readTextAt): false when p was already at or
// beyond the end or only white space remained (p then stands at the end).
bool nextToken(const cString& source, int64_t& p, cString& token);
// Drops white space from the stream; stops at any other byte or the end.
void skipWhiteSpace(std::istream& in);
// The text up to its first NUL (the whole text when it holds none).
inline size_t printedLength(const cString& s) {
    size_t n = s.first('\0');
    return n == cString::npos ? s.length() : n;
}
// A line of a text data file: at most maxTokenLength - 1 bytes up to the next LF, which is
// dropped; control bytes and bytes from 128 up become blanks. A longer line leaves the rest in
// the stream for the next read. At the end of input the line is empty.
void readLine(std::istream& in, cString& line);
// Upper- or lower-case ASCII copy.
cString upper(const cString& s);
cString lower(const cString& s);
}  // namespace strRules
