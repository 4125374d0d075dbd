/*
 * Applies string operations whose positions and counts arrive as doubles, and reads tokens and
 * lines from text. truncatedIndex turns each real into a 64-bit integer first, so the editing
 * functions can clamp it against the text length before casting to size_t. Tokens and blanks are
 * told apart by isTextSpace, while line reading works on the stream buffer directly and sets the
 * stream state itself.
 */
#include "values/stringRules.h"

#include <cmath>
#include <limits>

int64_t truncatedIndex(double v) {
    if (std::isnan(v)) return 0;
    // The bound lies just below 2^63, about 9.223e18, from which the cast would be undefined.
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

namespace strRules {

void sub(cString& target, const cString& source, double start, const double* length) {
    int64_t s = truncatedIndex(start);
    if (s < 0) s = 0;
    const int64_t len = static_cast<int64_t>(source.length());
    if (s >= len) return;
    // For "abcdef" with start 4 and length 10, rest is 2 and the result is "ef". A negative start
    // counts as 0 without shortening the length.
    int64_t rest = len - s;
    int64_t n = rest;
    if (length) {
        n = truncatedIndex(*length);
        if (n > rest) n = rest;
        else if (n < 0) n = 0;
    }
    target = source.subString(static_cast<size_t>(s), static_cast<size_t>(n));
}

void insert(cString& target, double position, const cString& text) {
    int64_t p = truncatedIndex(position);
    const int64_t len = static_cast<int64_t>(target.length());
    if (p > len) p = len;
    else if (p < 0) p = 0;
    target.insert(static_cast<size_t>(p), text);
}

void remove(cString& target, double position, const double* count) {
    int64_t p = truncatedIndex(position);
    if (p < 0) p = 0;
    const int64_t len = static_cast<int64_t>(target.length());
    if (p >= len) return;
    if (count) {
        int64_t n = truncatedIndex(*count);
        if (n < 0) n = 0;
        // Comparing with len - p, not adding p to n, avoids overflow when n is saturated.
        if (n > len - p) n = len - p;
        target.remove(static_cast<size_t>(p), static_cast<size_t>(n));
    } else if (p == 0) {
        target.clear();
    } else {
        target.remove(static_cast<size_t>(p));
    }
}

int compare(const cString& a, const cString& b) {
    int c = a.compareTo(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool nextToken(const cString& source, int64_t& p, cString& token) {
    const int64_t n = static_cast<int64_t>(source.length());
    if (p >= n) return false;
    if (p < 0) p = 0;
    while (p < n && isTextSpace(source.byteAt(static_cast<size_t>(p)))) ++p;
    int64_t e = p;
    while (e < n && !isTextSpace(source.byteAt(static_cast<size_t>(e)))) ++e;
    token = source.subString(static_cast<size_t>(p), static_cast<size_t>(e - p));
    // p stays just after the token for the next call: "ab cd" from 0 gives "ab" with p = 2, then
    // "cd" with p = 5.
    p = e;
    return !token.isNull();
}

void skipWhiteSpace(std::istream& in) {
    for (;;) {
        int c = in.peek();
        if (c == std::char_traits<char>::eof() || !isTextSpace(static_cast<unsigned char>(c))) return;
        in.get();
    }
}

void readLine(std::istream& in, cString& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    if (!sb || !in.good()) {
        in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return;
    }
    using traits = std::char_traits<char>;
    std::string& s = line.str();
    bool ended = false;
    while (static_cast<int32_t>(s.size()) < maxTokenLength - 1) {
        int c = sb->sgetc();
        if (traits::eq_int_type(c, traits::eof())) { ended = true; break; }
        if (c == '\n') { sb->sbumpc(); ended = false; goto clean; }
        s.push_back(traits::to_char_type(c));
        sb->sbumpc();
    }
    if (!ended) {
        // A full line: its LF (when it comes next) ends this line; any other byte stays in the
        // stream for the next read.
        if (sb->sgetc() == '\n') sb->sbumpc();
    }
clean:
    // A last line without LF sets only eofbit, so its text still counts as read; the next call
    // finds the stream not good and fails. A CR before the LF is below 32 and becomes a blank.
    if (ended) in.setstate(s.empty() ? (std::ios_base::eofbit | std::ios_base::failbit) : std::ios_base::eofbit);
    for (char& ch : s) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 32 || u >= 128) ch = ' ';
    }
}

cString upper(const cString& s) {
    cString r(s);
    r.toUpper();
    return r;
}

cString lower(const cString& s) {
    cString r(s);
    r.toLower();
    return r;
}

}  // namespace strRules
