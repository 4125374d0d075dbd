// The system's byte string: any byte, NUL included, 8-bit text (Windows-1252).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Wraps one std::string, so the length is stored and a NUL is an ordinary byte wherever a count or
// another cString is given; a plain const char* ends at its first NUL. The editing calls change
// the string in place and most return it for chaining, while subString, strip and the + operators
// build new strings. Pointers and views handed out point into the member and last only until the
// string is next changed in size or destroyed.
class cString {
public:
    static constexpr size_t npos = std::string::npos;
    enum stripType { leading = 1, trailing = 2, both = 3 };
    enum caseCompare { exact = 0, ignoreCase = 1 };

    cString() = default;
    // Null counts as the empty string, so a null pointer converts without a test by the caller.
    cString(const char* s) : s_(s ? s : "") {}
    // Takes exactly n bytes, NULs among them, so n must not exceed what s points to.
    cString(const char* s, size_t n) : s_(s ? std::string(s, n) : std::string()) {}
    cString(char c, size_t n) : s_(n, c) {}
    explicit cString(std::string s) : s_(std::move(s)) {}
    explicit cString(std::string_view s) : s_(s) {}

    size_t length() const { return s_.size(); }
    bool isNull() const { return s_.empty(); }
    const char* data() const { return s_.c_str(); }
    const char* c_str() const { return s_.c_str(); }
    // Writable for length() bytes, so resize comes before filling it; bytes written here do not
    // change the length.
    char* buffer() { return s_.data(); }
    std::string_view view() const { return s_; }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }

    // No range check: i must be below length().
    char& operator[](size_t i) { return s_[i]; }
    char operator[](size_t i) const { return s_[i]; }
    unsigned char byteAt(size_t i) const { return static_cast<unsigned char>(s_[i]); }

    cString& append(const char* s, size_t n) { s_.append(s, n); return *this; }
    cString& append(const char* s) { if (s) s_.append(s); return *this; }
    cString& append(const cString& s) { s_.append(s.s_); return *this; }
    cString& append(char c, size_t n = 1) { s_.append(n, c); return *this; }
    cString& prepend(const cString& s) { s_.insert(0, s.s_); return *this; }
    // A null pointer leaves the string as it is, as it does in append without a count.
    cString& prepend(const char* s) { if (s) s_.insert(0, s); return *this; }
    cString& insert(size_t pos, const cString& s);
    cString& insert(size_t pos, const char* s, size_t n);
    cString& remove(size_t pos, size_t n = npos);
    cString& replace(size_t pos, size_t n, const cString& s);
    // Growing pads with blanks unless told otherwise, not with NULs; shrinking cuts the tail.
    void resize(size_t n, char fill = ' ') { s_.resize(n, fill); }
    void reserve(size_t n) { s_.reserve(n); }
    void clear() { s_.clear(); }

    cString& operator+=(const cString& s) { return append(s); }
    cString& operator+=(const char* s) { return append(s); }
    cString& operator+=(char c) { return append(c); }

    // Searches answer npos when not found.
    size_t index(const char* pat, size_t start = 0, caseCompare cmp = exact) const;
    size_t index(const cString& pat, size_t start = 0, caseCompare cmp = exact) const;
    size_t first(char c) const { return s_.find(c); }
    size_t last(char c) const { return s_.rfind(c); }
    // An empty pattern is found at 0, so every string contains it; a null one is never found.
    bool contains(const char* pat, caseCompare cmp = exact) const { return index(pat, 0, cmp) != npos; }

    cString subString(size_t pos, size_t n = npos) const;
    cString strip(stripType t = trailing, char c = ' ') const;

    // ASCII-only case mapping: bytes from 0x80 up are never letters.
    void toLower();
    void toUpper();
    int compareTo(const cString& o, caseCompare cmp = exact) const;

    friend bool operator==(const cString& a, const cString& b) { return a.s_ == b.s_; }
    // The right side ends at its first NUL, so a string holding a NUL never equals a plain
    // literal; null equals the empty string.
    friend bool operator==(const cString& a, const char* b) { return a.s_ == (b ? b : ""); }
    // Gives the same order as compareTo with exact: by unsigned bytes, then the shorter first.
    friend auto operator<=>(const cString& a, const cString& b) { return a.s_ <=> b.s_; }
    friend cString operator+(const cString& a, const cString& b) { cString r(a); r += b; return r; }
    friend cString operator+(const cString& a, const char* b) { cString r(a); r += b; return r; }
    friend cString operator+(const char* a, const cString& b) { cString r(a); r += b; return r; }
    friend cString operator+(const cString& a, char b) { cString r(a); r += b; return r; }

private:
    std::string s_;
};

// ASCII character classes on unsigned bytes, shared by every text reader.
namespace cChar {
// The argument is unsigned because a plain char may be negative; byte 0xE9 arrives as 233 and
// falls outside each range here.
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool isAlpha(unsigned char c) { return isUpper(c) || isLower(c); }
inline bool isAlnum(unsigned char c) { return isAlpha(c) || isDigit(c); }
// 9 to 13 are tab, LF, VT, FF and CR; the no-break space 0xA0 does not count.
inline bool isSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
// Upper and lower case lie 32 apart in ASCII: 'A' is 65 and 'a' is 97.
inline unsigned char toLower(unsigned char c) { return isUpper(c) ? c + 32 : c; }
inline unsigned char toUpper(unsigned char c) { return isLower(c) ? c - 32 : c; }
}  // namespace cChar
