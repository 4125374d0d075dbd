/*
 * Reduces a matrix to bidiagonal form with Householder reflections, diagonalises that by QR
 * sweeps, and solves least-squares systems from the factors. svdSolveCopy duplicates the rows for
 * svdSolve, which decomposes them in place, clears the small singular values and back-substitutes.
 * Status is written only when there is something to report, yet svdSolve reads it after
 * decomposing, so callers must pass it in holding 4 or less.
 */
#include "values/numeric/svd.h"

#include <cmath>
#include <cstring>

#include "values/numeric/workRows.h"
#include "values/runErrors.h"

namespace {

constexpr double kRankRatio = 2.220446049250313e-16;
// The limit applies to one singular value; the count restarts for the next.
constexpr int kMaxSweeps = 50;

// Factoring out the larger magnitude keeps the squared ratio at or below 1. For 3e200 and 4e200, r
// is 0.75 and the result 4e200 · 1.25 = 5e200, where squaring the inputs would overflow. The zero
// tests prevent 0/0.
template <class T>
T hypot2(T a, T b) {
    if (a == 0) return std::fabs(b);
    if (b == 0) return std::fabs(a);
    T fa = std::fabs(a), fb = std::fabs(b);
    if (fb < fa) {
        T r = b / a;
        return fa * std::sqrt(T(1) + r * r);
    }
    T r = a / b;
    return fb * std::sqrt(T(1) + r * r);
}

inline double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// |x| + anorm == anorm, compared in extended precision: x is negligible beside the norm.
inline bool negligible(double x, double anorm) {
    return (long double)std::fabs(x) + (long double)anorm == (long double)anorm;
}

// The plane rotation (c, s) applied to columns p and q of the first `rows` rows.
inline void rotateColumns(double* const* a, uint32_t rows, uint32_t p, uint32_t q, double c, double s) {
    for (uint32_t j = 0; j < rows; ++j) {
        double* r = a[j];
        // Both old values are needed for both results, so they are read before either is written.
        double y = r[p], z = r[q];
        r[p] = y * c + z * s;
        r[q] = z * c - y * s;
    }
}

}  // namespace

double hypotenuse(double a, double b) { return hypot2<double>(a, b); }
long double hypotenuseExtended(long double a, long double b) { return hypot2<long double>(a, b); }

// During the reduction w receives the diagonal and rv1 the superdiagonal, rv1[i] linking columns i
// − 1 and i. The reflection vectors stay in a until the two accumulation loops turn them into V
// and U.
void svdDecompose(double* const* a, uint32_t m, uint32_t n, double* w, double* const* v,
                  int32_t* status) {
    if (n == 0) return;
    auto* rv1 = allocWork<double>(n);
    if (!rv1) {
        *status = errMemory;
        return;
    }
    double g = 0.0, scale = 0.0, anorm = 0.0;
    uint32_t l = 0;
    // Householder reduction to bidiagonal form.
    for (uint32_t i = 0; i < n; ++i) {
        l = i + 1;
        // This value comes from the previous row's reflection; on the first pass both factors are
        // 0, which makes rv1[0] 0.
        rv1[i] = scale * g;
        g = 0.0;
        double s = 0.0;
        scale = 0.0;
        if (i < m) {
            // Dividing by the sum of magnitudes keeps the squares in range. An all-zero column
            // skips its reflection and gets w[i] = 0.
            for (uint32_t k = i; k < m; ++k) scale += std::fabs(a[k][i]);
            if (scale != 0.0) {
                for (uint32_t k = i; k < m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                double f = a[i][i];
                // g takes the sign opposite to f, so f - g cannot cancel. A column (3, 4) has
                // scale 7 and f = 3/7, giving g = -5/7, h = -40/49 and w[i] = -5; negative values
                // are turned positive after the sweeps.
                g = -withSign(std::sqrt(s), f);
                double h = f * g - s;
                a[i][i] = f - g;
                for (uint32_t j = l; j < n; ++j) {
                    s = 0.0;
                    for (uint32_t k = i; k < m; ++k) s += a[k][i] * a[k][j];
                    f = s / h;
                    for (uint32_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
                }
                for (uint32_t k = i; k < m; ++k) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = 0.0;
        s = 0.0;
        scale = 0.0;
        if (i < m && i + 1 != n) {
            double* ri = a[i];
            for (uint32_t k = l; k < n; ++k) scale += std::fabs(ri[k]);
            if (scale != 0.0) {
                for (uint32_t k = l; k < n; ++k) {
                    ri[k] /= scale;
                    s += ri[k] * ri[k];
                }
                double f = ri[l];
                g = -withSign(std::sqrt(s), f);
                double h = f * g - s;
                ri[l] = f - g;
                // The tail of rv1 serves as scratch here; each entry receives its real
                // superdiagonal value when its own column is reached.
                for (uint32_t k = l; k < n; ++k) rv1[k] = ri[k] / h;
                for (uint32_t j = l; j < m; ++j) {
                    double* rj = a[j];
                    s = 0.0;
                    for (uint32_t k = l; k < n; ++k) s += rj[k] * ri[k];
                    for (uint32_t k = l; k < n; ++k) rj[k] += s * rv1[k];
                }
                for (uint32_t k = l; k < n; ++k) ri[k] *= scale;
            }
        }
        // The largest of these sums is the yardstick for every later negligible() test.
        double t = std::fabs(w[i]) + std::fabs(rv1[i]);
        if (t > anorm) anorm = t;
    }
    // Accumulation of the right-hand transformations.
    for (uint32_t i = n; i-- > 0;) {
        if (i + 1 < n) {
            // g and l still describe column i + 1 from the previous pass. For i ≥ m that g is 0,
            // so a row a[i] that does not exist is not read.
            if (g != 0.0) {
                // Two divisions instead of one by the product, which could underflow.
                for (uint32_t j = l; j < n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
                for (uint32_t j = l; j < n; ++j) {
                    double s = 0.0;
                    for (uint32_t k = l; k < n; ++k) s += a[i][k] * v[k][j];
                    for (uint32_t k = l; k < n; ++k) v[k][j] += s * v[k][i];
                }
            }
            for (uint32_t j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
        }
        v[i][i] = 1.0;
        g = rv1[i];
        l = i;
    }
    // Accumulation of the left-hand transformations.
    for (uint32_t i = (m < n ? m : n); i-- > 0;) {
        l = i + 1;
        g = w[i];
        for (uint32_t j = l; j < n; ++j) a[i][j] = 0.0;
        if (g != 0.0) {
            g = 1.0 / g;
            for (uint32_t j = l; j < n; ++j) {
                double s = 0.0;
                // The sum can start at l because a[i][j] has just been cleared.
                for (uint32_t k = l; k < m; ++k) s += a[k][i] * a[k][j];
                double f = (s / a[i][i]) * g;
                for (uint32_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
            }
            for (uint32_t j = i; j < m; ++j) a[j][i] *= g;
        } else {
            // With the column cleared, the increment below leaves a unit vector.
            for (uint32_t j = i; j < m; ++j) a[j][i] = 0.0;
        }
        ++a[i][i];
    }
    // Diagonalisation of the bidiagonal form by implicit-shift QR sweeps.
    for (uint32_t k = n; k-- > 0;) {
        for (int its = 1;; ++its) {
            bool cancel = true;
            uint32_t lk = k;
            // Walks up from k to find where the unfinished block starts. A negligible rv1[lk] is a
            // clean split; a negligible w[lk - 1] also ends the block, but then rv1[lk] must first
            // be rotated away, which cancel requests.
            for (;; --lk) {
                // rv1[0] is always 0; testing it first also keeps w[-1] out of reach when
                // anorm is not a number.
                if (lk == 0 || negligible(rv1[lk], anorm)) {
                    cancel = false;
                    break;
                }
                if (negligible(w[lk - 1], anorm)) break;
            }
            if (cancel) {
                // cancel stays true only for lk > 0, so nm cannot wrap. The first pass, with c = 0
                // and s = 1, moves rv1[lk] into f and zeroes it; later passes push the remainder
                // along the block.
                uint32_t nm = lk - 1;
                double c = 0.0, s = 1.0;
                for (uint32_t i = lk; i <= k; ++i) {
                    double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (negligible(f, anorm)) break;
                    g = w[i];
                    double h = hypotenuse(f, g);
                    w[i] = h;
                    // f is not negligible here, so h is not 0.
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    rotateColumns(a, m, nm, i, c, s);
                }
            }
            double z = w[k];
            // The block has shrunk to one value, so w[k] is final. A negative sign moves into
            // column k of V, which leaves the product unchanged.
            if (lk == k) {
                if (z < 0.0) {
                    w[k] = -z;
                    for (uint32_t j = 0; j < n; ++j) v[j][k] = -v[j][k];
                }
                break;
            }
            double x = w[lk];
            uint32_t nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            // The shift comes from the bottom corner of the block. The search found neither rv1[k]
            // nor w[k - 1] negligible, and these are the two factors of the divisor.
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = hypotenuse(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + withSign(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            // Each pass rotates columns of V, which creates an entry below the diagonal (h = y *
            // s), then columns of U to remove it, which pushes a new entry into the next pass.
            for (uint32_t j = lk; j <= nm; ++j) {
                uint32_t i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = hypotenuse(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                rotateColumns(v, n, j, i, c, s);
                z = hypotenuse(f, h);
                w[j] = z;
                // If z is 0 any rotation will do, so the c and s of the V rotation are kept.
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                rotateColumns(a, m, j, i, c, s);
            }
            rv1[lk] = 0.0;
            rv1[k] = f;
            w[k] = x;
            // On giving up, values above index k are finished, while w[k] and those below it may
            // be unconverged or negative.
            if (its == kMaxSweeps) {
                *status = errNotConverging;
                globalFree(rv1);
                return;
            }
        }
    }
    globalFree(rv1);
}

void svdBackSubstitute(const double* const* u, const double* w, const double* const* v, uint32_t m,
                       uint32_t n, const double* b, double* x, int32_t* status) {
    // Zero-filled because the loop below adds into it.
    auto* t = allocWork<double>(n, true);
    if (!t) {
        *status = errMemory;
        return;
    }
    // Uᵀ·b by rows of U, so U is read in storage order.
    for (uint32_t i = 0; i < m; ++i) {
        const double* ui = u[i];
        const double bi = b[i];
        for (uint32_t j = 0; j < n; ++j) t[j] += ui[j] * bi;
    }
    // A zero w drops its direction from the solution: w = (2, 0) with t = (6, 5) gives (3, 0).
    for (uint32_t j = 0; j < n; ++j) t[j] = w[j] != 0.0 ? t[j] / w[j] : 0.0;
    for (uint32_t j = 0; j < n; ++j) {
        const double* vj = v[j];
        double s = 0.0;
        for (uint32_t k = 0; k < n; ++k) s += vj[k] * t[k];
        x[j] = s;
    }
    globalFree(t);
}

void svdSolve(double* const* a, const double* b, double* x, uint32_t m, uint32_t n, int32_t* status) {
    auto* w = allocWork<double>(n, true);
    double** v = allocWorkRows<double>(n, n);
    if (!w || !v) {
        globalFree(w);
        freeWorkRows(v);
        *status = errMemory;
        return;
    }
    svdDecompose(a, m, n, w, v, status);
    // Non-convergence (3) still yields a solution from the values reached; running out of memory
    // (34) leaves x unwritten.
    if (*status <= 4) {
        double wmax = 0.0, wmin = n ? w[0] : 0.0;
        for (uint32_t j = 0; j < n; ++j) {
            if (w[j] > wmax) wmax = w[j];
            if (w[j] < wmin) wmin = w[j];
        }
        // An all-zero matrix gets ratio 0 instead of 0/0.
        double ratio = wmax == 0.0 ? 0.0 : wmin / wmax;
        if (ratio < kRankRatio) {
            // For w = (4, 1e-16) the floor is about 8.9e-16, so the second value becomes 0.
            double floor = kRankRatio * wmax;
            for (uint32_t j = 0; j < n; ++j)
                if (w[j] < floor) w[j] = 0.0;
            // With fewer equations than unknowns, zero singular values are expected and not
            // reported.
            if (m >= n) *status = errSingular;
        }
        svdBackSubstitute(a, w, v, m, n, b, x, status);
    }
    globalFree(w);
    freeWorkRows(v);
}

void svdSolveCopy(const double* const* a, const double* b, double* x, uint32_t m, uint32_t n,
                  int32_t* status) {
    double** copy = allocWorkRows<double>(m, n);
    if (!copy) {
        *status = errMemory;
        return;
    }
    for (uint32_t i = 0; i < m; ++i) std::memcpy(copy[i], a[i], sizeof(double) * n);
    svdSolve(copy, b, x, m, n, status);
    freeWorkRows(copy);
}
