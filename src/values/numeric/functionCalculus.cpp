/*
 * Root, definite integral and derivative of a user function known only through its values. Each
 * evaluation passes through evaluate, which overwrites the points with their values, so a caller
 * keeps any abscissa it still needs elsewhere. The root search widens a bracket and hands it to
 * brentRoot, the integral refines trapezoid sums into Simpson estimates, and the derivative
 * extrapolates central differences to step zero. When the function fails, its status is passed on
 * and the kernel stops.
 */
#include "values/numeric/functionCalculus.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "values/numeric/brentRoot.h"
#include "values/numeric/workRows.h"
#include "values/runErrors.h"
#include "values/cUserFunction.h"

namespace {

constexpr uint32_t kBatch = 256;

// Evaluates in place; on failure copies the function's status out and returns false.
bool evaluate(cUserFunction& f, double* v, uint32_t n, int32_t* status) {
    // A local status starting at 0 keeps a stale *status from looking like a failure, and leaves
    // *status untouched on success.
    int32_t st = 0;
    f.evalUserFunction(v, n, v, &st);
    if (st != 0) {
        *status = st;
        return false;
    }
    return true;
}

// Central difference (f(x + h) − f(x − h)) / 2h from one call.
bool centralDifference(cUserFunction& f, double x, double h, double* out, int32_t* status) {
    double v[2] = {x + h, x - h};
    if (!evaluate(f, v, 2, status)) return false;
    *out = (v[0] - v[1]) / (2.0 * h);
    return true;
}

}  // namespace

double functionRootKernel(cUserFunction& f, double x0, double tolerance, int32_t* status) {
    const double tol = tolerance > 1e-15 ? tolerance : 1e-15;
    double x1 = x0 - tol, x2 = x0 + tol;
    double v[2] = {x1, x2};
    if (!evaluate(f, v, 2, status)) return 0.0;
    double f1 = v[0], f2 = v[1];
    const double firstLow = f1;
    double step = tol;
    // Widen the interval on the side whose value is smaller in size until the signs differ.
    for (int round = 0; round < 100 && f1 * f2 >= 0.0; ++round) {
        // A hundred rounds enlarge the step about 2.6e20 times, so a start of 1e-15 can reach
        // steps near 2.6e5.
        step *= 1.6;
        if (std::fabs(f1) < std::fabs(f2)) {
            x1 -= step;
            f1 = x1;
            if (!evaluate(f, &f1, 1, status)) return 0.0;
        } else if (std::fabs(f1) > std::fabs(f2)) {
            x2 += step;
            f2 = x2;
            if (!evaluate(f, &f2, 1, status)) return 0.0;
        } else {
            x1 -= step;
            x2 += step;
            v[0] = x1;
            v[1] = x2;
            if (!evaluate(f, v, 2, status)) return 0.0;
            f1 = v[0];
            f2 = v[1];
            // Equal values at both ends can hide a sign change between them. For x² - 1 around 0
            // both ends turn positive together, while firstLow is -1; going back to the first
            // lower point gives a bracket without another call.
            if ((firstLow < 0.0 && f2 > 0.0) || (firstLow > 0.0 && f2 < 0.0)) {
                x1 = x0 - tol;
                f1 = firstLow;
            }
        }
    }
    brentOutcome outcome;
    auto eval = [&](double x, double* fx) {
        *fx = x;
        return evaluate(f, fx, 1, status);
    };
    const brentTolerance bt{4.440892098500626e-16, 0.5 * tol, 0.5 * tol};
    return brentRoot(eval, x1, x2, f1, f2, bt, status, &outcome);
}

// *fLower must hold f(lower) on entry and holds f(upper) once the first call succeeds, so
// adjoining intervals can be chained without evaluating the shared end twice.
double simpsonIntegral(cUserFunction& f, double lower, double upper, double* fLower,
                       double tolerance, int32_t* status) {
    auto* buf = allocWork<double>(kBatch);
    if (!buf) {
        *status = errMemory;
        return 0.0;
    }
    double h = (upper - lower) / 2.0;
    buf[0] = upper;
    buf[1] = lower + h;
    if (!evaluate(f, buf, 2, status)) {
        globalFree(buf);
        return 0.0;
    }
    const double fUpper = buf[0];
    // One-interval and two-interval trapezoid sums, combined so that their leading errors cancel.
    // For x² on 0 to 2: trap1 = 4, trap = 3, s = (12 - 4) / 3 = 8/3, the exact integral.
    double trap1 = h * (*fLower + fUpper);
    double trap = h * buf[1] + trap1 / 2.0;
    double s = (4.0 * trap - trap1) / 3.0;
    *fLower = fUpper;
    for (int j = 0; j < 16; ++j) {
        // 2^(j+1) new midpoints, in calls of at most kBatch points.
        const uint64_t count = uint64_t(2) << j;
        const double start = lower + h / 2.0;
        double sum = 0.0;
        for (uint64_t k0 = 0; k0 < count; k0 += kBatch) {
            uint32_t m = uint32_t(count - k0 < kBatch ? count - k0 : kBatch);
            // Computing each point from its index avoids the rounding that repeated addition of h
            // would build up.
            for (uint32_t k = 0; k < m; ++k) buf[k] = start + double(k0 + k) * h;
            if (!evaluate(f, buf, m, status)) {
                globalFree(buf);
                return s;
            }
            for (uint32_t k = 0; k < m; ++k) sum += buf[k];
        }
        double trapNext = (h / 2.0) * sum + trap / 2.0;
        double sNext = (4.0 * trapNext - trap) / 3.0;
        // The comparison includes equality so that an integral of exactly 0 can converge.
        if (std::fabs(sNext - s) <= std::fabs(s) * tolerance) {
            globalFree(buf);
            return sNext;
        }
        s = sNext;
        trap = trapNext;
        h /= 2.0;
    }
    *status = errNotConverging;
    globalFree(buf);
    return s;
}

double riddersDerivative(cUserFunction& f, double x, int32_t* status) {
    constexpr uint32_t kTab = 10;
    double** a = allocWorkRows<double>(kTab, kTab);
    if (!a) {
        *status = errMemory;
        return 0.0;
    }
    // The first step is half of |x|, but at least 0.05 so that x = 0 works too.
    double hh = 0.5 * (std::fabs(x) > 0.1 ? std::fabs(x) : 0.1);
    double answer = 0.0;
    for (int pass = 0; pass < 64; ++pass) {
        if (!centralDifference(f, x, hh, &a[0][0], status)) break;
        double err = std::numeric_limits<double>::infinity();
        bool failed = false;
        for (uint32_t i = 1; i < kTab; ++i) {
            hh /= 2.0;
            if (!centralDifference(f, x, hh, &a[0][i], status)) {
                failed = true;
                break;
            }
            double fac = 4.0;
            for (uint32_t j = 1; j <= i; ++j) {
                // Column i belongs to one step size, row j to one order of extrapolation. Halving
                // the step divides the leading error by 4, the next by 16, hence fac. For x³ at 1,
                // steps 0.5 and 0.25 give 3.25 and 3.0625, and (4·3.0625 - 3.25) / 3 = 3.
                a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1.0);
                fac *= 4.0;
                double e1 = std::fabs(a[j][i] - a[j - 1][i]);
                double e2 = std::fabs(a[j][i] - a[j - 1][i - 1]);
                double errt = e1 > e2 ? e1 : e2;
                if (errt <= err) {
                    err = errt;
                    answer = a[j][i];
                }
            }
            // Once the highest order strays by twice the best error, rounding outweighs the gain
            // from smaller steps.
            if (std::fabs(a[i][i] - a[i - 1][i - 1]) >= 2.0 * err) break;
        }
        if (failed) break;
        // If the error is still too large, the next pass builds a fresh table starting from the
        // last, smallest step.
        if (err <= 1e-6 * std::fabs(answer)) break;
        if (hh < DBL_MIN || pass == 63) {
            *status = errNotConverging;
            break;
        }
    }
    freeWorkRows(a);
    return answer;
}
