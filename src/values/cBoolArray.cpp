/*
 * Holds a row of truth values as a block of bytes and fills it from comparisons, sign tests,
 * parity tests and logic on other values. The block does not know its length: callers pass the
 * dimensions with each call, and these must match the allocation. Many loops read an operand's
 * block directly and fall back to a call per element. Comparisons and three-operand logic accept
 * arrays of different length and treat missing elements as 0, so the result block must cover the
 * longer one. Searches and extremes look for exact bytes and so rely on values of 0 or 1.
 */
#include "values/cBoolArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/cReal.h"
#include "values/runErrors.h"

namespace {
// Asks for at least one byte, so an array of length 0 still has a block and null means that memory
// ran out.
uint8_t* allocBytes(uint32_t n, bool zeroFill) {
    return static_cast<uint8_t*>(globalAlloc(std::max<size_t>(n, 1), zeroFill));
}
}  // namespace

cBoolArray* cBoolArray::make(uint32_t n, bool withStorage, int32_t* status) {
    auto* a = new cBoolArray;
    if (!a) {
        if (status) *status = errMemory;
        return nullptr;
    }
    if (withStorage) {
        a->block_ = allocBytes(n, true);
        if (!a->block_) {
            a->destroy();
            if (status) *status = errMemory;
            return nullptr;
        }
    }
    return a;
}

cBoolArray::~cBoolArray() { globalFree(block_); }

void cBoolArray::fillFrom(const uint32_t* dims, const cData* value) {
    std::memset(block_, value->boolValue(), countOf(dims));
}

void cBoolArray::setTrue(const uint32_t* dims) { std::memset(block_, 1, countOf(dims)); }

// Contributes one leaf and advances the shared counter. The entry points to bytes, not doubles,
// and the imaginary table is left alone, so a reader of the table must know the kind of array it
// came from.
void cBoolArray::collectLeaves(const uint32_t*, void** realTable, double**, uint32_t* counter) {
    realTable[(*counter)++] = block_;
}

cData* cBoolArray::newLike(const uint32_t* dims, int32_t* status) const { return make(countOf(dims), true, status); }

cData* cBoolArray::clone(const uint32_t* dims, int32_t* status) const {
    const uint32_t n = countOf(dims);
    // Made without storage so that the block is allocated once, without a zero fill that the copy
    // would overwrite.
    cBoolArray* a = make(0, false, status);
    if (!a) return nullptr;
    a->block_ = allocBytes(n, false);
    if (!a->block_) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    if (n && block_) std::memcpy(a->block_, block_, n);
    else a->block_[0] = 0;
    return a;
}

void cBoolArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    const uint32_t oldN = countOf(oldDims), newN = countOf(newDims);
    if (oldN == newN) return;
    // After release there is no block to grow, so a new one starts with zeros and the old count no
    // longer matters.
    if (!block_) {
        block_ = allocBytes(newN, true);
        if (!block_ && status) *status = errMemory;
        return;
    }
    // The result goes to a separate pointer so that block_ is not lost on failure. Growing from 3
    // to 5 elements keeps bytes 0 to 2 and clears bytes 3 and 4.
    auto* grown = static_cast<uint8_t*>(globalReAlloc(block_, std::max<size_t>(newN, 1)));
    if (!grown) {
        if (status) *status = errMemory;
        return;
    }
    block_ = grown;
    if (newN > oldN) std::memset(block_ + oldN, 0, newN - oldN);
}

void cBoolArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    const uint8_t* src = other->boolBlock();
    const uint8_t v = src ? 0 : other->boolValue();
    if (!mask) {
        if (src) {
            if (src != block_) std::memmove(block_, src, n);
        } else {
            std::memset(block_, v, n);
        }
        return;
    }
    const uint8_t* m = maskBytes(mask);
    // A mask that is given but has no Boolean block selects nothing, unlike a null mask, which
    // selects everything.
    if (!m) return;
    const bool want = sel == cMaskSelect::onTrue;
    for (uint32_t i = 0; i < n; ++i)
        if ((m[i] != 0) == want) block_[i] = src ? src[i] : v;
}

// The mask is indexed by destination position, the source from 0. With start 4 and count 3, src[0]
// to src[2] go to elements 4 to 6 under mask bytes 4 to 6. A source without a byte block writes
// the element at start alone.
void cBoolArray::assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) {
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    const uint8_t* src = other->boolBlock();
    if (!src) {
        if (!mask || maskSelects(m, start, sel)) block_[start] = other->boolValue();
        return;
    }
    for (uint32_t k = 0; k < count; ++k)
        if (!mask || maskSelects(m, start + k, sel)) block_[start + k] = src[k];
}

void cBoolArray::release(const uint32_t*) {
    globalFree(block_);
    // With null here the destructor does not free the block a second time, and resize allocates
    // afresh.
    block_ = nullptr;
}

void cBoolArray::zero(const uint32_t* dims) {
    if (block_) std::memset(block_, 0, countOf(dims));
}

void cBoolArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    if (!mask) {
        std::memset(block_, 0, n);
        return;
    }
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    const bool want = sel == cMaskSelect::onTrue;
    for (uint32_t i = 0; i < n; ++i)
        if ((m[i] != 0) == want) block_[i] = 0;
}

// ---- sign-test masks ----

#define CBA_SIGN_MASK(name, test)                                                   \
    void cBoolArray::name(const cData* other, const uint32_t* dims) {              \
        const uint32_t n = countOf(dims);                                           \
        for (uint32_t i = 0; i < n; ++i) block_[i] = other->test(i) ? 1 : 0;        \
    }
// Each of these asks other for one element at a time through a virtual test, so the operand's kind
// applies its own rule. The answer is reduced to 0 or 1 because a test may return another non-zero
// number, as cBool::isPositiveAt returns its byte.
CBA_SIGN_MASK(positiveMask, isPositiveAt)
CBA_SIGN_MASK(nonNegativeMask, isNonNegativeAt)
CBA_SIGN_MASK(negativeMask, isNegativeAt)
CBA_SIGN_MASK(nonPositiveMask, isNonPositiveAt)
CBA_SIGN_MASK(zeroMask, isZeroAt)
CBA_SIGN_MASK(nonZeroMask, isNonZeroAt)
#undef CBA_SIGN_MASK

// ---- comparison masks ----

namespace {
inline bool nanPair(double a, double b) { return std::isnan(a) || std::isnan(b); }
}  // namespace

// Works in two stages: first the elements both operands have, through the real loop or the virtual
// tests, then the rest of the longer array against 0. A scalar adapts to the other operand's
// length, and two scalars give one element.
void cBoolArray::compareMask(cmp c, const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    auto elementTest = [c](const cData* x, const cData* y, uint32_t i) -> int32_t {
        switch (c) {
            case cmp::gt: return x->greaterAt(y, i);
            case cmp::ge: return x->greaterEqualAt(y, i);
            case cmp::lt: return x->lessAt(y, i);
            case cmp::le: return x->lessEqualAt(y, i);
            case cmp::eq: return x->equalAt(y, i);
            case cmp::ne: return x->notEqualAt(y, i);
        }
        return 0;
    };
    const uint32_t na = countOf(aDims), nb = countOf(bDims);
    const uint32_t m = (aDims && bDims) ? std::min(na, nb) : (aDims ? na : (bDims ? nb : 1));
    const double* pa = aDims ? a->realBlock() : nullptr;
    const double* pb = bDims ? b->realBlock() : nullptr;
    // An imaginary block rules out the real loop, which would compare the real parts only.
    const bool realA = pa && !a->imagBlock(), realB = pb && !b->imagBlock();
    // A real array compared with a scalar reads the scalar's real value for every element, and a
    // real scalar compared with a real array does the same the other way round.
    const bool scalarB = realA && !bDims;
    // The cast admits only a cReal on the left. A cBool there goes to the element tests instead,
    // where cBool::greaterAt compares its byte with boolAt of the other side.
    const bool scalarA = realB && !aDims && dynamic_cast<const cReal*>(a) != nullptr;
    if ((realA && realB) || scalarA || scalarB) {
        // The real element rules, NaN satisfying >, >= and ==.
        const double sa = scalarA ? a->realValue() : 0.0, sb = scalarB ? b->realValue() : 0.0;
        for (uint32_t i = 0; i < m; ++i) {
            const double x = scalarA ? sa : pa[i], y = scalarB ? sb : pb[i];
            bool r = false;
            // With a NaN on either side opposite tests stay complementary: > is true and <= false,
            // >= true and < false, == true and != false. The last needs its explicit exclusion
            // because C++ makes != true for NaN.
            switch (c) {
                case cmp::gt: r = x > y || nanPair(x, y); break;
                case cmp::ge: r = x >= y || nanPair(x, y); break;
                case cmp::lt: r = x < y; break;
                case cmp::le: r = x <= y; break;
                case cmp::eq: r = x == y || nanPair(x, y); break;
                case cmp::ne: r = x != y && !nanPair(x, y); break;
            }
            block_[i] = r;
        }
    } else {
        for (uint32_t i = 0; i < m; ++i) block_[i] = elementTest(a, b, i) ? 1 : 0;
    }
    // With 5 elements in a and 3 in b, m is 3 and the first loop tests a[3] and a[4] against 0. At
    // most one of the two loops has work to do.
    if (!aDims || !bDims) return;
    // Beyond the shorter operand its missing elements count as 0.
    for (uint32_t i = m; i < na; ++i) {
        int32_t r = 0;
        switch (c) {
            case cmp::gt: r = a->isPositiveAt(i); break;
            case cmp::ge: r = a->isNonNegativeAt(i); break;
            case cmp::lt: r = a->isNegativeAt(i); break;
            case cmp::le: r = a->isNonPositiveAt(i); break;
            case cmp::eq: r = a->isZeroAt(i); break;
            case cmp::ne: r = a->isNonZeroAt(i); break;
        }
        block_[i] = r ? 1 : 0;
    }
    // Here 0 is the left operand, so the tests are mirrored: 0 > b[i] holds when b[i] is negative,
    // and 0 >= b[i] when it is not positive.
    for (uint32_t i = m; i < nb; ++i) {
        int32_t r = 0;
        switch (c) {
            case cmp::gt: r = b->isNegativeAt(i); break;
            case cmp::ge: r = b->isNonPositiveAt(i); break;
            case cmp::lt: r = b->isPositiveAt(i); break;
            case cmp::le: r = b->isNonNegativeAt(i); break;
            case cmp::eq: r = b->isZeroAt(i); break;
            case cmp::ne: r = b->isNonZeroAt(i); break;
        }
        block_[i] = r ? 1 : 0;
    }
}

void cBoolArray::greaterMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::gt, a, b, aDims, bDims);
}
void cBoolArray::greaterEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::ge, a, b, aDims, bDims);
}
void cBoolArray::lessMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::lt, a, b, aDims, bDims);
}
void cBoolArray::lessEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::le, a, b, aDims, bDims);
}
void cBoolArray::equalMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::eq, a, b, aDims, bDims);
}
void cBoolArray::notEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    compareMask(cmp::ne, a, b, aDims, bDims);
}

int32_t cBoolArray::contains(const cData* other, const uint32_t* dims) const {
    const uint8_t v = other->boolValue();
    return std::memchr(block_, v, countOf(dims)) != nullptr;
}

// ---- logic ----

void cBoolArray::andAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    // An array operand must have at least n bytes, since only this array's count is known here.
    if (const uint8_t* o = other->boolBlock())
        for (uint32_t i = 0; i < n; ++i) block_[i] &= o[i];
    else
        for (uint32_t i = 0, v = other->boolValue(); i < n; ++i) block_[i] &= v;
}

void cBoolArray::orAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    if (const uint8_t* o = other->boolBlock())
        for (uint32_t i = 0; i < n; ++i) block_[i] |= o[i];
    else
        for (uint32_t i = 0, v = other->boolValue(); i < n; ++i) block_[i] |= v;
}

void cBoolArray::xorAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    if (const uint8_t* o = other->boolBlock())
        for (uint32_t i = 0; i < n; ++i) block_[i] ^= o[i];
    else
        for (uint32_t i = 0, v = other->boolValue(); i < n; ++i) block_[i] ^= v;
}

void cBoolArray::not_(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = block_[i] == 0;
}

void cBoolArray::notOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = other->boolAt(i) == 0;
}

namespace {
enum class logic { andOp, orOp, xorOp };

void copyBytes(uint8_t* dst, const cData* src, uint32_t n) {
    if (const uint8_t* s = src->boolBlock()) std::memmove(dst, s, n);
    else for (uint32_t i = 0; i < n; ++i) dst[i] = src->boolAt(i);
}

// One operand a scalar s, the other an array x of n bytes.
void scalarLogic(logic op, uint8_t* r, uint8_t s, const cData* x, uint32_t n) {
    switch (op) {
        case logic::andOp:
            // For a false s nothing is written, so the destination must already be zero, as make
            // leaves it; old values in the block would remain.
            if (s) copyBytes(r, x, n);
            break;
        case logic::orOp:
            if (s) std::memset(r, 1, n);
            else copyBytes(r, x, n);
            break;
        case logic::xorOp:
            // Exclusive or with true is negation; the comparison with 0 also brings the bytes to 0
            // or 1.
            if (s) for (uint32_t i = 0; i < n; ++i) r[i] = x->boolAt(i) == 0;
            else copyBytes(r, x, n);
            break;
    }
}

void threeOperandLogic(logic op, uint8_t* r, const cData* a, const cData* b, const uint32_t* aDims,
                       const uint32_t* bDims) {
    if (!aDims && !bDims) {
        const uint8_t x = a->boolValue(), y = b->boolValue();
        r[0] = op == logic::andOp ? (x & y) : op == logic::orOp ? (x | y) : (x ^ y);
        return;
    }
    if (!aDims) return scalarLogic(op, r, a->boolValue(), b, countOf(bDims));
    if (!bDims) return scalarLogic(op, r, b->boolValue(), a, countOf(aDims));
    const uint32_t na = countOf(aDims), nb = countOf(bDims), m = std::min(na, nb);
    const uint8_t* pa = a->boolBlock();
    const uint8_t* pb = b->boolBlock();
    for (uint32_t i = 0; i < m; ++i) {
        const uint8_t x = pa ? pa[i] : a->boolAt(i), y = pb ? pb[i] : b->boolAt(i);
        r[i] = op == logic::andOp ? (x & y) : op == logic::orOp ? (x | y) : (x ^ y);
    }
    // A conjunction leaves the fresh zeros; the others copy the longer operand's remaining bytes.
    if (op == logic::andOp) return;
    // x | 0 and x ^ 0 are both x, hence the copy. With 2 elements in a and 4 in b, longer is b,
    // and r[2] and r[3] come from it; with equal lengths the loop is empty.
    const cData* longer = na > m ? a : b;
    for (uint32_t i = m, n = std::max(na, nb); i < n; ++i) r[i] = longer->boolAt(i);
}
}  // namespace

void cBoolArray::and_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperandLogic(logic::andOp, block_, a, b, aDims, bDims);
}
void cBoolArray::or_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperandLogic(logic::orOp, block_, a, b, aDims, bDims);
}
void cBoolArray::xor_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperandLogic(logic::xorOp, block_, a, b, aDims, bDims);
}

// ---- reductions, positions, ordering, parity ----

void cBoolArray::maxInto(const uint32_t* dims, cData* result) const {
    // result carries over between calls, so several rows can share it: it has to start false, and
    // the first row with a true element settles it.
    if (result->boolValue()) return;
    if (std::memchr(block_, 1, countOf(dims))) result->setTrue(nullptr);
}

void cBoolArray::minInto(const uint32_t* dims, cData* result) const {
    if (!result->boolValue()) return;
    // The mirror of maxInto, with result starting true. not_ turns it to false, and the test above
    // keeps a later row from turning it back.
    if (std::memchr(block_, 0, countOf(dims))) result->not_(nullptr);
}

uint32_t cBoolArray::locate(const uint32_t* dims, const cData* x) const {
    const uint32_t n = countOf(dims);
    const auto* p = static_cast<const uint8_t*>(std::memchr(block_, x->boolValue(), n));
    // n, one past the last index, means not found.
    return p ? static_cast<uint32_t>(p - block_) : n;
}

uint32_t cBoolArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    uint32_t i = locate(dims, x);
    if (index) *index = i;
    return i;
}

uint32_t cBoolArray::locMax(const uint32_t* dims) const {
    const auto* p = static_cast<const uint8_t*>(std::memchr(block_, 1, countOf(dims)));
    // Without a true element all are equal, so the first counts as the maximum; 0 is also the
    // answer for an empty array.
    return p ? static_cast<uint32_t>(p - block_) : 0;
}

uint32_t cBoolArray::locMin(const uint32_t* dims) const {
    const auto* p = static_cast<const uint8_t*>(std::memchr(block_, 0, countOf(dims)));
    return p ? static_cast<uint32_t>(p - block_) : 0;
}

namespace {
void falseThenTrue(uint8_t* r, uint32_t n, uint32_t falses) {
    std::memset(r, 0, falses);
    std::memset(r + falses, 1, n - falses);
}
}  // namespace

void cBoolArray::sort(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    uint32_t f = 0;
    // Counting takes the place of exchanges: 1 0 1 0 0 has f = 3 and becomes 0 0 0 1 1.
    for (uint32_t i = 0; i < n; ++i) f += block_[i] == 0;
    falseThenTrue(block_, n, f);
}

void cBoolArray::sortOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    uint32_t f = 0;
    // The count is finished before the block is written, so other may be this array.
    for (uint32_t i = 0; i < n; ++i) f += other->boolAt(i) == 0;
    falseThenTrue(block_, n, f);
}

namespace {
// Whole numbers whose magnitude reaches 2^31 convert to the integer indefinite value, which is even.
inline int parity(double y) {
    // -1 stands for neither odd nor even; NaN ends here, as it differs from itself.
    if (std::floor(y) != y) return -1;
    // Tested before the cast, which is undefined for values outside the int32_t range. Infinity
    // passes the floor test and also gets 0 here.
    if (!(y > -2147483648.0 && y < 2147483648.0)) return 0;
    return static_cast<int32_t>(y) & 1;
}
}  // namespace

void cBoolArray::isOdd(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    // The comparison with 1, rather than a test for non-zero, keeps the -1 of fractions such as
    // 2.5 from counting as odd.
    for (uint32_t i = 0; i < n; ++i) block_[i] = parity(other->realAt(i)) == 1;
}

void cBoolArray::isEven(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = parity(other->realAt(i)) == 0;
}
