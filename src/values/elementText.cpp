/*
 * Turns single reals into text, either onto a stream with a width and zero tolerance or as a short
 * "%G" string. A formatter sets its stream up once, and later writes to it rely on those flags and
 * that precision.
 */
#include "values/elementText.h"

#include <cmath>
#include <cstdio>
#include <locale>

void writeRealField(std::ostream& out, double x, int32_t width, double tolerance) {
    // A stream drops its width after one number, so it is set for each.
    out.width(width);
    out << printable(tolerated(x, tolerance));
    if (width == 0) out << ' ';
}

void applyOutFormat(std::ostream& out, int32_t flags, int32_t precision) {
    using f = std::ios_base;
    f::fmtflags m{};
    if (flags & 0x0002) m |= f::left;
    if (flags & 0x0004) m |= f::right;
    if (flags & 0x0008) m |= f::internal;
    if (flags & 0x0100) m |= f::showpoint;
    if (flags & 0x0200) m |= f::uppercase;
    if (flags & 0x0400) m |= f::showpos;
    if (flags & 0x0800) m |= f::scientific;
    if (flags & 0x1000) m |= f::fixed;
    // flags() replaces the whole set, so dec must be added back.
    out.flags(m | f::dec);
    out.precision(precision);
}

cTextFormatter::cTextFormatter(int32_t precision, int32_t flags) {
    os_.imbue(std::locale::classic());
    applyOutFormat(os_, flags, precision);
}

cString realToG(double x) {
    x = printable(x);
    // Caught before snprintf, since "%G" would write INF in capitals.
    if (std::isinf(x)) return cString(x < 0 ? "-inf" : "inf");
    if (std::isnan(x)) return cString("nan");
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%G", x);
    return cString(buf, n > 0 ? static_cast<size_t>(n) : 0);
}
