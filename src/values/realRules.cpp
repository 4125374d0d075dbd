/*
 * Evaluates real functions, factorials and a scaled random draw on doubles. The two elementary
 * overloads turn a function code into a template instance once per call, so the array form loops
 * over a formula fixed at compile time. The formulas wrap their library calls in mathCall, or in
 * mathCallUnless when the operand is known to be quiet. Several compute in long double and round
 * to double at the end. Elementary functions show a domain error in the returned value, while
 * factorial reports through an optional status.
 */
#include "values/realRules.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "values/numeric/mathCall.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/randomGenerator.h"

namespace realRules {

namespace {
constexpr long double ln2 = 0.693147180559945309417232121458176568L;
constexpr long double log10of2 = 0.301029995663981195213738894724493027L;

inline double lib(double (*f)(double), double x) { return mathCall([=] { return f(x); }); }
inline long double libl(long double (*f)(long double), long double x) { return mathCall([=] { return f(x); }); }
// The same where the operand is known to raise nothing (see mathCallUnless): a square root or a
// logarithm of a positive finite number, an exponential of a moderate one, a sine, cosine or
// tangent of a finite one that is zero or of normal size (only a subnormal one underflows).
// (Quiet comparisons: an ordered one raises invalid on a NaN.)
inline bool positiveFinite(double x) { return std::isgreater(x, 0.0) && std::islessequal(x, DBL_MAX); }
inline bool trigQuiet(double x) { return std::isfinite(x) && (x == 0 || std::fabs(x) >= DBL_MIN); }
inline double libIf(bool quiet, double (*f)(double), double x) { return mathCallUnless(quiet, [=] { return f(x); }); }
inline long double liblIf(bool quiet, long double (*f)(long double), long double x) {
    return mathCallUnless(quiet, [=] { return f(x); });
}
double sinF(double x) { return std::sin(x); }
double cosF(double x) { return std::cos(x); }
double tanF(double x) { return std::tan(x); }
double sinhF(double x) { return std::sinh(x); }
double coshF(double x) { return std::cosh(x); }
double tanhF(double x) { return std::tanh(x); }
long double sqrtL(long double x) { return std::sqrt(x); }
long double log2L(long double x) { return std::log2(x); }
long double logL(long double x) { return std::log(x); }
long double expL(long double x) { return std::exp(x); }
inline double atan2R(long double y, long double x) {
    return static_cast<double>(mathCall([=] { return std::atan2(y, x); }));
}

// One elementary function, chosen when the code is compiled: a loop over many values calls it
// without choosing again for every element.
template <cplx::fn F>
inline double elementaryOf(double x) {
    using cplx::fn;
    [[maybe_unused]] const long double lx = x;
    if constexpr (F == fn::sqrt) {
        return static_cast<double>(liblIf(x == 0 || positiveFinite(x), sqrtL, lx));
    } else if constexpr (F == fn::ln) {
        // ln(x) is log2(x) times ln 2, so x = 8 gives 3 × 0.6931 = 2.0794. The product is formed
        // in long double and rounded at the cast. Zero, negative values and NaN fail
        // positiveFinite and take the checked call.
        return static_cast<double>(liblIf(positiveFinite(x), log2L, lx) * ln2);
    } else if constexpr (F == fn::log10) {
        return static_cast<double>(liblIf(positiveFinite(x), log2L, lx) * log10of2);
    } else if constexpr (F == fn::sin) {
        return libIf(trigQuiet(x), sinF, x);
    } else if constexpr (F == fn::cos) {
        return libIf(trigQuiet(x), cosF, x);
    } else if constexpr (F == fn::tan) {
        return libIf(trigQuiet(x), tanF, x);
    } else if constexpr (F == fn::cot) {
        return 1.0 / lib(tanF, x);
    } else if constexpr (F == fn::sec) {
        return 1.0 / lib(cosF, x);
    } else if constexpr (F == fn::csc) {
        return 1.0 / lib(sinF, x);
    } else if constexpr (F == fn::asin) {
        // The angle whose sine side is x and whose cosine side is √((1 + x)(1 − x)). At x = 1 the
        // root is 0 and atan2(1, 0) gives π/2; beyond ±1 the product is negative and the root is
        // NaN.
        return atan2R(lx, libl(sqrtL, (lx + 1.0L) * (1.0L - lx)));
    } else if constexpr (F == fn::acos) {
        return atan2R(libl(sqrtL, (lx + 1.0L) * (1.0L - lx)), lx);
    } else if constexpr (F == fn::atan) {
        return atan2R(lx, 1.0L);
    } else if constexpr (F == fn::acot) {
        // 1 / x would divide by zero, so the limit from the right is returned. Negative x gives a
        // negative angle: acot(−1) is the arctangent of −1, that is −π/4.
        if (cplx::zeroBits(x)) return std::numbers::pi / 2;
        return atan2R(1.0L / lx, 1.0L);
    } else if constexpr (F == fn::sinh) {
        return lib(sinhF, x);
    } else if constexpr (F == fn::cosh) {
        return lib(coshF, x);
    } else if constexpr (F == fn::tanh) {
        return lib(tanhF, x);
    } else if constexpr (F == fn::coth) {
        return 1.0 / lib(tanhF, x);
    } else if constexpr (F == fn::sech) {
        return 1.0 / lib(coshF, x);
    } else if constexpr (F == fn::csch) {
        return 1.0 / lib(sinhF, x);
    } else if constexpr (F == fn::asinh) {
        // -ln(√(x²+1) − x) and -ln(x − √(x²−1)) cancel to -ln 0 for large x; ln(x + √…) is the
        // same value without the cancellation.
        if (x > 0.0) return static_cast<double>(libl(logL, lx + libl(sqrtL, lx * lx + 1.0L)));
        return static_cast<double>(-libl(logL, libl(sqrtL, lx * lx + 1.0L) - lx));
    } else if constexpr (F == fn::acosh) {
        if (x >= 1.0) return static_cast<double>(libl(logL, lx + libl(sqrtL, lx * lx - 1.0L)));
        // Every x below 1 ends as NaN: between −1 and 1 the root is of a negative number, and from
        // −1 down the logarithm is.
        return static_cast<double>(-libl(logL, lx - libl(sqrtL, lx * lx - 1.0L)));
    } else if constexpr (F == fn::atanh) {
        return static_cast<double>(-0.5L * libl(logL, (1.0L - lx) / (1.0L + lx)));
    } else if constexpr (F == fn::acoth) {
        return static_cast<double>(0.5L * libl(logL, (lx + 1.0L) / (lx - 1.0L)));
    } else if constexpr (F == fn::exp) {
        // e^±700 is about 10^±304, still a normal double, so neither the call nor the cast
        // overflows or underflows. A NaN fails the comparison and takes the checked call.
        return static_cast<double>(liblIf(std::islessequal(std::fabs(x), 700.0), expL, lx));
    } else {
        return x;
    }
}

template <cplx::fn F>
void elementaryLoop(const double* from, double* to, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) to[i] = elementaryOf<F>(from[i]);
}
}  // namespace

double elementary(cplx::fn f, double x) {
    switch (f) {
#define CAV_ELEMENTARY(name) \
    case cplx::fn::name: return elementaryOf<cplx::fn::name>(x);
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY
    }
    // Reached only by a code that the .def list does not name; x comes back unchanged. The array
    // overload then writes nothing.
    return x;
}

void elementary(cplx::fn f, const double* from, double* to, uint32_t n) {
    switch (f) {
#define CAV_ELEMENTARY(name) \
    case cplx::fn::name: elementaryLoop<cplx::fn::name>(from, to, n); return;
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY
    }
}

void factorial(double& x, int32_t* status) {
    if (cplx::zeroBits(x)) {
        x = 1.0;
        return;
    }
    // A NaN differs from its own floor and so also takes this branch; infinities equal theirs and
    // go on to the range checks below.
    if (std::floor(x) != x) {
        // Lanczos holds above −1; below, Γ(x + 1) by its reflection.
        x = x > -1.0 ? gammaPlusOne(x) : gammaReal(x + 1.0);
        return;
    }
    if (x < 0.0) {
        x = 0.0;
        if (status) *status = 4;
        return;
    }
    // 12! = 479001600 still fits int32_t; 13! = 6227020800 would overflow p.
    if (x <= 12.0) {
        int32_t n = static_cast<int32_t>(x), p = 1;
        for (int32_t k = 2; k <= n; ++k) p *= k;
        x = p;
        return;
    }
    // 170! is about 7.26e306, while 171! would exceed the largest double. The product runs
    // downwards: 13 gives 13 · 12 · … · 2.
    if (x <= 170.0) {
        long double p = x;
        for (int32_t k = static_cast<int32_t>(x) - 1; k >= 2; --k) p *= k;
        x = static_cast<double>(p);
        return;
    }
    x = 0.0;
    if (status) *status = 1;
}

double nextRandomFraction() { return randomNext() / 32767.0; }

}  // namespace realRules
