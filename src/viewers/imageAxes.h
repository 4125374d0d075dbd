// Tick numbers and minor-tick offsets of the image viewer's axes, shared by its layout, axes
// and grid.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct cGraphLabel;

// The Auto number format: "%.*LG" with the precision raised by the value's magnitude.
size_t formatAutoNumber(char* buffer, size_t size, long double value, int32_t precision);
// One tick number in the label's format, precision and factor; `tick` for a number of a tick
// walk (a value within a millionth of the step of zero is 0, a scientific 0 is written fixed).
std::string imageTickText(const cGraphLabel& label, long double value, long double step, bool tick);
// Offsets of the n - 1 minor ticks after a major tick, trunc(k x step x factor / n + 0.5); null
// and count 0 without minor ticks or memory. The caller frees the array with free().
int32_t* subTickOffsets(long double step, long double factor, int32_t n, int32_t& count);

// The minor-tick offsets of one walk, freed with it.
struct cTickOffsets {
    int32_t* offsets = nullptr;
    int32_t count = 0;
    cTickOffsets() = default;
    cTickOffsets(const cTickOffsets&) = delete;
    cTickOffsets& operator=(const cTickOffsets&) = delete;
    ~cTickOffsets();
    void make(long double step, long double factor, int32_t n);
};
