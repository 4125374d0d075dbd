// Dense linear algebra on row tables: LU decomposition with partial pivoting (real and
// complex, in extended precision), solve, inverse and determinant. A matrix is a table of
// row pointers, each row n doubles; a complex matrix is a table of real rows and one of
// imaginary rows. Statuses: 24 singular or nearly singular, 34 out of memory.
#pragma once
#include <cstdint>

// Crout LU of the row-permuted matrix with implicit scaling. lu gets n rows of n extended
// values, perm the pivot row of each column, d the sign of the permutation (+1 or -1).
void luDecompose(const double* const* a, long double* const* lu, uint32_t* perm, uint32_t n,
                 int32_t* d, int32_t* status);

// Solves L·U·x = P·b for `count` right-hand sides at once; each cols[r] holds n doubles and
// is replaced by its solution.
void luBackSubstitute(const long double* const* lu, const uint32_t* perm, uint32_t n,
                      double* const* cols, uint32_t count);

void complexLuDecompose(const double* const* ar, const double* const* ai, long double* const* lur,
                        long double* const* lui, uint32_t* perm, uint32_t n, int32_t* d,
                        int32_t* status);
void complexLuBackSubstitute(const long double* const* lur, const long double* const* lui,
                             const uint32_t* perm, double* br, double* bi, uint32_t n);

// b holds the right side on entry and the solution on return; after a failed
// decomposition it keeps the right side. Large real systems are solved in double precision
// and refined (refinedSolve.h) unless that path declines.
void linSolveReal(const double* const* a, double* b, uint32_t n, int32_t* status);
void linSolveComplex(const double* const* ar, const double* const* ai, double* br, double* bi,
                     uint32_t n, int32_t* status);
void linSolveRealMatrixComplexRhs(const double* const* a, double* br, double* bi, uint32_t n,
                                  int32_t* status);

// result = A⁻¹; result may be the rows of A. Left untouched when A is singular.
void invertReal(const double* const* a, double* const* result, uint32_t n, int32_t* status);
void invertComplex(const double* const* ar, const double* const* ai, double* const* rr,
                   double* const* ri, uint32_t n, int32_t* status);

// Orders 1 to 3 by closed forms (no status, whatever the value); from 4 on through LU,
// where a singular matrix gives 0.0 with status 24. Order 0 gives status 24.
void determinantReal(const double* const* a, double* result, uint32_t n, int32_t* status);
void determinantComplex(const double* const* ar, const double* const* ai, double* resultRe,
                        double* resultIm, uint32_t n, int32_t* status);
