// Brent's root finder on a bracket, shared by the tabulated and the program-function roots.
#pragma once
#include <cmath>
#include <cstdint>

#include "values/runErrors.h"

struct brentTolerance {
    double relative;   // tol1 = relative·|b| + absolute
    double absolute;
    double residual;   // at convergence, |f(b)| above this with no sign change is a lost bracket
};

enum class brentOutcome { converged, bracketLost, exhausted, evaluationFailed };

// f(x, &fx) evaluates and returns false when evaluation failed (the caller keeps the
// reason). Returns the estimate at convergence (status 3 when the bracket was lost), or 0
// with status 3 after 100 iterations.
template <class F>
double brentRoot(F&& f, double x1, double x2, double f1, double f2, const brentTolerance& tol,
                 int32_t* status, brentOutcome* outcome) {
    double a = x1, b = x2, c = x2, fa = f1, fb = f2, fc = f2;
    double d = 0.0, e = 0.0;
    for (int iter = 0; iter < 100; ++iter) {
        if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = tol.relative * std::fabs(b) + tol.absolute;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0.0) {
            bool sameSign = (fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0);
            *outcome = brentOutcome::converged;
            if (sameSign && std::fabs(fb) > tol.residual) {
                *status = errNotConverging;
                *outcome = brentOutcome::bracketLost;
            }
            return b;
        }
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            double p, q, s = fb / fa;
            if (a == c) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                double qa = fa / fc, r = fb / fc;
                p = s * (2.0 * xm * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            double min1 = 3.0 * xm * q - std::fabs(tol1 * q);
            double min2 = std::fabs(e * q);
            if (2.0 * p < (min1 < min2 ? min1 : min2)) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol1 ? d : (xm >= 0.0 ? std::fabs(tol1) : -std::fabs(tol1));
        if (!f(b, &fb)) {
            *outcome = brentOutcome::evaluationFailed;
            return 0.0;
        }
    }
    *status = errNotConverging;
    *outcome = brentOutcome::exhausted;
    return 0.0;
}
