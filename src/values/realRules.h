// The rules for one real element that the array and complex kinds apply element by element:
// the elementary functions (extended precision where the formula asks for it, library calls
// through the math-call wrapper), factorial and rounding to a step.
#pragma once
#include <cstdint>

#include "values/complexRules.h"

namespace realRules {

// The real formula of the function at x (NaN or an infinity outside its domain).
double elementary(cplx::fn f, double x);
// The same for n values from `from` into `to` (which may be `from`), element by element.
void elementary(cplx::fn f, const double* from, double* to, uint32_t n);
// Factorial of one element: 1 for ±0; Γ(x + 1) for a non-integer; 0 with status 4 for a
// negative integer and 0 with status 1 above 170.
void factorial(double& x, int32_t* status);
inline double roundTo(cplx::roundKind k, double x, double step) { return cplx::roundPart(k, x, step, false); }
// The generator's next draw scaled to 0..1 (r / 32767).
double nextRandomFraction();

}  // namespace realRules
