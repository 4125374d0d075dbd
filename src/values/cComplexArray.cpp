/*
 * Keeps n complex numbers as two parallel blocks, re_ and im_, and carries out writes, assignment,
 * arithmetic, comparison and reductions on them. Operands are read through complexOperand, whose
 * raw blocks feed the quick loops and whose per-element reads serve the general ones. The in-place
 * forms change the array itself; the three-operand forms pass through threeOperand and
 * combineRange into blocks that must already be long enough. The array does not record its length,
 * so the caller's dimensions must match the blocks. Some paths leave an imaginary part or a tail
 * unwritten, and there the destination's earlier contents remain in the result.
 */
#include "values/cComplexArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/complexOperands.h"
#include "values/complexRules.h"
#include "values/numeric/mathCall.h"
#include "values/realBlockHelpers.h"
#include "values/runErrors.h"

using cplx::num;

using realBlock::allocDoubles;
using realBlock::copyDoubles;

namespace {
inline num addN(num a, num b) { return {a.re + b.re, a.im + b.im}; }
inline num subN(num a, num b) { return {a.re - b.re, a.im - b.im}; }
// Both operands arrive by value, so a caller may store the result over either of them. (1 + 2i)(3
// + 4i) gives 1·3 - 2·4 = -5 and 1·4 + 2·3 = 10.
inline num mulN(num a, num b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline double mFmod(double a, double b) { return mathFmod(a, b); }
}  // namespace

// Status is written only on failure, so a caller that judges by it must set it beforehand. Without
// storage both pointers stay null until the blocks are supplied separately, as clone does.
cComplexArray* cComplexArray::make(uint32_t n, bool withStorage, int32_t* status) {
    auto* a = new cComplexArray;
    if (!a) {
        if (status) *status = errMemory;
        return nullptr;
    }
    if (withStorage) {
        a->re_ = allocDoubles(n, true);
        a->im_ = allocDoubles(n, true);
        // One block may exist while the other is missing. The object already owns it, so it goes
        // with the object instead of being freed here.
        if (!a->re_ || !a->im_) {
            a->destroy();
            if (status) *status = errMemory;
            return nullptr;
        }
    }
    return a;
}

// The object owns both blocks, including those handed over by adoptRealBlock and adoptImagBlock,
// so they must come from the heap that globalFree serves.
cComplexArray::~cComplexArray() {
    globalFree(re_);
    globalFree(im_);
}

// ---- domain tests (real parts, except isReal and isImaginary) ----

namespace {
// Stops at the first element that satisfies p. An empty array yields 0, which makes the negated
// tests isReal and isImaginary true for it.
template <typename P>
int32_t anyOf(const double* x, uint32_t n, P p) {
    for (uint32_t i = 0; i < n; ++i)
        if (p(x[i])) return 1;
    return 0;
}
}  // namespace

int32_t cComplexArray::isReal(const uint32_t* dims) const {
    return !anyOf(im_, countOf(dims), [](double y) { return !cplx::zeroBits(y); });
}
int32_t cComplexArray::isImaginary(const uint32_t* dims) const {
    return !anyOf(re_, countOf(dims), [](double x) { return !cplx::zeroBits(x); });
}
int32_t cComplexArray::anyNegative(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return cplx::negBits(x); });
}
int32_t cComplexArray::anyNonPositive(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return cplx::signedHi(x) <= 0; });
}
// The range test is written positively and then negated so that a NaN, which fails both
// comparisons, counts as outside.
int32_t cComplexArray::anyOutsideUnit(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return !(x >= -1.0 && x <= 1.0); });
}
// The ends belong to this test: -1 and 1 count here but not in anyOutsideUnit. A NaN counts in
// both.
int32_t cComplexArray::anyUnitOrBeyond(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return !(x > -1.0 && x < 1.0); });
}
// No negation here, so a NaN does not count as inside. An array can satisfy this and
// anyUnitOrBeyond together, for example with elements 0.5 and 2.
int32_t cComplexArray::anyInsideOpenUnit(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return x > -1.0 && x < 1.0; });
}
int32_t cComplexArray::anyInsideClosedUnit(const uint32_t* dims) const {
    return anyOf(re_, countOf(dims), [](double x) { return x >= -1.0 && x <= 1.0; });
}

// ---- writes ----

void cComplexArray::fillReal(const uint32_t* dims, const double* x) { std::fill_n(re_, countOf(dims), *x); }

// Unlike fillReal, which leaves the imaginary parts alone, this sets both. The value is read as a
// scalar, so a complex array given as value contributes its element 0.
void cComplexArray::fillFrom(const uint32_t* dims, const cData* value) {
    std::fill_n(re_, countOf(dims), value->realValue());
    std::fill_n(im_, countOf(dims), value->imagValue());
}

void cComplexArray::setAtFromElement(uint32_t i, const cData* other, uint32_t j) {
    re_[i] = other->realAt(j);
    im_[i] = other->imagAt(j);
}

// The tables receive the blocks themselves, not copies, and the array goes on owning them. The
// shared counter advances by one per leaf, so successive leaves land in successive slots. A caller
// interested in real parts alone passes a null imagTable.
void cComplexArray::collectLeaves(const uint32_t*, void** realTable, double** imagTable, uint32_t* counter) {
    realTable[*counter] = re_;
    if (imagTable) imagTable[*counter] = im_;
    ++*counter;
}

// ---- life cycle ----

cData* cComplexArray::newLike(const uint32_t* dims, int32_t* status) const {
    // Takes over the length only; the elements of the new array start at zero.
    return make(countOf(dims), true, status);
}

cData* cComplexArray::clone(const uint32_t* dims, int32_t* status) const {
    const uint32_t n = countOf(dims);
    // The shell is made without storage because make would zero-fill blocks that the copies then
    // replace.
    cComplexArray* a = make(0, false, status);
    if (!a) return nullptr;
    // With n = 0 there is nothing to copy, so an empty block is requested instead. The test below
    // reads a null pointer as lack of memory, whichever way the block was obtained.
    a->re_ = n ? copyDoubles(re_, n) : allocDoubles(n, true);
    a->im_ = n ? copyDoubles(im_, n) : allocDoubles(n, true);
    if (!a->re_ || !a->im_) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    return a;
}

void cComplexArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    const uint32_t oldN = countOf(oldDims), newN = countOf(newDims);
    if (oldN == newN) return;
    // Both new blocks are made before either old one goes, so a failure leaves the array as it
    // was instead of with blocks of two lengths.
    double* re = allocDoubles(newN, true);
    double* im = allocDoubles(newN, true);
    if (!re || !im) {
        globalFree(re);
        globalFree(im);
        if (status) *status = errMemory;
        return;
    }
    // Only the common part is carried over. Growing from 3 to 5 copies elements 0 to 2 and leaves
    // 3 and 4 at the zeros of the new blocks; shrinking from 5 to 3 drops the last two.
    const uint32_t keep = std::min(oldN, newN);
    if (keep && re_) std::memcpy(re, re_, sizeof(double) * keep);
    if (keep && im_) std::memcpy(im, im_, sizeof(double) * keep);
    globalFree(re_);
    globalFree(im_);
    re_ = re;
    im_ = im;
}

// ---- assignment ----

void cComplexArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    // Without a mask and with a block of doubles as source, whole blocks are moved; otherwise each
    // element is read through the operand. Other must supply n elements or be a scalar.
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    const uint8_t* m = maskBytes(mask);
    // A mask that yields no bytes selects nothing, so the array stays unchanged. Falling through
    // would treat it as no mask and overwrite every element.
    if (mask && !m) return;
    if (!mask && o.re) {
        if (o.re != re_) std::memmove(re_, o.re, sizeof(double) * n);
        if (o.im) {
            if (o.im != im_) std::memmove(im_, o.im, sizeof(double) * n);
        } else {
            // A real source has no imaginary block. The old imaginary parts must be cleared, or
            // they would survive the assignment.
            std::fill_n(im_, n, 0.0);
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (m && !maskSelects(m, i, sel)) continue;
        re_[i] = o.reAt(i);
        im_[i] = o.imAt(i);
    }
}

void cComplexArray::assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask,
                                cMaskSelect sel) {
    // Source and target are indexed differently: the source from 0, the target and the mask from
    // start. With start 2 and count 3, source elements 0 to 2 go to 2 to 4 under mask bytes 2 to
    // 4. The caller keeps start + count within the blocks.
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    cComplexOperand o = complexOperand(other);
    // A scalar source fills the one element at start, whatever count says.
    if (!o.array) {
        if (!m || maskSelects(m, start, sel)) {
            re_[start] = o.scalar.re;
            im_[start] = o.scalar.im;
        }
        return;
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (m && !maskSelects(m, start + k, sel)) continue;
        re_[start + k] = o.reAt(k);
        im_[start + k] = o.imAt(k);
    }
}

void cComplexArray::release(const uint32_t*) {
    globalFree(re_);
    globalFree(im_);
    // The pointers are cleared so that hasStorage reports false and the destructor does not free
    // the same blocks a second time.
    re_ = im_ = nullptr;
}

void cComplexArray::zero(const uint32_t* dims) {
    // Each block is tested by itself because an array without storage, or after release, has null
    // pointers here.
    if (re_) std::fill_n(re_, countOf(dims), 0.0);
    if (im_) std::fill_n(im_, countOf(dims), 0.0);
}

void cComplexArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    for (uint32_t i = 0; i < n; ++i)
        if (!m || maskSelects(m, i, sel)) re_[i] = im_[i] = 0.0;
}

// Treats the divisor as missing and divides by zero on purpose. Under IEEE rules 3 becomes
// +infinity, -2 becomes -infinity and 0 becomes NaN. Without a real block from other, the array's
// own real parts are the dividends.
void cComplexArray::divideByMissing(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    const double* src = other ? other->realBlock() : nullptr;
    const double zeroDivisor = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        // The imaginary part repeats the real quotient; the imaginary part of the dividend plays
        // no role. The tail of threeOperand follows the same rule for division.
        re_[i] = (src ? src[i] : re_[i]) / zeroDivisor;
        im_[i] = re_[i];
    }
}

// ---- in-place arithmetic ----

void cComplexArray::addAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    // Real and imaginary blocks are summed in separate loops. A real operand has no imaginary
    // block, so im_ needs no work at all.
    if (o.re) {
        for (uint32_t i = 0; i < n; ++i) re_[i] += o.re[i];
        if (o.im)
            for (uint32_t i = 0; i < n; ++i) im_[i] += o.im[i];
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        re_[i] += o.reAt(i);
        im_[i] += o.imAt(i);
    }
}

void cComplexArray::subAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    if (o.re) {
        for (uint32_t i = 0; i < n; ++i) re_[i] -= o.re[i];
        if (o.im)
            for (uint32_t i = 0; i < n; ++i) im_[i] -= o.im[i];
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        re_[i] -= o.reAt(i);
        im_[i] -= o.imAt(i);
    }
}

void cComplexArray::mulAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    // Scaling each part replaces the full product, which would multiply by an imaginary part of 0
    // and turn an infinite part into NaN.
    if (o.array && !o.im) {
        // A real factor scales both parts.
        for (uint32_t i = 0; i < n; ++i) {
            const double f = o.reAt(i);
            re_[i] *= f;
            im_[i] *= f;
        }
        return;
    }
    if (o.re && o.im) {
        double* xr = re_;
        double* xi = im_;
        const double* br = o.re;
        const double* bi = o.im;
        for (uint32_t i = 0; i < n; ++i) {
            // All four parts are read before either is written, so the array may be multiplied by
            // itself. For 1 + 2i squared, storing the real part -3 first would spoil the imaginary
            // part, which should come to 2 + 2 = 4.
            const double x = xr[i], y = xi[i], u = br[i], v = bi[i];
            xr[i] = x * u - y * v;
            xi[i] = x * v + y * u;
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const num r = mulN({re_[i], im_[i]}, o.at(i));
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

void cComplexArray::divAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    // A real divisor acts on each part alone, so a zero divisor gives an infinity or NaN for each
    // part by its own value.
    if (o.array && !o.im) {
        for (uint32_t i = 0; i < n; ++i) {
            const double f = o.reAt(i);
            re_[i] /= f;
            im_[i] /= f;
        }
        return;
    }
    if (o.re && o.im) {
        // Smith's rule with both branches computed and one selected: the same results without
        // a data-dependent branch in the loop.
        double* xr = re_;
        double* xi = im_;
        const double* br = o.re;
        const double* bi = o.im;
        for (uint32_t i = 0; i < n; ++i) {
            const double x = xr[i], y = xi[i], u = br[i], v = bi[i];
            // The larger part of the divisor becomes p, so |r| stays at most 1 and u² + v² is
            // never formed, which could overflow. For (1 + 2i) / (3 + 4i): p = 4, q = 3, r = 0.75,
            // t = 1 / 6.25 = 0.16, giving (0.75 + 2)·0.16 = 0.44 and (1.5 - 1)·0.16 = 0.08.
            const bool first = std::fabs(v) <= std::fabs(u);
            const double p = first ? u : v, q = first ? v : u;
            const double r = q / p, t = 1.0 / (p + q * r);
            xr[i] = first ? (x + y * r) * t : (x * r + y) * t;
            xi[i] = first ? (y - x * r) * t : (y * r - x) * t;
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const num r = cplx::divide({re_[i], im_[i]}, o.at(i));
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

void cComplexArray::modAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        // Only the real part of the divisor counts, and it is applied to both parts. The divisor
        // is read before re_[i] is written, which matters when other is this array.
        const double u = o.reAt(i);
        re_[i] = mFmod(re_[i], u);
        im_[i] = mFmod(im_[i], u);
    }
}

void cComplexArray::powAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        // The last argument is true here but false in the three-operand and broadcast forms, so
        // the three cannot be merged without regard to it.
        const num r = cplx::power({re_[i], im_[i]}, o.at(i), true);
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

// ---- three-operand arithmetic ----

namespace {
enum class cop { add, sub, mul, div, mod, pow };

inline num combine(cop op, num a, num b) {
    switch (op) {
        case cop::add: return addN(a, b);
        case cop::sub: return subN(a, b);
        case cop::mul: return mulN(a, b);
        case cop::div: return cplx::divide(a, b);
        // The imaginary part of b is ignored, as in modAssign: 7 + 5i mod 3 + 9i gives 1 + 2i.
        case cop::mod: return {mFmod(a.re, b.re), mFmod(a.im, b.re)};
        case cop::pow: return cplx::power(a, b, false);
    }
    return a;
}

// r = a op b over i < n, with block loops for the common array cases.
void combineRange(cop op, double* rr, double* ri, const cComplexOperand& A, const cComplexOperand& B, uint32_t n) {
    // Addition and subtraction handle the parts independently, so each part gets a loop without
    // per-element operand tests. If neither operand has an imaginary block, ri is not written and
    // the destination must already hold the wanted values, such as the zeros from make.
    if ((op == cop::add || op == cop::sub) && A.re && B.re) {
        const double* ar = A.re;
        const double* br = B.re;
        if (op == cop::add)
            for (uint32_t i = 0; i < n; ++i) rr[i] = ar[i] + br[i];
        else
            for (uint32_t i = 0; i < n; ++i) rr[i] = ar[i] - br[i];
        const double* ai = A.im;
        const double* bi = B.im;
        if (ai && bi) {
            if (op == cop::add)
                for (uint32_t i = 0; i < n; ++i) ri[i] = ai[i] + bi[i];
            else
                for (uint32_t i = 0; i < n; ++i) ri[i] = ai[i] - bi[i];
        } else if (ai) {
            // memmove, because the destination may be the operand's own block.
            std::memmove(ri, ai, sizeof(double) * n);
        } else if (bi) {
            if (op == cop::add) std::memmove(ri, bi, sizeof(double) * n);
            else for (uint32_t i = 0; i < n; ++i) ri[i] = -bi[i];
        }
        return;
    }
    if (op == cop::mul && A.re && A.im && B.re && B.im) {
        const double* ar = A.re;
        const double* ai = A.im;
        const double* br = B.re;
        const double* bi = B.im;
        for (uint32_t i = 0; i < n; ++i) {
            const double x = ar[i], y = ai[i], u = br[i], v = bi[i];
            rr[i] = x * u - y * v;
            ri[i] = x * v + y * u;
        }
        return;
    }
    // Scalars, operands without a block of doubles and the remaining operators come through here.
    // Both elements are read before the result is stored.
    for (uint32_t i = 0; i < n; ++i) {
        const num r = combine(op, A.at(i), B.at(i));
        rr[i] = r.re;
        ri[i] = r.im;
    }
}

void threeOperand(cop op, double* rr, double* ri, const cData* a, const cData* b, const uint32_t* aDims,
                  const uint32_t* bDims) {
    // A null dimension pointer marks its operand as a scalar, and complexOperand is told so. Two
    // scalars give a single result in element 0.
    cComplexOperand A = complexOperand(a, !aDims), B = complexOperand(b, !bDims);
    if (!aDims && !bDims) {
        const num r = combine(op, A.scalar, B.scalar);
        rr[0] = r.re;
        ri[0] = r.im;
        return;
    }
    const uint32_t na = countOf(aDims), nb = countOf(bDims);
    // A scalar exponent of exactly zero is taken out before the general power, and the imaginary
    // parts are set to 0. The same rule serves elements of a beyond the end of b.
    if (op == cop::pow && !bDims && B.scalar.re == 0.0 && B.scalar.im == 0.0) {
        // Every element takes the missing-exponent rule.
        for (uint32_t i = 0; i < na; ++i) {
            rr[i] = cplx::missingPower(A.reAt(i), A.imAt(i));
            ri[i] = 0.0;
        }
        return;
    }
    if (!aDims) return combineRange(op, rr, ri, A, B, nb);
    if (!bDims) return combineRange(op, rr, ri, A, B, na);
    // Arrays of different lengths are combined over the common part, then the longer one's tail
    // follows a rule for each operator. With 5 and 3 elements, 0 to 2 are combined and 3 and 4 are
    // tail.
    const uint32_t m = std::min(na, nb);
    combineRange(op, rr, ri, A, B, m);
    const double zeroDivisor = 0.0;
    for (uint32_t i = m; i < na; ++i) {
        switch (op) {
            case cop::add:
            case cop::sub:
                rr[i] = A.reAt(i);
                ri[i] = A.imAt(i);
                break;
            case cop::div:
                rr[i] = ri[i] = A.reAt(i) / zeroDivisor;
                break;
            case cop::pow:
                rr[i] = cplx::missingPower(A.reAt(i), A.imAt(i));
                ri[i] = 0.0;
                break;
            // Multiplication and mod have no rule for a missing partner, so the tail keeps what
            // the destination held.
            default: return;
        }
    }
    // Runs only when b is the longer one. Its tail is copied for addition and negated for
    // subtraction, as if a were 0 there; for the other operators it stays unwritten.
    for (uint32_t i = m; i < nb; ++i) {
        switch (op) {
            case cop::add:
                rr[i] = B.reAt(i);
                ri[i] = B.imAt(i);
                break;
            case cop::sub:
                rr[i] = -B.reAt(i);
                ri[i] = -B.imAt(i);
                break;
            default: return;
        }
    }
}
}  // namespace

void cComplexArray::add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::add, re_, im_, a, b, aDims, bDims);
}
void cComplexArray::sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::sub, re_, im_, a, b, aDims, bDims);
}
void cComplexArray::mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::mul, re_, im_, a, b, aDims, bDims);
}
void cComplexArray::div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::div, re_, im_, a, b, aDims, bDims);
}
void cComplexArray::mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::mod, re_, im_, a, b, aDims, bDims);
}
void cComplexArray::pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    threeOperand(cop::pow, re_, im_, a, b, aDims, bDims);
}

// ---- broadcast element arithmetic: z[i] = a[j] op b[i] ----

void cComplexArray::elementAdd(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    // The element is copied out before the loop, so writing z cannot change it even when a is this
    // array.
    const num s{a->realAt(j), a->imagAt(j)};
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < count; ++i) {
        // A zero real part passes the element through instead of adding, which keeps a negative
        // zero: 0.0 + -0.0 would give +0.0.
        re_[i] = s.re == 0.0 ? B.reAt(i) : s.re + B.reAt(i);
        // If neither side contributes an imaginary part, im_[i] is left alone and must have been
        // set by the caller.
        if (s.im != 0.0) im_[i] = s.im + B.imAt(i);
        else if (B.im) im_[i] = B.im[i];
    }
}

void cComplexArray::elementSub(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    const num s{a->realAt(j), a->imagAt(j)};
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < count; ++i) {
        // A zero real part negates the element directly, so 0 minus 0 gives -0.0 where the
        // subtraction would give +0.0.
        re_[i] = s.re == 0.0 ? -B.reAt(i) : s.re - B.reAt(i);
        if (s.im != 0.0) im_[i] = s.im - B.imAt(i);
        else if (B.im) im_[i] = -B.im[i];
    }
}

void cComplexArray::elementMul(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    const num s{a->realAt(j), a->imagAt(j)};
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < count; ++i) {
        // Without an imaginary block both parts are scaled. For an element of infinity + 1i times
        // 2 this gives infinity + 2i, while the full product would form infinity·0 and make the
        // imaginary part NaN.
        const num r = B.im ? mulN(s, B.at(i)) : num{s.re * B.reAt(i), s.im * B.reAt(i)};
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

void cComplexArray::elementDiv(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    const num s{a->realAt(j), a->imagAt(j)};
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < count; ++i) {
        const num r = B.im ? cplx::divide(s, B.at(i)) : num{s.re / B.reAt(i), s.im / B.reAt(i)};
        re_[i] = r.re;
        im_[i] = r.im;
    }
}

void cComplexArray::elementPow(const cData* a, uint32_t j, const cData* b, uint32_t count) {
    const num s{a->realAt(j), a->imagAt(j)};
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < count; ++i) {
        const num e = B.at(i);
        const num r = cplx::power(s, e, false);
        re_[i] = r.re;
        // The real route writes only the real part.
        const bool realRoute = s.im == 0.0 && e.im == 0.0 && !(s.re < 0.0 && std::floor(e.re) != e.re);
        // This test has to agree with the choice made in cplx::power. (-2)^3 has an integer
        // exponent and counts as real, so im_[i] keeps its value; (-8)^0.5 has a negative base and
        // a fractional exponent, so its imaginary part is stored.
        if (!realRoute) im_[i] = r.im;
    }
}

// ---- products, factorial, negation ----

void cComplexArray::matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) {
    // Side 1 is row vector times matrix: column i of b is weighted by the elements of a. For a =
    // (1, 2) and rows (3, 4) and (5, 6) the result is (1·3 + 2·5, 1·4 + 2·6) = (13, 16).
    if (side == 1) {
        const uint32_t na = countOf(aDims), cols = bDims ? bDims[1] : 0;
        cComplexOperand A = complexOperand(a);
        for (uint32_t i = 0; i < cols; ++i) {
            num s;
            for (uint32_t j = 0; j < na; ++j) {
                // The matrix is reached row by row. An absent row adds nothing to the sum, and a
                // real row reads with imaginary part 0.
                const cData* row = b->elementValue(j);
                if (row) s = addN(s, mulN(A.at(j), {row->realAt(i), row->imagBlock() ? row->imagAt(i) : 0.0}));
            }
            re_[i] = s.re;
            im_[i] = s.im;
        }
        return;
    }
    // Otherwise each row of a is multiplied by the vector b. The result must not share blocks with
    // b, since b is read again for each row after earlier results have been stored.
    const uint32_t rows = countOf(aDims), nb = countOf(bDims);
    cComplexOperand B = complexOperand(b);
    for (uint32_t i = 0; i < rows; ++i) {
        num s;
        if (const cData* row = a->elementValue(i)) {
            cComplexOperand R = complexOperand(row);
            for (uint32_t k = 0; k < nb; ++k) s = addN(s, mulN(R.at(k), B.at(k)));
        }
        re_[i] = s.re;
        im_[i] = s.im;
    }
}

void cComplexArray::factorial(const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        num z{re_[i], im_[i]};
        // When the function reports false the element keeps its old value.
        if (cplx::factorial(z, status)) {
            re_[i] = z.re;
            im_[i] = z.im;
        }
    }
}

void cComplexArray::factorialOf(const cData* other, const uint32_t* dims, int32_t* status) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        num z = o.at(i);
        // The return value is not needed here: z starts as the operand's element, and whatever it
        // holds afterwards is stored, because the destination has no earlier value worth keeping.
        cplx::factorial(z, status);
        re_[i] = z.re;
        im_[i] = z.im;
    }
}

void cComplexArray::negate(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        re_[i] = -re_[i];
        im_[i] = -im_[i];
    }
}

void cComplexArray::negateOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        re_[i] = -o.reAt(i);
        im_[i] = -o.imAt(i);
    }
}

void cComplexArray::conj(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) im_[i] = -im_[i];
}

void cComplexArray::conjOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    cComplexOperand o = complexOperand(other);
    for (uint32_t i = 0; i < n; ++i) {
        re_[i] = o.reAt(i);
        im_[i] = -o.imAt(i);
    }
}

// ---- sign tests, comparisons, search, reductions ----

int32_t cComplexArray::isPositiveAt(uint32_t i) const { return cplx::isPositive({re_[i], im_[i]}); }
// Defined as not negative, so a value that cplx regards as neither positive nor negative passes
// both this test and isNonPositiveAt.
int32_t cComplexArray::isNonNegativeAt(uint32_t i) const { return !cplx::isNegative({re_[i], im_[i]}); }
int32_t cComplexArray::isNegativeAt(uint32_t i) const { return cplx::isNegative({re_[i], im_[i]}); }
int32_t cComplexArray::isNonPositiveAt(uint32_t i) const { return !cplx::isPositive({re_[i], im_[i]}); }
int32_t cComplexArray::isZeroAt(uint32_t i) const { return cplx::isZero({re_[i], im_[i]}); }
int32_t cComplexArray::isNonZeroAt(uint32_t i) const { return !cplx::isZero({re_[i], im_[i]}); }

// Each use defines a pair: the plain name compares element 0 with the scalar value of o, and the
// At form compares element i with element i of o. A cplx function of the same name must exist.
#define CCA_COMPARE(name)                                                                              \
    int32_t cComplexArray::name(const cData* o) const {                                                \
        return cplx::name({re_[0], im_[0]}, {o->realValue(), o->imagValue()});                         \
    }                                                                                                  \
    int32_t cComplexArray::name##At(const cData* o, uint32_t i) const {                                \
        return cplx::name({re_[i], im_[i]}, {o->realAt(i), o->imagAt(i)});                             \
    }
CCA_COMPARE(greater)
CCA_COMPARE(greaterEqual)
CCA_COMPARE(less)
CCA_COMPARE(lessEqual)
CCA_COMPARE(equal)
CCA_COMPARE(notEqual)
#undef CCA_COMPARE

int32_t cComplexArray::contains(const cData* other, const uint32_t* dims) const {
    // Plain equality of both parts: a negative zero equals zero, and a NaN is never found. locate
    // allows a small difference instead, so the two can disagree about the same value.
    const double x = other->realValue(), y = other->imagValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (re_[i] == x && im_[i] == y) return 1;
    return 0;
}

namespace {
// The difference is measured relative to the wanted value, which is why a wanted zero needs its
// own test. Wanting 1.5, the next double above it differs by 2.22e-16, a ratio of 1.48e-16, and
// matches; wanting 1, the next one above has a ratio equal to the limit and does not.
inline bool partMatches(double want, double have) {
    if (want == 0.0) return cplx::hi(have) == 0;
    return std::fabs((want - have) / want) < 2.220446049250313e-16;
}
}  // namespace

// Returns the first match. The length n means not found, so a caller must compare with it before
// using the result as an index.
uint32_t cComplexArray::locate(const uint32_t* dims, const cData* x) const {
    const double u = x->realValue(), v = x->imagValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (partMatches(u, re_[i]) && partMatches(v, im_[i])) return i;
    return n;
}

uint32_t cComplexArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    const uint32_t i = locate(dims, x);
    if (index) *index = i;
    return i;
}

// Adds to what result already holds, so several leaves can be summed into one value; the caller
// sets it to 0 first for a plain sum.
void cComplexArray::sumInto(const uint32_t* dims, cData* result) const {
    double sr = 0.0, si = 0.0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        sr += re_[i];
        si += im_[i];
    }
    const double r = result->realValue() + sr, im = result->imagValue() + si;
    result->setReal(r);
    result->setImag(im);
}

// The product continues from the value in result, which must start at 1 for a plain product. From
// 1, the elements 1 + 2i and 3 + 4i lead to 1 + 2i and then -5 + 10i. An empty array leaves the
// value as it was.
void cComplexArray::productInto(const uint32_t* dims, cData* result) const {
    num p{result->realValue(), result->imagValue()};
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) p = mulN(p, {re_[i], im_[i]});
    result->setReal(p.re);
    result->setImag(p.im);
}
