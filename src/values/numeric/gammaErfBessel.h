// Special functions over blocks of doubles: gamma and log-gamma (real and complex), the error
// function and the Bessel functions of integer order. Element i of the source gives element i
// of the destination; source and destination may be the same array. No status is set: poles,
// overflow and domain errors give infinities or NaN, and library failures reach mathErrorCode.
#pragma once
#include <cstdint>

struct cComplexPair {
    double re;
    double im;
};

// Scalar building blocks (Lanczos forms with nine coefficients).
double gammaPlusOne(double z);    // Γ(z + 1)
double gammaLnPlusOne(double z);  // ln Γ(z + 1)
double gammaReal(double x);
double gammaLnReal(double x);     // NaN where Γ(x) < 0
cComplexPair complexGammaPlusOne(cComplexPair z);
cComplexPair complexGammaLnPlusOne(cComplexPair z);
cComplexPair complexGamma(cComplexPair z);
cComplexPair complexGammaLn(cComplexPair z);
double erfSeries(double y);              // erf(√y) for y < 4
double erfContinuedFraction(double y);   // erf(√y) for 4 <= y <= 35
double erfReal(double x);
double besselJ0(double x);
double besselJ1(double x);
double besselY0(double x);  // x > 0
double besselY1(double x);  // x > 0

void gammaArray(const double* x, double* dest, uint32_t n);
void gammaLnArray(const double* x, double* dest, uint32_t n);
void complexGammaArray(const double* re, const double* im, double* destRe, double* destIm, uint32_t n);
void complexGammaLnArray(const double* re, const double* im, double* destRe, double* destIm, uint32_t n);
void erfArray(const double* x, double* dest, uint32_t n);
// order: an integer 0 .. 2147483647, checked by the caller.
void besselJnArray(int32_t order, const double* x, double* dest, uint32_t count);
void besselYnArray(int32_t order, const double* x, double* dest, uint32_t count);

// Placeholders of two reserved operations: they leave the destination as it is.
void reservedSpecialKernelA(const double* x, double* dest, uint32_t n);
void reservedSpecialKernelB(const double* x, double* dest, uint32_t n);
