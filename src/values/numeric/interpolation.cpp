#include "values/numeric/interpolation.h"

#include "platform/heap.h"
#include "values/runErrors.h"

namespace {

double* allocDoubles(uint32_t count) {
    return static_cast<double*>(globalAlloc(static_cast<size_t>(count) * sizeof(double), false));
}

// Strictly increasing (x[0] < x[1]) or strictly decreasing steps; NaN breaks both.
bool monotonicSteps(const double* x, uint32_t n, double* steps) {
    bool increasing = x[0] < x[1];
    for (uint32_t k = 0; k + 1 < n; ++k) {
        double h = x[k + 1] - x[k];
        if (increasing ? !(h > 0) : !(h < 0)) return false;
        steps[k] = h;
    }
    return true;
}

// Finds the segment of each point in turn: a bisection for a single point, otherwise a hunt
// that starts from the previous point's segment, so sorted points cost constant time each.
template <bool increasing>
class segmentFinder {
public:
    segmentFinder(const double* x, uint32_t n) : x_(x), last_(n - 2), n_(n) {}

    uint32_t bisect(double v, uint32_t lo, uint32_t hi) const {
        return increasing ? bisectAscending(v, x_, lo, hi) : bisectDescending(v, x_, lo, hi);
    }
    // v lies before table entry i in the table's direction.
    bool before(double v, uint32_t i) const { return increasing ? v < x_[i] : v > x_[i]; }
    bool atOrAfter(double v, uint32_t i) const { return increasing ? v >= x_[i] : v <= x_[i]; }

    uint32_t hunt(double v) {
        uint32_t k = k_;
        if (atOrAfter(v, k)) {
            // Stay on the last segment or where the point lies; else try the next one; else search on.
            if (k < last_ && !before(v, k + 1))
                k = k + 1 >= last_ || before(v, k + 2) ? k + 1 : bisect(v, k + 2, n_ - 1);
        } else if (k > 0) {
            k = atOrAfter(v, k - 1) ? k - 1 : bisect(v, 0, k - 1);
        }
        k_ = k;
        return k;
    }

private:
    const double* x_;
    uint32_t last_;  // the last segment, n − 2
    uint32_t n_;
    uint32_t k_ = 0;
};

template <bool increasing, typename Value>
void evaluate(const double* x, uint32_t n, double* dest, const double* points, uint32_t m, Value value) {
    segmentFinder<increasing> finder(x, n);
    if (m == 1) {
        double v = points[0];
        dest[0] = value(finder.bisect(v, 0, n - 1), v);
        return;
    }
    for (uint32_t j = 0; j < m; ++j) {
        double v = points[j];
        dest[j] = value(finder.hunt(v), v);
    }
}

template <typename Value>
void evaluateInDirection(const double* x, uint32_t n, double* dest, const double* points, uint32_t m, Value value) {
    if (n < 2 || m == 0) return;
    if (x[0] < x[1])
        evaluate<true>(x, n, dest, points, m, value);
    else
        evaluate<false>(x, n, dest, points, m, value);
}

}  // namespace

uint32_t bisectAscending(double x, const double* table, uint32_t lo, uint32_t hi) {
    // Written as selections: the number of steps depends only on the range, so nothing but the
    // comparisons' data dependence remains (no mispredicted branches).
    while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        bool above = table[mid] > x;
        hi = above ? mid : hi;
        lo = above ? lo : mid;
    }
    return lo;
}

uint32_t bisectDescending(double x, const double* table, uint32_t lo, uint32_t hi) {
    while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        bool below = table[mid] < x;
        hi = below ? mid : hi;
        lo = below ? lo : mid;
    }
    return lo;
}

void linearSlopes(const double* y, const double* x, uint32_t n, double** slopes, int32_t* status) {
    if (n < 2) return;
    double* s = allocDoubles(n - 1);
    *slopes = s;
    if (!s) {
        *status = errMemory;
        return;
    }
    if (!monotonicSteps(x, n, s)) {
        globalFree(s);
        *slopes = nullptr;
        *status = errNotMonotonic;
        return;
    }
    for (uint32_t k = 0; k + 1 < n; ++k) s[k] = (y[k + 1] - y[k]) / s[k];
}

void linearEvaluate(const double* y, const double* x, uint32_t n, const double* slopes, double* dest,
                    const double* points, uint32_t m) {
    evaluateInDirection(x, n, dest, points, m,
                        [=](uint32_t k, double v) { return y[k] + slopes[k] * (v - x[k]); });
}

void splineCoefficients(const double* y, const double* x, uint32_t n, double** b, double** c, double** d,
                        int32_t* status) {
    *b = *c = *d = nullptr;
    if (n < 2) return;
    const uint32_t segs = n - 1;
    double* bb = allocDoubles(segs);
    double* cc = allocDoubles(segs);
    double* dd = allocDoubles(segs);
    double* h = allocDoubles(segs);
    if (!bb || !cc || !dd || !h || !monotonicSteps(x, n, h)) {
        *status = bb && cc && dd && h ? errNotMonotonic : errMemory;
        globalFree(bb);
        globalFree(cc);
        globalFree(dd);
        globalFree(h);
        return;
    }
    // Forward sweep of the tridiagonal system for the second-derivative terms c, with μ kept in
    // b and the right-hand sides z in d.
    double* mu = bb;
    double* z = dd;
    mu[0] = 0;
    z[0] = 0;
    double slopeBefore = (y[1] - y[0]) / h[0];
    for (uint32_t i = 1; i + 1 < n; ++i) {
        double l = 2 * (x[i + 1] - x[i - 1]) - h[i - 1] * mu[i - 1];
        mu[i] = h[i] / l;
        double slope = (y[i + 1] - y[i]) / h[i];
        double alpha = 3 * (slope - slopeBefore);
        slopeBefore = slope;
        z[i] = (alpha - h[i - 1] * z[i - 1]) / l;
    }
    // Back substitution, c = 0 at the last knot.
    cc[n - 2] = z[n - 2];
    for (uint32_t j = n - 2; j-- > 0;) cc[j] = z[j] - mu[j] * cc[j + 1];
    for (uint32_t k = 0; k + 2 < n; ++k) {
        bb[k] = (y[k + 1] - y[k]) / h[k] - h[k] * (2 * cc[k] + cc[k + 1]) / 3;
        dd[k] = (cc[k + 1] - cc[k]) / (3 * h[k]);
    }
    const double hl = h[n - 2];
    bb[n - 2] = (y[n - 1] - y[n - 2]) / hl - (2.0 / 3.0) * hl * cc[n - 2];
    dd[n - 2] = -cc[n - 2] / (3 * hl);
    globalFree(h);
    *b = bb;
    *c = cc;
    *d = dd;
}

void splineEvaluate(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                    const double* d, double* dest, const double* points, uint32_t m) {
    evaluateInDirection(x, n, dest, points, m, [=](uint32_t k, double v) {
        double t = v - x[k];
        return y[k] + t * (b[k] + t * (c[k] + t * d[k]));
    });
}
