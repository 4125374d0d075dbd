// In-place radix-2 fast Fourier transform of complex data held as separate real and imaginary
// arrays: X[k] = Σ x[j]·exp(s·2πi·j·k/n), direction s = +1 or −1, not scaled. Lengths along a
// transformed dimension are powers of two, at least 2 (the caller checks them).
// An array of two or more dimensions is given by its leaf tables: count rows of the last
// dimension's length, in row-major order, as tables of pointers to the real and imaginary rows;
// dims[0 .. rank−1] are the dimension sizes.
#pragma once
#include <cstdint>

void fftRadix2(uint32_t n, double* re, double* im, int32_t direction);

// Along a dimension other than the last: the leaves form count/(m·b) blocks of m groups of b
// consecutive leaves of length leafLength, and the transform of length m runs over the groups.
// Status 34 when the leaf buffer cannot be allocated (the data are then unchanged).
void fftAcrossLeaves(uint32_t count, uint32_t m, uint32_t b, uint32_t leafLength, double* const* reLeaves,
                     double* const* imLeaves, int32_t direction, int32_t* status);

// Along dimensions 1 to rank in turn; stops at the first one whose transform sets a status.
void fftAllDimensions(double* const* reLeaves, double* const* imLeaves, uint32_t count, const uint32_t* dims,
                      int32_t rank, int32_t direction, int32_t* status);
// Along dimension p (1-based) only.
void fftAlongDimension(int32_t p, double* const* reLeaves, double* const* imLeaves, uint32_t count,
                       const uint32_t* dims, int32_t rank, int32_t direction, int32_t* status);
