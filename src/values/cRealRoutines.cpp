// cReal's table lookups, polynomials, roots, integrals, derivatives, matrix reductions and
// string measures: thin adapters from value operands to the numeric kernels.
#include <cstring>

#include "platform/heap.h"
#include "platform/numberText.h"
#include "values/cReal.h"
#include "values/cUserFunction.h"
#include "values/elementText.h"
#include "values/numeric/functionCalculus.h"
#include "values/numeric/interpolation.h"
#include "values/numeric/linearAlgebra.h"
#include "values/numeric/tableCalculus.h"
#include "values/runErrors.h"

namespace {

// The value of the linear interpolant at t; false with status 5 when the abscissae are not
// strictly monotonic (equal neighbours included).
bool linearAt(const double* y, const double* x, uint32_t n, double t, double* out, int32_t* status) {
    // The first pair sets the direction that every later pair must follow, so n must be at least
    // 2. Equal first values count as descending and then fail the strict test.
    const bool ascending = x[0] < x[1];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Negating the wanted comparison also rejects NaN, which would slip through a test for the
        // opposite order. Abscissae 0, 1, 1 fail at i = 1, which keeps the division below from
        // meeting a zero width.
        if (ascending ? !(x[i] < x[i + 1]) : !(x[i] > x[i + 1])) {
            *status = errNotMonotonic;
            return false;
        }
    }
    // k is the left end of the segment used. With x = 0, 10 and y = 0, 5, t = 4 and k = 0 give 0 +
    // 4 * 5 / 10 = 2.
    const uint32_t k = ascending ? bisectAscending(t, x, 0, n - 1) : bisectDescending(t, x, 0, n - 1);
    *out = y[k] + (t - x[k]) * (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
    return true;
}

void splineAt(const double* y, const double* x, uint32_t n, double t, double* out, int32_t* status) {
    // The three coefficient arrays are filled in by splineCoefficients and belong to this
    // function, which releases them whether or not the spline was evaluated.
    double *b = nullptr, *c = nullptr, *d = nullptr;
    int32_t st = 0;
    splineCoefficients(y, x, n, &b, &c, &d, &st);
    // Only a nonzero code is passed on, so success leaves the caller's status as it was. Codes up
    // to 4 still yield a value; above that the evaluation is skipped and out keeps its old
    // content.
    if (st != 0) *status = st;
    if (st <= 4) splineEvaluate(y, x, n, b, c, d, out, &t, 1);
    globalFree(b);
    globalFree(c);
    globalFree(d);
}

// Horner's rule, lowest power first.
double horner(const cData* c, uint32_t n, double t) {
    // Coefficients are read straight from the block when there is one and through realAt
    // otherwise. n must be at least 1, which both callers ensure before calling.
    const double* k = c->realBlock();
    double v = k ? k[n - 1] : c->realAt(n - 1);
    for (uint32_t i = n - 1; i >= 1; --i) v = t * v + (k ? k[i - 1] : c->realAt(i - 1));
    return v;
}

}  // namespace

// x_ is both the abscissa and the target. It goes in by value, so writing the result cannot
// disturb the calculation, and it stays unchanged when the table is rejected.
void cReal::linInterp(const double* y, const double* x, uint32_t n, const uint32_t*, int32_t* status) {
    linearAt(y, x, n, x_, &x_, status);
}
void cReal::linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t*,
                        int32_t* status) {
    linearAt(y, x, n, other->realValue(), &x_, status);
}
void cReal::splineInterp(const double* y, const double* x, uint32_t n, const uint32_t*, int32_t* status) {
    splineAt(y, x, n, x_, &x_, status);
}
void cReal::splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t*,
                           int32_t* status) {
    splineAt(y, x, n, other->realValue(), &x_, status);
}

void cReal::poly(const cData* c, const uint32_t* cDims, const uint32_t*) {
    // Null dims mean a scalar c, and an empty list is treated alike: the polynomial is the
    // constant c. Otherwise the old x_ is the argument and is replaced by the result.
    if (!cDims || cDims[0] == 0)
        x_ = c->realValue();
    else
        x_ = horner(c, cDims[0], x_);
}
void cReal::polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t*) {
    // Here the argument is other's value. The count is tested before horner, which would index
    // below the first coefficient if given zero.
    if (!cDims)
        x_ = c->realValue();
    else if (cDims[0] != 0)
        x_ = horner(c, cDims[0], other->realValue());
}

void cReal::tableRoot(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) {
    // A table without dims or without real blocks leaves both x_ and status untouched.
    if (!dims || !y->realBlock() || !x->realBlock()) return;
    x_ = tableRootKernel(y->realBlock(), x->realBlock(), dims[0], status);
}
void cReal::tableDefiniteIntegral(const cData* y, const cData* x, const uint32_t* dims, const cData* lower,
                                  const cData* upper, int32_t* status) {
    if (!dims || !y->realBlock() || !x->realBlock()) return;
    // A null lower limit selects the integral over the whole table, and upper is then not read.
    // When lower is given, upper must be given too.
    if (!lower)
        x_ = tableIntegralWhole(y->realBlock(), x->realBlock(), dims[0], status);
    else
        x_ = tableIntegralBetween(y->realBlock(), x->realBlock(), dims[0], lower->realValue(), upper->realValue(),
                                  status);
}

void cReal::functionRoot(cUserFunction* f, const uint32_t*, double tolerance, int32_t* status) {
    // The old x_ is handed to the kernel and then replaced by its answer whatever status reports,
    // so callers must check status before using the value.
    x_ = functionRootKernel(*f, x_, tolerance, status);
}
void cReal::functionRootOf(cUserFunction* f, const cData* other, const uint32_t*, double tolerance, int32_t* status) {
    x_ = functionRootKernel(*f, other->realValue(), tolerance, status);
}

namespace {
// The integral from lower to upper; nothing when f cannot be evaluated at lower.
void definiteIntegral(cUserFunction* f, double lower, double upper, double tolerance, double* out,
                      int32_t* status) {
    // One variable serves as argument and result: it goes in holding lower and comes back holding
    // f(lower), which simpsonIntegral then takes as an already known end value.
    double fLower = lower;
    int32_t st = 0;
    f->evalUserFunction(&fLower, 1, &fLower, &st);
    if (st != 0) {
        *status = st;
        // Returning here leaves out as it was, so an integral that never started does not
        // overwrite the old value.
        return;
    }
    *out = simpsonIntegral(*f, lower, upper, &fLower, tolerance, status);
}
}  // namespace

void cReal::functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t*, double tolerance,
                                     int32_t* status) {
    // The old x_ is the lower limit. It is passed by value, so it can also be the place where the
    // integral is stored.
    definiteIntegral(f, x_, upper->realValue(), tolerance, &x_, status);
}
void cReal::functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper, const uint32_t*,
                                       double tolerance, int32_t* status) {
    definiteIntegral(f, lower->realValue(), upper->realValue(), tolerance, &x_, status);
}
void cReal::functionDerivative(cUserFunction* f, const uint32_t*, int32_t* status) {
    // The old x_ is the point of evaluation and gives way to the derivative found there.
    x_ = riddersDerivative(*f, x_, status);
}
void cReal::functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t*, int32_t* status) {
    x_ = riddersDerivative(*f, other->realValue(), status);
}

void cReal::det(const cData* matrix, const uint32_t* dims, int32_t* status) {
    // Set first, so that each early return below leaves a determinant of 0 along with its error
    // code.
    x_ = 0.0;
    const uint32_t n = dims ? dims[0] : 0;
    cData* const* subs = matrix->subArrayTable();
    if (n > 0 && !subs) {
        *status = errInternal;
        return;
    }
    // The kernel wants an array of row pointers, so one is built here. It borrows the rows' own
    // blocks, and only the pointer table is freed. For n = 0 one slot is still requested, so that
    // a null answer can only mean lack of memory.
    auto** rows = static_cast<const double**>(globalAlloc(sizeof(double*) * (n ? n : 1), false));
    if (!rows) {
        *status = errMemory;
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        rows[i] = subs[i] ? subs[i]->realBlock() : nullptr;
        // Every row needs a block of real numbers; a missing one ends the work, and the table has
        // to be released on this path as well.
        if (!rows[i]) {
            *status = errInternal;
            globalFree(rows);
            return;
        }
    }
    determinantReal(rows, &x_, n, status);
    globalFree(rows);
}

// Adds element i of row i, so rows 1, 2 and 3, 4 give 5. Without dims or a row table the sum stays
// 0. Each of the first dims[0] rows must exist and reach as far as its own index.
void cReal::trace(const cData* matrix, const uint32_t* dims) {
    double s = 0.0;
    const uint32_t n = dims ? dims[0] : 0;
    cData* const* subs = matrix->subArrayTable();
    for (uint32_t i = 0; subs && i < n; ++i) s += subs[i]->realAt(i);
    x_ = s;
}

void cReal::strLength(const cData* strings, const uint32_t*) { x_ = double(strings->stringValue().length()); }
void cReal::strPos(const cData* strings, const cData* patterns, const uint32_t*, const uint32_t*) {
    const size_t at = strings->stringValue().index(patterns->stringValue());
    // Not found becomes -1, which cannot be mistaken for a position; npos turned into a double
    // would look like a huge one.
    x_ = at == cString::npos ? -1.0 : double(at);
}
void cReal::strToNum(const cData* strings, const uint32_t*) {
    const cString& s = strings->stringValue();
    x_ = numberFromText(s.data(), s.length());
}
void cReal::numToStr(cData* strings, const uint32_t*) const { strings->setString(realToG(x_)); }
