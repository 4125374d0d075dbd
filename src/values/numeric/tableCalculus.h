// Root, integrals and derivative of tabulated data through its natural cubic spline
// (ordinates y over strictly monotonic abscissae x, n entries). Statuses: 5 when the
// abscissae are not strictly monotonic, 34 out of memory (from the spline preparation),
// 3 when no root is found.
#pragma once
#include <cstdint>

// The abscissa where the spline is 0, on the first segment where y changes sign;
// 0 with status 3 when y never does.
double tableRootKernel(const double* y, const double* x, uint32_t n, int32_t* status);

// dest[i] = integral from x[0] to x[i]; dest may be y.
void tableIntegralKernel(const double* y, const double* x, double* dest, uint32_t n, int32_t* status);
double tableIntegralWhole(const double* y, const double* x, uint32_t n, int32_t* status);
// From lower to upper, the limits clipped to the table; negative when they run against the
// table's direction.
double tableIntegralBetween(const double* y, const double* x, uint32_t n, double lower, double upper,
                            int32_t* status);

// dest[i] = the spline's derivative at x[i]; dest may be y.
void tableDerivativeKernel(const double* y, const double* x, double* dest, uint32_t n, int32_t* status);
