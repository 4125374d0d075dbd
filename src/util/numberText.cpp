/*
 * Turns integers and reals into text through a measure-then-print formatter and a digit loop, and
 * clamps typed reals to a symmetric limit. The limits sit in file-wide variables that are filled
 * on the first clamp, or earlier by a direct call of the initialiser. Parsing goes through its own
 * C locale, so a point is the decimal sign whatever locale the process has set.
 */
#include "util/numberText.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "platform/system.h"

namespace {
// The whole formatted text, however long.
cString format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    cString out;
    if (n > 0) {
        out.resize(size_t(n), '\0');
        // The measuring pass has used up args, so the printing pass reads the copy. The size
        // passed counts the terminator that vsnprintf writes after the n characters.
        std::vsnprintf(out.buffer(), size_t(n) + 1, fmt, again);
    }
    va_end(again);
    return out;
}

cString radixText(int32_t value, int radix) {
    if (radix < 2 || radix > 36) return cString();
    bool negative = radix == 10 && value < 0;
    // Negating in unsigned arithmetic also works for -2147483648, whose magnitude has no int32_t
    // form.
    uint32_t u = negative ? 0u - uint32_t(value) : uint32_t(value);
    char digits[40];
    size_t at = sizeof digits;
    do {
        digits[--at] = "0123456789abcdefghijklmnopqrstuvwxyz"[u % uint32_t(radix)];
        u /= uint32_t(radix);
    } while (u);
    if (negative) digits[--at] = '-';
    return cString(digits + at, sizeof digits - at);
}

// A NaN is shown without its sign: one spelling whatever produced it.
double unsignedNan(double v) { return std::isnan(v) ? std::fabs(v) : v; }
long double unsignedNan(long double v) { return std::isnan(v) ? std::fabs(v) : v; }

long double upperLimit = 0, lowerLimit = 0;
bool limitsReady = false;

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}
}  // namespace

cString intToString(int32_t value, int radix) { return radixText(value, radix); }
cString longToString(int32_t value, int radix) { return radixText(value, radix); }

cString doubleToString(double value, int precision) {
    value = unsignedNan(value);
    // Precision 0 must not reach the second format, which would treat it as 1 and print 123.456 as
    // "1e+02"; plain "%g" prints "123.456".
    return precision == 0 ? format("%g", value) : format("%0.*g", precision, value);
}

cString doubleToFixedString(double value, int width, int decimals) {
    return format("%*.*f", width, decimals, unsignedNan(value));
}

cString longDoubleToString(long double value, int precision) {
    value = unsignedNan(value);
    return precision == 0 ? format("%Lg", value) : format("%0.*Lg", precision, value);
}

cString longDoubleToFixedString(long double value, int width, int decimals) {
    return format("%*.*Lf", width, decimals, unsignedNan(value));
}

void initRealTextLimits() {
    upperLimit = strtold_l("1e309", nullptr, cLocale());
    lowerLimit = 0 - upperLimit;
    limitsReady = true;
}

void clampRealText(const cString& text, cString& result, long double& value) {
    if (!limitsReady) initRealTextLimits();
    long double v = strtold_l(text.c_str(), nullptr, cLocale());
    // Where long double is wider than double, the text 1e400 gives the value 1e309 and the text
    // "1e+309". A NaN fails both comparisons, so it passes through with its text unchanged.
    if (v > upperLimit) {
        v = upperLimit;
        result = longDoubleToString(v);
    } else if (v < lowerLimit) {
        v = lowerLimit;
        result = longDoubleToString(v);
    } else {
        result = text;
    }
    value = v;
}

uint64_t freePageFileBytes() { return platformFreeMemoryBytes(); }
