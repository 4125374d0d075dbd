// Root, integral and derivative of a program function, evaluated through cUserFunction in
// batches (both bracket ends at once, up to 256 Simpson points per call, both sides of a
// central difference at once). A failing evaluation ends the kernel at once with its status.
#pragma once
#include <cstdint>

class cUserFunction;

// A root near x0; tolerance below 1e-15 counts as 1e-15. Status 3 when no root is found
// (result 0) or the bracket is lost (result the last estimate).
double functionRootKernel(cUserFunction& f, double x0, double tolerance, int32_t* status);

// Simpson's rule by halving, from lower to upper, to the relative tolerance. *fLower is f at
// lower on entry and f at upper on return (so consecutive intervals share it). Status 3
// after 16 halvings without meeting the tolerance; 34 out of memory (result 0).
double simpsonIntegral(cUserFunction& f, double lower, double upper, double* fLower,
                       double tolerance, int32_t* status);

// Ridders' extrapolation of central differences at x. Status 3 when the estimate does not
// settle to 1e-6 relative; 34 out of memory (result 0).
double riddersDerivative(cUserFunction& f, double x, int32_t* status);
