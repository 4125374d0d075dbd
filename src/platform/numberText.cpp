#include "platform/numberText.h"

#include <cfenv>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <locale.h>

#include "platform/cString.h"

namespace {

// Length of the decimal number at text[0..n) (no leading blanks), 0 when there is none.
size_t numberLength(const char* s, size_t n) {
    size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && cChar::isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && cChar::isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && cChar::isDigit(s[j])) {
            while (j < n && cChar::isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// The C library's conversion on a NUL-terminated copy, for what from_chars leaves out
// (results beyond the range of the type) and for long double.
template <typename T>
T convertByLibrary(const char* s, size_t n) {
    char local[128];
    char* buf = n < sizeof local ? local : static_cast<char*>(std::malloc(n + 1));
    if (!buf) return 0;
    std::memcpy(buf, s, n);
    buf[n] = 0;
    fexcept_t saved;
    fegetexceptflag(&saved, FE_ALL_EXCEPT);
    T v;
    if constexpr (sizeof(T) == sizeof(double))
        v = strtod_l(buf, nullptr, cLocale());
    else
        v = strtold_l(buf, nullptr, cLocale());
    fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (buf != local) std::free(buf);
    return v;
}

double convertDouble(const char* s, size_t n) {
    const char* p = s;
    const char* end = s + n;
    if (*p == '+') ++p;
    double v = 0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == end) return v;
    return convertByLibrary<double>(s, n);
}

}  // namespace

size_t scanNumberText(const char* text, size_t length, double* value) {
    size_t lead = 0;
    while (lead < length && cChar::isSpace(text[lead])) ++lead;
    size_t len = numberLength(text + lead, length - lead);
    if (len == 0) return 0;
    *value = convertDouble(text + lead, len);
    return lead + len;
}

size_t scanNumberTextLong(const char* text, size_t length, long double* value) {
    size_t lead = 0;
    while (lead < length && cChar::isSpace(text[lead])) ++lead;
    size_t len = numberLength(text + lead, length - lead);
    if (len == 0) return 0;
    *value = convertByLibrary<long double>(text + lead, len);
    return lead + len;
}

double numberFromText(const char* text, size_t length) {
    double v = 0;
    return scanNumberText(text, length, &v) ? v : 0.0;
}

bool readNumber(std::istream& in, double* value) {
    using traits = std::istream::traits_type;
    std::istream::sentry ok(in);  // skips white space as the extractor does
    if (!ok) {
        in.setstate(std::ios_base::failbit);
        return false;
    }
    std::streambuf* sb = in.rdbuf();
    // Characters of the candidate number; long digit runs move to the heap.
    char local[256];
    char* buf = local;
    size_t cap = sizeof local, n = 0;
    size_t accepted = 0;  // length of the longest number seen so far
    enum { start, sign, intDigits, point, fracDigits, expLetter, expSign, expDigits } state = start;
    bool atEnd = false;
    for (;;) {
        int c = sb->sgetc();
        if (traits::eq_int_type(c, traits::eof())) { atEnd = true; break; }
        unsigned char ch = static_cast<unsigned char>(traits::to_char_type(c));
        bool take = false;
        switch (state) {
        case start:
            if (ch == '+' || ch == '-') { state = sign; take = true; }
            else if (cChar::isDigit(ch)) { state = intDigits; take = true; }
            else if (ch == '.') { state = point; take = true; }
            break;
        case sign:
            if (cChar::isDigit(ch)) { state = intDigits; take = true; }
            else if (ch == '.') { state = point; take = true; }
            break;
        case intDigits:
            if (cChar::isDigit(ch)) take = true;
            else if (ch == '.') { state = fracDigits; take = true; }
            else if (ch == 'e' || ch == 'E') { state = expLetter; take = true; }
            break;
        case point:  // a point with no digit before it needs one after it
            if (cChar::isDigit(ch)) { state = fracDigits; take = true; }
            break;
        case fracDigits:
            if (cChar::isDigit(ch)) take = true;
            else if (ch == 'e' || ch == 'E') { state = expLetter; take = true; }
            break;
        case expLetter:
            if (ch == '+' || ch == '-') { state = expSign; take = true; }
            else if (cChar::isDigit(ch)) { state = expDigits; take = true; }
            break;
        case expSign:
        case expDigits:
            if (cChar::isDigit(ch)) { state = expDigits; take = true; }
            break;
        }
        if (!take) break;
        if (n == cap) {
            size_t ncap = cap * 2;
            char* nb = static_cast<char*>(buf == local ? std::malloc(ncap) : std::realloc(buf, ncap));
            if (!nb) break;
            if (buf == local) std::memcpy(nb, local, n);
            buf = nb;
            cap = ncap;
        }
        buf[n++] = static_cast<char>(ch);
        sb->sbumpc();
        if (state == intDigits || state == fracDigits || state == expDigits) accepted = n;
    }
    // An exponent letter (and its sign) without digits is not part of the number. A buffer that
    // was refilled meanwhile may refuse a second put-back: then seek back where that is possible
    // (files, strings).
    if (n > accepted) atEnd = false;  // the characters given back follow the number
    while (n > accepted) {
        --n;
        if (traits::eq_int_type(sb->sputbackc(buf[n]), traits::eof())) {
            std::streamoff back = static_cast<std::streamoff>(n - accepted + 1);
            sb->pubseekoff(-back, std::ios_base::cur, std::ios_base::in);
            break;
        }
    }
    bool found = accepted > 0;
    if (found) *value = convertDouble(buf, accepted);
    if (buf != local) std::free(buf);
    std::ios_base::iostate st = std::ios_base::goodbit;
    if (atEnd) st |= std::ios_base::eofbit;
    if (!found) st |= std::ios_base::failbit;
    if (st) in.setstate(st);
    return found;
}
