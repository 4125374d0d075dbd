// Operations of two operands on a node. The node works over the sub-arrays both operands
// have (all of the array's when the other is a scalar); when both are arrays of different
// counts, the extra sub-arrays of the longer one are combined as if the other operand were
// zero (false for the logical operations).
#include "values/cDataArray.h"

#include <algorithm>

namespace {

// What an extra sub-array of the longer operand v becomes in the receiver's sub-array s.
enum extraRule : int {
    leave,            // the receiver keeps its values
    copyIt,           // v op 0 = v
    negateIt,         // 0 - v
    divideMissing,    // v / 0
    fillOne,          // v ^ 0
    fillHalfPi,       // atan2(v, 0)
    positiveIt,       // v > 0
    nonNegativeIt,    // v >= 0
    negativeIt,       // v < 0 (0 > v)
    nonPositiveIt,    // v <= 0
    zeroIt,           // v == 0
    nonZeroIt,        // v != 0
};

// Every call gets v's dimension vector already advanced to the extra sub-array, because binary
// passes aDims + 1 or bDims + 1. The rule is applied as a whole-sub-array operation, so s may be a
// leaf or another node that passes it further down.
void applyExtra(cData* s, int rule, const cData* v, const uint32_t* vDims) {
    // fillReal takes its value by pointer, so the constants need an address.
    static const double one = 1.0;
    static const double halfPi = 1.5707963267948966;
    switch (rule) {
    // A null mask leaves nothing to select by, so this is a plain copy of v.
    case copyIt: s->assignMasked(v, vDims, nullptr, cMaskSelect::onTrue); break;
    case negateIt: s->negateOf(v, vDims); break;
    case divideMissing: s->divideByMissing(v, vDims); break;
    case fillOne: s->fillReal(vDims, &one); break;
    case fillHalfPi: s->fillReal(vDims, &halfPi); break;
    case positiveIt: s->positiveMask(v, vDims); break;
    case nonNegativeIt: s->nonNegativeMask(v, vDims); break;
    case negativeIt: s->negativeMask(v, vDims); break;
    case nonPositiveIt: s->nonPositiveMask(v, vDims); break;
    case zeroIt: s->zeroMask(v, vDims); break;
    case nonZeroIt: s->nonZeroMask(v, vDims); break;
    // The rule leave ends here: s is not written and shows whatever it held before the operation.
    default: break;
    }
}

// These values travel as the plain int parameter which, since the header declares logicWithScalar
// without knowing this enum.
enum logicKind : int { logicAnd, logicOr, logicXor };

}  // namespace

// Null dimensions mark a scalar operand. With a of 5 sub-arrays, b of 3 and a receiver of 5, op
// runs for 0 to 2 and aLonger is applied to 3 and 4. Unequal sizes in lower dimensions are settled
// the same way when op reaches the next node.
void cDataArray::binary(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, binaryFn op,
                        int aLonger, int bLonger) {
    if (!sub_) return;
    uint32_t n = count_;
    if (aDims && bDims)
        n = std::min(aDims[0], bDims[0]);
    else if (aDims)
        n = aDims[0];
    else if (bDims)
        n = bDims[0];
    // The operands may be longer than the receiver; sub_ has only count_ entries, so the count is
    // cut before any access.
    n = std::min(n, count_);
    // part hands the same scalar to every sub-array and next keeps its null dimensions null, so it
    // is still seen as a scalar further down.
    eachSub(n, [&](cData* s, uint32_t i) { (s->*op)(part(a, i), part(b, i), next(aDims), next(bDims)); });
    // Only two arrays can leave extras; a scalar has already met every sub-array.
    if (!aDims || !bDims) return;
    // Since n is the smaller count, at most one of these two loops has anything to do.
    for (uint32_t i = n; i < std::min(aDims[0], count_); ++i)
        if (sub_[i]) applyExtra(sub_[i], aLonger, part(a, i), aDims + 1);
    for (uint32_t i = n; i < std::min(bDims[0], count_); ++i)
        if (sub_[i]) applyExtra(sub_[i], bLonger, part(b, i), bDims + 1);
}

void cDataArray::add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::add, copyIt, copyIt);
}
// With 2 sub-arrays in a and 3 in b, the third result is 0 - b, hence the negation on b's side
// only.
void cDataArray::sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::sub, copyIt, negateIt);
}
// A product with a missing operand is zero, but nothing is written for it, so those sub-arrays are
// zero only if the receiver was zero beforehand.
void cDataArray::mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::mul, leave, leave);
}
void cDataArray::div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::div, divideMissing, leave);
}
void cDataArray::mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::mod, leave, leave);
}
void cDataArray::pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::pow, fillOne, leave);
}
void cDataArray::atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::atan2Of, fillHalfPi, leave);
}
// The rules are stated for the longer operand v. When b is longer the test is 0 > b, which is b <
// 0: an element -2 gives true.
void cDataArray::greaterMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::greaterMask, positiveIt, negativeIt);
}
void cDataArray::greaterEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::greaterEqualMask, nonNegativeIt, nonPositiveIt);
}
// The mirror of greaterMask: a < 0 on one side, 0 < b, that is b > 0, on the other.
void cDataArray::lessMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::lessMask, negativeIt, positiveIt);
}
void cDataArray::lessEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::lessEqualMask, nonPositiveIt, nonNegativeIt);
}
// Equality with zero reads the same from both sides, so one rule serves both.
void cDataArray::equalMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::equalMask, zeroIt, zeroIt);
}
void cDataArray::notEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    binary(a, b, aDims, bDims, &cData::notEqualMask, nonZeroIt, nonZeroIt);
}

// Needs vDims non-null; the callers ensure it by coming here only when exactly one operand has
// dimensions. Cases that reduce to v itself (true and v, false or v, false xor v) share the final
// copy.
void cDataArray::logicWithScalar(const cData* scalar, const cData* v, const uint32_t* vDims, int which) {
    if (!sub_) return;
    const bool s = scalar->boolValue() != 0;
    const uint32_t n = std::min(vDims[0], count_);
    eachSub(n, [&](cData* sa, uint32_t i) {
        const cData* vi = part(v, i);
        // The return leaves only the lambda, so the loop goes on to the next sub-array.
        if (which == logicAnd && !s) return;  // false and v: the receiver stays false
        if (which == logicOr && s)
            sa->setTrue(vDims + 1);
        else if (which == logicXor && s)
            sa->notOf(vi, vDims + 1);
        else
            sa->assignMasked(vi, vDims + 1, nullptr, cMaskSelect::onTrue);
    });
}

void cDataArray::and_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    // The two negations differ exactly when one dimension vector is null. The operand without
    // dimensions becomes the scalar, whichever side it stood on; that is allowed because the
    // operation is symmetric.
    if (!aDims != !bDims) return logicWithScalar(aDims ? b : a, aDims ? a : b, aDims ? aDims : bDims, logicAnd);
    binary(a, b, aDims, bDims, &cData::and_, leave, leave);
}
void cDataArray::or_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    if (!aDims != !bDims) return logicWithScalar(aDims ? b : a, aDims ? a : b, aDims ? aDims : bDims, logicOr);
    // An extra sub-array meets false, and v or false is v. The same holds for xor, while and gives
    // false and so uses leave.
    binary(a, b, aDims, bDims, &cData::or_, copyIt, copyIt);
}
void cDataArray::xor_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    if (!aDims != !bDims) return logicWithScalar(aDims ? b : a, aDims ? a : b, aDims ? aDims : bDims, logicXor);
    binary(a, b, aDims, bDims, &cData::xor_, copyIt, copyIt);
}
