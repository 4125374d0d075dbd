// cRealArray arithmetic: element-wise and broadcast operations, products, unary operations, sign
// tests and comparisons.
#include "values/cRealArray.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/complexRules.h"
#include "values/elementText.h"
#include "platform/numberText.h"
#include "values/numeric/mathCall.h"
#include "values/realRules.h"
#include "values/runErrors.h"
#include "values/realBlockHelpers.h"
#include "values/sortReals.h"

using cplx::fn;
using cplx::hi;
using cplx::roundKind;

using namespace realBlock;

// ---- arithmetic ----

namespace {

// A compile-time tag: each loop template below is instantiated per operation, so no choice is made
// per element.
enum class op { add, sub, mul, div, mod, pow };

// The operation is picked by if constexpr. Division has no test for zero and follows IEEE rules,
// while mod and pow leave their special cases to mFmod and mPow.
template <op O>
inline double apply(double a, double b) {
    if constexpr (O == op::add) return a + b;
    else if constexpr (O == op::sub) return a - b;
    else if constexpr (O == op::mul) return a * b;
    else if constexpr (O == op::div) return a / b;
    else if constexpr (O == op::mod) return mFmod(a, b);
    else return mPow(a, b);
}

// The array is its own left operand, so there is no rule for a longer or shorter other: it must be
// a scalar or supply n elements. Using the same array on both sides works, since x[i] is read
// before it is written.
template <op O>
void inPlace(double* x, uint32_t n, const cData* other) {
    cRealOperand o = realOperand(other);
    if (o.block) {
        const double* b = o.block;
        for (uint32_t i = 0; i < n; ++i) x[i] = apply<O>(x[i], b[i]);
    } else if (o.bytes) {
        for (uint32_t i = 0; i < n; ++i) x[i] = apply<O>(x[i], o.bytes[i]);
    } else {
        const double s = o.scalar;
        for (uint32_t i = 0; i < n; ++i) x[i] = apply<O>(x[i], s);
    }
}

// The loops of this = a op b over the elements where both operands have values.
template <op O>
void threeOperand(double* r, const cRealOperand& a, const cRealOperand& b, uint32_t n) {
    // The first three shapes run over plain pointers; the last goes through at() and takes what
    // remains, such as byte operands. Element i of the result depends on index i of the operands
    // alone, so r may be the block of either one.
    if (a.block && b.block) {
        const double* pa = a.block;
        const double* pb = b.block;
        for (uint32_t i = 0; i < n; ++i) r[i] = apply<O>(pa[i], pb[i]);
    } else if (a.block && !b.isArray()) {
        const double* pa = a.block;
        const double s = b.scalar;
        for (uint32_t i = 0; i < n; ++i) r[i] = apply<O>(pa[i], s);
    } else if (!a.isArray() && b.block) {
        const double s = a.scalar;
        const double* pb = b.block;
        for (uint32_t i = 0; i < n; ++i) r[i] = apply<O>(s, pb[i]);
    } else {
        for (uint32_t i = 0; i < n; ++i) r[i] = apply<O>(a.at(i), b.at(i));
    }
}

// What the longer operand's tail gives where the other operand has no element.
enum class tail { none, copyA, copyB, negateB, divideA, powerA, atanA };

// Null dims mark an operand as a scalar. Two arrays are combined up to the shorter length, then
// the tail rule fills the rest, so r needs room for the longer. Adding {1, 2, 3} and {10, 20}
// gives 11 and 22 from the pairs and 3 from copyA.
template <op O>
void binary(double* r, const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims,
            tail aLonger, tail bLonger) {
    cRealOperand A = realOperand(a, !aDims), B = realOperand(b, !bDims);
    const uint32_t na = countOf(aDims), nb = countOf(bDims);
    if (!aDims && !bDims) {
        r[0] = apply<O>(A.scalar, B.scalar);
        return;
    }
    if (!aDims) {
        threeOperand<O>(r, A, B, nb);
        return;
    }
    if (!bDims) {
        threeOperand<O>(r, A, B, na);
        return;
    }
    const uint32_t m = std::min(na, nb);
    threeOperand<O>(r, A, B, m);
    const double zeroDivisor = 0.0;
    // With tail::none the rest of r is not written and keeps what it held, which is 0 in a block
    // fresh from newLike. At most one operand can be longer than m, so one branch is enough.
    if (na > m) {
        switch (aLonger) {
            case tail::copyA:
                for (uint32_t i = m; i < na; ++i) r[i] = A.at(i);
                break;
            case tail::divideA:
                // The missing divisor counts as 0: a tail element 3 gives infinity, and 0 gives
                // NaN.
                for (uint32_t i = m; i < na; ++i) r[i] = A.at(i) / zeroDivisor;
                break;
            case tail::powerA:
                // The missing exponent counts as 0: a nonzero base gives 1, and a zero base gets
                // whatever mPow makes of 0 to the power 0.
                for (uint32_t i = m; i < na; ++i) r[i] = zeroByBits(A.at(i)) ? mPow(0.0, 0.0) : 1.0;
                break;
            case tail::atanA:
                for (uint32_t i = m; i < na; ++i)
                    if (!zeroByBits(A.at(i))) r[i] = std::numbers::pi / 2;
                break;
            default: break;
        }
    } else if (nb > m) {
        switch (bLonger) {
            case tail::copyB:
                for (uint32_t i = m; i < nb; ++i) r[i] = B.at(i);
                break;
            case tail::negateB:
                // The missing left operand counts as 0, so the difference is the negated right
                // element.
                for (uint32_t i = m; i < nb; ++i) r[i] = -B.at(i);
                break;
            default: break;
        }
    }
}

}  // namespace

void cRealArray::addAssign(const cData* other, const uint32_t* dims) { inPlace<op::add>(block_, countOf(dims), other); }
void cRealArray::subAssign(const cData* other, const uint32_t* dims) { inPlace<op::sub>(block_, countOf(dims), other); }
void cRealArray::mulAssign(const cData* other, const uint32_t* dims) { inPlace<op::mul>(block_, countOf(dims), other); }
void cRealArray::divAssign(const cData* other, const uint32_t* dims) { inPlace<op::div>(block_, countOf(dims), other); }
void cRealArray::modAssign(const cData* other, const uint32_t* dims) { inPlace<op::mod>(block_, countOf(dims), other); }
void cRealArray::powAssign(const cData* other, const uint32_t* dims) { inPlace<op::pow>(block_, countOf(dims), other); }

// A missing element counts as 0, so the longer operand's tail is copied whichever side it is on.
void cRealArray::add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::add>(block_, a, b, aDims, bDims, tail::copyA, tail::copyB);
}
// The sides differ: {5} minus {2, 7} gives 3 and -7, while {5, 7} minus {2} gives 3 and 7.
void cRealArray::sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::sub>(block_, a, b, aDims, bDims, tail::copyA, tail::negateB);
}
// Tail elements are left alone, so the target must already hold 0 there for a missing factor to
// act as 0.
void cRealArray::mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::mul>(block_, a, b, aDims, bDims, tail::none, tail::none);
}
// A longer dividend is divided by zero in its tail; a longer divisor leaves the tail as the block
// held it, which suits 0 divided by b when the block starts at zero.
void cRealArray::div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::div>(block_, a, b, aDims, bDims, tail::divideA, tail::none);
}
// Neither tail is written, whichever operand is longer.
void cRealArray::mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::mod>(block_, a, b, aDims, bDims, tail::none, tail::none);
}

// Both zero cases must come before binary, which would otherwise pass the pairs to mPow. The early
// return for base 0 leaves the earlier contents as the result, so the block should start at zero.
// Two scalars skip both tests and go to mPow.
void cRealArray::pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    // A scalar base 0 writes nothing; a scalar exponent 0 gives the missing-exponent rule.
    if (!aDims && bDims && a->realValue() == 0.0) return;
    if (aDims && !bDims && b->realValue() == 0.0) {
        cRealOperand A = realOperand(a);
        const uint32_t na = countOf(aDims);
        // For {2, 0} with exponent 0 this gives 1, then mPow(0.0, 0.0): the rule of powerA applied
        // to the whole array.
        for (uint32_t i = 0; i < na; ++i) block_[i] = zeroByBits(A.at(i)) ? mPow(0.0, 0.0) : 1.0;
        return;
    }
    binary<op::pow>(block_, a, b, aDims, bDims, tail::powerA, tail::none);
}

// Operand a is the first argument of mAtan2 and b the second. A scalar a of 0 against an array
// writes nothing, so the result is what the block already held.
void cRealArray::atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    if (!aDims && bDims && a->realValue() == 0.0) return;
    cRealOperand A = realOperand(a, !aDims), B = realOperand(b, !bDims);
    if (aDims && !bDims && B.scalar == 0.0) {
        const uint32_t na = countOf(aDims);
        for (uint32_t i = 0; i < na; ++i)
            if (!zeroByBits(A.at(i))) block_[i] = std::numbers::pi / 2;
        return;
    }
    // A scalar takes its length from the other operand, and m is the number of elements with
    // values on both sides. With lengths 5 and 3, m is 3 and elements 3 and 4 are left to the tail
    // loop; with 3 and 5, that loop has nothing to do and the last two elements are not written.
    const uint32_t na = aDims ? countOf(aDims) : countOf(bDims);
    const uint32_t nb = bDims ? countOf(bDims) : na;
    const uint32_t m = (aDims && bDims) ? std::min(na, nb) : (aDims ? na : nb);
    if (!aDims && !bDims) {
        block_[0] = mAtan2(A.scalar, B.scalar);
        return;
    }
    for (uint32_t i = 0; i < m; ++i) block_[i] = mAtan2(A.at(i), B.at(i));
    if (aDims && bDims)
        for (uint32_t i = m; i < na; ++i)
            if (!zeroByBits(A.at(i))) block_[i] = std::numbers::pi / 2;
}

// The current element is the first argument and other supplies the second. Unlike atan2Of there is
// no tail rule or zero shortcut: other must be a scalar or cover all n elements.
void cRealArray::atan2(const cData* other, const uint32_t* dims) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = mAtan2(block_[i], o.at(i));
}

// ---- broadcast element arithmetic ----

namespace {
// One element of a is the left operand for the whole run: with a[j] = 10 and b = {1, 2}, sub gives
// 9 and 8. It is read before the loop, so r may be the block of a.
template <op O>
void broadcast(double* r, const cData* a, uint32_t j, const cData* b, uint32_t count) {
    const double s = a->realAt(j);
    cRealOperand B = realOperand(b);
    for (uint32_t i = 0; i < count; ++i) r[i] = apply<O>(s, B.at(i));
}
}  // namespace

void cRealArray::elementAdd(const cData* a, uint32_t j, const cData* b, uint32_t count) { broadcast<op::add>(block_, a, j, b, count); }
void cRealArray::elementSub(const cData* a, uint32_t j, const cData* b, uint32_t count) { broadcast<op::sub>(block_, a, j, b, count); }
void cRealArray::elementMul(const cData* a, uint32_t j, const cData* b, uint32_t count) { broadcast<op::mul>(block_, a, j, b, count); }
void cRealArray::elementDiv(const cData* a, uint32_t j, const cData* b, uint32_t count) { broadcast<op::div>(block_, a, j, b, count); }
// A base of 0 leaves the block untouched, the same rule as a scalar base 0 in pow, so the target
// should hold zeros beforehand.
void cRealArray::elementPow(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    if (a->realAt(j) == 0.0) return;
    broadcast<op::pow>(block_, a, j, b, count);
}

// ---- products and unary ----

void cRealArray::matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) {
    if (side == 1) {
        // a vector times a matrix whose sub-arrays are rows
        const uint32_t na = countOf(aDims), cols = bDims ? bDims[1] : 0;
        cRealOperand A = realOperand(a);
        // Rows are added in one after another, so the sums must start at 0. That also means block_
        // must not be the storage of a or of a row. {1, 2} times the rows {3, 4} and {5, 6} gives
        // 1*3 + 2*5 = 13 and 1*4 + 2*6 = 16.
        std::fill_n(block_, cols, 0.0);
        for (uint32_t j = 0; j < na; ++j) {
            const cData* row = b->elementValue(j);
            // A missing row adds nothing, as if it were filled with zeros.
            if (!row) continue;
            const double aj = A.at(j);
            cRealOperand R = realOperand(row);
            for (uint32_t i = 0; i < cols; ++i) block_[i] += aj * R.at(i);
        }
        return;
    }
    // Here a is the matrix and b the vector, one dot product per row: the rows {3, 4} and {5, 6}
    // times {1, 2} give 11 and 17. b is read again for later rows, so it must not share this
    // block.
    const uint32_t rows = countOf(aDims), nb = countOf(bDims);
    cRealOperand B = realOperand(b);
    for (uint32_t i = 0; i < rows; ++i) {
        const cData* row = a->elementValue(i);
        double s = 0.0;
        if (row) {
            cRealOperand R = realOperand(row);
            for (uint32_t j = 0; j < nb; ++j) s += R.at(j) * B.at(j);
        }
        // A missing row skips the sum and stores 0.
        block_[i] = s;
    }
}

// The rule replaces its argument, so the element itself is passed. The loop goes on to the end
// whatever status receives.
void cRealArray::factorial(const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) realRules::factorial(block_[i], status);
}

void cRealArray::factorialOf(const cData* other, const uint32_t* dims, int32_t* status) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        // The rule overwrites its argument, so it works on a copy and other stays unchanged.
        double x = o.at(i);
        realRules::factorial(x, status);
        block_[i] = x;
    }
}

// The sign of zero flips too: 0.0 becomes -0.0.
void cRealArray::negate(const uint32_t* dims) { mapInPlace(dims, [](double x) { return -x; }); }
void cRealArray::negateOf(const cData* other, const uint32_t* dims) { mapOf(other, dims, [](double x) { return -x; }); }

// ---- sign tests and comparisons ----

int32_t cRealArray::isPositiveAt(uint32_t i) const { return cplx::signedHi(block_[i]) > 0; }
// These tests look at signedHi of the element and not at the double itself. They form three exact
// opposites, such as isNegativeAt and isNonNegativeAt, so one of each pair holds for whatever the
// element contains.
int32_t cRealArray::isNonNegativeAt(uint32_t i) const { return cplx::signedHi(block_[i]) >= 0; }
int32_t cRealArray::isNegativeAt(uint32_t i) const { return cplx::signedHi(block_[i]) < 0; }
int32_t cRealArray::isNonPositiveAt(uint32_t i) const { return cplx::signedHi(block_[i]) <= 0; }
int32_t cRealArray::isZeroAt(uint32_t i) const { return cplx::signedHi(block_[i]) == 0; }
int32_t cRealArray::isNonZeroAt(uint32_t i) const { return cplx::signedHi(block_[i]) != 0; }

namespace {
// NaN on either side satisfies greater, greaterEqual and equal, and fails the others.
inline bool nanPair(double a, double b) { return std::isnan(a) || std::isnan(b); }
// The NaN rule keeps gt and le, ge and lt, and eq and ne exact opposites. For NaN against 1.0, gt
// gives 1 and le gives 0.
inline int32_t gt(double a, double b) { return a > b || nanPair(a, b); }
inline int32_t ge(double a, double b) { return a >= b || nanPair(a, b); }
// No NaN test is needed here or in le, because a comparison with NaN is already false.
inline int32_t lt(double a, double b) { return a < b; }
inline int32_t le(double a, double b) { return a <= b; }
inline int32_t eq(double a, double b) { return a == b || nanPair(a, b); }
inline int32_t ne(double a, double b) { return a != b && !nanPair(a, b); }
}  // namespace

// The forms without an index compare element 0 with the other side's realValue; the At forms use
// the same index on both sides, which must be in range for both.
int32_t cRealArray::greater(const cData* o) const { return gt(block_[0], o->realValue()); }
int32_t cRealArray::greaterAt(const cData* o, uint32_t i) const { return gt(block_[i], o->realAt(i)); }
int32_t cRealArray::greaterEqual(const cData* o) const { return ge(block_[0], o->realValue()); }
int32_t cRealArray::greaterEqualAt(const cData* o, uint32_t i) const { return ge(block_[i], o->realAt(i)); }
int32_t cRealArray::less(const cData* o) const { return lt(block_[0], o->realValue()); }
int32_t cRealArray::lessAt(const cData* o, uint32_t i) const { return lt(block_[i], o->realAt(i)); }
int32_t cRealArray::lessEqual(const cData* o) const { return le(block_[0], o->realValue()); }
int32_t cRealArray::lessEqualAt(const cData* o, uint32_t i) const { return le(block_[i], o->realAt(i)); }
int32_t cRealArray::equal(const cData* o) const { return eq(block_[0], o->realValue()); }
int32_t cRealArray::equalAt(const cData* o, uint32_t i) const { return eq(block_[i], o->realAt(i)); }
int32_t cRealArray::notEqual(const cData* o) const { return ne(block_[0], o->realValue()); }
int32_t cRealArray::notEqualAt(const cData* o, uint32_t i) const { return ne(block_[i], o->realAt(i)); }

// Equality is eq, so a NaN element matches whatever is sought, and a NaN sought is found at
// element 0 of a nonempty array. An empty array gives 0.
int32_t cRealArray::contains(const cData* other, const uint32_t* dims) const {
    const double x = other->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (eq(block_[i], x)) return 1;
    return 0;
}
