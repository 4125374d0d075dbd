// Number texts of the viewers through the C conversions "%.*f", "%.*E" and the Auto rule.
#include "viewers/viewerNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "objects/labelRenderer.h"

// Prepares a value's parts as text: complexSign takes the minus out of the imaginary part, so that
// formatting that part afterwards prints no second one. With 3 and -2 it answers '-' and leaves im
// at 2; with 0 and -2 it answers 0 and im stays -2.
char complexSign(long double re, long double& im) {
    if (re == 0 || im == 0) return 0;
    if (im > 0) return '+';
    im = -im;
    return '-';
}

size_t formatViewerNumber(char* buffer, size_t size, long double value, int32_t format, int32_t precision) {
    if (!buffer || size == 0) return 0;
    const char* spelled = nullptr;
    if (std::isnan(value)) spelled = "nan";
    else if (std::isinf(value)) spelled = value < 0 ? "-inf" : "inf";
    if (spelled) {
        std::snprintf(buffer, size, "%s", spelled);
        return std::strlen(buffer);
    }
    const int p = precision < 0 ? 0 : precision > viewerMaxPrecision ? viewerMaxPrecision : int(precision);
    int n = 0;
    if (format == viewerFormatDecimal) n = std::snprintf(buffer, size, "%.*Lf", p, value);
    else if (format == viewerFormatScientific) n = std::snprintf(buffer, size, "%.*LE", p, value);
    else return formatGeneralNumber(buffer, size, value, p);
    // snprintf answers the length of the uncut text, so a cut one counts as size - 1: 12
    // characters for a buffer of 8 answer 7.
    return n < 0 ? 0 : (size_t(n) < size ? size_t(n) : size - 1);
}
