/*
 * Least-squares kernels for a straight line, a polynomial and a caller's own basis. The line needs
 * two passes of running sums in extended precision. The other two work on a design matrix of count
 * rows by m columns, divide each row and its y by sigma so that an unweighted solver minimises the
 * weighted residuals, and leave the solution to svdSolve. The polynomial is solved in a Chebyshev
 * basis and turned into powers of x afterwards, on request.
 */
#include "values/numeric/fits.h"

#include <cstring>

#include "values/numeric/svd.h"
#include "values/numeric/workRows.h"
#include "values/runErrors.h"

void fitLineKernel(const double* x, const double* y, const double* sigma, uint32_t count,
                   double* result) {
    using ld = long double;
    ld s = 0.0L, sx = 0.0L, sy = 0.0L;
    if (sigma) {
        for (uint32_t i = 0; i < count; ++i) {
            ld wt = 1.0L / (ld(sigma[i]) * sigma[i]);
            s += wt;
            sx += x[i] * wt;
            sy += y[i] * wt;
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            sx += x[i];
            sy += y[i];
        }
        s = count;
    }
    // Measuring x from its weighted mean reduces the slope to a ratio of two sums. For x = 1, 2, 3
    // and y = 3, 5, 7 the mean is 2, stt 2 and sty 4, so b = 2 and a = (15 - 6·2) / 3 = 1.
    const double mean = double(sx / s);
    ld stt = 0.0L, sty = 0.0L;
    if (sigma) {
        for (uint32_t i = 0; i < count; ++i) {
            ld t = (ld(x[i]) - mean) / sigma[i];
            stt += t * t;
            sty += t * y[i] / sigma[i];
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            ld t = ld(x[i]) - mean;
            stt += t * t;
            sty += t * y[i];
        }
    }
    ld b = sty / stt;
    ld a = (sy - sx * b) / s;
    result[0] = double(a);
    result[1] = double(b);
}

void chebyshevToPower(double* c, uint32_t m, int32_t* status, double scale, double centre) {
    if (m == 0) return;
    auto* d = allocWork<double>(m, true);
    auto* dd = allocWork<double>(m, true);
    if (!d || !dd) {
        globalFree(d);
        globalFree(dd);
        *status = errMemory;
        return;
    }
    // Clenshaw-type recurrence from the Chebyshev to the power basis of t.
    d[0] = c[m - 1];
    for (uint32_t j = m - 1; j-- > 1;) {
        // k runs downwards because d[k - 1] must still hold the previous round's value.
        // Coefficients 1, 2, 3 end as -2, 2, 6, since 1 + 2t + 3(2t² - 1) = -2 + 2t + 6t².
        for (uint32_t k = m - j; k >= 1; --k) {
            double sv = d[k];
            d[k] = 2.0 * d[k - 1] - dd[k];
            dd[k] = sv;
        }
        double sv = d[0];
        d[0] = c[j] - dd[0];
        dd[0] = sv;
    }
    for (uint32_t j = m - 1; j >= 1; --j) c[j] = d[j - 1] - dd[j];
    c[0] = c[0] - dd[0];
    // From t to x: scale the powers, then shift by the centre.
    double fac = scale;
    for (uint32_t j = 1; j < m; ++j) {
        c[j] *= fac;
        fac *= scale;
    }
    // Repeated synthetic division in place; k falls because each step uses the c[k] just changed.
    // With centre 2, the coefficients 0, 0, 1 become 4, -4, 1, which is (x - 2)².
    for (uint32_t j = 0; j + 1 < m; ++j)
        for (uint32_t k = m - 1; k >= j + 1; --k) c[k - 1] -= centre * c[k];
    globalFree(d);
    globalFree(dd);
}

void fitChebyshevKernel(bool power, const double* x, const double* y, const double* sigma,
                        uint32_t count, double* result, uint32_t m, int32_t* status) {
    auto* t = allocWork<double>(count);
    double** rows = allocWorkRows<double>(count, m);
    double* wy = nullptr;
    if (t && rows && sigma) wy = allocWork<double>(count);
    if (!t || !rows || (sigma && !wy)) {
        globalFree(t);
        freeWorkRows(rows);
        *status = errMemory;
        return;
    }
    double xmin = x[0], xmax = x[0];
    for (uint32_t i = 1; i < count; ++i) {
        if (x[i] < xmin) xmin = x[i];
        if (x[i] > xmax) xmax = x[i];
    }
    // Data from 10 to 30 give c = 0.1 and d = 20, so t = 0.1x - 2 runs from -1 to 1.
    // chebyshevToPower needs the same c and d to undo the mapping.
    const double c = 2.0 / (xmax - xmin);
    const double d = 0.5 * (xmin + xmax);
    for (uint32_t i = 0; i < count; ++i) t[i] = c * x[i] - c * d;
    for (uint32_t i = 0; i < count; ++i) {
        double* r = rows[i];
        r[0] = 1.0;
        if (m > 1) r[1] = t[i];
        for (uint32_t k = 2; k < m; ++k) r[k] = 2.0 * t[i] * r[k - 1] - r[k - 2];
    }
    const double* rhs = y;
    if (sigma) {
        for (uint32_t i = 0; i < count; ++i) {
            double inv = 1.0 / sigma[i];
            double* r = rows[i];
            for (uint32_t k = 0; k < m; ++k) r[k] *= inv;
            wy[i] = y[i] * inv;
        }
        rhs = wy;
    }
    svdSolve(rows, rhs, result, count, m, status);
    // After a status above 4, such as 24, result keeps whatever svdSolve left there, unconverted.
    if (power && *status <= 4) chebyshevToPower(result, m, status, c, d);
    globalFree(t);
    freeWorkRows(rows);
    globalFree(wy);
}

void fitBasisKernel(double* const* design, uint32_t m, const double* y, const double* sigma,
                    uint32_t count, double* result, int32_t* status) {
    if (!sigma) {
        svdSolve(design, y, result, count, m, status);
        return;
    }
    auto* wy = allocWork<double>(count);
    if (!wy) {
        *status = errMemory;
        return;
    }
    // Scaling starts only once wy is allocated, so a failed allocation leaves design as it was.
    for (uint32_t i = 0; i < count; ++i) {
        double inv = 1.0 / sigma[i];
        double* r = design[i];
        for (uint32_t k = 0; k < m; ++k) r[k] *= inv;
        wy[i] = y[i] * inv;
    }
    svdSolve(design, wy, result, count, m, status);
    globalFree(wy);
}
