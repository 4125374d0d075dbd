// Equation unit conversions and the upright-word rule.
#include "equation/eqUnits.h"

#include <cmath>

namespace {
// Converts percentages of the base font size to pixels or points and back, scaling by the size
// level, and decides which words stand upright. Products are formed before dividing, with half the
// divisor added where the result is to be rounded; eqPointsToPercent just truncates.
constexpr double mmPerPoint = 0.35277777777777775;
const char* const functionNames[] = {"LN",   "ACOS", "ACOT", "ASIN", "ATAN", "ACOSH", "ACOTH", "ASINH",
                                     "ATANH", "COS", "COT",  "CSC",  "COSH", "COTH",  "CSCH",  "ERF",
                                     "EXP",  "FFT",  "IMAG", "LOG",  "LIM",  "MAX",   "MIN",   "REAL",
                                     "SEC",  "SIN",  "SECH", "SINH", "TAN",  "TANH"};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
}  // namespace

int eqLevelPercent(int level) { return level <= 0 ? 100 : level == 1 ? 58 : 42; }

// Integer arithmetic after the floor; the divisions truncate toward zero.
int eqToPixels(const cEqScale& s, int level, int percent) {
    // At 100 percent, size 12, zoom 1, level 0 and 4 pixels per mm, the floor gives 169333; adding
    // 5000 and dividing by 10000 makes 17.
    const double raw = double(percent) * s.baseSize * s.zoom * eqLevelPercent(level) * mmPerPoint;
    return (int(std::floor(s.pixelsPerMmY * raw + 0.5)) + 5000) / 10000;
}

int eqBasePixels(const cEqScale& s, int percent) {
    return (int(std::floor(double(percent) * s.baseSize * s.zoom * mmPerPoint * s.pixelsPerMmY + 0.5)) + 50) / 100;
}

int eqPercentToPoints(const cEqScale& s, int level, int percent) {
    return (percent * s.baseSize * eqLevelPercent(level) + 5000) / 10000;
}

int eqPointsToPercent(const cEqScale& s, int level, int points) {
    if (s.baseSize == 0) return 0;
    // 6 points at size 12 and level 1 give 5000 / 58, so 86.
    return points * 10000 / s.baseSize / eqLevelPercent(level);
}

int eqOpSpacePixels(const cEqScale& s, int level, int opSpace) {
    return eqToPixels(s, level, level == 0 ? opSpace : opSpace / 2);
}

bool eqIsUprightWord(const char* word, int length, int uprightLength) {
    if (length >= uprightLength) return true;
    if (length <= 1) return false;
    for (const char* name : functionNames) {
        int i = 0;
        while (i < length && name[i] && upper(word[i]) == name[i]) ++i;
        // Both must end together: LO matches the start of LOG but is no function name.
        if (i == length && name[i] == 0) return true;
    }
    return false;
}
