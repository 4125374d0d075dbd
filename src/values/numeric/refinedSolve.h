// Linear solve of large real systems: an LU factorisation in double precision through the
// BLAS, then iterative refinement whose residuals are summed in extended precision. The
// solution is then at least as accurate as the extended-precision LU's, at the speed of
// double-precision arithmetic.
#pragma once
#include <cstdint>

// Orders from which linSolveReal takes this path; smaller systems keep the extended-precision
// factorisation, whose cost there is small.
constexpr uint32_t kRefinedSolveOrder = 128;

// Solves A·x = b for `count` right sides, each cols[r] of n doubles replaced by its solution.
// False, with every cols[r] untouched, when it declines: a zero row or pivot, pivots within
// 2^22 of the ratio at which the extended-precision LU calls the matrix singular, a value that
// is not finite, refinement that does not settle, or no memory. The caller then solves
// through the extended-precision LU, which makes every decision about singular matrices.
bool solveRefined(const double* const* a, double* const* cols, uint32_t count, uint32_t n);
