// cRealArray math: reductions and order, magnitude, parts, sign and rounding, the elementary
// functions, polynomials, half swaps and complex packing.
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

// ---- reductions and order ----

void cRealArray::maxInto(const uint32_t* dims, cData* result) const {
    // The running value starts from what result already holds, so calls over several blocks chain
    // into one maximum and the caller has to seed it. A NaN element fails the comparison and is
    // passed over, while a NaN seed stays. With no elements the seed is written back.
    double m = result->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] > m) m = block_[i];
    result->setReal(m);
}

// Mirror of maxInto with the same seeding rule: a seed of 5 and elements 7, 3, 4 leave 3 in
// result.
void cRealArray::minInto(const uint32_t* dims, cData* result) const {
    double m = result->realValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] < m) m = block_[i];
    result->setReal(m);
}

void cRealArray::sumInto(const uint32_t* dims, cData* result) const {
    // The block is summed apart from zero and added to result's earlier value in one step, so an
    // empty block adds 0 and rounding within the block does not depend on the total so far.
    double s = 0.0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) s += block_[i];
    result->setReal(result->realValue() + s);
}

void cRealArray::productInto(const uint32_t* dims, cData* result) const {
    // Starting at 1 makes an empty block leave result's value as it was; otherwise the block's
    // product multiplies it once at the end.
    double p = 1.0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) p *= block_[i];
    result->setReal(result->realValue() * p);
}

// Overwrites the block with the zero-based positions of the nonzero mask bytes, in rising order:
// mask 0, 1, 1, 0 gives 1, 2 and dims[0] = 2. Without mask bytes both the block and dims stay as
// they are.
void cRealArray::indicesOfTrue(uint32_t* dims, const cData* mask) {
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t j = 0; j < n; ++j)
        if (m[j]) block_[k++] = static_cast<double>(j);
    // Room for at least one element is kept, so a mask with no true entry asks for 8 bytes and not
    // for 0. dims[0] takes k even when the reallocation fails, so the block may then be larger
    // than dims says.
    if (k < n) {
        // Shrinking never fails for lack of memory in a way that loses data: the old block stays.
        if (auto* smaller = static_cast<double*>(globalReAlloc(block_, sizeof(double) * std::max<size_t>(k, 1))))
            block_ = smaller;
        dims[0] = k;
    }
}

// Returns the first matching index, or the element count when nothing matches, so callers must
// compare the answer with that count before using it as an index.
uint32_t cRealArray::locate(const uint32_t* dims, const cData* x) const {
    const double v = x->realValue();
    const uint32_t n = countOf(dims);
    // The relative test further down divides by v, so a zero needs this separate comparison by
    // bits.
    if (v == 0.0 || std::isnan(v)) {
        for (uint32_t i = 0; i < n; ++i)
            if (zeroByBits(block_[i])) return i;
        return n;
    }
    // The difference is measured relative to v and must stay below 2^-52. For v = 1 the element 1
    // - 2^-53 matches (1.1e-16), while 1 + 2^-52 gives exactly the limit and does not.
    for (uint32_t i = 0; i < n; ++i)
        if (std::fabs((block_[i] - v) / v) < 2.220446049250313e-16) return i;
    return n;
}

// The index pointer is optional; the position is returned in either case, with the element count
// again meaning no match.
uint32_t cRealArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    uint32_t i = locate(dims, x);
    if (index) *index = i;
    return i;
}

// The strict comparison keeps the first of equal maxima: 2, 9, 9 gives 1. An empty array also
// gives 0, so the answer is an index only when there are elements. A NaN in first place is never
// displaced, since comparisons with it are false.
uint32_t cRealArray::locMax(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (block_[i] > block_[k]) k = i;
    return k;
}

// Ties and empty arrays go as in locMax: 4, 1, 1 gives 1.
uint32_t cRealArray::locMin(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (block_[i] < block_[k]) k = i;
    return k;
}

void cRealArray::sort(const uint32_t* dims) { sortRealsNanLast(block_, countOf(dims)); }

// The values are first copied in without a mask and then sorted in this array's own block, so
// other keeps its order.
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
        // An absent or zero imaginary part needs no root, and fabs gives the exact answer.
        // Otherwise the squares are formed in long double: where that type has the wider range,
        // parts such as 1e200 do not overflow on the way, though their squares exceed a double.
        // Parts 3 and 4 give 5.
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
        // The squared magnitude is formed in plain double, so parts 3 and 4 give 25, and a part
        // beyond about 1.3e154 gives infinity.
        block_[i] = (im && !zeroByBits(im[i])) ? x * x + im[i] * im[i] : x * x;
    }
}

// A real number lies on the real axis, so its angle is pi when negative and 0 otherwise.
void cRealArray::phase(const uint32_t* dims) {
    mapInPlace(dims, [](double x) { return negByBits(x) ? std::numbers::pi : 0.0; });
}

void cRealArray::phaseOf(const cData* other, const uint32_t* dims) {
    cRealOperand re = realOperand(other);
    const double* im = other->imagBlock();
    const uint32_t n = countOf(dims);
    // With an imaginary block the angle comes from both parts, and a point whose parts are both
    // zero gets 0 without reaching mAtan2. Without one the rule is that of phase.
    for (uint32_t i = 0; i < n; ++i) {
        const double x = re.at(i);
        // Every element is written: the target need not start out zero.
        if (im)
            block_[i] = zeroByBits(x) && zeroByBits(im[i]) ? 0.0 : mAtan2(im[i], x);
        else
            block_[i] = negByBits(x) ? std::numbers::pi : 0.0;
    }
}

// A real target has no imaginary part to negate, so conjugation comes down to an unmasked copy.
void cRealArray::conjOf(const cData* other, const uint32_t* dims) {
    assignMasked(other, dims, nullptr, cMaskSelect::onTrue);
}

namespace {
// Decides from the upper 32 bits alone. Above 0x80000000 the sign bit is set along with other
// bits, so -2.5 (0xC0040000) gives -1; a positive signed value gives 1. What remains is 0 or
// 0x80000000, meaning either zero or a number so tiny that its bits sit only in the lower word,
// and that returns keep.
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

// Each use defines two methods, one rounding the block in place and one, with Of added to the
// name, rounding other's elements into it. Both pass the same kind and step to realRules::roundTo,
// so the two forms cannot drift apart.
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
        // A longer block worked in place has no room in kept for its inputs, so it skips the batch
        // attempt and goes directly to the ordinary call.
        if (n > keptMost) {
            realRules::elementary(f, from, to, n);
            return;
        }
        // The batch attempt overwrites the inputs, and a second run must start from the original
        // values, not from the first results.
        std::copy(from, from + n, kept);
        src = kept;
    }
    // A true answer means nothing was raised and the results stand. Otherwise the same call is
    // repeated outside the batch and replaces every result of the first attempt.
    if (mathBatch([&] { realRules::elementary(f, src, to, n); })) return;
    realRules::elementary(f, src, to, n);
}
}  // namespace

// The included list supplies the names, and each must exist in fn as well. An in-place call
// without a block does nothing. The Of form takes the block route only when both operand and
// target have blocks, and otherwise lets mapOf evaluate element by element.
#define CAV_ELEMENTARY(name)                                                                          \
    void cRealArray::name(const uint32_t* dims) {                                                     \
        if (block_) elementaryBlock(fn::name, block_, block_, countOf(dims));                         \
    }                                                                                                 \
    void cRealArray::name##Of(const cData* other, const uint32_t* dims) {                            \
        cRealOperand o = realOperand(other);                                                          \
        if (o.block && block_) elementaryBlock(fn::name, o.block, block_, countOf(dims));             \
        else mapOf(other, dims, [](double x) { return realRules::elementary(fn::name, x); });        \
    }
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY

// Each element scales a fresh random fraction, so it acts as the bound of its own result and a
// zero stays zero.
void cRealArray::rand(const uint32_t* dims) {
    mapInPlace(dims, [](double x) { return x * realRules::nextRandomFraction(); });
}
void cRealArray::randOf(const cData* other, const uint32_t* dims) {
    mapOf(other, dims, [](double x) { return x * realRules::nextRandomFraction(); });
}

// ---- polynomials, half swaps, complex packing ----

namespace {
// Coefficients run from the lowest power up, and k must be at least 1 because c[k - 1] is read
// first. With c = 1, 2, 3 and t = 2, x goes 3, then 2*3+2 = 8, then 2*8+1 = 17. Stopping at j = 1
// keeps the unsigned counter from wrapping.
inline double horner(const double* c, uint32_t k, double t) {
    double x = c[k - 1];
    for (uint32_t j = k - 1; j >= 1; --j) x = t * x + c[j - 1];
    return x;
}
}  // namespace

void cRealArray::poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) {
    const uint32_t k = countOf(cDims);
    const double* cb = c->realBlock();
    // Without a coefficient block, or with none counted, c is taken as a scalar: a constant
    // polynomial that fills the whole array.
    if (k == 0 || !cb) {
        double v = c->realValue();
        fillReal(dims, &v);
        return;
    }
    // Each element is the argument t and is replaced by the result, so the coefficients must not
    // lie in this same block: they are still being read while elements change.
    mapInPlace(dims, [cb, k](double t) { return horner(cb, k, t); });
}

// The arguments come from other, so this array's earlier values play no part; the constant case is
// handled as in poly.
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
    // For n = 5, h is 2 and m is 3, so a b c d e becomes d e c a b. Since m is never less than h,
    // the two halves do not overlap and memcpy may be used on them.
    const uint32_t h = n / 2, m = n - h;
    if (h == 0) return;
    // The work buffer only speeds things up. When it cannot be had, the loop below swaps element
    // by element with the same outcome, so no error is reported.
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
    // Position m + i is written before other's element m + i is read, so other must not share this
    // block; swapHalves serves that case.
    for (uint32_t i = 0; i < h; ++i) {
        block_[m + i] = o.at(i);
        block_[i] = o.at(m + i);
    }
    // With an odd count the middle element, at index h, belongs to neither half and has to be
    // copied on its own.
    if (n % 2) block_[h] = o.at(h);
}

// dims counts complex elements, not doubles, so the block must hold twice that many. The parts are
// interleaved: 1+2i and 3+4i are stored as 1, 2, 3, 4.
void cRealArray::packComplexOf(const cData* complex, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        block_[2 * i] = complex->realAt(i);
        block_[2 * i + 1] = complex->imagAt(i);
    }
}

// Reverses packComplexOf and reads two doubles for each element counted by dims.
void cRealArray::unpackComplexInto(cData* complex, const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        complex->setRealAt(i, &block_[2 * i]);
        complex->setImagAt(i, &block_[2 * i + 1]);
    }
}
