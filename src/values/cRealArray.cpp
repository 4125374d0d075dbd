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
#include "values/sortReals.h"

using cplx::fn;
using cplx::hi;
using cplx::roundKind;

namespace {
inline double mPow(double a, double b) { return mathCall([=] { return std::pow(a, b); }); }
inline double mFmod(double a, double b) { return mathCall([=] { return std::fmod(a, b); }); }
inline double mAtan2(double a, double b) { return mathCall([=] { return std::atan2(a, b); }); }
inline bool negByBits(double x) { return hi(x) > 0x80000000u; }
inline bool zeroByBits(double x) { return (hi(x) & 0x7fffffffu) == 0; }
// x[i] = s[i] where the mask selects i. Both sides are read unconditionally and blended by a
// bit mask, so the loop has no branch on the (often random) mask bytes and vectorises.
void selectInto(double* __restrict x, const double* __restrict s, const uint8_t* __restrict m, uint32_t n,
                bool onTrue) {
    const uint64_t flip = onTrue ? 0 : ~uint64_t(0);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t take = (uint64_t(0) - uint64_t(m[i] != 0)) ^ flip;
        const uint64_t a = std::bit_cast<uint64_t>(s[i]), b = std::bit_cast<uint64_t>(x[i]);
        x[i] = std::bit_cast<double>((a & take) | (b & ~take));
    }
}
void fillSelected(double* __restrict x, double v, const uint8_t* __restrict m, uint32_t n, bool onTrue) {
    const uint64_t flip = onTrue ? 0 : ~uint64_t(0);
    const uint64_t a = std::bit_cast<uint64_t>(v);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t take = (uint64_t(0) - uint64_t(m[i] != 0)) ^ flip;
        x[i] = std::bit_cast<double>((a & take) | (std::bit_cast<uint64_t>(x[i]) & ~take));
    }
}
double* allocDoubles(uint32_t n, bool zeroFill) {
    // A block always has room for one element, so element 0 can be read and written.
    return static_cast<double*>(globalAlloc(sizeof(double) * std::max<size_t>(n, 1), zeroFill));
}
}  // namespace

cRealArray* cRealArray::make(uint32_t n, bool withStorage, int32_t* status) {
    auto* a = new cRealArray;
    if (!a) {
        if (status) *status = errMemory;
        return nullptr;
    }
    if (withStorage) {
        a->block_ = allocDoubles(n, true);
        if (!a->block_) {
            a->destroy();
            if (status) *status = errMemory;
            return nullptr;
        }
    }
    return a;
}

cRealArray::~cRealArray() { globalFree(block_); }

// ---- domain tests ----

int32_t cRealArray::anyNegative(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (negByBits(block_[i])) return 1;
    return 0;
}
int32_t cRealArray::anyNonPositive(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (cplx::signedHi(block_[i]) <= 0) return 1;
    return 0;
}
int32_t cRealArray::anyOutsideUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!(block_[i] >= -1.0 && block_[i] <= 1.0)) return 1;
    return 0;
}
int32_t cRealArray::anyUnitOrBeyond(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!(block_[i] > -1.0 && block_[i] < 1.0)) return 1;
    return 0;
}
int32_t cRealArray::anyInsideOpenUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] > -1.0 && block_[i] < 1.0) return 1;
    return 0;
}
int32_t cRealArray::anyInsideClosedUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] >= -1.0 && block_[i] <= 1.0) return 1;
    return 0;
}

// ---- writes ----

void cRealArray::fillReal(const uint32_t* dims, const double* x) { std::fill_n(block_, countOf(dims), *x); }

void cRealArray::fillFrom(const uint32_t* dims, const cData* value) {
    std::fill_n(block_, countOf(dims), value->realValue());
}

void cRealArray::collectLeaves(const uint32_t*, void** realTable, double**, uint32_t* counter) {
    realTable[(*counter)++] = block_;
}

// ---- life cycle ----

cData* cRealArray::newLike(const uint32_t* dims, int32_t* status) const {
    return make(countOf(dims), true, status);
}

cData* cRealArray::clone(const uint32_t* dims, int32_t* status) const {
    const uint32_t n = countOf(dims);
    cRealArray* a = make(0, false, status);
    if (!a) return nullptr;
    a->block_ = allocDoubles(n, false);
    if (!a->block_) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    if (n && block_) std::memcpy(a->block_, block_, sizeof(double) * n);
    else a->block_[0] = 0.0;
    return a;
}

void cRealArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    const uint32_t oldN = countOf(oldDims), newN = countOf(newDims);
    if (oldN == newN) return;
    if (!block_) {
        block_ = allocDoubles(newN, true);
        if (!block_ && status) *status = errMemory;
        return;
    }
    // The global heap grows in place with zero fill, or moves the block; either way the
    // common prefix is kept and the old block stays when no memory is left.
    auto* grown = static_cast<double*>(globalReAlloc(block_, sizeof(double) * std::max<size_t>(newN, 1)));
    if (!grown) {
        if (status) *status = errMemory;
        return;
    }
    block_ = grown;
    if (newN > oldN) std::fill(block_ + oldN, block_ + newN, 0.0);
}

// ---- assignment ----

void cRealArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    cRealOperand src = realOperand(other);
    if (!mask) {
        if (src.block) {
            if (src.block != block_) std::memmove(block_, src.block, sizeof(double) * n);
        } else if (src.bytes) {
            for (uint32_t i = 0; i < n; ++i) block_[i] = src.bytes[i];
        } else {
            std::fill_n(block_, n, src.scalar);
        }
        return;
    }
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    double* x = block_;
    const bool onTrue = sel == cMaskSelect::onTrue;
    if (src.block) {
        if (src.block != x) selectInto(x, src.block, m, n, onTrue);
    } else if (src.bytes) {
        for (uint32_t i = 0; i < n; ++i)
            if ((m[i] != 0) == onTrue) x[i] = src.bytes[i];
    } else {
        const double v = src.scalar;
        fillSelected(x, v, m, n, onTrue);
    }
}

void cRealArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    if (!mask) {
        std::fill_n(block_, n, 0.0);
        return;
    }
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    fillSelected(block_, 0.0, m, n, sel == cMaskSelect::onTrue);
}

void cRealArray::assignImagPart(const cData* other, const uint32_t* dims) {
    if (const double* im = other->imagBlock()) std::memmove(block_, im, sizeof(double) * countOf(dims));
}

void cRealArray::assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) {
    cRealOperand src = realOperand(other);
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    if (!src.isArray()) {
        if (!mask || maskSelects(m, start, sel)) block_[start] = src.scalar;
        return;
    }
    for (uint32_t k = 0; k < count; ++k)
        if (!mask || maskSelects(m, start + k, sel)) block_[start + k] = src.at(k);
}

void cRealArray::release(const uint32_t*) {
    globalFree(block_);
    block_ = nullptr;
}

void cRealArray::zero(const uint32_t* dims) {
    if (block_) std::fill_n(block_, countOf(dims), 0.0);
}

void cRealArray::divideByMissing(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    const double zeroDivisor = 0.0;
    for (uint32_t i = 0; i < n; ++i) block_[i] = other->realAt(i) / zeroDivisor;
}

// ---- arithmetic ----

namespace {

enum class op { add, sub, mul, div, mod, pow };

template <op O>
inline double apply(double a, double b) {
    if constexpr (O == op::add) return a + b;
    else if constexpr (O == op::sub) return a - b;
    else if constexpr (O == op::mul) return a * b;
    else if constexpr (O == op::div) return a / b;
    else if constexpr (O == op::mod) return mFmod(a, b);
    else return mPow(a, b);
}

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
    if (na > m) {
        switch (aLonger) {
            case tail::copyA:
                for (uint32_t i = m; i < na; ++i) r[i] = A.at(i);
                break;
            case tail::divideA:
                for (uint32_t i = m; i < na; ++i) r[i] = A.at(i) / zeroDivisor;
                break;
            case tail::powerA:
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

void cRealArray::add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::add>(block_, a, b, aDims, bDims, tail::copyA, tail::copyB);
}
void cRealArray::sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::sub>(block_, a, b, aDims, bDims, tail::copyA, tail::negateB);
}
void cRealArray::mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::mul>(block_, a, b, aDims, bDims, tail::none, tail::none);
}
void cRealArray::div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::div>(block_, a, b, aDims, bDims, tail::divideA, tail::none);
}
void cRealArray::mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary<op::mod>(block_, a, b, aDims, bDims, tail::none, tail::none);
}

void cRealArray::pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    // A scalar base 0 writes nothing; a scalar exponent 0 gives the missing-exponent rule.
    if (!aDims && bDims && a->realValue() == 0.0) return;
    if (aDims && !bDims && b->realValue() == 0.0) {
        cRealOperand A = realOperand(a);
        const uint32_t na = countOf(aDims);
        for (uint32_t i = 0; i < na; ++i) block_[i] = zeroByBits(A.at(i)) ? mPow(0.0, 0.0) : 1.0;
        return;
    }
    binary<op::pow>(block_, a, b, aDims, bDims, tail::powerA, tail::none);
}

void cRealArray::atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    if (!aDims && bDims && a->realValue() == 0.0) return;
    cRealOperand A = realOperand(a, !aDims), B = realOperand(b, !bDims);
    if (aDims && !bDims && B.scalar == 0.0) {
        const uint32_t na = countOf(aDims);
        for (uint32_t i = 0; i < na; ++i)
            if (!zeroByBits(A.at(i))) block_[i] = std::numbers::pi / 2;
        return;
    }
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

void cRealArray::atan2(const cData* other, const uint32_t* dims) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = mAtan2(block_[i], o.at(i));
}

// ---- broadcast element arithmetic ----

namespace {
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
        std::fill_n(block_, cols, 0.0);
        for (uint32_t j = 0; j < na; ++j) {
            const cData* row = b->elementValue(j);
            if (!row) continue;
            const double aj = A.at(j);
            cRealOperand R = realOperand(row);
            for (uint32_t i = 0; i < cols; ++i) block_[i] += aj * R.at(i);
        }
        return;
    }
    const uint32_t rows = countOf(aDims), nb = countOf(bDims);
    cRealOperand B = realOperand(b);
    for (uint32_t i = 0; i < rows; ++i) {
        const cData* row = a->elementValue(i);
        double s = 0.0;
        if (row) {
            cRealOperand R = realOperand(row);
            for (uint32_t j = 0; j < nb; ++j) s += R.at(j) * B.at(j);
        }
        block_[i] = s;
    }
}

void cRealArray::factorial(const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) realRules::factorial(block_[i], status);
}

void cRealArray::factorialOf(const cData* other, const uint32_t* dims, int32_t* status) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        double x = o.at(i);
        realRules::factorial(x, status);
        block_[i] = x;
    }
}

template <typename F>
void cRealArray::mapInPlace(const uint32_t* dims, F f) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = f(block_[i]);
}

template <typename F>
void cRealArray::mapOf(const cData* other, const uint32_t* dims, F f) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    if (o.block) {
        const double* s = o.block;
        for (uint32_t i = 0; i < n; ++i) block_[i] = f(s[i]);
    } else {
        for (uint32_t i = 0; i < n; ++i) block_[i] = f(o.at(i));
    }
}

void cRealArray::negate(const uint32_t* dims) { mapInPlace(dims, [](double x) { return -x; }); }
void cRealArray::negateOf(const cData* other, const uint32_t* dims) { mapOf(other, dims, [](double x) { return -x; }); }

// ---- sign tests and comparisons ----

int32_t cRealArray::isPositiveAt(uint32_t i) const { return cplx::signedHi(block_[i]) > 0; }
int32_t cRealArray::isNonNegativeAt(uint32_t i) const { return cplx::signedHi(block_[i]) >= 0; }
int32_t cRealArray::isNegativeAt(uint32_t i) const { return cplx::signedHi(block_[i]) < 0; }
int32_t cRealArray::isNonPositiveAt(uint32_t i) const { return cplx::signedHi(block_[i]) <= 0; }
int32_t cRealArray::isZeroAt(uint32_t i) const { return cplx::signedHi(block_[i]) == 0; }
int32_t cRealArray::isNonZeroAt(uint32_t i) const { return cplx::signedHi(block_[i]) != 0; }

namespace {
// NaN on either side satisfies greater, greaterEqual and equal, and fails the others.
inline bool nanPair(double a, double b) { return std::isnan(a) || std::isnan(b); }
inline int32_t gt(double a, double b) { return a > b || nanPair(a, b); }
inline int32_t ge(double a, double b) { return a >= b || nanPair(a, b); }
inline int32_t lt(double a, double b) { return a < b; }
inline int32_t le(double a, double b) { return a <= b; }
inline int32_t eq(double a, double b) { return a == b || nanPair(a, b); }
inline int32_t ne(double a, double b) { return a != b && !nanPair(a, b); }
}  // namespace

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

int32_t cRealArray::contains(const cData* other, const uint32_t* dims) const {
    const double x = other->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (eq(block_[i], x)) return 1;
    return 0;
}

// ---- reductions and order ----

void cRealArray::maxInto(const uint32_t* dims, cData* result) const {
    double m = result->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] > m) m = block_[i];
    result->setReal(m);
}

void cRealArray::minInto(const uint32_t* dims, cData* result) const {
    double m = result->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] < m) m = block_[i];
    result->setReal(m);
}

void cRealArray::sumInto(const uint32_t* dims, cData* result) const {
    double s = 0.0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) s += block_[i];
    result->setReal(result->realValue() + s);
}

void cRealArray::productInto(const uint32_t* dims, cData* result) const {
    double p = 1.0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) p *= block_[i];
    result->setReal(result->realValue() * p);
}

void cRealArray::indicesOfTrue(uint32_t* dims, const cData* mask) {
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t j = 0; j < n; ++j)
        if (m[j]) block_[k++] = static_cast<double>(j);
    if (k < n) {
        // Shrinking never fails for lack of memory in a way that loses data: the old block stays.
        if (auto* smaller = static_cast<double*>(globalReAlloc(block_, sizeof(double) * std::max<size_t>(k, 1))))
            block_ = smaller;
        dims[0] = k;
    }
}

uint32_t cRealArray::locate(const uint32_t* dims, const cData* x) const {
    const double v = x->realValue();
    const uint32_t n = countOf(dims);
    if (v == 0.0 || std::isnan(v)) {
        for (uint32_t i = 0; i < n; ++i)
            if (zeroByBits(block_[i])) return i;
        return n;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (std::fabs((block_[i] - v) / v) < 2.220446049250313e-16) return i;
    return n;
}

uint32_t cRealArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    uint32_t i = locate(dims, x);
    if (index) *index = i;
    return i;
}

uint32_t cRealArray::locMax(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (block_[i] > block_[k]) k = i;
    return k;
}

uint32_t cRealArray::locMin(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (block_[i] < block_[k]) k = i;
    return k;
}

void cRealArray::sort(const uint32_t* dims) { sortRealsNanLast(block_, countOf(dims)); }

void cRealArray::sortOf(const cData* other, const uint32_t* dims) {
    assignMasked(other, dims, nullptr, cMaskSelect::onTrue);
    sort(dims);
}

// ---- magnitude, parts, sign and rounding ----

void cRealArray::abs(const uint32_t* dims) { mapInPlace(dims, [](double x) { return std::fabs(x); }); }
void cRealArray::abs2(const uint32_t* dims) { mapInPlace(dims, [](double x) { return x * x; }); }

void cRealArray::absOf(const cData* other, const uint32_t* dims) {
    cRealOperand re = realOperand(other);
    const double* im = other->imagBlock();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = re.at(i);
        if (im && !zeroByBits(im[i])) {
            const long double lx = x, ly = im[i];
            block_[i] = static_cast<double>(std::sqrt(lx * lx + ly * ly));
        } else {
            block_[i] = std::fabs(x);
        }
    }
}

void cRealArray::abs2Of(const cData* other, const uint32_t* dims) {
    cRealOperand re = realOperand(other);
    const double* im = other->imagBlock();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = re.at(i);
        block_[i] = (im && !zeroByBits(im[i])) ? x * x + im[i] * im[i] : x * x;
    }
}

void cRealArray::phase(const uint32_t* dims) {
    mapInPlace(dims, [](double x) { return negByBits(x) ? std::numbers::pi : 0.0; });
}

void cRealArray::phaseOf(const cData* other, const uint32_t* dims) {
    cRealOperand re = realOperand(other);
    const double* im = other->imagBlock();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = re.at(i);
        // Every element is written: the target need not start out zero.
        if (im)
            block_[i] = zeroByBits(x) && zeroByBits(im[i]) ? 0.0 : mAtan2(im[i], x);
        else
            block_[i] = negByBits(x) ? std::numbers::pi : 0.0;
    }
}

void cRealArray::conjOf(const cData* other, const uint32_t* dims) {
    assignMasked(other, dims, nullptr, cMaskSelect::onTrue);
}

namespace {
inline double signRule(double x, double keep) {
    const uint32_t h = hi(x);
    if (h > 0x80000000u) return -1.0;
    if (static_cast<int32_t>(h) > 0) return 1.0;
    return keep;
}
}  // namespace

void cRealArray::sign(const uint32_t* dims) { mapInPlace(dims, [](double x) { return signRule(x, x); }); }

void cRealArray::signOf(const cData* other, const uint32_t* dims) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    // A zero keeps itself, as the in-place form leaves it: the target may hold an older value.
    for (uint32_t i = 0; i < n; ++i) block_[i] = signRule(o.at(i), o.at(i));
}

#define CRA_ROUNDING(name, kind)                                                              \
    void cRealArray::name(const uint32_t* dims, double step) {                               \
        mapInPlace(dims, [step](double x) { return realRules::roundTo(kind, x, step); });     \
    }                                                                                         \
    void cRealArray::name##Of(const cData* other, const uint32_t* dims, double step) {       \
        mapOf(other, dims, [step](double x) { return realRules::roundTo(kind, x, step); });   \
    }
CRA_ROUNDING(round, roundKind::round)
CRA_ROUNDING(floor, roundKind::floor)
CRA_ROUNDING(ceil, roundKind::ceil)
CRA_ROUNDING(trunc, roundKind::trunc)
#undef CRA_ROUNDING

// ---- elementary functions ----

namespace {
// f of n values from `from` into `to` (the same block for in-place work). The status is read once
// for the whole block; only when something was raised do the elements run again one by one (from
// a copy of the inputs when they are overwritten), giving each its own codes and rules.
void elementaryBlock(fn f, const double* from, double* to, uint32_t n) {
    constexpr uint32_t keptMost = 256;
    double kept[keptMost];
    const double* src = from;
    if (from == to) {
        if (n > keptMost) {
            realRules::elementary(f, from, to, n);
            return;
        }
        std::copy(from, from + n, kept);
        src = kept;
    }
    if (mathBatch([&] { realRules::elementary(f, src, to, n); })) return;
    realRules::elementary(f, src, to, n);
}
}  // namespace

#define CRA_ELEMENTARY(name)                                                                          \
    void cRealArray::name(const uint32_t* dims) {                                                     \
        if (block_) elementaryBlock(fn::name, block_, block_, countOf(dims));                         \
    }                                                                                                 \
    void cRealArray::name##Of(const cData* other, const uint32_t* dims) {                            \
        cRealOperand o = realOperand(other);                                                          \
        if (o.block && block_) elementaryBlock(fn::name, o.block, block_, countOf(dims));             \
        else mapOf(other, dims, [](double x) { return realRules::elementary(fn::name, x); });        \
    }
CRA_ELEMENTARY(sqrt)
CRA_ELEMENTARY(ln)
CRA_ELEMENTARY(log10)
CRA_ELEMENTARY(sin)
CRA_ELEMENTARY(cos)
CRA_ELEMENTARY(tan)
CRA_ELEMENTARY(cot)
CRA_ELEMENTARY(sec)
CRA_ELEMENTARY(csc)
CRA_ELEMENTARY(asin)
CRA_ELEMENTARY(acos)
CRA_ELEMENTARY(atan)
CRA_ELEMENTARY(acot)
CRA_ELEMENTARY(sinh)
CRA_ELEMENTARY(cosh)
CRA_ELEMENTARY(tanh)
CRA_ELEMENTARY(coth)
CRA_ELEMENTARY(sech)
CRA_ELEMENTARY(csch)
CRA_ELEMENTARY(asinh)
CRA_ELEMENTARY(acosh)
CRA_ELEMENTARY(atanh)
CRA_ELEMENTARY(acoth)
CRA_ELEMENTARY(exp)
#undef CRA_ELEMENTARY

void cRealArray::rand(const uint32_t* dims) {
    mapInPlace(dims, [](double x) { return x * realRules::nextRandomFraction(); });
}
void cRealArray::randOf(const cData* other, const uint32_t* dims) {
    mapOf(other, dims, [](double x) { return x * realRules::nextRandomFraction(); });
}

// ---- polynomials, half swaps, complex packing ----

namespace {
inline double horner(const double* c, uint32_t k, double t) {
    double x = c[k - 1];
    for (uint32_t j = k - 1; j >= 1; --j) x = t * x + c[j - 1];
    return x;
}
}  // namespace

void cRealArray::poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) {
    const uint32_t k = countOf(cDims);
    const double* cb = c->realBlock();
    if (k == 0 || !cb) {
        double v = c->realValue();
        fillReal(dims, &v);
        return;
    }
    mapInPlace(dims, [cb, k](double t) { return horner(cb, k, t); });
}

void cRealArray::polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) {
    const uint32_t k = countOf(cDims);
    const double* cb = c->realBlock();
    if (k == 0 || !cb) {
        double v = c->realValue();
        fillReal(dims, &v);
        return;
    }
    mapOf(other, dims, [cb, k](double t) { return horner(cb, k, t); });
}

namespace {
// Elements 0..h-1 and m..n-1 (h = n/2, m = n - h) exchange places; an odd middle stays.
void swapBlockHalves(double* x, uint32_t n) {
    const uint32_t h = n / 2, m = n - h;
    if (h == 0) return;
    if (auto* work = static_cast<double*>(globalAlloc(sizeof(double) * h, false))) {
        std::memcpy(work, x, sizeof(double) * h);
        std::memcpy(x, x + m, sizeof(double) * h);
        std::memcpy(x + m, work, sizeof(double) * h);
        globalFree(work);
        return;
    }
    for (uint32_t i = 0; i < h; ++i) std::swap(x[i], x[m + i]);
}
}  // namespace

void cRealArray::swapHalves(const uint32_t* dims) { swapBlockHalves(block_, countOf(dims)); }

void cRealArray::swapHalvesOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims), h = n / 2, m = n - h;
    cRealOperand o = realOperand(other);
    for (uint32_t i = 0; i < h; ++i) {
        block_[m + i] = o.at(i);
        block_[i] = o.at(m + i);
    }
    if (n % 2) block_[h] = o.at(h);
}

void cRealArray::packComplexOf(const cData* complex, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        block_[2 * i] = complex->realAt(i);
        block_[2 * i + 1] = complex->imagAt(i);
    }
}

void cRealArray::unpackComplexInto(cData* complex, const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        complex->setRealAt(i, &block_[2 * i]);
        complex->setImagAt(i, &block_[2 * i + 1]);
    }
}

// ---- strings ----

void cRealArray::strLength(const cData* strings, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = static_cast<double>(strings->stringAt(i).length());
}

void cRealArray::strPos(const cData* strings, const cData* patterns, const uint32_t* dims, const uint32_t* patternDims) {
    uint32_t n = countOf(dims);
    if (patternDims) n = std::min(n, countOf(patternDims));
    for (uint32_t i = 0; i < n; ++i) {
        const cString& pat = patternDims ? patterns->stringAt(i) : patterns->stringValue();
        size_t k = strings->stringAt(i).index(pat);
        block_[i] = k == cString::npos ? -1.0 : static_cast<double>(k);
    }
}

void cRealArray::strToNum(const cData* strings, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const cString& s = strings->stringAt(i);
        block_[i] = numberFromText(s.data(), s.length());
    }
}

void cRealArray::numToStr(cData* strings, const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strings->setStringAt(i, realToG(block_[i]));
}

// ---- ranges ----

void cRealArray::minMax(const uint32_t* dims, double* lo, double* hi) const {
    const uint32_t n = countOf(dims);
    if (n == 0) return;
    *lo = *hi = block_[0];
    for (uint32_t i = 1; i < n; ++i) {
        if (block_[i] < *lo) *lo = block_[i];
        if (block_[i] > *hi) *hi = block_[i];
    }
}

void cRealArray::minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                               double* hi) const {
    const uint32_t n = countOf(dims), nw = countOf(widthDims);
    cRealOperand w = realOperand(widths, !widthDims);
    for (uint32_t i = 0; i < n; ++i) {
        const double wi = widthDims ? (i < nw ? w.at(i) : 0.0) : w.scalar;
        const double a = block_[i] - wi * 0.5, b = a + wi;
        if (i == 0 || a < *lo) *lo = a;
        if (i == 0 || b > *hi) *hi = b;
    }
}
