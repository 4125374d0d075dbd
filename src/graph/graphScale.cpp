// Automatic axis scaling (a round step of 1, 2 or 5 times a power of ten and the range drawn),
// the check of a typed step, and the zoom of a scale to a dragged range.
#include <algorithm>
#include <cmath>

#include "graph/graphRecords.h"
#include "util/numberText.h"

void cGraphScale::autoScale(long double lo, long double hi, long double length, int32_t compact, int32_t colorBar) {
    const long double spacing = compact ? 10 : 20;
    const long double minStep = compact ? 6 : (colorBar ? 8 : 12);
    // A length below one spacing, or not a number, counts as one spacing, so the divisions by it
    // stay defined.
    if (!(length >= spacing)) length = spacing;
    // Data that are not finite give no range to scale (treated as empty at 0).
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
    if (hi < lo) std::swap(lo, hi);

    if (flags & scaleLogarithmic) {
        effFrom = lo;
        if (hi == lo) {
            effTo = lo + 1;
            effStep = 1;
            return;
        }
        effTo = hi;
        // n intervals of at least minStep fit the axis, and the decades are shared among them
        // rounding up: 10 decades on 100 mm at 12 mm give n = 8, and the remainder 2 lifts k from
        // 1 to 2.
        long double n = std::floor(length / minStep);
        if (n < 1) n = 1;
        const long double decades = std::ceil(hi - lo);
        long double k = std::floor(decades / n);
        if (std::fmod(decades, n) > 0.5L) k += 1;
        effStep = k < decades ? k : decades;
        return;
    }

    if (hi == lo) {
        const long double d = lo == 0 ? 1.0L : 0.1L * std::fabs(lo);
        lo -= d;
        hi += d;
    }
    // The first guess is the data covered by one spacing: 0 to 83 on 100 mm at 20 mm gives 16.6,
    // so e = 1, r = 1.66 and the step is 20. The cuts are the geometric means of neighbours in 1,
    // 2, 5, 10.
    const long double x = std::log10((hi - lo) / length * spacing);
    long double e = std::floor(x);
    const long double r = std::pow(10.0L, x - e);
    static const long double table[4] = {1, 2, 5, 10};
    int entry = 0;
    if (r >= 7.07L) {
        e += 1;
    } else if (r >= 3.16L) {
        entry = 2;
    } else if (r >= 1.41L) {
        entry = 1;
    }
    long double step = 1, a = 0, b = 1;
    // Rounding outward to whole steps can bring ticks closer than minStep, so coarser entries are
    // tried in turn.
    for (; entry < 4; ++entry) {
        step = std::pow(10.0L, e) * table[entry];
        a = std::floor(lo / step);
        b = std::ceil(hi / step);
        if (b == a) b = a + 1;
        if (length / (b - a) >= minStep) break;
    }
    effStep = step;
    effFrom = a * step;
    effTo = b * step;

    const long double top = effTo - hi, bottom = lo - effFrom, half = step / 2;
    if (top > half) {
        // For 0 to 83 the top is 100, leaving 17 blank against a half step of 10, so it drops to
        // 90.
        if (top - bottom > step / 4) effTo -= half;
    } else if (bottom > half && bottom - top > step / 4) {
        effTo += half;
    }
}

void cGraphScale::checkManualStep(long double length) {
    step = graphNumberOf(stepText);
    if (step == 0) return;
    if (step < 0) step = -step;
    const long double r = to - from;
    if (r < step) {
        step = r;
        return;
    }
    // With 100 mm for 0 to 1000 the finest step kept is 10.
    long double n = std::trunc(length);
    if (!(n >= 1)) n = 1;
    if (r / n > step) step = 0;
}

void cGraphScale::zoomTo(long double lo, long double hi, long double length, int32_t compact, const long double* within) {
    if (flags & scaleLogarithmic) {
        lo = std::floor(lo);
        hi = std::ceil(hi);
    }
    // autoScale answers in the effective fields, so they are set aside and put back; the zoom
    // changes only the fixed range.
    const long double keptFrom = effFrom, keptTo = effTo, keptStep = effStep;
    autoScale(lo, hi, length, compact, 0);
    lo = effFrom, hi = effTo;
    effFrom = keptFrom, effTo = keptTo, effStep = keptStep;
    if (within) {
        lo = std::max(lo, std::min(within[0], within[1]));
        hi = std::min(hi, std::max(within[0], within[1]));
    }
    from = lo, to = hi;
    flags = uint8_t((flags & ~scaleAutomatic) | scaleAutoStep);
    fromText = longDoubleToString(lo, 4);
    toText = longDoubleToString(hi, 4);
}
