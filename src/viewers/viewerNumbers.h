// The number texts of the number and table viewers: one part of a value in the Auto, Decimal
// or Scientific format, with the precision clamped to 0..16 and an unknown format read as
// Auto; infinities and NaN spelled "inf", "-inf" and "nan".
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint8_t { viewerFormatAuto = 0, viewerFormatDecimal = 1, viewerFormatScientific = 2 };
constexpr int32_t viewerMaxPrecision = 16;

// The sign shown between the parts of a complex value: '+' or '-' (im then turned positive)
// when both parts are non-zero; 0 otherwise, the imaginary part keeping its own sign.
char complexSign(long double re, long double& im);

// The text into buffer (NUL-ended, cut to its size); answers its length.
size_t formatViewerNumber(char* buffer, size_t size, long double value, int32_t format, int32_t precision);
