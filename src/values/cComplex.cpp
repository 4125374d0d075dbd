/*
 * Implements a value that is one complex number, kept as two doubles with the real part in z_[0]
 * and the imaginary part in z_[1]. Operations typically come as a pair: one form transforms the
 * stored number, the other computes from operands read through the cData interface and stores the
 * result here. Most follow the same path: gather the parts into a num, call a rule from cplx or a
 * numeric routine, write both parts back. Dimensions describe vector or matrix operands and are
 * otherwise ignored. Failures are reported through status, which callers may pass as null in the
 * code that writes it here.
 */
#include "values/cComplex.h"

#include <cmath>
#include <cstring>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/complexRules.h"
#include "values/elementText.h"
#include "values/numeric/interpolation.h"
#include "values/numeric/linearAlgebra.h"
#include "values/numeric/mathCall.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/randomGenerator.h"
#include "values/realRules.h"
#include "values/runErrors.h"

using cplx::num;

namespace {
inline num valueOf(const cData* d) { return {d->realValue(), d->imagValue()}; }
inline num elementOf(const cData* d, uint32_t i) { return {d->realAt(i), d->imagAt(i)}; }
inline uint32_t upper(double d) { return cplx::hi(d); }
}  // namespace

// Status is written on failure and left alone on success, so an earlier error in it survives;
// callers such as clone test the pointer instead.
cComplex* cComplex::make(int32_t* status) {
    auto* z = new cComplex;
    if (!z && status) *status = errMemory;
    return z;
}

cData* cComplex::newLike(const uint32_t*, int32_t* status) const { return make(status); }

cData* cComplex::clone(const uint32_t*, int32_t* status) const {
    cComplex* z = make(status);
    // Copying the bytes keeps both parts bit for bit, including a negative zero.
    if (z) std::memcpy(z->z_, z_, sizeof z_);
    return z;
}

// ---- domain tests: the real part only, except isReal and isImaginary ----

int32_t cComplex::isReal(const uint32_t*) const { return upper(z_[1]) == 0; }
int32_t cComplex::isImaginary(const uint32_t*) const { return upper(z_[0]) == 0; }
// Tests the sign bit rather than comparing with zero, so -0.0 counts as negative.
int32_t cComplex::anyNegative(const uint32_t*) const { return std::signbit(z_[0]) ? 1 : 0; }
int32_t cComplex::anyNonPositive(const uint32_t*) const { return cplx::signedHi(z_[0]) <= 0; }
// The range test is negated rather than written as two outside comparisons, so a NaN counts as
// outside. At exactly 1.0 this gives 0, while anyUnitOrBeyond gives 1.
int32_t cComplex::anyOutsideUnit(const uint32_t*) const { return !(z_[0] >= -1.0 && z_[0] <= 1.0); }
int32_t cComplex::anyUnitOrBeyond(const uint32_t*) const { return !(z_[0] > -1.0 && z_[0] < 1.0); }
// Here a NaN fails both comparisons and counts as not inside, which keeps this the exact opposite
// of anyUnitOrBeyond.
int32_t cComplex::anyInsideOpenUnit(const uint32_t*) const { return z_[0] > -1.0 && z_[0] < 1.0; }
int32_t cComplex::anyInsideClosedUnit(const uint32_t*) const { return z_[0] >= -1.0 && z_[0] <= 1.0; }

void cComplex::assignFromElement(const cData* other, uint32_t j) {
    z_[0] = other->realAt(j);
    z_[1] = other->imagAt(j);
}

void cComplex::assignMasked(const cData* other, const uint32_t*, const cData* mask, cMaskSelect sel) {
    // No mask means assign. Otherwise the mask's truth must match the selection: a true mask with
    // onTrue compares true with true and goes on, a false mask with onTrue returns with the number
    // unchanged.
    if (mask && (mask->boolValue() != 0) != (sel == cMaskSelect::onTrue)) return;
    z_[0] = other->realValue();
    z_[1] = other->imagValue();
}

void cComplex::zeroMasked(const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (mask && (mask->boolValue() != 0) != (sel == cMaskSelect::onTrue)) return;
    z_[0] = z_[1] = 0.0;
}

// ---- arithmetic ----

namespace {
inline num addN(num a, num b) { return {a.re + b.re, a.im + b.im}; }
inline num subN(num a, num b) { return {a.re - b.re, a.im - b.im}; }
// Example: (1+2i)(3+4i) gives 3-8 = -5 for the real part and 4+6 = 10 for the imaginary part.
inline num mulN(num a, num b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// Both parts of a are reduced by the real part of b; b.im plays no role. For a = 7+5i and b.re = 3
// the result is 1+2i. Since fmod keeps the sign of the dividend, -7 would give -1.
inline num modN(num a, num b) {
    return {mathCall([=] { return std::fmod(a.re, b.re); }), mathCall([=] { return std::fmod(a.im, b.re); })};
}
}  // namespace

// Generates the in-place and the two-operand form from one expression in a and b. Both operands
// are copied and r is complete before z_ is written, so this object may itself be an operand;
// writing z_[0] earlier would spoil the imaginary part of a product.
#define CCX_BINARY(assignName, name, expr)                                                   \
    void cComplex::assignName(const cData* other, const uint32_t*) {                         \
        const num a{z_[0], z_[1]}, b = valueOf(other);                                       \
        const num r = expr;                                                                  \
        z_[0] = r.re;                                                                        \
        z_[1] = r.im;                                                                        \
    }                                                                                        \
    void cComplex::name(const cData* pa, const cData* pb, const uint32_t*, const uint32_t*) { \
        const num a = valueOf(pa), b = valueOf(pb);                                          \
        const num r = expr;                                                                  \
        z_[0] = r.re;                                                                        \
        z_[1] = r.im;                                                                        \
    }
CCX_BINARY(addAssign, add, addN(a, b))
CCX_BINARY(subAssign, sub, subN(a, b))
CCX_BINARY(mulAssign, mul, mulN(a, b))
CCX_BINARY(divAssign, div, cplx::divide(a, b))
CCX_BINARY(modAssign, mod, modN(a, b))
#undef CCX_BINARY

void cComplex::powAssign(const cData* other, const uint32_t*) {
    // The last argument tells cplx::power which form is calling: true here, false in pow. Keep
    // them distinct when editing either one.
    const num r = cplx::power({z_[0], z_[1]}, valueOf(other), true);
    z_[0] = r.re;
    z_[1] = r.im;
}

void cComplex::pow(const cData* a, const cData* b, const uint32_t*, const uint32_t*) {
    const num r = cplx::power(valueOf(a), valueOf(b), false);
    z_[0] = r.re;
    z_[1] = r.im;
}

// Product of two vectors, reduced to one number: the sum of a[i]*b[i] without conjugation, so i
// times i contributes -1. The length comes from a alone, and b must have at least as many
// elements.
void cComplex::matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t*, int32_t) {
    const uint32_t n = countOf(aDims);
    const double* ar = a->realBlock();
    const double* ai = a->imagBlock();
    const double* br = b->realBlock();
    const double* bi = b->imagBlock();
    num s;
    for (uint32_t i = 0; i < n; ++i) {
        // The blocks are fetched once before the loop to save a virtual call per element. Without
        // a real block the value comes from realAt; without an imaginary block that part is taken
        // as zero.
        const num x{ar ? ar[i] : a->realAt(i), ai ? ai[i] : 0.0};
        const num y{br ? br[i] : b->realAt(i), bi ? bi[i] : 0.0};
        // The running sum relies on a default-constructed num being zero.
        s = addN(s, mulN(x, y));
    }
    z_[0] = s.re;
    z_[1] = s.im;
}

void cComplex::factorial(const uint32_t*, int32_t* status) {
    num z{z_[0], z_[1]};
    // In place, the number is replaced only when the rule reports success. factorialOf stores
    // whatever z holds afterwards in either case, since its target has no operand value to
    // preserve.
    if (cplx::factorial(z, status)) {
        z_[0] = z.re;
        z_[1] = z.im;
    }
}

void cComplex::factorialOf(const cData* other, const uint32_t*, int32_t* status) {
    num z = valueOf(other);
    cplx::factorial(z, status);
    z_[0] = z.re;
    z_[1] = z.im;
}

void cComplex::negateOf(const cData* other, const uint32_t*) {
    z_[0] = -other->realValue();
    z_[1] = -other->imagValue();
}

void cComplex::conjOf(const cData* other, const uint32_t*) {
    z_[0] = other->realValue();
    z_[1] = -other->imagValue();
}

// ---- sign tests and comparisons ----

int32_t cComplex::isPositiveAt(uint32_t) const { return cplx::isPositive({z_[0], z_[1]}); }
// Defined as the negation of isNegative, not by a test of its own. A number that the rules call
// neither positive nor negative is therefore both non-negative and non-positive.
int32_t cComplex::isNonNegativeAt(uint32_t) const { return !cplx::isNegative({z_[0], z_[1]}); }
int32_t cComplex::isNegativeAt(uint32_t) const { return cplx::isNegative({z_[0], z_[1]}); }
int32_t cComplex::isNonPositiveAt(uint32_t) const { return !cplx::isPositive({z_[0], z_[1]}); }
int32_t cComplex::isZeroAt(uint32_t) const { return cplx::isZero({z_[0], z_[1]}); }
int32_t cComplex::isNonZeroAt(uint32_t) const { return !cplx::isZero({z_[0], z_[1]}); }

// In the At form the index applies to the other operand: this single number is compared with
// element i of o. That lets one complex number be tested against a whole array.
#define CCX_COMPARE(name, rule)                                                                              \
    int32_t cComplex::name(const cData* o) const { return cplx::rule({z_[0], z_[1]}, valueOf(o)); }          \
    int32_t cComplex::name##At(const cData* o, uint32_t i) const {                                           \
        return cplx::rule({z_[0], z_[1]}, elementOf(o, i));                                                  \
    }
CCX_COMPARE(greater, greater)
CCX_COMPARE(greaterEqual, greaterEqual)
CCX_COMPARE(less, less)
CCX_COMPARE(lessEqual, lessEqual)
CCX_COMPARE(equal, equal)
CCX_COMPARE(notEqual, notEqual)
#undef CCX_COMPARE

void cComplex::sumInto(const uint32_t*, cData* result) const {
    // The sum over a single number is the number itself, and the same goes for productInto. The
    // parts go through the setters because the result can be another kind of cData.
    result->setReal(z_[0]);
    result->setImag(z_[1]);
}

void cComplex::productInto(const uint32_t*, cData* result) const {
    result->setReal(z_[0]);
    result->setImag(z_[1]);
}

// ---- sign and rounding ----

void cComplex::sign(const uint32_t*) {
    bool wasZero = false;
    const num r = cplx::sign({z_[0], z_[1]}, wasZero);
    // For zero the stored number already is the answer and stays untouched. signOf must store the
    // result even then, because its target holds an unrelated earlier value.
    if (wasZero) return;
    z_[0] = r.re;
    z_[1] = r.im;
}

void cComplex::signOf(const cData* other, const uint32_t*) {
    bool wasZero = false;
    const num r = cplx::sign(valueOf(other), wasZero);
    z_[0] = r.re;
    z_[1] = r.im;
}

// Rounds the two parts independently to the same step. The in-place form passes recip as true for
// all kinds but trunc, whereas the Of form always passes false, so merging the two forms would
// change what roundPart is asked to do.
#define CCX_ROUNDING(name, kind)                                                               \
    void cComplex::name(const uint32_t*, double step) {                                        \
        const bool recip = cplx::roundKind::kind != cplx::roundKind::trunc;                    \
        z_[0] = cplx::roundPart(cplx::roundKind::kind, z_[0], step, recip);                     \
        z_[1] = cplx::roundPart(cplx::roundKind::kind, z_[1], step, recip);                     \
    }                                                                                          \
    void cComplex::name##Of(const cData* other, const uint32_t*, double step) {                \
        z_[0] = cplx::roundPart(cplx::roundKind::kind, other->realValue(), step, false);        \
        z_[1] = cplx::roundPart(cplx::roundKind::kind, other->imagValue(), step, false);        \
    }
CCX_ROUNDING(round, round)
CCX_ROUNDING(floor, floor)
CCX_ROUNDING(ceil, ceil)
CCX_ROUNDING(trunc, trunc)
#undef CCX_ROUNDING

// ---- elementary and special functions ----

void cComplex::elementary(int f, bool ofForm, const cData* other) {
    const num z = ofForm ? valueOf(other) : num{z_[0], z_[1]};
    // Decides whether the argument is treated as real. The Of form compares by value, so an
    // imaginary part of -0.0 qualifies; the in-place form leaves the decision to cplx::zeroBits.
    const bool realCase = ofForm ? z.im == 0.0 : cplx::zeroBits(z.im);
    const num r = cplx::elementary(static_cast<cplx::fn>(f), z, realCase, ofForm);
    z_[0] = r.re;
    z_[1] = r.im;
}

// The included list expands this once per function name, producing an in-place method and its Of
// twin. A name added there also needs an enumerator in cplx::fn and both declarations in the
// class.
#define CAV_ELEMENTARY(name)                                                                                      \
    void cComplex::name(const uint32_t*) { elementary(static_cast<int>(cplx::fn::name), false, nullptr); }        \
    void cComplex::name##Of(const cData* other, const uint32_t*) {                                                \
        elementary(static_cast<int>(cplx::fn::name), true, other);                                                \
    }
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY

// Works on real parts alone and leaves z_[1] as it was. The stored number is the first argument of
// std::atan2, the ordinate: 1 with other = 1 gives pi/4.
void cComplex::atan2(const cData* other, const uint32_t*) {
    const double x = z_[0], u = other->realValue();
    z_[0] = mathCall([=] { return std::atan2(x, u); });
}

void cComplex::atan2Of(const cData* a, const cData* b, const uint32_t*, const uint32_t*) {
    const double x = a->realValue(), u = b->realValue();
    z_[0] = mathCall([=] { return std::atan2(x, u); });
}

namespace {
// Scales a draw so that 32767 becomes a factor of 1.
constexpr double drawScale = 0.00003051850947599719;  // 1/32767
}

// Each part is scaled by its own draw, real part first. Swapping or sharing the draws would change
// the results that follow from a given generator state.
void cComplex::rand(const uint32_t*) {
    z_[0] *= randomNext() * drawScale;
    z_[1] *= randomNext() * drawScale;
}

void cComplex::randOf(const cData* other, const uint32_t*) {
    // Both parts are read before either is stored, so other may be this object.
    const double u = other->realValue(), v = other->imagValue();
    z_[0] = u * (randomNext() * drawScale);
    z_[1] = v * (randomNext() * drawScale);
}

// Input and output are the same addresses here, so complexGammaArray must read both parts before
// it writes one. gammaOf passes local copies instead.
void cComplex::gamma(const uint32_t*) { complexGammaArray(&z_[0], &z_[1], &z_[0], &z_[1], 1); }
void cComplex::gammaOf(const cData* other, const uint32_t*) {
    const double re = other->realValue(), im = other->imagValue();
    complexGammaArray(&re, &im, &z_[0], &z_[1], 1);
}
void cComplex::gammaLn(const uint32_t*) { complexGammaLnArray(&z_[0], &z_[1], &z_[0], &z_[1], 1); }
void cComplex::gammaLnOf(const cData* other, const uint32_t*) {
    const double re = other->realValue(), im = other->imagValue();
    complexGammaLnArray(&re, &im, &z_[0], &z_[1], 1);
}

// ---- interpolation, polynomials, matrices ----

namespace {
// False (status 5) unless the abscissae are strictly monotonic in the direction of the first pair.
bool monotonic(const double* x, uint32_t n, bool& descending, int32_t* status) {
    // The first pair sets the direction. Equal values count as descending, and the loop then
    // starts at 0 and rejects them; an ascending first pair is already proven, so its loop starts
    // at 1. For 1, 2, 2 the check at i = 1 fails.
    descending = n >= 2 && x[0] >= x[1];
    for (uint32_t i = descending ? 0 : 1; i + 1 < n; ++i) {
        if (descending ? !(x[i] > x[i + 1]) : !(x[i] < x[i + 1])) {
            if (status) *status = errNotMonotonic;
            return false;
        }
    }
    return true;
}

double interpolatePart(const double* y, const double* x, uint32_t n, bool descending, double p) {
    const uint32_t k = descending ? bisectDescending(p, x, 0, n - 1) : bisectAscending(p, x, 0, n - 1);
    // Linear between points k and k+1, so the search must return at most n-2. With x = {1, 3}, y =
    // {0, 10} and p = 2 this is 0 + 1*10/2 = 5. Strict monotonicity, checked beforehand, keeps the
    // divisor from being zero.
    return y[k] + (p - x[k]) * (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
}
}  // namespace

void cComplex::linInterp(const double* y, const double* x, uint32_t n, const uint32_t*, int32_t* status) {
    bool descending = false;
    // Fewer than two points define no line: the number stays unchanged and status is not set. The
    // same exit serves abscissae that fail the check, but there monotonic reports the error.
    if (n < 2 || !monotonic(x, n, descending, status)) return;
    // The curve is real, so each part is looked up as a separate abscissa on it.
    z_[0] = interpolatePart(y, x, n, descending, z_[0]);
    z_[1] = interpolatePart(y, x, n, descending, z_[1]);
}

void cComplex::linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t*,
                           int32_t* status) {
    bool descending = false;
    if (n < 2 || !monotonic(x, n, descending, status)) return;
    z_[0] = interpolatePart(y, x, n, descending, other->realValue());
    z_[1] = interpolatePart(y, x, n, descending, other->imagValue());
}

namespace {
// Treats the real and imaginary parts as two points on one real spline. The coefficient blocks
// belong to this function, which frees them whether or not the evaluation took place.
void splineParts(const double* y, const double* x, uint32_t n, const double in[2], double out[2], int32_t* status) {
    double *b = nullptr, *c = nullptr, *d = nullptr;
    // A local status lets the coefficient step report its outcome even when the caller passed
    // null.
    int32_t st = status ? *status : 0;
    splineCoefficients(y, x, n, &b, &c, &d, &st);
    if (status) *status = st;
    // A status up to 4 still allows evaluation. Above that, or with a coefficient block missing,
    // out is not written and the target keeps its number.
    if (st <= 4 && b && c && d) {
        double points[2] = {in[0], in[1]};
        splineEvaluate(y, x, n, b, c, d, out, points, 2);
    }
    globalFree(b);
    globalFree(c);
    globalFree(d);
}
}  // namespace

void cComplex::splineInterp(const double* y, const double* x, uint32_t n, const uint32_t*, int32_t* status) {
    // The parts are copied first because z_ is also the output.
    const double in[2] = {z_[0], z_[1]};
    splineParts(y, x, n, in, z_, status);
}

void cComplex::splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t*,
                              int32_t* status) {
    const double in[2] = {other->realValue(), other->imagValue()};
    splineParts(y, x, n, in, z_, status);
}

void cComplex::poly(const cData* c, const uint32_t* cDims, const uint32_t*) {
    const uint32_t k = countOf(cDims);
    // With no elements counted, c is taken as a single constant and its own value is the result,
    // whatever the argument.
    if (k == 0) {
        z_[0] = c->realValue();
        z_[1] = c->imagValue();
        return;
    }
    const num t{z_[0], z_[1]};
    num z = elementOf(c, k - 1);
    // Horner's scheme, from the highest coefficient down; element 0 is the constant term. For
    // coefficients 1, 2, 3 and t = 2, z goes 3, 3*2+2 = 8, 8*2+1 = 17. The unsigned j stops at 1
    // and reads j-1, so it never wraps below zero.
    for (uint32_t j = k - 1; j >= 1; --j) z = addN(mulN(z, t), elementOf(c, j - 1));
    z_[0] = z.re;
    z_[1] = z.im;
}

void cComplex::polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t*) {
    const uint32_t k = countOf(cDims);
    if (k == 0) {
        z_[0] = c->realValue();
        z_[1] = c->imagValue();
        return;
    }
    // Apart from taking the argument from other, this is the evaluation done in poly; changes to
    // the coefficient order must be made in both.
    const num t = valueOf(other);
    num z = elementOf(c, k - 1);
    for (uint32_t j = k - 1; j >= 1; --j) z = addN(mulN(z, t), elementOf(c, j - 1));
    z_[0] = z.re;
    z_[1] = z.im;
}

void cComplex::det(const cData* matrix, const uint32_t* dims, int32_t* status) {
    // Cleared first, so an exit before the determinant is computed leaves zero rather than the
    // previous number.
    z_[0] = z_[1] = 0.0;
    const uint32_t n = countOf(dims);
    // Tables of row pointers; the rows themselves are not copied. At least one entry is requested
    // even for n = 0, so that a null result can be read as lack of memory.
    auto** re = static_cast<const double**>(globalAlloc(sizeof(double*) * std::max<size_t>(n, 1), true));
    auto** im = static_cast<const double**>(globalAlloc(sizeof(double*) * std::max<size_t>(n, 1), true));
    if (!re || !im) {
        if (status) *status = errMemory;
    } else {
        // Rows without an imaginary block (a real matrix) read as zeros.
        double* zeros = static_cast<double*>(globalAlloc(sizeof(double) * std::max<size_t>(n, 1), true));
        bool ok = zeros != nullptr;
        for (uint32_t i = 0; ok && i < n; ++i) {
            const cData* row = matrix->elementValue(i);
            re[i] = row ? row->realBlock() : nullptr;
            im[i] = row && row->imagBlock() ? row->imagBlock() : zeros;
            // A missing row, or one without a real block, ends the loop and prevents the
            // computation.
            ok = re[i] != nullptr;
        }
        if (!ok) {
            // Both failures arrive here with ok false: if the zeros block exists, a row was
            // unusable; if not, memory ran out.
            if (status) *status = zeros ? errInternal : errMemory;
        } else {
            determinantComplex(re, im, &z_[0], &z_[1], n, status);
        }
        globalFree(zeros);
    }
    // Reached on every path, also when just one of the two tables could be allocated.
    globalFree(re);
    globalFree(im);
}

// Adds element i of row i, so each row needs at least i+1 elements; absent rows add nothing. For
// rows {1, 2} and {3, 4} the result is 1+4 = 5.
void cComplex::trace(const cData* matrix, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    num s;
    for (uint32_t i = 0; i < n; ++i)
        if (const cData* row = matrix->elementValue(i)) s = addN(s, elementOf(row, i));
    z_[0] = s.re;
    z_[1] = s.im;
}

void cComplex::numToStr(cData* strings, const uint32_t*) const { strings->setString(complexToText(z_[0], z_[1])); }

// The range covers the real part alone; being a single number, it is both minimum and maximum.
void cComplex::minMax(const uint32_t*, double* lo, double* hi) const { *lo = *hi = z_[0]; }

void cComplex::minMaxWidened(const uint32_t*, const cData* widths, const uint32_t*, double* lo, double* hi) const {
    // The width is centred on the real part: 10 with width 4 gives 8 and 12. The upper bound is
    // computed from *lo, so lo must be written first and the two pointers must differ.
    const double d = widths->realValue();
    *lo = z_[0] - d * 0.5;
    *hi = *lo + d;
}
