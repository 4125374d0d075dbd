// Table lookup for interpolation: bisection over a strictly monotonic table, piecewise-linear
// interpolation and natural cubic splines. A table is abscissae x and ordinates y of length n
// (n >= 2, checked by the caller); its direction comes from the first two abscissae (increasing
// when x[0] < x[1]). Preparation allocates work arrays on the global heap that the caller frees
// with globalFree (also after a failed preparation, which leaves them null); evaluation
// extrapolates from the end segments. Destination and points may be the same array.
#pragma once
#include <cstdint>

// k with table[k] <= x < table[k+1], clamped to lo .. hi − 1.
uint32_t bisectAscending(double x, const double* table, uint32_t lo, uint32_t hi);
// k with table[k] >= x > table[k+1], clamped the same way.
uint32_t bisectDescending(double x, const double* table, uint32_t lo, uint32_t hi);

// n − 1 slopes; status 5 (abscissae not strictly monotonic) or 34 (no memory), slopes null.
// Nothing happens for n < 2.
void linearSlopes(const double* y, const double* x, uint32_t n, double** slopes, int32_t* status);
void linearEvaluate(const double* y, const double* x, uint32_t n, const double* slopes, double* dest,
                    const double* points, uint32_t m);

// Natural cubic spline: on segment k, y[k] + b[k]·t + c[k]·t² + d[k]·t³ with t = v − x[k].
// Status 5 or 34 as for the slopes, with b, c and d null.
void splineCoefficients(const double* y, const double* x, uint32_t n, double** b, double** c, double** d,
                        int32_t* status);
void splineEvaluate(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                    const double* d, double* dest, const double* points, uint32_t m);
