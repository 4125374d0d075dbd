// The product of two real matrices given as tables of row pointers, through the BLAS.
#pragma once
#include <cstdint>

// Whether a product of these sizes goes to the BLAS: below it the plain loop is as fast, and
// small products keep the rounding of the left-to-right sums they have always had.
bool denseProductWanted(uint32_t m, uint32_t k, uint32_t n);

// c (m rows of n) = a (m rows of k) · b (k rows of n). False, with c untouched, when the
// product is not wanted there or the work copies cannot be had: the caller then
// forms it element by element.
bool multiplyRealRows(const double* const* a, const double* const* b, double* const* c, uint32_t m,
                      uint32_t k, uint32_t n);
