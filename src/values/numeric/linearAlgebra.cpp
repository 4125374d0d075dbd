/*
 * Solves linear systems, inverts matrices and takes determinants by factoring a copy of the matrix
 * into triangular factors. The entry points that need factors allocate a luWork, let a
 * decomposition fill its rows and perm, then pass them to the matching back substitution or
 * multiply up the diagonal. Decomposition and substitution share one layout: multipliers below the
 * diagonal with an implied 1 on it, U on and above it, and perm as a sequence of row exchanges.
 * Status is written only on failure and a value above 4 stops the work after factoring, so the
 * caller has to set it beforehand.
 */
#include "values/numeric/linearAlgebra.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "values/complexRules.h"
#include "values/numeric/refinedSolve.h"
#include "values/numeric/svd.h"
#include "values/numeric/workRows.h"
#include "values/runErrors.h"

namespace {

// Smallest pivot over largest pivot below this marks a nearly singular matrix.
constexpr long double kPivotRatio = 0x1p-52L;

// Columns per panel of the blocked factorisation and right sides per substitution pass:
// a panel's rows stay in cache while the rest of the matrix streams past them once.
constexpr uint32_t kPanel = 32;
// Also the size of the stack arrays in luBackSubstitute and invertReal, whose batches must
// therefore never exceed it.
constexpr uint32_t kSidesPerPass = 16;

// Exchanges the values and not the row pointers, because the decompositions receive their pointer
// tables as const.
void swapRows(long double* p, long double* q, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) std::swap(p[k], q[k]);
}

// Complex quotients in double precision, by the values' one complex division.
inline void complexDivide(double ar, double ai, double br, double bi, double& qr, double& qi) {
    const cplx::num q = cplx::divide({ar, ai}, {br, bi});
    qr = q.re;
    qi = q.im;
}
inline void complexReciprocal(double re, double im, double& qr, double& qi) { complexDivide(1.0, 0.0, re, im, qr, qi); }

// Forward pass of one right side: applies the row exchanges and L. Terms before the first
// nonzero entry are skipped, so leading zeros of b cost nothing.
struct forwardState {
    // Index of the first nonzero result of the forward pass, or -1 while all results so far are
    // zero.
    int64_t first = -1;
};

// Step i of the forward pass for one right side b.
inline void forwardOne(const long double* row, uint32_t ip, uint32_t i, double* b, forwardState& s) {
    // The exchange is done in step with the elimination: entry ip is taken as the right side of
    // row i, and the old entry i moves to ip to be picked up by a later step.
    long double sum = b[ip];
    b[ip] = b[i];
    if (s.first >= 0) {
        for (uint32_t k = uint32_t(s.first); k < i; ++k) sum -= row[k] * b[k];
    } else if (sum != 0.0L) {
        // With b = (0, 0, 5, 1) and no exchanges, first becomes 2, and row 3 subtracts only row[2]
        // * 5. A unit vector, as invertReal passes, gains most from this.
        s.first = i;
    }
    // No division here, since the diagonal of L is an implied 1; the diagonal stored in row
    // belongs to U.
    b[i] = double(sum);
}

// Applies the updates of panel rows k0..k1-1 to every column right of the panel. The U rows
// of the panel are finished first; their trailing part is then copied transposed, so that
// each element below is one running sum over contiguous memory, kept in a register and
// stored once.
void updateTrailing(long double* const* lu, uint32_t n, uint32_t k0, uint32_t k1, long double* ut) {
    const uint32_t nb = k1 - k0;
    // Row k0 is final already, having no panel row above it. The others go top down, because row i
    // reads the finished entries of rows k0 to i-1.
    for (uint32_t i = k0 + 1; i < k1; ++i) {
        long double* ri = lu[i];
        for (uint32_t c = k1; c < n; ++c) {
            long double sum = ri[c];
            for (uint32_t k = k0; k < i; ++k) sum -= ri[k] * lu[k][c];
            ri[c] = sum;
        }
    }
    const uint32_t w = n - k1;
    // Column c of the trailing part becomes the nb consecutive values from ut[c * nb]. For n = 70
    // and the first panel, w is 38 and nb is 32, so 1216 of the 2240 allocated values are used.
    for (uint32_t k = 0; k < nb; ++k) {
        const long double* rk = lu[k0 + k] + k1;
        for (uint32_t c = 0; c < w; ++c) ut[size_t(c) * nb + k] = rk[c];
    }
    // Two rows by two columns per pass: four sums share each loaded multiplier and U entry.
    uint32_t i = k1;
    // With n = 35 and k1 = 32, rows 32 and 33 go as a pair and row 34 is left to the last loop;
    // likewise columns 0 and 1 of the trailing part pair up and column 2 is done alone.
    for (; i + 2 <= n; i += 2) {
        long double* out0 = lu[i] + k1;
        long double* out1 = lu[i + 1] + k1;
        // The multipliers lie in columns k0 to k1-1 and the results from k1 on, so writing out0
        // and out1 never changes an l0 or l1 value still to be read.
        const long double* l0 = lu[i] + k0;
        const long double* l1 = lu[i + 1] + k0;
        uint32_t c = 0;
        for (; c + 2 <= w; c += 2) {
            const long double* u0 = ut + size_t(c) * nb;
            const long double* u1 = u0 + nb;
            long double s00 = out0[c], s01 = out0[c + 1], s10 = out1[c], s11 = out1[c + 1];
            for (uint32_t k = 0; k < nb; ++k) {
                const long double a = l0[k], b = l1[k], x = u0[k], y = u1[k];
                s00 -= a * x;
                s01 -= a * y;
                s10 -= b * x;
                s11 -= b * y;
            }
            out0[c] = s00;
            out0[c + 1] = s01;
            out1[c] = s10;
            out1[c + 1] = s11;
        }
        for (; c < w; ++c) {
            const long double* u0 = ut + size_t(c) * nb;
            long double s0 = out0[c], s1 = out1[c];
            for (uint32_t k = 0; k < nb; ++k) {
                s0 -= l0[k] * u0[k];
                s1 -= l1[k] * u0[k];
            }
            out0[c] = s0;
            out1[c] = s1;
        }
    }
    for (; i < n; ++i) {
        long double* out = lu[i] + k1;
        const long double* li = lu[i] + k0;
        for (uint32_t c = 0; c < w; ++c) {
            const long double* u0 = ut + size_t(c) * nb;
            long double s0 = out[c];
            for (uint32_t k = 0; k < nb; ++k) s0 -= li[k] * u0[k];
            out[c] = s0;
        }
    }
}

}  // namespace

void luDecompose(const double* const* a, long double* const* lu, uint32_t* perm, uint32_t n,
                 int32_t* d, int32_t* status) {
    auto* scale = allocWork<long double>(n);
    // A matrix that fits in one panel has no trailing part and needs no transposed copy, so a null
    // ut is a failure only when n exceeds kPanel.
    auto* ut = n > kPanel ? allocWork<long double>(size_t(n) * kPanel) : nullptr;
    if (!scale || (n > kPanel && !ut)) {
        globalFree(scale);
        globalFree(ut);
        *status = errMemory;
        return;
    }
    *d = 1;
    for (uint32_t i = 0; i < n; ++i) {
        long double big = 0.0L;
        const double* src = a[i];
        long double* dst = lu[i];
        for (uint32_t j = 0; j < n; ++j) {
            long double v = src[j];
            dst[j] = v;
            long double m = std::fabs(v);
            if (m > big) big = m;
        }
        // A row of zeros makes the matrix singular and would have no finite scale. At this point
        // perm has not been written and lu is only partly filled.
        if (big == 0.0L) {
            *status = errSingular;
            globalFree(scale);
            globalFree(ut);
            return;
        }
        // Scales are used only to choose pivots and never multiplied into lu, so the factors
        // belong to the unscaled matrix.
        scale[i] = 1.0L / big;
    }

    long double smallest = std::numeric_limits<long double>::infinity();
    long double largest = 0.0L;
    // Right-looking by panels. Every element still receives its updates one at a time in
    // increasing k, exactly as the column-by-column Crout sums do, so the result is the same
    // to the last bit; only the order in which elements are visited changes.
    for (uint32_t k0 = 0; k0 < n; k0 += kPanel) {
        uint32_t k1 = std::min(n, k0 + kPanel);
        for (uint32_t j = k0; j < k1; ++j) {
            for (uint32_t i = k0; i < n; ++i) {
                long double* ri = lu[i];
                // Above the diagonal (i < j) an element takes the terms k < i and becomes part of
                // U; from the diagonal down it takes k < j and is still to be divided by the
                // pivot. Sums start at k0 because updateTrailing has applied all earlier panels.
                // Rows must run downwards, as row i reads lu[k][j] of the rows above it.
                uint32_t kend = std::min(i, j);
                long double sum = ri[j];
                for (uint32_t k = k0; k < kend; ++k) sum -= ri[k] * lu[k][j];
                ri[j] = sum;
            }
            long double big = 0.0L;
            uint32_t p = j;
            for (uint32_t i = j; i < n; ++i) {
                // Candidates are judged relative to the largest entry of their original row. For
                // rows (1, 1000) and (1, 1) the first column gives 0.001 against 1, so the second
                // row becomes the pivot although both entries are equal.
                long double cand = scale[i] * std::fabs(lu[i][j]);
                // On a tie the lowest row wins, because equality also replaces the candidate.
                // Changing this to a strict comparison would change the pivot order and with it
                // the last bits of results.
                if (cand >= big) {
                    big = cand;
                    p = i;
                }
            }
            if (p != j) {
                // The full rows move, so the multipliers left of column j stay with their row and
                // the columns still awaiting updateTrailing move with them.
                swapRows(lu[p], lu[j], n);
                *d = -*d;
                // Only the scale of the row moved down to p is kept; that of the new pivot row is
                // not read again.
                scale[p] = scale[j];
            }
            // An entry records an exchange, not a final position: perm = {2, 2, 2} means swap rows
            // 0 and 2, then 1 and 2, then nothing. Substitution has to replay the entries in this
            // order.
            perm[j] = p;
            long double pivot = lu[j][j];
            long double mag = std::fabs(pivot);
            if (mag < smallest) smallest = mag;
            if (mag > largest) largest = mag;
            // Must come before the reciprocal below. Pivots that are tiny but not zero pass here
            // and are judged by their ratio at the end.
            if (pivot == 0.0L) {
                *status = errSingular;
                globalFree(scale);
                globalFree(ut);
                return;
            }
            if (j + 1 < n) {
                long double inv = 1.0L / pivot;
                for (uint32_t i = j + 1; i < n; ++i) lu[i][j] *= inv;
            }
        }
        // The last panel reaches k1 == n and has nothing to its right, which is also why ut is not
        // touched when it was left null.
        if (k1 < n) updateTrailing(lu, n, k0, k1, ut);
    }
    // Pivots of 1 and 1e-17 give a ratio below 2^-52 (about 2.2e-16) and count as singular even
    // though the factors are complete. A status already above 4 is kept.
    if (*status <= 4 && smallest / largest < kPivotRatio) *status = errSingular;
    globalFree(scale);
    globalFree(ut);
}

void luBackSubstitute(const long double* const* lu, const uint32_t* perm, uint32_t n,
                      double* const* cols, uint32_t count) {
    forwardState stateBuf[kSidesPerPass];
    for (uint32_t r0 = 0; r0 < count; r0 += kSidesPerPass) {
        uint32_t r1 = std::min(count, r0 + kSidesPerPass);
        forwardState* st = stateBuf;
        // Each pass reuses the same slots, so they are reset first. With count = 20 the passes
        // cover sides 0 to 15 and then 16 to 19.
        for (uint32_t r = r0; r < r1; ++r) st[r - r0] = forwardState{};
        // Row i of L is read once per pass and serves every right side of the pass; four
        // sides whose first nonzero entries are behind them share one loop from the latest.
        for (uint32_t i = 0; i < n; ++i) {
            const long double* row = lu[i];
            const uint32_t ip = perm[i];
            uint32_t r = r0;
            for (; r + 4 <= r1; r += 4) {
                forwardState* g = st + (r - r0);
                // The shared loop needs a starting index from all four sides; until each has met a
                // nonzero entry, they go one by one through forwardOne, which also records that
                // index.
                if (g[0].first < 0 || g[1].first < 0 || g[2].first < 0 || g[3].first < 0) {
                    for (uint32_t q = 0; q < 4; ++q) forwardOne(row, ip, i, cols[r + q], g[q]);
                    continue;
                }
                double* b[4] = {cols[r], cols[r + 1], cols[r + 2], cols[r + 3]};
                long double sum[4];
                int64_t from = 0;
                for (uint32_t q = 0; q < 4; ++q) {
                    sum[q] = b[q][ip];
                    b[q][ip] = b[q][i];
                    if (g[q].first > from) from = g[q].first;
                }
                // Brings each side up to the common start. With first = 0, 3, 1, 2 the shared loop
                // begins at 3, and the sides first subtract 3, 0, 2 and 1 terms on their own.
                // Terms are still taken in increasing k, so the grouping gives the same result as
                // forwardOne.
                for (uint32_t q = 0; q < 4; ++q)
                    for (int64_t k = g[q].first; k < from; ++k) sum[q] -= row[k] * b[q][k];
                long double s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
                for (uint32_t k = uint32_t(from); k < i; ++k) {
                    const long double l = row[k];
                    s0 -= l * b[0][k];
                    s1 -= l * b[1][k];
                    s2 -= l * b[2][k];
                    s3 -= l * b[3][k];
                }
                b[0][i] = double(s0);
                b[1][i] = double(s1);
                b[2][i] = double(s2);
                b[3][i] = double(s3);
            }
            for (; r < r1; ++r) forwardOne(row, ip, i, cols[r], st[r - r0]);
        }
        // The test precedes the decrement, so the unsigned i runs from n-1 down to 0 without
        // wrapping. Entries after i already hold solution values when row i is reached.
        for (uint32_t i = n; i-- > 0;) {
            const long double* row = lu[i];
            const long double piv = row[i];
            uint32_t r = r0;
            // Four sides at a time keep four independent sums in flight.
            for (; r + 4 <= r1; r += 4) {
                double *b0 = cols[r], *b1 = cols[r + 1], *b2 = cols[r + 2], *b3 = cols[r + 3];
                long double s0 = b0[i], s1 = b1[i], s2 = b2[i], s3 = b3[i];
                for (uint32_t k = i + 1; k < n; ++k) {
                    const long double l = row[k];
                    s0 -= l * b0[k];
                    s1 -= l * b1[k];
                    s2 -= l * b2[k];
                    s3 -= l * b3[k];
                }
                b0[i] = double(s0 / piv);
                b1[i] = double(s1 / piv);
                b2[i] = double(s2 / piv);
                b3[i] = double(s3 / piv);
            }
            for (; r < r1; ++r) {
                double* b = cols[r];
                long double s = b[i];
                for (uint32_t k = i + 1; k < n; ++k) s -= row[k] * b[k];
                b[i] = double(s / piv);
            }
        }
    }
}

void complexLuDecompose(const double* const* ar, const double* const* ai, long double* const* lur,
                        long double* const* lui, uint32_t* perm, uint32_t n, int32_t* d,
                        int32_t* status) {
    auto* scale = allocWork<long double>(n);
    if (!scale) {
        *status = errMemory;
        return;
    }
    *d = 1;
    for (uint32_t i = 0; i < n; ++i) {
        long double big = 0.0L;
        for (uint32_t j = 0; j < n; ++j) {
            lur[i][j] = ar[i][j];
            lui[i][j] = ai[i][j];
            // The magnitude of the complex entry takes the place of the absolute value in scaling,
            // pivot choice and the singularity test.
            long double m = hypotenuseExtended(lur[i][j], lui[i][j]);
            if (m > big) big = m;
        }
        if (big == 0.0L) {
            *status = errSingular;
            globalFree(scale);
            return;
        }
        scale[i] = 1.0L / big;
    }
    long double smallest = std::numeric_limits<long double>::infinity();
    long double largest = 0.0L;
    for (uint32_t j = 0; j < n; ++j) {
        // Column j of the Crout sums, rows in order so that U's entries above are final.
        for (uint32_t i = 0; i < n; ++i) {
            // The same split as in luDecompose, but from k = 0, because this version has no panels
            // and each column gathers all its earlier terms at once.
            uint32_t kend = std::min(i, j);
            long double sr = lur[i][j], si = lui[i][j];
            const long double* pr = lur[i];
            const long double* pi = lui[i];
            for (uint32_t k = 0; k < kend; ++k) {
                long double br = lur[k][j], bi = lui[k][j];
                sr -= pr[k] * br - pi[k] * bi;
                si -= pr[k] * bi + pi[k] * br;
            }
            lur[i][j] = sr;
            lui[i][j] = si;
        }
        long double big = 0.0L;
        uint32_t p = j;
        for (uint32_t i = j; i < n; ++i) {
            long double cand = scale[i] * hypotenuseExtended(lur[i][j], lui[i][j]);
            if (cand >= big) {
                big = cand;
                p = i;
            }
        }
        if (p != j) {
            // Both parts must be exchanged together, or the real and imaginary halves of an
            // element would come from different rows.
            swapRows(lur[p], lur[j], n);
            swapRows(lui[p], lui[j], n);
            *d = -*d;
            scale[p] = scale[j];
        }
        perm[j] = p;
        long double mag = hypotenuseExtended(lur[j][j], lui[j][j]);
        if (mag < smallest) smallest = mag;
        if (mag > largest) largest = mag;
        if (mag == 0.0L) {
            *status = errSingular;
            globalFree(scale);
            return;
        }
        if (j + 1 < n) {
            double qr, qi;
            // The reciprocal is formed in double precision and then widened, so the column below
            // needs one complex division and otherwise only extended products.
            complexReciprocal(double(lur[j][j]), double(lui[j][j]), qr, qi);
            const long double er = qr, ei = qi;
            for (uint32_t i = j + 1; i < n; ++i) {
                long double xr = lur[i][j], xi = lui[i][j];
                lur[i][j] = xr * er - xi * ei;
                lui[i][j] = xr * ei + xi * er;
            }
        }
    }
    if (*status <= 4 && smallest / largest < kPivotRatio) *status = errSingular;
    globalFree(scale);
}

void complexLuBackSubstitute(const long double* const* lur, const long double* const* lui,
                             const uint32_t* perm, double* br, double* bi, uint32_t n) {
    // Plays the part of forwardState for the single right side: an entry counts as nonzero as soon
    // as either of its parts is.
    int64_t first = -1;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t ip = perm[i];
        long double sr = br[ip], si = bi[ip];
        br[ip] = br[i];
        bi[ip] = bi[i];
        if (first >= 0) {
            const long double* pr = lur[i];
            const long double* pi = lui[i];
            for (uint32_t k = uint32_t(first); k < i; ++k) {
                long double xr = br[k], xi = bi[k];
                sr -= pr[k] * xr - pi[k] * xi;
                si -= pr[k] * xi + pi[k] * xr;
            }
        } else if (sr != 0.0L || si != 0.0L) {
            first = i;
        }
        br[i] = double(sr);
        bi[i] = double(si);
    }
    for (uint32_t i = n; i-- > 0;) {
        // Unlike the forward pass, this one sums in double precision and narrows each factor
        // before use, ending in the double division of complexDivide.
        double sr = br[i], si = bi[i];
        const long double* pr = lur[i];
        const long double* pi = lui[i];
        for (uint32_t k = i + 1; k < n; ++k) {
            double lr = double(pr[k]), li = double(pi[k]);
            sr -= lr * br[k] - li * bi[k];
            si -= lr * bi[k] + li * br[k];
        }
        complexDivide(sr, si, double(pr[i]), double(pi[i]), br[i], bi[i]);
    }
}

namespace {

// Permutation and LU rows of one solve; everything freed on destruction.
struct luWork {
    uint32_t* perm = nullptr;
    long double** lu = nullptr;
    long double** lui = nullptr;
    ~luWork() {
        globalFree(perm);
        freeWorkRows(lu);
        freeWorkRows(lui);
    }
    // The imaginary rows are allocated only for complex work, and lui stays null otherwise. After
    // a false return the tables that were obtained remain in the members until the destructor
    // runs.
    bool alloc(uint32_t n, bool complex) {
        perm = allocWork<uint32_t>(n);
        lu = allocWorkRows<long double>(n, n);
        if (complex) lui = allocWorkRows<long double>(n, n);
        return perm && lu && (!complex || lui);
    }
};

}  // namespace

void linSolveReal(const double* const* a, double* b, uint32_t n, int32_t* status) {
    double* cols[1] = {b};
    // If the refined solve succeeds, status is not touched. If it declines, the code below starts
    // over from b, so b must still hold the right side then.
    if (n >= kRefinedSolveOrder && solveRefined(a, cols, 1, n)) return;
    luWork w;
    if (!w.alloc(n, false)) {
        *status = errMemory;
        return;
    }
    int32_t d;
    luDecompose(a, w.lu, w.perm, n, &d, status);
    // b has not been written by the factorisation, so stopping here leaves the right side in
    // place.
    if (*status > 4) return;
    luBackSubstitute(w.lu, w.perm, n, cols, 1);
}

void linSolveComplex(const double* const* ar, const double* const* ai, double* br, double* bi,
                     uint32_t n, int32_t* status) {
    luWork w;
    if (!w.alloc(n, true)) {
        *status = errMemory;
        return;
    }
    int32_t d;
    complexLuDecompose(ar, ai, w.lu, w.lui, w.perm, n, &d, status);
    if (*status > 4) return;
    complexLuBackSubstitute(w.lu, w.lui, w.perm, br, bi, n);
}

void linSolveRealMatrixComplexRhs(const double* const* a, double* br, double* bi, uint32_t n,
                                  int32_t* status) {
    // With a real matrix, A(x + iy) = br + i·bi separates into A·x = br and A·y = bi. One real
    // factorisation therefore serves both parts as two ordinary right sides.
    double* cols[2] = {br, bi};
    if (n >= kRefinedSolveOrder && solveRefined(a, cols, 2, n)) return;
    luWork w;
    if (!w.alloc(n, false)) {
        *status = errMemory;
        return;
    }
    int32_t d;
    luDecompose(a, w.lu, w.perm, n, &d, status);
    if (*status > 4) return;
    luBackSubstitute(w.lu, w.perm, n, cols, 2);
}

void invertReal(const double* const* a, double* const* result, uint32_t n, int32_t* status) {
    luWork w;
    // The inverse is computed in batches of columns: for n = 20 the block holds 16 columns, and
    // the batches cover columns 0 to 15 and 16 to 19.
    uint32_t width = std::min(n, kSidesPerPass);
    auto* block = allocWork<double>(size_t(n) * width);
    if (!block || !w.alloc(n, false)) {
        globalFree(block);
        *status = errMemory;
        return;
    }
    int32_t d;
    // Copies a into the work rows before result is written, which is what allows result to be the
    // rows of a itself.
    luDecompose(a, w.lu, w.perm, n, &d, status);
    if (*status <= 4) {
        double* cols[kSidesPerPass];
        for (uint32_t j0 = 0; j0 < n; j0 += width) {
            uint32_t count = std::min(width, n - j0);
            for (uint32_t r = 0; r < count; ++r) {
                cols[r] = block + size_t(r) * n;
                // The block still holds the solutions of the previous batch, so each column is
                // cleared before its single 1 is set. Side r becomes unit vector j0 + r, whose
                // solution is that column of the inverse.
                std::memset(cols[r], 0, sizeof(double) * n);
                cols[r][j0 + r] = 1.0;
            }
            luBackSubstitute(w.lu, w.perm, n, cols, count);
            // Solutions are contiguous by column and the result by row, so this loop transposes
            // the batch, filling columns j0 to j0 + count - 1 of each row.
            for (uint32_t i = 0; i < n; ++i) {
                double* out = result[i] + j0;
                for (uint32_t r = 0; r < count; ++r) out[r] = cols[r][i];
            }
        }
    }
    globalFree(block);
}

void invertComplex(const double* const* ar, const double* const* ai, double* const* rr,
                   double* const* ri, uint32_t n, int32_t* status) {
    luWork w;
    // One allocation holds the real part in the first n values and the imaginary part in the next
    // n, so a single memset clears both.
    auto* col = allocWork<double>(size_t(n) * 2);
    if (!col || !w.alloc(n, true)) {
        globalFree(col);
        *status = errMemory;
        return;
    }
    int32_t d;
    complexLuDecompose(ar, ai, w.lu, w.lui, w.perm, n, &d, status);
    if (*status <= 4) {
        double* cr = col;
        double* ci = col + n;
        for (uint32_t j = 0; j < n; ++j) {
            std::memset(col, 0, sizeof(double) * 2 * n);
            cr[j] = 1.0;
            // Overwrites cr and ci with column j of the inverse; hence the unit vector is rebuilt
            // for each j.
            complexLuBackSubstitute(w.lu, w.lui, w.perm, cr, ci, n);
            for (uint32_t i = 0; i < n; ++i) {
                rr[i][j] = cr[i];
                ri[i][j] = ci[i];
            }
        }
    }
    globalFree(col);
}

void determinantReal(const double* const* a, double* result, uint32_t n, int32_t* status) {
    if (n == 0) {
        *status = errSingular;
        return;
    }
    // Casting the first factor makes each product extended, and rounding to double happens once at
    // the end. For rows (1, 2) and (3, 4) this is 4 - 6 = -2.
    if (n <= 3) {
        using ld = long double;
        if (n == 1) {
            *result = a[0][0];
        } else if (n == 2) {
            *result = double(ld(a[0][0]) * a[1][1] - ld(a[1][0]) * a[0][1]);
        } else {
            // Expansion along the first row. The minus sign of the middle cofactor is taken up in
            // t2 by swapping its two products, so all three terms are added.
            ld t0 = ld(a[0][2]) * (ld(a[1][0]) * a[2][1] - ld(a[1][1]) * a[2][0]);
            ld t1 = ld(a[0][0]) * (ld(a[1][1]) * a[2][2] - ld(a[1][2]) * a[2][1]);
            ld t2 = ld(a[0][1]) * (ld(a[1][2]) * a[2][0] - ld(a[1][0]) * a[2][2]);
            *result = double(t0 + t1 + t2);
        }
        return;
    }
    luWork w;
    if (!w.alloc(n, false)) {
        *status = errMemory;
        return;
    }
    int32_t d;
    luDecompose(a, w.lu, w.perm, n, &d, status);
    // A nearly singular matrix ends here as well and gives 0.0, not the small product of its
    // pivots.
    if (*status > 4) {
        *result = 0.0;
        return;
    }
    // Starts from the sign of the row exchanges and multiplies U's diagonal; L contributes a
    // factor of 1. The product stays extended until the end, so partial products may go beyond the
    // range of double.
    long double det = d;
    for (uint32_t i = 0; i < n; ++i) det *= w.lu[i][i];
    *result = double(det);
}

void determinantComplex(const double* const* ar, const double* const* ai, double* resultRe,
                        double* resultIm, uint32_t n, int32_t* status) {
    if (n == 0) {
        *status = errSingular;
        return;
    }
    // Only order 1 is read off directly here. Orders 2 and 3 go through the factorisation, so
    // unlike in determinantReal they can report a singular matrix.
    if (n == 1) {
        *resultRe = ar[0][0];
        *resultIm = ai[0][0];
        return;
    }
    luWork w;
    if (!w.alloc(n, true)) {
        *status = errMemory;
        return;
    }
    int32_t d;
    complexLuDecompose(ar, ai, w.lu, w.lui, w.perm, n, &d, status);
    if (*status > 4) {
        *resultRe = 0.0;
        *resultIm = 0.0;
        return;
    }
    double pr = d, pi = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        double xr = double(w.lu[i][i]), xi = double(w.lui[i][i]);
        // Both new parts need the old pr and pi, hence the temporaries. With d = -1 and two pivots
        // equal to i, the product goes from -1 to -i to 1.
        double nr = pr * xr - pi * xi;
        double ni = pr * xi + pi * xr;
        pr = nr;
        pi = ni;
    }
    *resultRe = pr;
    *resultIm = pi;
}
