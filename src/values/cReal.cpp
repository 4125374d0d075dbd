/*
 * Computes the operations of a value that holds one double, x_. In-place forms change x_ itself;
 * the Of and two-operand forms read their operands through the virtual accessors of cData, so
 * these may be of another kind, and store the result in x_. The shape arguments matter only to
 * matMul, since a scalar has no dimensions. Ordering, rounding, factorial and the elementary
 * functions are handed to realOrder and realRules.
 */
#include "values/cReal.h"

#include <cmath>
#include <numbers>

#include "values/complexRules.h"
#include "values/numeric/mathCall.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/realRules.h"
#include "values/runErrors.h"

namespace {

using cplx::hi;
using cplx::signedHi;

using realOrder::eq;
using realOrder::ge;
using realOrder::gt;
using realOrder::le;
using realOrder::lt;
using realOrder::ne;

inline double mFmod(double a, double b) { return mathFmod(a, b); }
inline double mPow(double a, double b) { return mathCall([=] { return std::pow(a, b); }); }
// Works in long double and rounds to double once, at the end. The order is y, then x, as in
// std::atan2.
inline double mAtan2(double y, double x) {
    return static_cast<double>(mathCall([=] { return std::atan2(static_cast<long double>(y), static_cast<long double>(x)); }));
}

// No mask allows the write. Otherwise the mask's truth must match the selection: a mask of 0
// blocks onTrue and lets the opposite selection through.
inline bool maskAllows(const cData* mask, cMaskSelect sel) {
    return !mask || (mask->boolValue() != 0) == (sel == cMaskSelect::onTrue);
}

}  // namespace

// The probe must be a complete cReal, so that its first word is the one real values carry. The
// word is copied with memcpy because reading the object through a pointer of another type would
// break the aliasing rules.
const void* cReal::firstWord() {
    const cReal probe(0.0);
    const void* word;
    std::memcpy(&word, static_cast<const void*>(&probe), sizeof word);
    return word;
}
const void* const cReal::realWord = cReal::firstWord();

// *status is written only on failure, so the caller must set it beforehand.
cReal* cReal::make(double x, int32_t* status) {
    auto* r = new cReal(x);
    if (!r) *status = errMemory;
    return r;
}

cData* cReal::newLike(const uint32_t*, int32_t* status) const { return make(0.0, status); }
cData* cReal::clone(const uint32_t*, int32_t* status) const { return make(x_, status); }

// Looks at the sign bit alone, so -0.0 counts as negative.
int32_t cReal::anyNegative(const uint32_t*) const { return std::signbit(x_); }
// Only the upper 32 bits are tested: a positive subnormal such as 5e-324 has zeros there and
// counts as not positive.
int32_t cReal::anyNonPositive(const uint32_t*) const { return signedHi(x_) <= 0; }
// Written as a negation so that NaN, which fails both comparisons, counts as outside. The limits 1
// and -1 are inside here but count as reached in the next test.
int32_t cReal::anyOutsideUnit(const uint32_t*) const { return !(x_ <= 1.0 && x_ >= -1.0); }
int32_t cReal::anyUnitOrBeyond(const uint32_t*) const { return !(x_ < 1.0 && x_ > -1.0); }
int32_t cReal::anyInsideOpenUnit(const uint32_t*) const { return x_ > -1.0 && x_ < 1.0; }
int32_t cReal::anyInsideClosedUnit(const uint32_t*) const { return x_ >= -1.0 && x_ <= 1.0; }

void cReal::assignMasked(const cData* other, const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (maskAllows(mask, sel)) x_ = other->realValue();
}
void cReal::zeroMasked(const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (maskAllows(mask, sel)) x_ = 0.0;
}

void cReal::addAssign(const cData* o, const uint32_t*) { x_ += o->realValue(); }
// Both operands are read before x_ is written, so either may be this same object. The other
// arithmetic forms rely on this too.
void cReal::add(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = a->realValue() + b->realValue(); }
void cReal::subAssign(const cData* o, const uint32_t*) { x_ -= o->realValue(); }
void cReal::sub(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = a->realValue() - b->realValue(); }
void cReal::mulAssign(const cData* o, const uint32_t*) { x_ *= o->realValue(); }
void cReal::mul(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = a->realValue() * b->realValue(); }
void cReal::divAssign(const cData* o, const uint32_t*) { x_ /= o->realValue(); }
void cReal::div(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = a->realValue() / b->realValue(); }
void cReal::modAssign(const cData* o, const uint32_t*) { x_ = mFmod(x_, o->realValue()); }
void cReal::mod(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = mFmod(a->realValue(), b->realValue()); }
void cReal::powAssign(const cData* o, const uint32_t*) { x_ = mPow(x_, o->realValue()); }
void cReal::pow(const cData* a, const cData* b, const uint32_t*, const uint32_t*) { x_ = mPow(a->realValue(), b->realValue()); }

// The inner product of two vectors: (1, 2, 3) and (4, 5, 6) give 4 + 10 + 18 = 32. The length
// comes from a's dimensions, or from b's when a has none, so the other operand must supply at
// least that many elements. With neither, the result is 0.
void cReal::matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t) {
    const uint32_t n = aDims ? aDims[0] : (bDims ? bDims[0] : 0);
    const double* pa = a->realBlock();
    const double* pb = b->realBlock();
    double s = 0.0;
    if (pa && pb) {
        for (uint32_t i = 0; i < n; ++i) s += pa[i] * pb[i];
    } else {
        // Taken when either operand has no plain block of doubles; each element then costs two
        // virtual calls.
        for (uint32_t i = 0; i < n; ++i) s += a->realAt(i) * b->realAt(i);
    }
    x_ = s;
}

void cReal::factorial(const uint32_t*, int32_t* status) { realRules::factorial(x_, status); }
// The rule works in place, hence the copy. x_ receives the outcome whatever the status says.
void cReal::factorialOf(const cData* other, const uint32_t*, int32_t* status) {
    double v = other->realValue();
    realRules::factorial(v, status);
    x_ = v;
}

// In this group of tests the index is ignored, as a scalar has the same value at each position.
int32_t cReal::isPositiveAt(uint32_t) const { return signedHi(x_) > 0; }
int32_t cReal::isNonNegativeAt(uint32_t) const { return signedHi(x_) >= 0; }
int32_t cReal::isNegativeAt(uint32_t) const { return signedHi(x_) < 0; }
int32_t cReal::isNonPositiveAt(uint32_t) const { return signedHi(x_) <= 0; }
int32_t cReal::isZeroAt(uint32_t) const { return signedHi(x_) == 0; }
int32_t cReal::isNonZeroAt(uint32_t) const { return signedHi(x_) != 0; }

// These must stay on realOrder: against a NaN, greater and equal give 1 here, where the bare
// operators would give 0.
int32_t cReal::greater(const cData* o) const { return gt(x_, o->realValue()); }
int32_t cReal::greaterAt(const cData* o, uint32_t i) const { return gt(x_, o->realAt(i)); }
int32_t cReal::greaterEqual(const cData* o) const { return ge(x_, o->realValue()); }
int32_t cReal::greaterEqualAt(const cData* o, uint32_t i) const { return ge(x_, o->realAt(i)); }
int32_t cReal::less(const cData* o) const { return lt(x_, o->realValue()); }
int32_t cReal::lessAt(const cData* o, uint32_t i) const { return lt(x_, o->realAt(i)); }
int32_t cReal::lessEqual(const cData* o) const { return le(x_, o->realValue()); }
int32_t cReal::lessEqualAt(const cData* o, uint32_t i) const { return le(x_, o->realAt(i)); }
int32_t cReal::equal(const cData* o) const { return eq(x_, o->realValue()); }
int32_t cReal::equalAt(const cData* o, uint32_t i) const { return eq(x_, o->realAt(i)); }
int32_t cReal::notEqual(const cData* o) const { return ne(x_, o->realValue()); }
int32_t cReal::notEqualAt(const cData* o, uint32_t i) const { return ne(x_, o->realAt(i)); }

// A negative value by its upper bits: -0.0 and the tiniest negative subnormals do not count.
void cReal::abs(const uint32_t*) {
    if (hi(x_) > 0x80000000u) x_ = -x_;
}
// Unlike abs, this tests by value, so fabs also turns -0.0 into 0.0.
void cReal::absOf(const cData* other, const uint32_t*) {
    const double re = other->realValue(), im = other->imagValue();
    if (im == 0.0) {
        x_ = std::fabs(re);
    } else {
        // Where long double has the wider range, the squares do not overflow: parts 3e200 and
        // 4e200 give 5e200, though their squares exceed a double.
        const long double r = re, i = im;
        x_ = static_cast<double>(std::sqrt(r * r + i * i));
    }
}
void cReal::abs2(const uint32_t*) { x_ = x_ * x_; }
void cReal::abs2Of(const cData* other, const uint32_t*) {
    const double re = other->realValue(), im = other->imagValue();
    x_ = im == 0.0 ? re * re : re * re + im * im;
}
void cReal::phase(const uint32_t*) { x_ = hi(x_) > 0x80000000u ? std::numbers::pi : 0.0; }
void cReal::phaseOf(const cData* other, const uint32_t*) {
    const double re = other->realValue(), im = other->imagValue();
    // The angle of 0 is 0; the target may be a reused temporary holding an older value.
    x_ = re == 0.0 && im == 0.0 ? 0.0 : mAtan2(im, re);
}
// When neither branch applies x_ stays as it is, so zeros and the tiniest subnormals are not
// turned into 1 or -1.
void cReal::sign(const uint32_t*) {
    if (hi(x_) > 0x80000000u)
        x_ = -1.0;
    else if (signedHi(x_) > 0)
        x_ = 1.0;
}
void cReal::signOf(const cData* other, const uint32_t*) {
    const double v = other->realValue();
    // The test v != v is true only for NaN, which therefore gives -1.
    if (v < 0.0 || v != v)
        x_ = -1.0;
    else if (v > 0.0)
        x_ = 1.0;
    else
        x_ = v;  // a zero stays zero; the target may be a reused temporary holding an older value
}

void cReal::round(const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::round, x_, s); }
void cReal::roundOf(const cData* o, const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::round, o->realValue(), s); }
void cReal::floor(const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::floor, x_, s); }
void cReal::floorOf(const cData* o, const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::floor, o->realValue(), s); }
void cReal::ceil(const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::ceil, x_, s); }
void cReal::ceilOf(const cData* o, const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::ceil, o->realValue(), s); }
void cReal::trunc(const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::trunc, x_, s); }
void cReal::truncOf(const cData* o, const uint32_t*, double s) { x_ = realRules::roundTo(cplx::roundKind::trunc, o->realValue(), s); }

namespace {
// The Of forms' rule: acot tests the operand by value (so -0.0 counts as zero too).
double elementaryOfOperand(cplx::fn f, double v) {
    // Zero is answered here and does not reach the shared rule; other operands get the same rule
    // as the in-place forms.
    return f == cplx::fn::acot && v == 0.0 ? std::numbers::pi / 2 : realRules::elementary(f, v);
}
}  // namespace

// Each table entry defines an in-place member and its Of form, so its name must also be an
// enumerator of cplx::fn.
#define CAV_ELEMENTARY(name)                                                             \
    void cReal::name(const uint32_t*) { x_ = realRules::elementary(cplx::fn::name, x_); } \
    void cReal::name##Of(const cData* o, const uint32_t*) { x_ = elementaryOfOperand(cplx::fn::name, o->realValue()); }
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY

// x_ is the y coordinate and the operand the x: 1 with -1 gives three quarters of pi.
void cReal::atan2(const cData* o, const uint32_t*) { x_ = mAtan2(x_, o->realValue()); }
void cReal::atan2Of(const cData* a, const cData* b, const uint32_t*, const uint32_t*) {
    x_ = mAtan2(a->realValue(), b->realValue());
}
// The old value is the scale: a drawn fraction of 0.25 turns 10 into 2.5.
void cReal::rand(const uint32_t*) { x_ = x_ * realRules::nextRandomFraction(); }
void cReal::randOf(const cData* o, const uint32_t*) { x_ = o->realValue() * realRules::nextRandomFraction(); }

void cReal::erf(const uint32_t*) { x_ = erfReal(x_); }
void cReal::erfOf(const cData* o, const uint32_t*) { x_ = erfReal(o->realValue()); }
void cReal::gamma(const uint32_t*) { x_ = gammaReal(x_); }
void cReal::gammaOf(const cData* o, const uint32_t*) { x_ = gammaReal(o->realValue()); }
void cReal::gammaLn(const uint32_t*) { x_ = gammaLnReal(x_); }
void cReal::gammaLnOf(const cData* o, const uint32_t*) { x_ = gammaLnReal(o->realValue()); }
// The array routine runs on a block of one, with x_ as both input and output.
void cReal::besselJ(int32_t order, const uint32_t*) { besselJnArray(order, &x_, &x_, 1); }
void cReal::besselJOf(int32_t order, const cData* o, const uint32_t*) {
    const double v = o->realValue();
    besselJnArray(order, &v, &x_, 1);
}
void cReal::besselY(int32_t order, const uint32_t*) { besselYnArray(order, &x_, &x_, 1); }
void cReal::besselYOf(int32_t order, const cData* o, const uint32_t*) {
    const double v = o->realValue();
    besselYnArray(order, &v, &x_, 1);
}

// Centres a span of the given width on x_: for 5 and width 2, lo is 4 and hi is 2 + 4 = 6. The
// upper end is built from lo, so lo must be stored first.
void cReal::minMaxWidened(const uint32_t*, const cData* widths, const uint32_t*, double* lo, double* hi) const {
    const double w = widths->realValue();
    *lo = x_ - w * 0.5;
    *hi = w + *lo;
}
