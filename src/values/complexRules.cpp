/*
 * Computes results for one complex number at a time: arithmetic, comparisons, rounding to a step
 * and the elementary functions. No state is held here between calls, so they need no order. The
 * central path is elementary, which first decides whether a real argument has a real result; if so
 * realRules supplies it, otherwise a std::complex function or one of the local helpers does. Zero
 * and sign are tested either by the upper bits or by ordinary comparison, and power and elementary
 * let the caller's flags pick which.
 */
#include "values/complexRules.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "values/numeric/mathCall.h"
#include "values/realRules.h"

namespace cplx {

namespace {
using cx = std::complex<double>;
inline num of(cx c) { return {c.real(), c.imag()}; }
inline cx toCx(num z) { return {z.re, z.im}; }
// The reciprocal by modulus: re/|t|² - i·im/|t|²; where |t|² underflows or overflows, by
// Smith's rule, which never forms it.
inline num reciprocal(cx t) {
    double m = std::norm(t);
    // isnormal is false for an underflowed or infinite m. With t = 1e-200, m becomes 0 and the
    // plain formula would divide by it, while divide gives 1e200. Zero, infinite and NaN t stay on
    // the modulus formula.
    if (!std::isnormal(m) && (t.real() != 0.0 || t.imag() != 0.0) && std::isfinite(t.real()) &&
        std::isfinite(t.imag()))
        return divide({1.0, 0.0}, {t.real(), t.imag()});
    return {t.real() / m, -t.imag() / m};
}
inline bool nan2(double a, double b) { return std::isnan(a) || std::isnan(b); }
}  // namespace

// Scaling by the larger part of b avoids forming u² + v², which could overflow. For (1+2i)/(3+4i),
// r = 0.75 and s = 1/6.25 = 0.16, giving 0.44+0.08i. A zero divisor makes r = 0/0, so both parts
// become NaN.
num divide(num a, num b) {
    double x = a.re, y = a.im, u = b.re, v = b.im;
    if (std::fabs(v) <= std::fabs(u)) {
        double r = v / u, s = 1.0 / (u + v * r);
        return {(x + y * r) * s, (y - x * r) * s};
    }
    double r = u / v, s = 1.0 / (v + u * r);
    return {(x * r + y) * s, (y * r - x) * s};
}

// fmod keeps the sign of the dividend, so -7 by 3 gives -1; u = 0 gives NaN.
num modulo(num a, double u) { return {std::fmod(a.re, u), std::fmod(a.im, u)}; }

num power(num a, num b, bool inPlace) {
    bool baseReal = inPlace ? zeroBits(a.im) : a.im == 0.0;
    bool negative = inPlace ? negBits(a.re) : a.re < 0.0;
    // A negative base stays real only with an integer exponent: (-2)^3 is -8, but (-8)^(1/3) takes
    // the complex route and gives about 1+1.732i. The real pow would return NaN there.
    if (baseReal && b.im == 0.0 && !(negative && std::floor(b.re) != b.re))
        return {std::pow(a.re, b.re), 0.0};
    if (b.im == 0.0) return of(std::pow(toCx(a), b.re));
    return of(std::pow(toCx(a), toCx(b)));
}

double missingPower(double re, double im) {
    return (zeroBits(re) && zeroBits(im)) ? std::pow(0.0, 0.0) : 1.0;
}

bool factorial(num& z, int32_t* status) {
    if (zeroBits(z.re) && zeroBits(z.im)) {
        z = {1.0, 0.0};
        return true;
    }
    // NaN fails the floor comparison and is refused here; infinity equals its own floor and goes
    // on to the overflow case.
    if (z.im != 0.0 || std::floor(z.re) != z.re) return false;
    if (signedHi(z.re) <= 0) {
        z = {0.0, 0.0};
        if (status) *status = 4;
        return true;
    }
    // 12! = 479001600 is the last factorial that fits in int32_t; 13! would overflow p.
    if (z.re <= 12.0) {
        int32_t n = static_cast<int32_t>(z.re), p = 1;
        for (int32_t k = 2; k <= n; ++k) p *= k;
        z = {static_cast<double>(p), 0.0};
        return true;
    }
    // 170! is about 7.26e306, and 171! exceeds the range of double. The product is rounded to
    // double only once, at the end.
    if (z.re <= 170.0) {
        long double p = z.re;
        for (int32_t k = static_cast<int32_t>(z.re) - 1; k >= 2; --k) p *= k;
        z = {static_cast<double>(p), 0.0};
        return true;
    }
    z = {0.0, 0.0};
    if (status) *status = 1;
    return true;
}

// A nonzero number becomes z/|z|, so 3+4i gives 0.6+0.8i. Numbers on an axis are answered first
// with an exact 1 or -1 in the part concerned.
num sign(num z, bool& wasZero) {
    wasZero = zeroBits(z.re) && zeroBits(z.im);
    if (wasZero) return {0.0, 0.0};
    if (z.im == 0.0) return {signedHi(z.re) <= 0 ? -1.0 : 1.0, 0.0};
    if (zeroBits(z.re)) return {0.0, z.im <= 0.0 ? -1.0 : 1.0};
    long double m = std::sqrt(static_cast<long double>(z.re) * z.re + static_cast<long double>(z.im) * z.im);
    return {static_cast<double>(z.re / m), static_cast<double>(z.im / m)};
}

// One larger part is enough here, as one smaller part is in less, so 1+2i is both greater and less
// than 2+1i. This is no ordering to sort by, and greater is not the negation of lessEqual.
bool greater(num a, num b) {
    return a.re > b.re || nan2(a.re, b.re) || a.im > b.im || nan2(a.im, b.im);
}
bool greaterEqual(num a, num b) {
    return (a.re >= b.re || nan2(a.re, b.re)) && (a.im >= b.im || nan2(a.im, b.im));
}
bool less(num a, num b) { return a.re < b.re || a.im < b.im; }
bool lessEqual(num a, num b) { return a.re <= b.re && a.im <= b.im; }
// A part with a NaN on either side counts as equal. notEqual is the exact negation, so the two
// must change together.
bool equal(num a, num b) {
    return (a.re == b.re || nan2(a.re, b.re)) && (a.im == b.im || nan2(a.im, b.im));
}
bool notEqual(num a, num b) {
    return (a.re != b.re && !nan2(a.re, b.re)) || (a.im != b.im && !nan2(a.im, b.im));
}

// Halves round upward, not away from zero: 2.5 gives 3 and -2.5 gives -2. With p = 7.3 and s =
// 0.5, q = 14.6, floor(15.1) = 15 and the result is 7.5. The two ways of forming q can differ in
// the last bit, which may move a value lying on a step boundary.
double roundPart(roundKind k, double p, double s, bool reciprocal) {
    if (s == 1.0) {
        switch (k) {
            case roundKind::round: return std::floor(p + 0.5);
            case roundKind::floor: return std::floor(p);
            case roundKind::ceil: return std::ceil(p);
            case roundKind::trunc: return std::trunc(p);
        }
    }
    double q = reciprocal ? p * (1.0 / s) : p / s;
    switch (k) {
        case roundKind::round: return s * std::floor(q + 0.5);
        case roundKind::floor: return s * std::floor(q);
        case roundKind::ceil: return s * std::ceil(q);
        case roundKind::trunc: return s * std::trunc(q);
    }
    return p;
}

namespace {

num realAcosh(double x) {
    long double lx = x;
    if (x >= -1.0) {
        // Here w lies on the unit circle, so the result is i·acos(x): 0.5 gives about 1.047i. At x
        // = -1 the root is -0.0, and that sign puts the logarithm at -iπ and the result at +iπ.
        cx w(x, static_cast<double>(-std::sqrt(1.0L - lx * lx)));
        return of(-std::log(w));
    }
    cx w(static_cast<double>(lx - std::sqrt(lx * lx - 1.0L)), 0.0);
    return of(-std::log(w));
}

num atanOf(num z, bool realCase) {
    if (realCase) return {realRules::elementary(fn::atan, z.re), 0.0};
    return of(std::atan(toCx(z)));
}

// 1/z, then the arc tangent; 0 gives π/2. Arrays form 1/z by Smith's rule and test the new
// imaginary part by comparison; the scalar divides by the squared modulus and tests by bits.
num acotOf(num z, bool smith) {
    const double x = z.re, y = z.im;
    if (smith) {
        if (x == 0.0 && y == 0.0) return {std::numbers::pi / 2, 0.0};
        num r;
        if (std::fabs(x) >= std::fabs(y)) {
            double q = y / x, s = 1.0 / (x + y * q);
            r = {s, -q * s};
        } else {
            double q = x / y, s = 1.0 / (y + x * q);
            r = {q * s, -s};
        }
        // For y = 0 the new imaginary part is a signed zero, which still compares equal to 0.0, so
        // real elements get the real arc tangent.
        return atanOf(r, r.im == 0.0);
    }
    long double m = static_cast<long double>(x) * x + static_cast<long double>(y) * y;
    if (m == 0.0L) return {std::numbers::pi / 2, 0.0};
    num r{static_cast<double>(x / m), static_cast<double>(-y / m)};
    return atanOf(r, zeroBits(r.im));
}

// asinh (sign +1) and acosh (sign −1) as −log(z − √(z² ± 1)) with r = √(z² ± 1). Where z and
// r point the same way the difference cancels, so the equal log(z + r) is used; where z² would
// overflow, r is ±z and the logarithm of 2z is taken as log z + ln 2.
num inverseHyperbolic(cx z, double sign) {
    const bool asinh = sign > 0;
    if (std::abs(z) > 1e150) {
        // The principal root has no negative real part, so √(z²) is z in the right half-plane and
        // -z in the left.
        const bool rIsZ = z.real() > 0.0 || (z.real() == 0.0 && z.imag() >= 0.0);
        if (rIsZ) return of(std::log(z) + std::numbers::ln2);
        return of(-(std::log(asinh ? -z : z) + std::numbers::ln2));
    }
    cx r = std::sqrt(z * z + sign);
    cx d = asinh ? r - z : z - r;
    // The real part of conj(z)·r is the dot product of the two as vectors. Since (r + z)(r - z) =
    // ±1 by the sign, both logarithms agree: asinh 3 is log(6.162) = 1.818, without the cancelling
    // 3.162 - 3.
    if (std::real(std::conj(z) * r) > 0.0) return of(std::log(z + r));
    return of(-std::log(d));
}

}  // namespace

num elementary(fn f, num z, bool realCase, bool ofForm, bool smithAcot) {
    const double x = z.re;
    const cx c = toCx(z);
    // "negative" in the real case: by bits in place, by comparison in the Of forms.
    const bool negative = ofForm ? x < 0.0 : negBits(x);
    const bool inUnit = x >= -1.0 && x <= 1.0;
    bool useReal = realCase;
    // This switch keeps a real argument out of the real formula where that would leave its domain,
    // such as ln of -1. NaN fails inUnit and takes the complex formula for asin, acos and atanh.
    switch (f) {
        case fn::sqrt:
            if (realCase && negative)
                return {0.0, static_cast<double>(mathCall([=] { return std::sqrt(-static_cast<long double>(x)); }))};
            break;
        case fn::ln:
        case fn::log10: useReal = realCase && !negative; break;
        case fn::asin:
        case fn::acos:
        case fn::atanh: useReal = realCase && inUnit; break;
        case fn::acoth: useReal = realCase && (x <= -1.0 || x >= 1.0); break;
        case fn::acosh:
            if (realCase && x < 1.0) return realAcosh(x);
            break;
        case fn::acot:
            return acotOf(z, smithAcot);
        default: break;
    }
    if (useReal) return {realRules::elementary(f, x), 0.0};
    switch (f) {
        case fn::sqrt: return of(std::sqrt(c));
        case fn::ln: return of(std::log(c));
        case fn::log10: return of(std::log10(c));
        case fn::sin: return {std::sin(x) * std::cosh(z.im), std::cos(x) * std::sinh(z.im)};
        case fn::cos: return {std::cos(x) * std::cosh(z.im), -std::sin(x) * std::sinh(z.im)};
        case fn::tan: return of(std::tan(c));
        case fn::cot: return reciprocal(std::tan(c));
        case fn::sec: return reciprocal(cx(std::cos(x) * std::cosh(z.im), -std::sin(x) * std::sinh(z.im)));
        case fn::csc: return reciprocal(cx(std::sin(x) * std::cosh(z.im), std::cos(x) * std::sinh(z.im)));
        case fn::asin: return of(std::asin(c));
        case fn::acos: return of(std::acos(c));
        case fn::atan: return of(std::atan(c));
        case fn::sinh: return of(std::sinh(c));
        case fn::cosh: return of(std::cosh(c));
        case fn::tanh: return of(std::tanh(c));
        case fn::coth: return reciprocal(std::tanh(c));
        case fn::sech: return reciprocal(std::cosh(c));
        case fn::csch: return reciprocal(std::sinh(c));
        case fn::asinh: return inverseHyperbolic(c, 1.0);
        case fn::acosh: return inverseHyperbolic(c, -1.0);
        case fn::atanh: {
            const cx r = -0.5 * std::log((1.0 - c) / (1.0 + c));
            // For large |z| the quotient is −1 plus a part too small to keep its sign or the real
            // part: there atanh z = 1/z ± iπ/2 (the sign of Im z) to the last digit.
            if (std::abs(c) <= 1e8) return of(r);
            const num w = divide({1.0, 0.0}, z);
            // With Im z equal to 0 there is no sign to copy, so the imaginary part is taken from
            // the logarithm.
            return {w.re, z.im != 0.0 ? std::copysign(std::numbers::pi / 2, z.im) + w.im : r.imag()};
        }
        case fn::acoth: return of(0.5 * std::log((c + 1.0) / (c - 1.0)));
        case fn::exp: return of(std::exp(c));
        // Already answered in the first switch.
        case fn::acot: break;
    }
    return z;
}

}  // namespace cplx
