// The operations a node hands to each of its sub-arrays: in-place forms, forms of another
// value (whose sub-array i goes to sub-array i), domain tests, accumulation into one scalar,
// outer tables, the matrix product, string operations of several operands and the call-back
// kernels.
#include "values/cDataArray.h"

#include <algorithm>

#include "values/cRealArray.h"
#include "values/numeric/denseProduct.h"
#include "values/numeric/workRows.h"
#include "values/runErrors.h"

// ---- in place ----

#define CDA_IN_PLACE(fn) \
    void cDataArray::fn(const uint32_t* dims) { eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fn(dims + 1); }); }
// The dimension vector is advanced without a null test, so dims must be given whenever the node
// has sub-arrays, although countFor itself accepts null. When other is a scalar, part returns it
// unchanged and every sub-array receives the same value.
#define CDA_OF_OTHER(fn)                                                                              \
    void cDataArray::fn(const cData* other, const uint32_t* dims) {                                   \
        eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->fn(part(other, i), dims + 1); });      \
    }
// Makes two methods from one name: abs gives abs(dims) and absOf(other, dims).
#define CDA_PAIR(fn) CDA_IN_PLACE(fn) CDA_OF_OTHER(fn##Of)

// negate and not_ get only the in-place form here. Their forms of another value stand in the list
// below as negateOf and notOf; pasting Of onto not_ would not produce the latter name.
CDA_IN_PLACE(negate)
CDA_IN_PLACE(not_)
CDA_PAIR(abs)
CDA_PAIR(abs2)
CDA_PAIR(phase)
CDA_PAIR(conj)
CDA_PAIR(sign)
CDA_IN_PLACE(setTrue)
CDA_IN_PLACE(compact)
#define CAV_ELEMENTARY(fn) CDA_PAIR(fn)
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY
CDA_PAIR(rand)
CDA_PAIR(erf)
CDA_PAIR(gamma)
CDA_PAIR(gammaLn)

CDA_OF_OTHER(assignImagPart)
CDA_OF_OTHER(addAssign)
CDA_OF_OTHER(subAssign)
CDA_OF_OTHER(mulAssign)
CDA_OF_OTHER(divAssign)
CDA_OF_OTHER(modAssign)
CDA_OF_OTHER(powAssign)
CDA_OF_OTHER(negateOf)
CDA_OF_OTHER(andAssign)
CDA_OF_OTHER(orAssign)
CDA_OF_OTHER(xorAssign)
CDA_OF_OTHER(notOf)
CDA_OF_OTHER(packComplexOf)
CDA_OF_OTHER(strLength)
CDA_OF_OTHER(strUpper)
CDA_OF_OTHER(strLower)
CDA_OF_OTHER(strToNum)
CDA_OF_OTHER(isOdd)
CDA_OF_OTHER(isEven)
CDA_OF_OTHER(divideByMissing)
CDA_OF_OTHER(positiveMask)
CDA_OF_OTHER(nonNegativeMask)
CDA_OF_OTHER(negativeMask)
CDA_OF_OTHER(nonPositiveMask)
CDA_OF_OTHER(zeroMask)
CDA_OF_OTHER(nonZeroMask)
CDA_OF_OTHER(atan2)

#undef CDA_PAIR
#undef CDA_OF_OTHER
#undef CDA_IN_PLACE

#define CDA_STEPPED(fn)                                                                               \
    void cDataArray::fn(const uint32_t* dims, double step) {                                          \
        eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fn(dims + 1, step); });                  \
    }                                                                                                 \
    void cDataArray::fn##Of(const cData* other, const uint32_t* dims, double step) {                  \
        eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->fn##Of(part(other, i), dims + 1, step); }); \
    }
CDA_STEPPED(round)
CDA_STEPPED(floor)
CDA_STEPPED(ceil)
CDA_STEPPED(trunc)
#undef CDA_STEPPED

#define CDA_ORDERED(fn)                                                                               \
    void cDataArray::fn(int32_t order, const uint32_t* dims) {                                        \
        eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fn(order, dims + 1); });                 \
    }                                                                                                 \
    void cDataArray::fn##Of(int32_t order, const cData* other, const uint32_t* dims) {                \
        eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->fn##Of(order, part(other, i), dims + 1); }); \
    }
CDA_ORDERED(besselJ)
CDA_ORDERED(besselY)
CDA_ORDERED(reservedSpecialA)
CDA_ORDERED(reservedSpecialB)
#undef CDA_ORDERED

void cDataArray::factorial(const uint32_t* dims, int32_t* status) {
    // The status is tested on entry and again before each sub-array, because eachSub cannot be
    // left early. After a failure the remaining iterations pass without a call, and sub-arrays
    // finished before it keep their new values.
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t) {
        if (!isStopping(*status)) s->factorial(dims + 1, status);
    });
}

void cDataArray::factorialOf(const cData* other, const uint32_t* dims, int32_t* status) {
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        // Once one sub-array has set a stopping status, the ones after it are neither read nor
        // written.
        if (!isStopping(*status)) s->factorialOf(part(other, i), dims + 1, status);
    });
}

// The pointer is handed down as it is, so x must stay valid until the last leaf has been filled.
void cDataArray::fillReal(const uint32_t* dims, const double* x) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fillReal(dims + 1, x); });
}

// Value goes whole to every sub-array instead of being split with part, unlike the source in
// assignMasked.
void cDataArray::fillFrom(const uint32_t* dims, const cData* value) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fillFrom(dims + 1, value); });
}

// Here the receiver is the source and the argument is written. Its sub-array i takes the result of
// sub-array i; an argument without such an element is passed on whole, and null stays null.
void cDataArray::unpackComplexInto(cData* complex, const uint32_t* dims) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        cData* target = complex ? complex->elementValue(i) : nullptr;
        s->unpackComplexInto(target ? target : complex, dims + 1);
    });
}

// The receiver supplies the numbers and its own dimensions steer the walk; strings is matched by
// index in the same way as the target of unpackComplexInto.
void cDataArray::numToStr(cData* strings, const uint32_t* dims) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        cData* target = strings ? strings->elementValue(i) : nullptr;
        s->numToStr(target ? target : strings, dims + 1);
    });
}

// A null mask stays null at every level, and a mask without sub-arrays is handed to each one
// whole.
void cDataArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->zeroMasked(dims + 1, part(mask, i), sel); });
}

// Source and mask are split independently, so either can be a scalar while the other is an array.
// The binary operations also use this with a null mask to copy.
void cDataArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->assignMasked(part(other, i), dims + 1, part(mask, i), sel); });
}

// ---- domain tests ----

#define CDA_ALL(fn)                                                                  \
    int32_t cDataArray::fn(const uint32_t* dims) const {                             \
        const uint32_t n = countFor(dims);                                           \
        for (uint32_t i = 0; i < n; ++i)                                             \
            if (!sub_[i] || !sub_[i]->fn(dims + 1)) return 0;                        \
        return 1;                                                                    \
    }
// A missing sub-array counts as no match and is skipped, and a node with nothing to test answers
// 0. The first hit ends the walk.
#define CDA_ANY(fn)                                                                  \
    int32_t cDataArray::fn(const uint32_t* dims) const {                             \
        const uint32_t n = countFor(dims);                                           \
        for (uint32_t i = 0; i < n; ++i)                                             \
            if (sub_[i] && sub_[i]->fn(dims + 1)) return 1;                          \
        return 0;                                                                    \
    }
// The two tests made with CDA_ALL treat gaps the other way round: a missing sub-array makes the
// answer 0, while a node with no sub-arrays to test answers 1.
CDA_ALL(isReal)
CDA_ALL(isImaginary)
CDA_ANY(anyNegative)
CDA_ANY(anyNonPositive)
CDA_ANY(anyOutsideUnit)
CDA_ANY(anyUnitOrBeyond)
CDA_ANY(anyInsideOpenUnit)
CDA_ANY(anyInsideClosedUnit)
#undef CDA_ANY
#undef CDA_ALL

int32_t cDataArray::contains(const cData* other, const uint32_t* dims) const {
    // other is the value looked for and goes down whole; only the dimensions advance.
    const uint32_t n = countFor(dims);
    // A plain loop rather than eachSub, since a return inside its lambda could not end the search
    // at the first hit.
    for (uint32_t i = 0; i < n; ++i)
        if (sub_[i] && sub_[i]->contains(other, dims + 1)) return 1;
    return 0;
}

// ---- accumulation ----

#define CDA_INTO(fn) \
    void cDataArray::fn(const uint32_t* dims, cData* result) const { \
        eachSub(countFor(dims), [&](cData* s, uint32_t) { s->fn(dims + 1, result); }); \
    }
// All sub-arrays add to the same result, which is not reset here, so the caller must set its
// starting value first. For rows 1 2 3 and 4 5 6, sumInto carries 6 out of the first row and
// reaches 21 after the second.
CDA_INTO(maxInto)
CDA_INTO(minInto)
CDA_INTO(sumInto)
CDA_INTO(productInto)
#undef CDA_INTO

// ---- outer tables and the matrix product ----

// Row i of the receiver combines a's element i with every element of b.
#define CDA_OUTER(fn)                                                                     \
    void cDataArray::fn(const cData* a, uint32_t count, const cData* b, uint32_t n) {     \
        eachSub(std::min(count, sub_ ? count_ : 0u), [&](cData* s, uint32_t i) { s->fn(a, i, b, n); }); \
    }
CDA_OUTER(elementAdd)
CDA_OUTER(elementSub)
CDA_OUTER(elementMul)
CDA_OUTER(elementDiv)
CDA_OUTER(elementPow)
#undef CDA_OUTER

namespace {

// The row blocks of a real matrix (count rows) into rows, or false when some row is missing or
// not a real array.
bool realRows(const cData* m, uint32_t count, double** rows) {
    // On false, rows may be partly filled and must not be used. A count of zero succeeds without
    // touching rows.
    for (uint32_t i = 0; i < count; ++i) {
        const cRealArray* row = cRealArray::of(m ? m->elementValue(i) : nullptr);
        if (!row || !row->block()) return false;
        rows[i] = row->block();
    }
    return true;
}

// Real matrices of some size go to the BLAS as a whole; false leaves the product to the rows.
bool realProduct(const cData* a, const cData* b, cData* c, uint32_t m, uint32_t k, uint32_t n) {
    // The size test comes first so that small products cost no allocation.
    if (!denseProductWanted(m, k, n)) return false;
    // One block holds three pointer lists in a row: m rows of a, k rows of b, m rows of c. For m =
    // 2 and k = 3 that is 7 entries, with a at 0, b at 2 and c at 5. The size_t cast keeps the
    // doubling out of 32-bit arithmetic.
    double** rows = allocWork<double*>(size_t(m) * 2 + k);
    // Running out of memory is no error here, as the row-by-row product needs no such table.
    if (!rows) return false;
    // The tests run left to right and stop at the first false, so the multiplication starts only
    // when all three lists are complete.
    const bool done = realRows(a, m, rows) && realRows(b, k, rows + m) && realRows(c, m, rows + m + k) &&
                      multiplyRealRows(rows, rows + m, rows + m + k, m, k, n);
    // Frees the pointer table only; the row blocks still belong to their arrays.
    globalFree(rows);
    return done;
}

}  // namespace

// Tries the whole-matrix product first and falls back to one row at a time. With a of 2 by 3 and b
// of 3 by 4, m is 2, the shared size is 3 and each row of the receiver has 4 elements.
void cDataArray::matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t) {
    const uint32_t m = countFor(aDims);
    // The fast path needs the receiver to have no rows beyond those of a, and a's column count to
    // equal b's row count. realProduct returns false for matrices that are not real, so these also
    // reach the loop below.
    if (aDims && bDims && m == count_ && aDims[1] == bDims[0] && realProduct(a, b, this, m, aDims[1], bDims[1]))
        return;
    // Row i of the product is row i of a times the matrix b.
    eachSub(m, [&](cData* s, uint32_t i) { s->matMul(part(a, i), b, aDims + 1, bDims, 1); });
}

// ---- strings of several operands ----

namespace {
// Null dimensions belong to a scalar operand and set no limit: a count of 5 with a first size of 3
// gives 3, with null it stays 5.
uint32_t smallest(uint32_t n, const uint32_t* dims) { return dims && dims[0] < n ? dims[0] : n; }
}  // namespace

// Receiver sub-arrays beyond the shorter operand are not touched.
void cDataArray::strPos(const cData* strings, const cData* patterns, const uint32_t* dims,
                        const uint32_t* patternDims) {
    const uint32_t n = smallest(countFor(dims), patternDims);
    eachSub(n, [&](cData* s, uint32_t i) {
        // A pattern without dimensions goes down whole, and next keeps its dimensions null so that
        // lower levels treat it alike.
        s->strPos(part(strings, i), patternDims ? part(patterns, i) : patterns, dims + 1, next(patternDims));
    });
}

void cDataArray::strSub(const cData* source, const cData* start, const cData* length, const uint32_t* dims,
                        const uint32_t* startDims, const uint32_t* lengthDims) {
    // Each optional operand can only lower the count: sizes 4 for dims and 3 for startDims with
    // null lengthDims give 3.
    const uint32_t n = smallest(smallest(countFor(dims), startDims), lengthDims);
    eachSub(n, [&](cData* s, uint32_t i) {
        // source is always split along dims, whereas start and length are split only if they bring
        // dimensions of their own. One start can thus serve all strings while the lengths vary.
        s->strSub(part(source, i), startDims ? part(start, i) : start, lengthDims ? part(length, i) : length,
                  dims + 1, next(startDims), next(lengthDims));
    });
}

// There is no source operand: the strings being changed are the receiver's own, and dims describes
// them.
void cDataArray::strIns(const cData* position, const cData* text, const uint32_t* dims,
                        const uint32_t* positionDims, const uint32_t* textDims) {
    const uint32_t n = smallest(smallest(countFor(dims), positionDims), textDims);
    // Strings past the shortest operand keep their old text.
    eachSub(n, [&](cData* s, uint32_t i) {
        s->strIns(positionDims ? part(position, i) : position, textDims ? part(text, i) : text, dims + 1,
                  next(positionDims), next(textDims));
    });
}

void cDataArray::strDel(const cData* position, const cData* count, const uint32_t* dims,
                        const uint32_t* positionDims, const uint32_t* countDims) {
    // The same limiting as in strIns, with the receiver again being the value that is edited.
    const uint32_t n = smallest(smallest(countFor(dims), positionDims), countDims);
    eachSub(n, [&](cData* s, uint32_t i) {
        s->strDel(positionDims ? part(position, i) : position, countDims ? part(count, i) : count, dims + 1,
                  next(positionDims), next(countDims));
    });
}

// ---- call-back kernels ----

void cDataArray::functionDerivative(cUserFunction* f, const uint32_t* dims, int32_t* status) {
    // f and status are shared by the entire walk, so a stop raised in one sub-array also keeps f
    // from being called for the later ones.
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t) {
        if (!isStopping(*status)) s->functionDerivative(f, dims + 1, status);
    });
}

// The points come from other, split by index, and the results go into the receiver.
void cDataArray::functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t* dims, int32_t* status) {
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        if (!isStopping(*status)) s->functionDerivativeOf(f, part(other, i), dims + 1, status);
    });
}

// Only upper is passed in; the form with both limits as arguments follows below. The tolerance is
// handed down undivided, so it applies to each integral and not to their total.
void cDataArray::functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t* dims,
                                          double tolerance, int32_t* status) {
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        if (!isStopping(*status)) s->functionDefiniteIntegral(f, part(upper, i), dims + 1, tolerance, status);
    });
}

// lower and upper are split separately, so a scalar limit can be combined with an array of limits.
void cDataArray::functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper,
                                            const uint32_t* dims, double tolerance, int32_t* status) {
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        if (!isStopping(*status))
            s->functionDefiniteIntegralOf(f, part(lower, i), part(upper, i), dims + 1, tolerance, status);
    });
}

// c and cDims stay as they are at every level and only dims advances, so each leaf sees the
// complete c.
void cDataArray::poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->poly(c, cDims, dims + 1); });
}

void cDataArray::polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) {
    // Of the two values only other is split; c must not go through part, or each sub-array would
    // get a different piece of it.
    eachSub(countFor(dims), [&](cData* s, uint32_t i) { s->polyOf(c, cDims, part(other, i), dims + 1); });
}

void cDataArray::linInterpIndexed(const double* y, const double* x, uint32_t n, const double* slopes,
                                  const uint32_t* dims, int32_t* status) {
    // The status is tested once per node and not between sub-arrays, unlike in factorial;
    // sub-arrays that are themselves nodes repeat the test on entry.
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->linInterpIndexed(y, x, n, slopes, dims + 1, status); });
}

// The tables y, x and slopes are read by every sub-array and must outlive the call; only other and
// dims change on the way down.
void cDataArray::linInterpIndexedOf(const double* y, const double* x, uint32_t n, const double* slopes,
                                    const cData* other, const uint32_t* dims, int32_t* status) {
    if (isStopping(*status)) return;
    eachSub(countFor(dims),
            [&](cData* s, uint32_t i) { s->linInterpIndexedOf(y, x, n, slopes, part(other, i), dims + 1, status); });
}

void cDataArray::splineInterpPrepared(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                                      const double* d, const uint32_t* dims, int32_t* status) {
    // Same pattern as linInterpIndexed: one test here, then all table pointers are passed on
    // unchanged.
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->splineInterpPrepared(y, x, n, b, c, d, dims + 1, status); });
}

void cDataArray::splineInterpPreparedOf(const double* y, const double* x, uint32_t n, const double* b,
                                        const double* c, const double* d, const cData* other, const uint32_t* dims,
                                        int32_t* status) {
    // When work is already stopped the receiver keeps its former values, since nothing is written
    // before this test.
    if (isStopping(*status)) return;
    eachSub(countFor(dims), [&](cData* s, uint32_t i) {
        s->splineInterpPreparedOf(y, x, n, b, c, d, part(other, i), dims + 1, status);
    });
}
