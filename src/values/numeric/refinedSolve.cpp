#include "values/numeric/refinedSolve.h"

#include <cblas.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "values/numeric/blas.h"
#include "values/numeric/workRows.h"

namespace {

// Columns below which the recursive factorisation works column by column.
constexpr uint32_t kLeafColumns = 16;
// Smallest over largest pivot magnitude accepted here; the extended-precision LU calls a
// matrix singular below 2^-52, and pivots this far from that limit cannot fall below it by
// the difference of the two precisions.
constexpr double kSafePivotRatio = 0x1p-30;
// Refinement steps at most; well-conditioned systems settle in two or three.
constexpr int kMaxSteps = 10;
// A correction this small against the solution changes nothing a double can hold.
constexpr long double kSettled = 0x1p-53L;
// A correction expected this small against the solution is below what the residual resolves.
constexpr long double kResolved = 0x1p-64L;
// Where corrections stop shrinking, the solution is taken when they are this small against it.
constexpr long double kFloor = 0x1p-32L;

struct factorisation {
    double* lu = nullptr;  // n rows of n, row-major
    uint32_t* perm = nullptr;
    double* scale = nullptr;
    uint32_t n = 0;
    double smallest = INFINITY, largest = 0.0;
    ~factorisation() { globalFree(perm); }
    double* row(uint32_t i) const { return lu + size_t(i) * n; }
};

// Columns j0..j0+w-1 of rows j0..n-1, one column at a time: the pivot is the row with the
// largest scaled magnitude, a later row winning a tie, as in the extended-precision LU.
bool factorLeaf(factorisation& f, uint32_t j0, uint32_t w) {
    const uint32_t n = f.n;
    for (uint32_t j = j0; j < j0 + w; ++j) {
        double big = 0.0;
        uint32_t p = j;
        for (uint32_t i = j; i < n; ++i) {
            const double cand = f.scale[i] * std::fabs(f.row(i)[j]);
            if (cand >= big) {
                big = cand;
                p = i;
            }
        }
        if (p != j) {
            std::swap_ranges(f.row(p), f.row(p) + n, f.row(j));
            f.scale[p] = f.scale[j];
        }
        f.perm[j] = p;
        const double pivot = f.row(j)[j];
        const double mag = std::fabs(pivot);
        if (!(mag > 0.0) || !std::isfinite(mag)) return false;
        f.smallest = std::min(f.smallest, mag);
        f.largest = std::max(f.largest, mag);
        const double inv = 1.0 / pivot;
        const double* __restrict pj = f.row(j) + j + 1;
        const uint32_t width = j0 + w - (j + 1);
        for (uint32_t i = j + 1; i < n; ++i) {
            double* __restrict ri = f.row(i);
            const double l = ri[j] *= inv;
            ri += j + 1;
            for (uint32_t c = 0; c < width; ++c) ri[c] -= l * pj[c];
        }
    }
    return true;
}

// Recursive LU of columns j0..j0+w-1 (rows j0..n-1): the left half, then the right half's
// update by one triangular solve and one matrix product, then the right half. Rows are
// exchanged whole as soon as their pivot is known.
bool factor(factorisation& f, uint32_t j0, uint32_t w) {
    if (w <= kLeafColumns) return factorLeaf(f, j0, w);
    const uint32_t n = f.n;
    const uint32_t w1 = w / 2, jr = j0 + w1, wr = w - w1;
    if (!factor(f, j0, w1)) return false;
    const int ld = int(n);
    cblas_dtrsm(CblasRowMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, int(w1), int(wr), 1.0,
                f.row(j0) + j0, ld, f.row(j0) + jr, ld);
    if (jr < n)
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, int(n - jr), int(wr), int(w1), -1.0, f.row(jr) + j0, ld,
                    f.row(j0) + jr, ld, 1.0, f.row(jr) + jr, ld);
    return factor(f, jr, wr);
}

// y = (LU)⁻¹·P·y in double precision.
void substitute(const factorisation& f, double* y) {
    for (uint32_t i = 0; i < f.n; ++i) std::swap(y[i], y[f.perm[i]]);
    const int n = int(f.n);
    cblas_dtrsv(CblasRowMajor, CblasLower, CblasNoTrans, CblasUnit, n, f.lu, n, y, 1);
    cblas_dtrsv(CblasRowMajor, CblasUpper, CblasNoTrans, CblasNonUnit, n, f.lu, n, y, 1);
}

// r = b − A·x with the sums in extended precision; four sums in flight per row.
void residual(const double* const* a, const double* b, const long double* x, double* r, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const double* ai = a[i];
        long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        uint32_t j = 0;
        for (; j + 4 <= n; j += 4) {
            s0 += ai[j] * x[j];
            s1 += ai[j + 1] * x[j + 1];
            s2 += ai[j + 2] * x[j + 2];
            s3 += ai[j + 3] * x[j + 3];
        }
        for (; j < n; ++j) s0 += ai[j] * x[j];
        r[i] = double(b[i] - ((s0 + s1) + (s2 + s3)));
    }
}

long double largestOf(const long double* v, uint32_t n) {
    long double m = 0;
    for (uint32_t i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

double largestOf(const double* v, uint32_t n) {
    double m = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return INFINITY;
        m = std::max(m, std::fabs(v[i]));
    }
    return m;
}

// Refines the solution of one right side b into x; false when the corrections do not settle.
bool refine(const double* const* a, const factorisation& f, const double* b, long double* x, double* r) {
    const uint32_t n = f.n;
    std::memcpy(r, b, n * sizeof(double));
    substitute(f, r);
    for (uint32_t i = 0; i < n; ++i) x[i] = r[i];
    long double previous = largestOf(r, n);
    if (!std::isfinite(double(previous))) return false;
    for (int step = 0; step < kMaxSteps; ++step) {
        residual(a, b, x, r, n);
        substitute(f, r);
        const long double size = largestOf(x, n);
        const double dn = largestOf(r, n);
        if (!std::isfinite(dn)) return false;
        // Corrections that no longer shrink are the noise of the residual's own rounding.
        if (dn > kSettled * size && !(dn < 0.5L * previous)) return previous <= kFloor * size;
        for (uint32_t i = 0; i < n; ++i) x[i] += r[i];
        // Each step shrinks the error by about the ratio of this correction to the one before;
        // once the next correction would change nothing a double holds, the work is done.
        if (dn <= kSettled * size || dn * (dn / previous) <= kResolved * size) return true;
        previous = dn;
    }
    return false;
}

}  // namespace

bool solveRefined(const double* const* a, double* const* cols, uint32_t count, uint32_t n) {
    if (n == 0 || n > INT_MAX / 2) return false;
    for (uint32_t r = 0; r < count; ++r)
        if (!std::isfinite(largestOf(cols[r], n))) return false;
    // The factors, the row scales and the residual in the scratch block; the solutions kept
    // in extended precision apart.
    scratchDoubles room(size_t(n) * n + 2 * size_t(n));
    auto* x = allocWork<long double>(size_t(n) * count);
    struct release {
        long double* x;
        ~release() { globalFree(x); }
    } work{x};
    factorisation f;
    f.n = n;
    f.perm = allocWork<uint32_t>(n);
    if (!room.data() || !f.perm || !x) return false;
    f.lu = room.data();
    f.scale = f.lu + size_t(n) * n;
    double* r = f.scale + n;
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(f.row(i), a[i], n * sizeof(double));
        const double big = largestOf(a[i], n);
        if (!(big > 0.0) || !std::isfinite(big)) return false;
        f.scale[i] = 1.0 / big;
    }
    blasReady();
    if (!factor(f, 0, n)) return false;
    if (!(f.smallest / f.largest >= kSafePivotRatio)) return false;
    for (uint32_t c = 0; c < count; ++c)
        if (!refine(a, f, cols[c], x + size_t(c) * n, r)) return false;
    for (uint32_t c = 0; c < count; ++c)
        for (uint32_t i = 0; i < n; ++i) cols[c][i] = double(x[size_t(c) * n + i]);
    return true;
}
