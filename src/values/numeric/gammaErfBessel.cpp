/*
 * Computes gamma, log-gamma, the error function and Bessel functions of integer order, with the
 * array functions looping over scalar code. Gamma rests on a Lanczos sum for arguments from 1 up;
 * smaller ones are shifted or reflected into that range. The error function works on x² by a
 * series or a continued fraction. Bessel orders 0 and 1 use rational fits below 8 and an amplitude
 * and phase form from 8 up; higher orders climb from these two or, for J, also come down by
 * recurrence from a far higher order.
 */
#include "values/numeric/gammaErfBessel.h"

#include <cmath>
#include <complex>
#include <limits>

#include "values/numeric/besselTables.h"
#include "values/numeric/mathCall.h"

namespace {

using ldcomplex = std::complex<long double>;
using dcomplex = std::complex<double>;

constexpr long double lanczos[9] = {
    0.999999999999943490L,  1975.37390235788553L,   -4397.38239279226764L,
    3462.63284598669679L,   -1156.98514316589581L,  154.538150510054692L,
    -6.25367161553258022L,  0.0346427348035283633L, -6.82406121384758779e-7L,
};
constexpr long double lnSqrtTwoPi = 0.918938533204672781L;
constexpr double sqrtPi = 1.77245385090551610;
constexpr double pi = 3.14159265358979323846;
constexpr double twoOverPi = 0.636619772367581382;
constexpr double quarterPi = pi / 4;
constexpr double threeQuarterPi = 3 * pi / 4;
constexpr double infinity = std::numeric_limits<double>::infinity();

// c0 + Σ ck / (z + k). The denominators vanish at z = −1 … −8; gammaReal and gammaLnReal stay
// clear of them by passing z >= 0.
long double lanczosSum(long double z) {
    long double a = lanczos[0];
    for (int k = 1; k < 9; ++k) a += lanczos[k] / (z + k);
    return a;
}

ldcomplex lanczosSum(ldcomplex z) {
    ldcomplex a = lanczos[0];
    for (int k = 1; k < 9; ++k) a += lanczos[k] / (z + static_cast<long double>(k));
    return a;
}

// Complex logarithm and exponential through the library calls (and their error reporting).
ldcomplex complexLog(ldcomplex z) {
    long double r = mathCall([=] { return std::hypot(z.real(), z.imag()); });
    long double arg = mathCall([=] { return std::atan2(z.imag(), z.real()); });
    // ln z = ln|z| + i·arg z, with the angle of atan2 in −π … π, so this is the principal branch.
    return {mathLogl(r), arg};
}

ldcomplex complexExp(ldcomplex z) {
    long double m = mathExpl(z.real());
    long double c = mathCall([=] { return std::cos(z.imag()); });
    long double s = mathSinl(z.imag());
    return {m * c, m * s};
}

dcomplex complexLog(dcomplex z) {
    return {mathLog(mathHypot(z.real(), z.imag())), mathAtan2(z.imag(), z.real())};
}

cComplexPair pair(dcomplex z) { return {z.real(), z.imag()}; }
cComplexPair pair(ldcomplex z) { return {static_cast<double>(z.real()), static_cast<double>(z.imag())}; }

// sin(π·w) for w = (1 − a) − ib, by parts.
dcomplex sinPiW(double a, double b) {
    double u = pi * (1 - a), v = -pi * b;
    // sin(u + iv) = sin u · cosh v + i · cos u · sinh v.
    return {mathSin(u) * mathCosh(v), mathCos(u) * mathSinh(v)};
}

// Two Horner polynomials, high parts and low parts, added.
long double splitPoly(const besselTables::splitCoef (&c)[10], long double y) {
    // The low parts are summed apart and joined at the end; adding them to the high parts at each
    // step would round them away.
    long double hi = c[9].hi, lo = c[9].lo;
    for (int k = 8; k >= 0; --k) {
        hi = hi * y + c[k].hi;
        lo = lo * y + c[k].lo;
    }
    return hi + lo;
}

double poly5(const double (&c)[6], double u) {
    double r = c[5];
    for (int k = 4; k >= 0; --k) r = r * u + c[k];
    return r;
}

// The asymptotic form for ax >= 8: amplitude √(2/(π·ax)), phase ax − shift.
void asymptotic(const double (&pn)[6], const double (&pd)[6], const double (&qn)[6], const double (&qd)[6],
                double ax, double shift, double* jPart, double* yPart) {
    // For ax >= 8, z stays within 0 … 1 and the fits run in u = z²: ax = 16 gives z = 0.5, u =
    // 0.25.
    double z = 8 / ax, u = z * z;
    double p = poly5(pn, u) / poly5(pd, u);
    double q = poly5(qn, u) / poly5(qd, u);
    double chi = ax - shift;
    double c = mathCos(chi), s = mathSin(chi);
    double amp = mathSqrt(twoOverPi / ax);
    *jPart = amp * (p * c - z * q * s);
    // Y reuses J's amplitude, p, q, sine and cosine; callers that need J alone pass null.
    if (yPart) *yPart = amp * (p * s + z * q * c);
}

}  // namespace

double gammaPlusOne(double z) {
    long double lz = z, t = lz + 8.5L;
    // Working with the exponent avoids overflow of the bare power. For z = 0, t = 8.5 and e ≈
    // −6.511; the sum is about 672.5, and e^−6.511 · 672.5 gives Γ(1) = 1.
    long double e = (lz + 0.5L) * mathLogl(t) - t + lnSqrtTwoPi;
    return static_cast<double>(mathExpl(e) * lanczosSum(lz));
}

double gammaLnPlusOne(double z) {
    long double lz = z, t = lz + 8.5L;
    // The same formula left in logarithms, so it stays finite where Γ(z + 1) overflows a double,
    // as at z = 200.
    return static_cast<double>((lz + 0.5L) * mathLogl(t) - t + lnSqrtTwoPi + mathLogl(lanczosSum(lz)));
}

namespace {

// sin(π·x) with x reduced exactly first, so that it keeps its relative accuracy near every
// integer (sin(π·(1 − x)) loses it for tiny x).
double sinPi(double x) {
    // fmod is exact. The steps below bring r into −1 … 1 and then fold it into −0.5 … 0.5: x =
    // 2.75 gives 0.75, then 0.25, and sin(π/4) equals sin(2.75π).
    double r = std::fmod(x, 2.0);
    if (r > 1) r -= 2;
    else if (r < -1) r += 2;
    if (r > 0.5) r = 1 - r;
    else if (r < -0.5) r = -1 - r;
    return mathSin(pi * r);
}

}  // namespace

// Below 1, Γ(x) = Γ(x + 1) / x for 0 < x < 1, and the reflection π / (Γ(1 − x) · sin(π·x))
// below 0; where Γ(1 − x) overflows the reflection goes through logarithms.
double gammaReal(double x) {
    if (x >= 1) return gammaPlusOne(x - 1);
    // Zero and the negative integers are poles; they must leave here because the sine of the
    // reflection is 0 there.
    if (std::floor(x) == x) return infinity;
    if (x > 0) return gammaPlusOne(x) / x;
    // For x = −0.5: w = 1.5, s = −1, g = Γ(1.5) ≈ 0.8862, and the result is about −3.5449.
    double w = 1 - x, s = sinPi(x), g = gammaPlusOne(w - 1);
    if (std::isfinite(g)) return pi / (g * s);
    // Γ(1 − x) is positive here, so the result's sign is that of the sine; the logarithm takes |s|
    // and the sign returns below.
    double m = mathExp(mathLog(pi / std::fabs(s)) - gammaLnPlusOne(w - 1));
    return s < 0 ? -m : m;
}

double gammaLnReal(double x) {
    if (x >= 1) return gammaLnPlusOne(x - 1);
    if (std::floor(x) == x) return infinity;
    if (x > 0) return gammaLnPlusOne(x) - mathLog(x);
    // gammaLnPlusOne(−x) is ln Γ(1 − x). A negative sine marks a negative Γ(x), and the logarithm
    // then has no real value.
    return mathLog(pi / sinPi(x)) - gammaLnPlusOne(-x);
}

cComplexPair complexGammaPlusOne(cComplexPair z) {
    ldcomplex lz(z.re, z.im), t = lz + 8.5L;
    ldcomplex e = (lz + 0.5L) * complexLog(t) - t + lnSqrtTwoPi;
    return pair(complexExp(e) * lanczosSum(lz));
}

cComplexPair complexGammaLnPlusOne(cComplexPair z) {
    ldcomplex lz(z.re, z.im), t = lz + 8.5L;
    return pair((lz + 0.5L) * complexLog(t) - t + lnSqrtTwoPi + complexLog(lanczosSum(lz)));
}

cComplexPair complexGamma(cComplexPair z) {
    if (z.re >= 1) return complexGammaPlusOne({z.re - 1, z.im});
    // Reflection with w = 1 − z: Γ(z) = π·w / (Γ(w + 1) · sin(π·w)). The factor w turns Γ(w + 1)
    // into Γ(w), and the real part of w is above 0, as the Lanczos form needs.
    dcomplex w(1 - z.re, -z.im);
    cComplexPair g = complexGammaPlusOne({w.real(), w.imag()});
    return pair(pi * w / (dcomplex(g.re, g.im) * sinPiW(z.re, z.im)));
}

cComplexPair complexGammaLn(cComplexPair z) {
    if (z.re >= 1) return complexGammaLnPlusOne({z.re - 1, z.im});
    dcomplex w(1 - z.re, -z.im);
    cComplexPair g = complexGammaLnPlusOne({w.real(), w.imag()});
    // The logarithm of the same reflection: ln(π·w / sin(π·w)) − ln Γ(w + 1).
    return pair(complexLog(pi * w / sinPiW(z.re, z.im)) - dcomplex(g.re, g.im));
}

double erfSeries(double y) {
    // P(1/2, y): terms y^k / (1.5 · 2.5 · … · (k + 0.5)), at most 100 after the leading 1.
    double term = 2 * y / 3, sum = 1 + term;
    // The k = 1 term, y / 1.5, is already in the sum. For y = 1 the sum goes 1.6667, 1.9333, …
    // towards 2.0301, which gives erf(1) ≈ 0.8427.
    for (int k = 2; k <= 100 && term > 1e-15 * sum; ++k) {
        term = term * y / (k + 0.5);
        sum += term;
    }
    // The factor 2/√π is 1 / Γ(3/2), which scales the series to P(1/2, y).
    return 2 * mathExp(-y) * mathSqrt(y) * sum / sqrtPi;
}

double erfContinuedFraction(double y) {
    // Q(1/2, y) by the modified Lentz method.
    constexpr double tiny = 1e-300;
    // c starts as 1/tiny, standing for infinity, so the first an / c vanishes. For y = 4, h starts
    // at 1/4.5 ≈ 0.2222 and the first pass makes it about 0.2261.
    double b = y + 0.5, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i <= 99; ++i) {
        double an = -i * (i - 0.5);
        b += 2;
        d = an * d + b;
        // A zero d or c would be divided by next, so both are replaced by tiny.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15) break;
    }
    return 1 - mathExp(-y) * mathSqrt(y) * h / sqrtPi;
}

double erfReal(double x) {
    double y = x * x;
    // Where x² underflows, erf(x) = 2x/√π to the last digit.
    if (y < 1e-30) return 2 * x / sqrtPi;
    // Beyond y = 35, 1 − erf is under 6.1e-17, about half the spacing of doubles just below 1. NaN
    // fails all these tests and comes back as NaN through the continued fraction.
    double r = y > 35 ? 1.0 : y < 4 ? erfSeries(y) : erfContinuedFraction(y);
    return x < 0 ? -r : r;
}

double besselJ0(double x) {
    double ax = std::fabs(x);
    if (ax < 8) {
        // J0 is even, so |x| serves both branches and no sign is restored.
        long double y = static_cast<long double>(ax) * ax;
        return static_cast<double>(splitPoly(besselTables::j0Num, y) / splitPoly(besselTables::j0Den, y));
    }
    double j;
    asymptotic(besselTables::p0Num, besselTables::p0Den, besselTables::q0Num, besselTables::q0Den, ax,
               quarterPi, &j, nullptr);
    return j;
}

double besselJ1(double x) {
    double ax = std::fabs(x);
    if (ax < 8) {
        long double y = static_cast<long double>(x) * x;
        // The factor x makes this branch odd by itself; the asymptotic one works on |x| and needs
        // the sign put back.
        return static_cast<double>(x * splitPoly(besselTables::j1Num, y) / splitPoly(besselTables::j1Den, y));
    }
    double j;
    asymptotic(besselTables::p1Num, besselTables::p1Den, besselTables::q1Num, besselTables::q1Den, ax,
               threeQuarterPi, &j, nullptr);
    return x < 0 ? -j : j;
}

double besselY0(double x) {
    if (x < 8) {
        long double y = static_cast<long double>(x) * x;
        long double r = splitPoly(besselTables::r0Num, y) / splitPoly(besselTables::r0Den, y);
        // The fit covers the smooth part of Y0; its logarithmic singularity at 0 is added as
        // (2/π)·J0(x)·ln x.
        return static_cast<double>(r + twoOverPi * besselJ0(x) * static_cast<long double>(mathLog(x)));
    }
    double j, yv;
    // jPart is written without a test, so j must be passed although only yv is used.
    asymptotic(besselTables::p0Num, besselTables::p0Den, besselTables::q0Num, besselTables::q0Den, x,
               quarterPi, &j, &yv);
    return yv;
}

double besselY1(double x) {
    if (x < 8) {
        long double y = static_cast<long double>(x) * x;
        long double s = splitPoly(besselTables::s1Num, y) / splitPoly(besselTables::s1Den, y);
        long double lnx = mathLog(x);
        // Here both singular parts, J1(x)·ln x and −1/x, are added to the smooth fit.
        return static_cast<double>(x * s + twoOverPi * (besselJ1(x) * lnx - 1.0L / x));
    }
    double j, yv;
    asymptotic(besselTables::p1Num, besselTables::p1Den, besselTables::q1Num, besselTables::q1Den, x,
               threeQuarterPi, &j, &yv);
    return yv;
}

void gammaArray(const double* x, double* dest, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) dest[i] = gammaReal(x[i]);
}

void gammaLnArray(const double* x, double* dest, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) dest[i] = gammaLnReal(x[i]);
}

void complexGammaArray(const double* re, const double* im, double* destRe, double* destIm, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // Both parts are computed before either is stored, which keeps the work in place correct.
        cComplexPair g = complexGamma({re[i], im[i]});
        destRe[i] = g.re;
        destIm[i] = g.im;
    }
}

void complexGammaLnArray(const double* re, const double* im, double* destRe, double* destIm, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        cComplexPair g = complexGammaLn({re[i], im[i]});
        destRe[i] = g.re;
        destIm[i] = g.im;
    }
}

void erfArray(const double* x, double* dest, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) dest[i] = erfReal(x[i]);
}

void besselJnArray(int32_t order, const double* x, double* dest, uint32_t count) {
    // 64 bits, since the start index for orders near 2147483647 exceeds 32 bits.
    const int64_t n = order;
    int64_t start = -1;  // Miller's start index, computed at the first element that needs it
    for (uint32_t i = 0; i < count; ++i) {
        double v = x[i], ax = std::fabs(v), r;
        if (n == 0) {
            r = besselJ0(v);
        } else if (n == 1) {
            r = besselJ1(v);
        } else if (ax == 0) {
            r = 0;
        } else if (static_cast<double>(n) < ax) {
            // Upward recurrence J(k+1) = (2k/x)·J(k) − J(k−1) is stable while k stays below x;
            // past that its errors grow, hence the other branch.
            double t = 2 / ax, jm = besselJ0(ax), j = besselJ1(ax);
            for (int64_t k = 1; k < n; ++k) {
                double jp = k * t * j - jm;
                jm = j;
                j = jp;
            }
            r = j;
        } else {
            // Depends on n alone, so one value serves the whole block. It is even, as the flag
            // below requires: n = 2 gives 2·((2 + 24) / 2) = 26.
            if (start < 0) start = 2 * ((n + static_cast<int64_t>(mathSqrt(300.0 * n))) / 2);
            double t = 2 / ax, jp = 0, j = 1, answer = 0, sum = 0;
            bool even = false;  // J(m−1) is odd-indexed; the even ones go into the sum
            for (int64_t k = start; k > 0; --k) {
                double jm = k * t * j - jp;
                jp = j;
                j = jm;
                // All four values share one unknown scale, so they must shrink together to keep
                // their ratios.
                if (std::fabs(j) > 1e100) {
                    j *= 1e-100;
                    jp *= 1e-100;
                    answer *= 1e-100;
                    sum *= 1e-100;
                }
                if (even) sum += j;
                even = !even;
                // After the shift jp holds J(k), still unscaled.
                if (k == n) answer = jp;
            }
            // J(0) + 2·(J(2) + J(4) + …) = 1 fixes the scale. The sum includes J(0), now in j, so
            // one copy is taken off.
            r = answer / (2 * sum - j);
        }
        // Orders from 2 up are computed from |x|; odd ones change sign with x. besselJ1 has
        // already done this for order 1.
        if (n >= 2 && (n & 1) && v < 0) r = -r;
        dest[i] = r;
    }
}

void besselYnArray(int32_t order, const double* x, double* dest, uint32_t count) {
    const int64_t n = order;
    for (uint32_t i = 0; i < count; ++i) {
        double v = x[i], r;
        if (v <= 0) {
            r = -infinity;
        } else if (n == 0) {
            r = besselY0(v);
        } else if (n == 1) {
            r = besselY1(v);
        } else {
            // Y grows in size once the order passes x, so the upward recurrence is stable at any
            // order.
            double t = 2 / v, ym = besselY0(v), y = besselY1(v);
            // Once the recurrence reaches −infinity it stays there (the next step would be NaN).
            for (int64_t k = 1; k < n && std::isfinite(y); ++k) {
                double yp = k * t * y - ym;
                ym = y;
                y = yp;
            }
            r = y;
        }
        dest[i] = r;
    }
}

void reservedSpecialKernelA(const double*, double*, uint32_t) {}
void reservedSpecialKernelB(const double*, double*, uint32_t) {}
