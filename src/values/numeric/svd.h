// Singular value decomposition (Golub–Reinsch) and the least-squares solve built on it.
// Statuses: 3 when the QR sweeps do not converge, 24 for a (nearly) rank-deficient system
// with at least as many equations as unknowns, 34 out of memory.
#pragma once
#include <cstdint>

// √(a² + b²) without overflow or harmful underflow.
double hypotenuse(double a, double b);
long double hypotenuseExtended(long double a, long double b);

// A = U·diag(w)·Vᵀ. a holds m rows of n doubles and is overwritten by U; w gets n values
// (0 or positive, not sorted); v holds n rows of n doubles.
void svdDecompose(double* const* a, uint32_t m, uint32_t n, double* w, double* const* v,
                  int32_t* status);

// x = V·diag(1/w)·Uᵀ·b, skipping zero w.
void svdBackSubstitute(const double* const* u, const double* w, const double* const* v, uint32_t m,
                       uint32_t n, const double* b, double* x, int32_t* status);

// Least-squares solution x (n) of A·x = b (m); the rows of a are destroyed. Singular values
// below 2⁻⁵² of the largest are dropped, so a rank-deficient system still gets its
// minimum-norm solution (with status 24 when m ≥ n).
void svdSolve(double* const* a, const double* b, double* x, uint32_t m, uint32_t n, int32_t* status);
// As svdSolve on a copy: the caller's rows are left as they are.
void svdSolveCopy(const double* const* a, const double* b, double* x, uint32_t m, uint32_t n,
                  int32_t* status);
