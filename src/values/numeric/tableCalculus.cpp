/*
 * Fits a cubic spline to a table and reads roots, integrals and slopes from its coefficients. Each
 * kernel handles tables too short for a spline, then calls prepare on a local spline object, which
 * frees the coefficients on every return path. On segment k the curve is y[k] + t·(b[k] + t·(c[k]
 * + t·d[k])) with t measured from x[k].
 */
#include "values/numeric/tableCalculus.h"

#include <cmath>

#include "platform/heap.h"
#include "values/numeric/brentRoot.h"
#include "values/numeric/interpolation.h"
#include "values/runErrors.h"

namespace {

// The spline coefficients of one table, freed on destruction.
struct spline {
    double* b = nullptr;
    double* c = nullptr;
    double* d = nullptr;
    ~spline() {
        globalFree(b);
        globalFree(c);
        globalFree(d);
    }
    // Collects the outcome in a local status so that success leaves the caller's untouched. Codes
    // up to 4 are passed on but still count as usable; higher ones return false, and the
    // coefficients must not be read.
    bool prepare(const double* y, const double* x, uint32_t n, int32_t* status) {
        int32_t st = 0;
        splineCoefficients(y, x, n, &b, &c, &d, &st);
        if (st == 0) return true;
        *status = st;
        return st <= 4;
    }
    // Integral over segment k from x[k] to x[k] + t, with yk = y[k].
    double integral(uint32_t k, double yk, double t) const {
        // The antiderivative in nested form. With yk = 1, b = 2, c = 3, d = 4 and t = 2 it gives 2
        // + 4 + 8 + 16 = 30.
        return t * (yk + t * (b[k] / 2.0 + t * (c[k] / 3.0 + t * d[k] / 4.0)));
    }
};

// n must not be 0, or n - 1 wraps.
inline uint32_t segmentOf(double v, const double* x, uint32_t n, bool ascending) {
    return ascending ? bisectAscending(v, x, 0, n - 1) : bisectDescending(v, x, 0, n - 1);
}

}  // namespace

double tableRootKernel(const double* y, const double* x, uint32_t n, int32_t* status) {
    if (n == 0) {
        *status = errNotConverging;
        return 0.0;
    }
    if (y[0] == 0.0) return x[0];
    const bool negative0 = std::signbit(y[0]);
    uint32_t i = 1;
    for (; i < n; ++i) {
        // Tested before the sign, so a tiny entry of either sign is itself the root.
        if (std::fabs(y[i]) < 1e-15) return x[i];
        if (std::signbit(y[i]) != negative0) break;
    }
    // Without a sign change no spline is fitted.
    if (i == n) {
        *status = errNotConverging;
        return 0.0;
    }
    spline s;
    if (!s.prepare(y, x, n, status)) return 0.0;
    const uint32_t k = i - 1;
    const double yk = y[k], bk = s.b[k], ck = s.c[k], dk = s.d[k];
    auto p = [&](double t, double* ft) {
        *ft = yk + t * (bk + t * (ck + t * dk));
        return true;
    };
    brentOutcome outcome;
    const brentTolerance tol{4.440892098500626e-16, 5e-16, 5e-16};
    // The search runs in t from 0 to the segment's width, which is negative for a descending
    // table; x[k] is added back afterwards.
    double t = brentRoot(p, 0.0, x[i] - x[k], y[k], y[i], tol, status, &outcome);
    return outcome == brentOutcome::exhausted ? 0.0 : x[k] + t;
}

void tableIntegralKernel(const double* y, const double* x, double* dest, uint32_t n, int32_t* status) {
    if (n == 0) return;
    if (n == 1) {
        dest[0] = 0.0;
        return;
    }
    spline s;
    if (!s.prepare(y, x, n, status)) return;
    double prev = y[0];
    double sum = 0.0;
    dest[0] = 0.0;
    // For x = (0, 1, 3) and a constant y of 2, dest becomes 0, 2, 6.
    for (uint32_t i = 1; i < n; ++i) {
        const double yk = prev;  // dest may be y: read before the write below
        prev = y[i];
        sum += s.integral(i - 1, yk, x[i] - x[i - 1]);
        dest[i] = sum;
    }
}

double tableIntegralWhole(const double* y, const double* x, uint32_t n, int32_t* status) {
    if (n < 2) return 0.0;
    spline s;
    if (!s.prepare(y, x, n, status)) return 0.0;
    double sum = 0.0;
    for (uint32_t k = 0; k + 1 < n; ++k) sum += s.integral(k, y[k], x[k + 1] - x[k]);
    return sum;
}

double tableIntegralBetween(const double* y, const double* x, uint32_t n, double lower, double upper,
                            int32_t* status) {
    if (lower == upper || n < 2) return 0.0;
    const bool ascending = x[0] < x[1];
    double sign = 1.0;
    // Puts the limits in the table's own direction, so that k1 cannot lie after k2 below. On an
    // ascending table, limits 7 and 3 become 3 and 7 with sign -1.
    if (ascending ? lower > upper : lower < upper) {
        double t = lower;
        lower = upper;
        upper = t;
        sign = -1.0;
    }
    const double lo = ascending ? x[0] : x[n - 1];
    const double hi = ascending ? x[n - 1] : x[0];
    // Limits beyond the same end meet there: on a table from 0 to 10, 12 and 15 both become 10,
    // and the result is 0.
    lower = lower < lo ? lo : (lower > hi ? hi : lower);
    upper = upper < lo ? lo : (upper > hi ? hi : upper);
    if (lower == upper) return 0.0;
    spline s;
    if (!s.prepare(y, x, n, status)) return 0.0;
    const uint32_t k1 = segmentOf(lower, x, n, ascending);
    const uint32_t k2 = segmentOf(upper, x, n, ascending);
    double result;
    if (k1 == k2) {
        result = s.integral(k1, y[k1], upper - x[k1]) - s.integral(k1, y[k1], lower - x[k1]);
    } else {
        // The rest of the first segment, then the whole segments between, then the start of the
        // last one.
        result = s.integral(k1, y[k1], x[k1 + 1] - x[k1]) - s.integral(k1, y[k1], lower - x[k1]);
        for (uint32_t k = k1 + 1; k < k2; ++k) result += s.integral(k, y[k], x[k + 1] - x[k]);
        result += s.integral(k2, y[k2], upper - x[k2]);
    }
    return sign * result;
}

void tableDerivativeKernel(const double* y, const double* x, double* dest, uint32_t n, int32_t* status) {
    if (n == 0) return;
    if (n == 1) {
        dest[0] = 0.0;
        return;
    }
    spline s;
    if (!s.prepare(y, x, n, status)) return;
    // At a segment's start t is 0, so the slope is b alone. y is no longer needed once the spline
    // is prepared, which lets dest overwrite it.
    for (uint32_t i = 0; i + 1 < n; ++i) dest[i] = s.b[i];
    const double h = x[n - 1] - x[n - 2];
    // The last point starts no segment, so its slope is taken at the end of the one before: b = 1,
    // c = 2, d = 1, h = 2 gives 21.
    dest[n - 1] = s.b[n - 2] + h * (2.0 * s.c[n - 2] + 3.0 * h * s.d[n - 2]);
}
