// Element functions, interpolation, polynomials, table calculus, half swaps and linear systems
// of complex arrays.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/cComplex.h"
#include "values/cComplexArray.h"
#include "values/complexOperands.h"
#include "values/complexRules.h"
#include "values/numeric/fft.h"
#include "values/numeric/interpolation.h"
#include "values/numeric/linearAlgebra.h"
#include "values/numeric/mathCall.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/numeric/tableCalculus.h"
#include "values/randomGenerator.h"
#include "values/runErrors.h"

using cplx::num;

// ---- sign and rounding ----

void cComplexArray::sign(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        bool wasZero = false;
        const num r = cplx::sign({re_[i], im_[i]}, wasZero);
        // A zero element already holds its result in place, so it is not rewritten. signOf has to
        // store the result in that case too, because its destination holds something else.
        if (wasZero) continue;
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

void cComplexArray::signOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        bool wasZero = false;
        const num r = cplx::sign(o.at(i), wasZero);
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

// Serves the in-place and the Of forms alike: a null other makes the array its own operand. The
// kind travels as an int because the class declaration does not use cplx::roundKind.
void cComplexArray::rounding(int kind, const cData* other, const uint32_t* dims, double step) {
    const auto k = static_cast<cplx::roundKind>(kind);
    // Arrays multiply by the reciprocal of the step for round, floor and ceil, in place and in
    // the Of forms; trunc divides.
    const bool recip = k != cplx::roundKind::trunc;
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other ? other : this);
    for (uint32_t i = 0; i < n; ++i) {
        // Both parts are copied before either is written, and each is rounded to the step by
        // itself.
        const num z = o.at(i);
        re_[i] = cplx::roundPart(k, z.re, step, recip);
        im_[i] = cplx::roundPart(k, z.im, step, recip);
    }
}

// Each use defines the in-place method and its Of form. The name must also be an enumerator of
// cplx::roundKind.
#define CCA_ROUNDING(name)                                                                         \
    void cComplexArray::name(const uint32_t* dims, double step) {                                  \
        rounding(static_cast<int>(cplx::roundKind::name), nullptr, dims, step);                    \
    }                                                                                              \
    void cComplexArray::name##Of(const cData* other, const uint32_t* dims, double step) {          \
        rounding(static_cast<int>(cplx::roundKind::name), other, dims, step);                      \
    }
CCA_ROUNDING(round)
CCA_ROUNDING(floor)
CCA_ROUNDING(ceil)
CCA_ROUNDING(trunc)
#undef CCA_ROUNDING

// ---- elementary functions ----

void cComplexArray::elementary(int f, const cData* other, const uint32_t* dims) {
    const auto fn = static_cast<cplx::fn>(f);
    const uint32_t n = countOf(dims);
    // The in-place form has its own loop because it tests for the real case differently and passes
    // another fourth argument to cplx::elementary. Sending it through the loop below would change
    // both.
    if (!other) {
        for (uint32_t i = 0; i < n; ++i) {
            const num z{re_[i], im_[i]};
            const num r = cplx::elementary(fn, z, cplx::zeroBits(z.im), false, true);
            re_[i] = r.re;
            im_[i] = r.im;
        }
        return;
    }
    // The Of forms decide the real case by comparing the imaginary part with 0.0; a real
    // array's missing imaginary parts read as 0.
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        const num z = o.at(i);
        const num r = cplx::elementary(fn, z, z.im == 0.0, true, true);
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

// The list in elementaryFunctions.def expands this once per function, giving an in-place method
// and an Of form. A new entry also needs an enumerator in cplx::fn.
#define CAV_ELEMENTARY(name)                                                                               \
    void cComplexArray::name(const uint32_t* dims) { elementary(static_cast<int>(cplx::fn::name), nullptr, dims); } \
    void cComplexArray::name##Of(const cData* other, const uint32_t* dims) {                              \
        elementary(static_cast<int>(cplx::fn::name), other, dims);                                        \
    }
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY

namespace {
inline double mAtan2(double a, double b) { return mathCall([=] { return std::atan2(a, b); }); }
// Scales a draw so that 32767 becomes 1 and 0 stays 0.
constexpr double drawScale = 0.00003051850947599719;  // 1/32767
}  // namespace

// The real parts only, as a real array's; the imaginary parts are not touched.
void cComplexArray::atan2(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    // Only the real parts of other are read, so a complex operand acts like a real one.
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) re_[i] = mAtan2(re_[i], o.reAt(i));
}

void cComplexArray::atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    // A scalar 0 over an array of second arguments writes nothing, so the elements keep the values
    // they had before the call.
    if (!aDims && bDims && a->realValue() == 0.0) return;
    cComplexOperand A = complexOperand(a, !aDims), B = complexOperand(b, !bDims);
    const uint32_t na = countOf(aDims), nb = countOf(bDims);
    if (aDims && !bDims && B.scalar.re == 0.0) {
        for (uint32_t i = 0; i < na; ++i)
            if (!cplx::zeroBits(A.reAt(i))) re_[i] = M_PI / 2;
        return;
    }
    if (!aDims && !bDims) {
        re_[0] = mAtan2(A.scalar.re, B.scalar.re);
        return;
    }
    // Two arrays are paired over the shorter length; with a scalar on one side the array's length
    // counts. For lengths 5 and 3, elements 0 to 2 are computed here and 3 and 4 are left to the
    // loop below. A longer b has no tail of its own.
    const uint32_t m = (aDims && bDims) ? std::min(na, nb) : (aDims ? na : nb);
    for (uint32_t i = 0; i < m; ++i) re_[i] = mAtan2(A.reAt(i), B.reAt(i));
    if (aDims && bDims)
        for (uint32_t i = m; i < na; ++i)
            if (!cplx::zeroBits(A.reAt(i))) re_[i] = M_PI / 2;
}

void cComplexArray::rand(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        // Each element takes two draws, real part first. Changing the order or skipping a draw
        // would change all later results from the same generator state.
        re_[i] *= randomNext() * drawScale;
        im_[i] *= randomNext() * drawScale;
    }
}

void cComplexArray::randOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        const num z = o.at(i);
        // Draws in the same order as rand, so from the same generator state both forms give the
        // same values.
        re_[i] = z.re * (randomNext() * drawScale);
        im_[i] = z.im * (randomNext() * drawScale);
    }
}

namespace {
// Other's imaginary block, or a zero block of n (owned by the caller) for a real operand.
const double* imagOrZeros(const cData* other, uint32_t n, double** owned) {
    // An existing block is lent, and owned is then left untouched. The caller must start it at
    // null so that it can tell a borrowed block from one it has to free.
    if (const double* im = other->imagBlock()) return im;
    *owned = static_cast<double*>(globalAlloc(sizeof(double) * std::max<size_t>(n, 1), true));
    // May be null when memory runs out, so the result has to be tested before use.
    return *owned;
}
}  // namespace

// Source and destination are the same blocks, so the kernel has to read both parts of an element
// before it writes them. gammaLn relies on the same.
void cComplexArray::gamma(const uint32_t* dims) { complexGammaArray(re_, im_, re_, im_, countOf(dims)); }
void cComplexArray::gammaLn(const uint32_t* dims) { complexGammaLnArray(re_, im_, re_, im_, countOf(dims)); }

void cComplexArray::gammaOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    double* zeros = nullptr;
    const double* im = imagOrZeros(other, n, &zeros);
    // Without a real block or the zero block the result keeps its earlier contents, and no status
    // reports it.
    if (other->realBlock() && im) complexGammaArray(other->realBlock(), im, re_, im_, n);
    globalFree(zeros);
}

void cComplexArray::gammaLnOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    double* zeros = nullptr;
    const double* im = imagOrZeros(other, n, &zeros);
    if (other->realBlock() && im) complexGammaLnArray(other->realBlock(), im, re_, im_, n);
    globalFree(zeros);
}

// ---- interpolation: each part is an abscissa of its own ----

namespace {
void evaluateParts(bool spline, const double* y, const double* x, uint32_t m, const double* slopes, const double* b,
                   const double* c, const double* d, double* re, double* im, const cData* other, uint32_t n) {
    // A null other means the array's own blocks are both the points and the destination.
    const double* pr = other ? other->realBlock() : re;
    const double* pi = other ? other->imagBlock() : im;
    auto run = [&](double* dest, const double* points) {
        if (spline) splineEvaluate(y, x, m, b, c, d, dest, points, n);
        else linearEvaluate(y, x, m, slopes, dest, points, n);
    };
    // The parts are evaluated separately with the same curve f, so 2 + 5i becomes f(2) + f(5)i.
    if (pr) run(re, pr);
    if (pi) {
        run(im, pi);
    } else {
        // A real operand: every imaginary abscissa is 0.
        const double zero = 0.0;
        // The curve need not pass through 0 at abscissa 0, so the imaginary results cannot simply
        // be cleared. Through (-1, 2) and (1, 4) the linear value at 0 is 3, and every imaginary
        // part becomes 3. One evaluation serves all n elements.
        double v = 0.0;
        if (spline) splineEvaluate(y, x, m, b, c, d, &v, &zero, 1);
        else linearEvaluate(y, x, m, slopes, &v, &zero, 1);
        std::fill_n(im, n, v);
    }
}
}  // namespace

void cComplexArray::linInterp(const double* y, const double* x, uint32_t m, const uint32_t* dims, int32_t* status) {
    linInterpOf(y, x, m, nullptr, dims, status);
}

void cComplexArray::linInterpOf(const double* y, const double* x, uint32_t m, const cData* other, const uint32_t* dims,
                                int32_t* status) {
    double* slopes = nullptr;
    linearSlopes(y, x, m, &slopes, status);
    // A status up to 4 still lets the evaluation run. Status is read without a test, so it must
    // not be null here or in splineInterpOf.
    if (*status <= 4 && slopes) evaluateParts(false, y, x, m, slopes, nullptr, nullptr, nullptr, re_, im_, other, countOf(dims));
    // The slopes belong to this call and are released whether or not the evaluation ran.
    globalFree(slopes);
}

void cComplexArray::linInterpIndexed(const double* y, const double* x, uint32_t m, const double* slopes,
                                     const uint32_t* dims, int32_t*) {
    // The slopes come from the caller, who keeps them, so one preparation can serve many arrays.
    // Nothing can fail here and status is not written.
    evaluateParts(false, y, x, m, slopes, nullptr, nullptr, nullptr, re_, im_, nullptr, countOf(dims));
}

void cComplexArray::linInterpIndexedOf(const double* y, const double* x, uint32_t m, const double* slopes,
                                       const cData* other, const uint32_t* dims, int32_t*) {
    evaluateParts(false, y, x, m, slopes, nullptr, nullptr, nullptr, re_, im_, other, countOf(dims));
}

void cComplexArray::splineInterp(const double* y, const double* x, uint32_t m, const uint32_t* dims, int32_t* status) {
    splineInterpOf(y, x, m, nullptr, dims, status);
}

void cComplexArray::splineInterpOf(const double* y, const double* x, uint32_t m, const cData* other,
                                   const uint32_t* dims, int32_t* status) {
    double *b = nullptr, *c = nullptr, *d = nullptr;
    splineCoefficients(y, x, m, &b, &c, &d, status);
    // All three coefficient blocks are needed. If one is missing the elements stay unchanged, and
    // whichever blocks were made are released below.
    if (*status <= 4 && b && c && d) evaluateParts(true, y, x, m, nullptr, b, c, d, re_, im_, other, countOf(dims));
    globalFree(b);
    globalFree(c);
    globalFree(d);
}

void cComplexArray::splineInterpPrepared(const double* y, const double* x, uint32_t m, const double* b,
                                         const double* c, const double* d, const uint32_t* dims, int32_t*) {
    // Counterpart of linInterpIndexed for splines: b, c and d were computed beforehand and still
    // belong to the caller.
    evaluateParts(true, y, x, m, nullptr, b, c, d, re_, im_, nullptr, countOf(dims));
}

void cComplexArray::splineInterpPreparedOf(const double* y, const double* x, uint32_t m, const double* b,
                                           const double* c, const double* d, const cData* other,
                                           const uint32_t* dims, int32_t*) {
    evaluateParts(true, y, x, m, nullptr, b, c, d, re_, im_, other, countOf(dims));
}

// ---- polynomials ----

namespace {
// Works from the highest coefficient down, so k must be at least 1; with 0 the unsigned k - 1
// would wrap. For coefficients 1, 2, 3 and t = 2 it goes 3, 3·2 + 2 = 8, 8·2 + 1 = 17.
num hornerC(const cComplexOperand& c, uint32_t k, num t) {
    num z = c.at(k - 1);
    // The index runs one above the coefficient in use, because an unsigned j would never fall
    // below 0 to end the loop.
    for (uint32_t j = k - 1; j >= 1; --j) {
        z = {z.re * t.re - z.im * t.im + c.reAt(j - 1), z.re * t.im + z.im * t.re + c.imAt(j - 1)};
    }
    return z;
}
}  // namespace

// Passing the array as its own operand works because element i is read before it is replaced. The
// coefficients must lie elsewhere, since they are read again for each element.
void cComplexArray::poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) { polyOf(c, cDims, this, dims); }

void cComplexArray::polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims), k = countOf(cDims);
    // Without coefficient dimensions c is a single constant, which is the value of the polynomial
    // at each element.
    if (k == 0) {
        std::fill_n(re_, n, c->realValue());
        std::fill_n(im_, n, c->imagValue());
        return;
    }
    cComplexOperand C = complexOperand(c);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        const num z = hornerC(C, k, o.at(i));
        re_[i] = z.re;
        im_[i] = z.im;
    }
}

// ---- table calculus: the real-part block, then the imaginary-part block ----

void cComplexArray::tableIntegral(const cData* x, const uint32_t* dims, int32_t* status) {
    // The array is then both the table and the result, so the kernel must allow its input and
    // output blocks to be the same.
    tableIntegralOf(this, x, dims, status);
}

void cComplexArray::tableIntegralOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    const double* xs = x->realBlock();
    if (!xs || !y->realBlock()) return;
    tableIntegralKernel(y->realBlock(), xs, re_, n, status);
    // A failure on the real parts ends the work before the imaginary parts are touched. A status
    // up to 4 continues.
    if (*status > 4) return;
    // A real table has a zero imaginary part, whose integral is 0; writing it removes whatever the
    // destination held.
    if (const double* yi = y->imagBlock()) tableIntegralKernel(yi, xs, im_, n, status);
    else std::fill_n(im_, n, 0.0);
}

void cComplexArray::tableDerivative(const cData* x, const uint32_t* dims, int32_t* status) {
    tableDerivativeOf(this, x, dims, status);
}

void cComplexArray::tableDerivativeOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    const double* xs = x->realBlock();
    // Both x and y must offer a block of doubles. Otherwise nothing is written and status is not
    // changed.
    if (!xs || !y->realBlock()) return;
    tableDerivativeKernel(y->realBlock(), xs, re_, n, status);
    if (*status > 4) return;
    if (const double* yi = y->imagBlock()) tableDerivativeKernel(yi, xs, im_, n, status);
    else std::fill_n(im_, n, 0.0);
}

// ---- half swaps ----

namespace {
void swapBlockHalves(double* x, uint32_t n, double* work) {
    // With odd n the middle element stays in place. For n = 5, h = 2 and m = 3, so 0 and 3 change
    // places, 1 and 4 too, and 2 remains. Since h never exceeds m, the two halves do not overlap
    // and memcpy may be used.
    const uint32_t h = n / 2, m = n - h;
    if (work) {
        std::memcpy(work, x, sizeof(double) * h);
        std::memcpy(x, x + m, sizeof(double) * h);
        std::memcpy(x + m, work, sizeof(double) * h);
    } else {
        // Needs no extra memory, so a failed allocation of the work block costs time but not the
        // result.
        for (uint32_t i = 0; i < h; ++i) std::swap(x[i], x[m + i]);
    }
}
}  // namespace

void cComplexArray::swapHalves(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    if (n < 2) return;
    // One work block of half the length serves both parts in turn.
    auto* work = static_cast<double*>(globalAlloc(sizeof(double) * (n / 2), false));
    swapBlockHalves(re_, n, work);
    swapBlockHalves(im_, n, work);
    globalFree(work);
}

void cComplexArray::swapHalvesOf(const cData* other, const uint32_t* dims) {
    // Other must not be this array: element m + i is overwritten before it is read as the source
    // for element i. swapHalves is the in-place form.
    const uint32_t n = countOf(dims), h = n / 2, m = n - h;
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < h; ++i) {
        re_[m + i] = o.reAt(i);
        im_[m + i] = o.imAt(i);
        re_[i] = o.reAt(m + i);
        im_[i] = o.imAt(m + i);
    }
    // The middle element of an odd length is not moved by the loop, but here it still has to be
    // copied from other.
    if (n % 2) {
        re_[h] = o.reAt(h);
        im_[h] = o.imAt(h);
    }
}

// ---- Fourier transforms: in place over both blocks ----

void cComplexArray::fft(uint32_t, const uint32_t* dims, int32_t direction, int32_t*) {
    // The length comes from dims, not from the first argument, and status is not written. fftAlong
    // makes the same call, since one dimension leaves no choice of axis.
    fftRadix2(countOf(dims), re_, im_, direction);
}

void cComplexArray::fftAlong(int32_t, uint32_t, const uint32_t* dims, int32_t direction, int32_t*) {
    fftRadix2(countOf(dims), re_, im_, direction);
}

// ---- linear systems ----

void cComplexArray::linSolve(const cData* matrix, const cData* b, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    const size_t tableBytes = sizeof(double*) * std::max<size_t>(n, 1);
    const cData* first = n ? matrix->elementValue(0) : nullptr;
    // The first row decides for the whole matrix whether imaginary parts are used.
    const bool complexRows = first && first->imagBlock();
    auto** rowsRe = static_cast<const double**>(globalAlloc(tableBytes, true));
    auto** rowsIm = complexRows ? static_cast<const double**>(globalAlloc(tableBytes, true)) : nullptr;
    if (!rowsRe || (complexRows && !rowsIm)) {
        // Nothing is solved without the tables, and the caller learns why.
        globalFree(rowsRe);
        globalFree(rowsIm);
        if (status) *status = errMemory;
        return;
    }
    bool ok = true;
    // The tables borrow the rows' blocks without copying. The loop ends at the first row without a
    // needed block; a matrix whose first row is complex must have imaginary blocks in all its
    // rows.
    for (uint32_t i = 0; i < n && ok; ++i) {
        const cData* row = matrix->elementValue(i);
        rowsRe[i] = row ? row->realBlock() : nullptr;
        if (complexRows) rowsIm[i] = row ? row->imagBlock() : nullptr;
        ok = rowsRe[i] && (!complexRows || rowsIm[i]);
    }
    if (ok) {
        cComplexOperand B = complexOperand(b);
        for (uint32_t i = 0; i < n; ++i) {
            // The right-hand side is copied in only after the matrix has passed the checks, so a
            // rejected matrix leaves the array unchanged. The solver then works on these blocks,
            // which hold the solution afterwards.
            re_[i] = B.reAt(i);
            im_[i] = B.imAt(i);
        }
        if (complexRows) linSolveComplex(rowsRe, rowsIm, re_, im_, n, status);
        else linSolveRealMatrixComplexRhs(rowsRe, re_, im_, n, status);
    } else if (status) {
        *status = errInternal;
    }
    // Only the pointer tables are released; the rows they point to belong to the matrix.
    globalFree(rowsRe);
    globalFree(rowsIm);
}

// ---- strings and ranges ----

void cComplexArray::numToStr(cData* strings, const uint32_t* dims) const {
    // The string array must already have room for n elements, as only its elements are set here.
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strings->setStringAt(i, complexToText(re_[i], im_[i]));
}

void cComplexArray::minMax(const uint32_t* dims, double* lo, double* hi) const {
    const uint32_t n = countOf(dims);
    // An empty array leaves lo and hi as the caller set them. Only real parts are compared, and a
    // NaN after element 0 is passed over because both comparisons fail.
    if (n == 0) return;
    *lo = *hi = re_[0];
    for (uint32_t i = 1; i < n; ++i) {
        if (re_[i] < *lo) *lo = re_[i];
        if (re_[i] > *hi) *hi = re_[i];
    }
}

void cComplexArray::minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                                  double* hi) const {
    const uint32_t n = countOf(dims), nw = countOf(widthDims);
    // Null widthDims means one width for all elements. Otherwise each element has its own, and
    // those beyond the end of widths get 0.
    const double scalarWidth = widthDims ? 0.0 : widths->realValue();
    for (uint32_t i = 0; i < n; ++i) {
        const double w = widthDims ? (i < nw ? widths->realAt(i) : 0.0) : scalarWidth;
        // The width is centred on the real part. Values 3 and 10 with the single-element width
        // array (2) cover 2 to 4 and 10 to 10, so lo is 2 and hi is 10.
        const double a = re_[i] - w * 0.5, b = a + w;
        // Element 0 sets both limits unconditionally, so the caller need not initialise them
        // unless the array is empty.
        if (i == 0 || a < *lo) *lo = a;
        if (i == 0 || b > *hi) *hi = b;
    }
}
