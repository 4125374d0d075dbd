// The per-number rules of complex values, shared by the complex scalar and the complex array:
// Smith division, the power routes, factorial, sign, comparisons, rounding to a step and the
// elementary functions with their choice between the real and the complex formula.
#pragma once
#include <bit>
#include <cstdint>

namespace cplx {

struct num {
    double re = 0.0;
    double im = 0.0;
};

// Upper 32 bits of a double; "zero by its bits" ignores the sign bit (so -0.0 and the tiniest
// subnormals are zero), "negative by its bits" needs the sign and a nonzero magnitude.
inline uint32_t hi(double d) { return static_cast<uint32_t>(std::bit_cast<uint64_t>(d) >> 32); }
inline bool zeroBits(double d) { return (hi(d) & 0x7fffffffu) == 0; }
inline bool negBits(double d) { return hi(d) > 0x80000000u; }
inline int32_t signedHi(double d) { return static_cast<int32_t>(hi(d)); }

num divide(num a, num b);
// Remainder of each part by the divisor's real part.
num modulo(num a, double u);
// inPlace: the tests of the in-place form (zero and sign by bits); else the three-operand tests.
num power(num a, num b, bool inPlace);
// False (value unchanged, no status) for a non-real or non-integer value; status 4 or 1 for a
// negative integer or one above 170 (value 0).
bool factorial(num& z, int32_t* status);
// Zero stays as it is (the caller decides what a zero gives).
num sign(num z, bool& wasZero);

bool greater(num a, num b);
bool greaterEqual(num a, num b);
bool less(num a, num b);
bool lessEqual(num a, num b);
bool equal(num a, num b);
bool notEqual(num a, num b);

// The element sign tests.
inline bool isPositive(num z) { return signedHi(z.re) > 0 || signedHi(z.im) > 0; }
inline bool isNegative(num z) { return negBits(z.re) || negBits(z.im); }
inline bool isZero(num z) { return zeroBits(z.re) && zeroBits(z.im); }

enum class roundKind { round, floor, ceil, trunc };
// One part rounded to step s; with reciprocal, q = p·(1/s), else q = p/s.
double roundPart(roundKind k, double p, double s, bool reciprocal);

enum class fn {
#define CAV_ELEMENTARY(name) name,
#include "values/elementaryFunctions.def"
#undef CAV_ELEMENTARY
};
// realCase: the caller's test that the argument is real (in place: imaginary part zero by its
// bits; Of forms: imaginary part equal to 0.0). ofForm selects the Of forms' sign tests.
// smithAcot: arrays form 1/z for acot by Smith's rule.
num elementary(fn f, num z, bool realCase, bool ofForm, bool smithAcot = false);

// A real power with the power's own rule for a missing exponent (pow(0, 0) or 1).
double missingPower(double re, double im);

}  // namespace cplx
