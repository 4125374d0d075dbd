// Real-array operations that hand whole blocks to the numeric library: special functions,
// interpolation, fits, linear systems, table calculus and program-function routines.
#include <algorithm>
#include <cstring>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/cRealArray.h"
#include "values/cUserFunction.h"
#include "values/numeric/fits.h"
#include "values/numeric/functionCalculus.h"
#include "values/numeric/interpolation.h"
#include "values/numeric/linearAlgebra.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/numeric/svd.h"
#include "values/numeric/tableCalculus.h"
#include "values/runErrors.h"

namespace {
// Other's block, or a copy of its elements in scratch (owned by the caller) when it has none.
const double* blockOf(const cData* other, uint32_t n, double** scratch) {
    // A borrowed block leaves scratch untouched, so callers set scratch to null first and can then
    // free it on each path. The returned pointer itself must not be freed, as it may belong to
    // other.
    if (const double* b = other->realBlock()) return b;
    *scratch = static_cast<double*>(globalAlloc(sizeof(double) * std::max<size_t>(n, 1), true));
    // Null therefore has one meaning: other has no block and there was no memory for a copy.
    if (!*scratch) return nullptr;
    for (uint32_t i = 0; i < n; ++i) (*scratch)[i] = other->realAt(i);
    return *scratch;
}

// A table of the row blocks of a matrix held as sub-arrays; null (status 34 or 33) when it
// cannot be built. The caller frees it.
const double** rowTable(const cData* matrix, uint32_t rows, int32_t* status) {
    // At least one slot is requested, so a matrix without rows does not ask for a block of size 0.
    auto** t = static_cast<const double**>(globalAlloc(sizeof(double*) * std::max<size_t>(rows, 1), true));
    if (!t) {
        if (status) *status = errMemory;
        return nullptr;
    }
    for (uint32_t i = 0; i < rows; ++i) {
        const cData* row = matrix->elementValue(i);
        // The table borrows the rows' blocks: it is good while the matrix keeps its storage, and
        // freeing it leaves the rows alone.
        t[i] = row ? row->realBlock() : nullptr;
        // Unlike blockOf, nothing is copied here: a missing row, or one without a block of
        // doubles, gives up the whole table.
        if (!t[i]) {
            globalFree(t);
            if (status) *status = errInternal;
            return nullptr;
        }
    }
    return t;
}
}  // namespace

// Each use defines a pair. The plain form passes block_ as both source and target, so the kernel
// must be able to work in place. The Of form reads other through blockOf; if no copy can be made,
// the kernel is not run and this block keeps its contents.
#define CRA_BLOCK_FUNCTION(name, kernel)                                                     \
    void cRealArray::name(const uint32_t* dims) { kernel(block_, block_, countOf(dims)); }   \
    void cRealArray::name##Of(const cData* other, const uint32_t* dims) {                    \
        double* scratch = nullptr;                                                           \
        if (const double* src = blockOf(other, countOf(dims), &scratch))                     \
            kernel(src, block_, countOf(dims));                                              \
        globalFree(scratch);                                                                 \
    }
CRA_BLOCK_FUNCTION(erf, erfArray)
CRA_BLOCK_FUNCTION(gamma, gammaArray)
CRA_BLOCK_FUNCTION(gammaLn, gammaLnArray)
#undef CRA_BLOCK_FUNCTION

#define CRA_ORDERED_FUNCTION(name, kernel)                                                                \
    void cRealArray::name(int32_t order, const uint32_t* dims) { kernel(order, block_, block_, countOf(dims)); } \
    void cRealArray::name##Of(int32_t order, const cData* other, const uint32_t* dims) {                  \
        double* scratch = nullptr;                                                                        \
        if (const double* src = blockOf(other, countOf(dims), &scratch))                                  \
            kernel(order, src, block_, countOf(dims));                                                    \
        globalFree(scratch);                                                                              \
    }
CRA_ORDERED_FUNCTION(besselJ, besselJnArray)
CRA_ORDERED_FUNCTION(besselY, besselYnArray)
#undef CRA_ORDERED_FUNCTION

// ---- interpolation ----

void cRealArray::linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) {
    // This array supplies the points and receives the results, so points are replaced by
    // interpolated values.
    linInterpOf(y, x, n, this, dims, status);
}

// n counts the table entries in x and y, while dims counts the points to evaluate. The slopes are
// made for this one call; a caller with many calls on one table can keep them and use
// linInterpIndexedOf.
void cRealArray::linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                             int32_t* status) {
    double* slopes = nullptr;
    linearSlopes(y, x, n, &slopes, status);
    // A status up to 4 lets the evaluation go ahead and 5 or more stops it. status is read here,
    // so it must not be null and must hold a sensible value on entry.
    if (*status <= 4 && slopes) linInterpIndexedOf(y, x, n, slopes, other, dims, status);
    // linearSlopes hands over the block it allocated, so it is freed here whether or not the
    // evaluation ran.
    globalFree(slopes);
}

// The slopes must come from the same y, x and n; they stay the caller's and are not freed.
void cRealArray::linInterpIndexed(const double* y, const double* x, uint32_t n, const double* slopes,
                                  const uint32_t* dims, int32_t* status) {
    linInterpIndexedOf(y, x, n, slopes, this, dims, status);
}

// The status parameter is unnamed because nothing is reported from here. If the points cannot be
// copied, the block is left as it was.
void cRealArray::linInterpIndexedOf(const double* y, const double* x, uint32_t n, const double* slopes,
                                    const cData* other, const uint32_t* dims, int32_t*) {
    double* scratch = nullptr;
    if (const double* points = blockOf(other, countOf(dims), &scratch))
        linearEvaluate(y, x, n, slopes, block_, points, countOf(dims));
    globalFree(scratch);
}

void cRealArray::splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) {
    splineInterpOf(y, x, n, this, dims, status);
}

// The spline counterpart of linInterpOf: prepare, evaluate, free.
void cRealArray::splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other,
                                const uint32_t* dims, int32_t* status) {
    double *b = nullptr, *c = nullptr, *d = nullptr;
    splineCoefficients(y, x, n, &b, &c, &d, status);
    // All three coefficient blocks are needed. A preparation that stops halfway may have filled
    // some of them, so the frees below come after the test and not inside it.
    if (*status <= 4 && b && c && d) splineInterpPreparedOf(y, x, n, b, c, d, other, dims, status);
    globalFree(b);
    globalFree(c);
    globalFree(d);
}

void cRealArray::splineInterpPrepared(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                                      const double* d, const uint32_t* dims, int32_t* status) {
    splineInterpPreparedOf(y, x, n, b, c, d, this, dims, status);
}

// b, c and d must be passed in the order splineCoefficients filled them and must belong to the
// same table.
void cRealArray::splineInterpPreparedOf(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                                        const double* d, const cData* other, const uint32_t* dims, int32_t*) {
    double* scratch = nullptr;
    if (const double* points = blockOf(other, countOf(dims), &scratch))
        splineEvaluate(y, x, n, b, c, d, block_, points, countOf(dims));
    globalFree(scratch);
}

// ---- fits ----

void cRealArray::fitLine(const cData* x, const cData* y, const cData* weights, const uint32_t* dims) {
    // dims counts the data points and not this array's elements: the block receives the results of
    // the fit and must be large enough for what the kernel writes.
    const uint32_t n = countOf(dims);
    double *sx = nullptr, *sy = nullptr, *sw = nullptr;
    const double* px = blockOf(x, n, &sx);
    const double* py = blockOf(y, n, &sy);
    // Null weights are passed on as null, so the kernel must accept a fit without weights.
    const double* pw = weights ? blockOf(weights, n, &sw) : nullptr;
    // pw is null both when no weights were given and when copying them failed, so weights is
    // tested too; otherwise a failed copy would run as an unweighted fit.
    if (px && py && (!weights || pw)) fitLineKernel(px, py, pw, n, block_);
    globalFree(sx);
    globalFree(sy);
    globalFree(sw);
}

void cRealArray::fitPoly(int32_t kind, const cData* x, const cData* y, const cData* weights, const uint32_t* dims,
                         int32_t degree, int32_t* status) {
    const uint32_t n = countOf(dims);
    double *sx = nullptr, *sy = nullptr, *sw = nullptr;
    const double* px = blockOf(x, n, &sx);
    const double* py = blockOf(y, n, &sy);
    const double* pw = weights ? blockOf(weights, n, &sw) : nullptr;
    // The same test as in fitLine, but here a failed copy can be reported through status.
    if (!px || !py || (weights && !pw)) {
        if (status) *status = errMemory;
    } else if (degree >= 0) {
        // The kernel is told degree + 1 values, so a cubic passes 4 and the block must hold that
        // many. The test for a negative degree comes before the cast, which would turn -1 into a
        // huge unsigned number; such a degree leaves block and status as they were.
        fitChebyshevKernel(kind == 1, px, py, pw, n, block_, static_cast<uint32_t>(degree) + 1, status);
    }
    globalFree(sx);
    globalFree(sy);
    globalFree(sw);
}

// basisDims gives the data points first and the basis functions second, so the design has n rows
// of m values, and y and weights are read for n elements.
void cRealArray::fitBasis(const cData* basis, const cData* y, const cData* weights, const uint32_t* basisDims,
                          int32_t* status) {
    const uint32_t n = countOf(basisDims), m = basisDims ? basisDims[1] : 0;
    // The table is built first, so the early return has nothing else to free.
    const double** rows = rowTable(basis, n, status);
    if (!rows) return;
    double *sy = nullptr, *sw = nullptr;
    const double* py = blockOf(y, n, &sy);
    const double* pw = weights ? blockOf(weights, n, &sw) : nullptr;
    if (!py || (weights && !pw)) {
        if (status) *status = errMemory;
    } else {
        // The kernel weights the rows in place: the interpreter hands it a copy of the design.
        fitBasisKernel(const_cast<double* const*>(rows), m, py, pw, n, block_, status);
    }
    globalFree(sy);
    globalFree(sw);
    // This frees the table of pointers; the rows still belong to basis.
    globalFree(rows);
}

// ---- linear systems ----

void cRealArray::linSolve(const cData* matrix, const cData* b, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    const double** rows = rowTable(matrix, n, status);
    if (!rows) return;
    cRealOperand B = realOperand(b);
    // linSolveReal takes block_ as its right-hand side and is given no other place for the answer,
    // so b is copied in first. This comes after the row table is built, so a failure there leaves
    // the block unchanged.
    for (uint32_t i = 0; i < n; ++i) block_[i] = B.at(i);
    linSolveReal(rows, block_, n, status);
    globalFree(rows);
}

void cRealArray::linSolveSvd(const cData* matrix, const cData* b, const uint32_t* matrixDims, int32_t* status) {
    // The matrix need not be square: m rows and n columns, with b read for m elements. The block
    // must be sized for the solution, not for b.
    const uint32_t m = countOf(matrixDims), n = matrixDims ? matrixDims[1] : 0;
    const double** rows = rowTable(matrix, m, status);
    if (!rows) return;
    double* sb = nullptr;
    // A null pb can only mean that the copy of b failed, because rowTable has already succeeded.
    if (const double* pb = blockOf(b, m, &sb)) svdSolveCopy(rows, pb, block_, m, n, status);
    else if (status) *status = errMemory;
    globalFree(sb);
    globalFree(rows);
}

// ---- table calculus ----

namespace {
using tableKernel = void (*)(const double*, const double*, double*, uint32_t, int32_t*);

// Runs a kernel of tabulated data over y and x read as real blocks (copied when they hold none).
void runTableKernel(tableKernel kernel, const cData* y, const cData* x, double* dest, uint32_t n, int32_t* status) {
    // Both start as null because blockOf sets them only when it makes a copy.
    double *sx = nullptr, *sy = nullptr;
    const double* px = blockOf(x, n, &sx);
    const double* py = blockOf(y, n, &sy);
    // If either copy fails, the kernel is skipped and dest keeps its contents; status is not
    // changed here.
    if (px && py) kernel(py, px, dest, n, status);
    globalFree(sx);
    globalFree(sy);
}
}  // namespace

// This array is y as well as the target, so its samples are replaced by the result, and the kernel
// has to allow y and dest to be the same block.
void cRealArray::tableIntegral(const cData* x, const uint32_t* dims, int32_t* status) {
    tableIntegralOf(this, x, dims, status);
}

// x and y must both supply the number of elements given by dims.
void cRealArray::tableIntegralOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) {
    runTableKernel(tableIntegralKernel, y, x, block_, countOf(dims), status);
}

// As in tableIntegral, y and the target are one block, so the kernel must not depend on y values
// it has already overwritten.
void cRealArray::tableDerivative(const cData* x, const uint32_t* dims, int32_t* status) {
    tableDerivativeOf(this, x, dims, status);
}

void cRealArray::tableDerivativeOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) {
    runTableKernel(tableDerivativeKernel, y, x, block_, countOf(dims), status);
}

// ---- program-function routines ----

void cRealArray::functionRoot(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) {
    // The elements are the starting values and are replaced by the roots found.
    functionRootOf(f, this, dims, tolerance, status);
}

void cRealArray::functionRootOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance,
                                int32_t* status) {
    const uint32_t n = countOf(dims);
    cRealOperand o = realOperand(other);
    bool notConverging = false;
    for (uint32_t i = 0; i < n; ++i) {
        // A fresh status per element keeps one element's outcome from being taken for the next
        // one's.
        int32_t st = 0;
        // The start is read before the element is written, since other may be this array.
        const double start = o.at(i);
        block_[i] = functionRootKernel(*f, start, tolerance, &st);
        // "Not converging" for one element does not stop the others; it is reported at the end.
        if (st == errNotConverging) {
            notConverging = true;
        } else if (st != 0) {
            *status = st;
            // From 5 up the loop ends and later elements are not computed. Lower codes are kept in
            // status while the work goes on, and a later nonzero code replaces an earlier one.
            if (st >= 5) return;
        }
    }
    // A higher code already in status is not lowered. Because status is read here, the caller must
    // set it before the call.
    if (notConverging && *status < errNotConverging) *status = errNotConverging;
}

// The points are replaced by the running integral up to them.
void cRealArray::functionIntegral(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) {
    functionIntegralOf(f, this, dims, tolerance, status);
}

// Element i becomes the integral from point 0 to point i, built from the steps between neighbours.
// For a function that is 2 everywhere and points {0, 1, 3}, the steps are 2 and 4 and the result
// is {0, 2, 6}.
void cRealArray::functionIntegralOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance,
                                    int32_t* status) {
    const uint32_t n = countOf(dims);
    if (n == 0) return;
    cRealOperand o = realOperand(other);
    double previous = o.at(0);
    // One variable carries the argument in and the function value out, since evalUserFunction gets
    // its address for both.
    double fPrevious = previous;
    int32_t st = 0;
    f->evalUserFunction(&fPrevious, 1, &fPrevious, &st);
    if (st != 0) {
        *status = st;
        return;
    }
    // Point 0 has been saved in previous by now, so it may be overwritten even when other is this
    // array.
    block_[0] = 0.0;
    // The sum is kept apart from the stored elements and rounded only when stored, so the rounding
    // of one element is not carried into the next.
    long double sum = 0.0L;
    for (uint32_t i = 1; i < n; ++i) {
        const double point = o.at(i);
        // The function is not evaluated again in this loop for the left end, so the next step
        // relies on simpsonIntegral leaving the value at point in fPrevious.
        const double step = simpsonIntegral(*f, previous, point, &fPrevious, tolerance, &st);
        // Any nonzero code ends the run, since later sums would lack this step. Elements before i
        // keep their results.
        if (st != 0) {
            *status = st;
            return;
        }
        sum += step;
        block_[i] = static_cast<double>(sum);
        // The point is carried in a variable because block_[i] now holds the sum when other is
        // this array.
        previous = point;
    }
}

void cRealArray::functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t* dims,
                                          double tolerance, int32_t* status) {
    functionDefiniteIntegralOf(f, this, upper, dims, tolerance, status);
}

// Each element is an integral of its own, from lower to upper at the same index. For a function
// that is 2 everywhere, bounds 1 and 4 give 6.
void cRealArray::functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper,
                                            const uint32_t* dims, double tolerance, int32_t* status) {
    const uint32_t n = countOf(dims);
    cRealOperand lo = realOperand(lower), hi = realOperand(upper);
    for (uint32_t i = 0; i < n; ++i) {
        // Both bounds are read before the element is written, since this array may be one of them.
        const double a = lo.at(i), b = hi.at(i);
        double fa = a;
        int32_t st = 0;
        f->evalUserFunction(&fa, 1, &fa, &st);
        // simpsonIntegral needs the value at the lower bound, so it runs only when that evaluation
        // succeeded. The test below then catches a failure of either step.
        if (st == 0) block_[i] = simpsonIntegral(*f, a, b, &fa, tolerance, &st);
        if (st != 0) {
            *status = st;
            return;
        }
    }
}

void cRealArray::functionDerivative(cUserFunction* f, const uint32_t* dims, int32_t* status) {
    functionDerivativeOf(f, this, dims, status);
}

// Each point is replaced by, or mapped to, the derivative there.
void cRealArray::functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    cRealOperand o = realOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        int32_t st = 0;
        block_[i] = riddersDerivative(*f, o.at(i), &st);
        // The code is stored before the test for 5, so a stop is reported too. Lower codes let the
        // loop go on, and the last nonzero one remains.
        if (st != 0) *status = st;
        if (st >= 5) return;
    }
}
