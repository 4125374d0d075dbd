// Least-squares fits: a weighted straight line in closed form, a polynomial through a
// Chebyshev basis over the data range, and a fit to basis functions given as a design
// matrix. sigma is null for an unweighted fit. The polynomial and basis fits solve by SVD
// and report 24 for a (nearly) rank-deficient design, 3 when the SVD does not converge,
// 34 when a work array cannot be allocated.
#pragma once
#include <cstdint>

// result[0] = intercept a, result[1] = slope b of y ≈ a + b·x. No status: equal abscissae
// give a non-finite slope.
void fitLineKernel(const double* x, const double* y, const double* sigma, uint32_t count,
                   double* result);

// M coefficients: of T0 … T(M-1) of the data range mapped onto [-1, 1] (T0 taken as 1), or,
// with `power` set, of 1, x, …, x^(M-1).
void fitChebyshevKernel(bool power, const double* x, const double* y, const double* sigma,
                        uint32_t count, double* result, uint32_t m, int32_t* status);

// design: count rows of m basis values each, overwritten (weighted in place).
void fitBasisKernel(double* const* design, uint32_t m, const double* y, const double* sigma,
                    uint32_t count, double* result, int32_t* status);

// Chebyshev coefficients in t = scale·x − scale·centre replaced by power-series
// coefficients in x.
void chebyshevToPower(double* c, uint32_t m, int32_t* status, double scale, double centre);
