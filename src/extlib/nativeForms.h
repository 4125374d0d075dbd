// Native forms of library values: widths by C type code, conversions between doubles and the C
// types, and the in-place narrowing and widening of a variable's storage during a library call.
#pragma once
#include <cstdint>

namespace nativeForm {
// Element width of codes 1..8 (1, 1, 2, 2, 4, 4, 4, 8); 0 for others.
int width(uint8_t code);
// Codes that share one native form: 1/2, 3/4, 5/6; 7 alone.
bool sameForm(uint8_t a, uint8_t b);
// Writes x in the C type of code 1..8 at `at` (unaligned). Integers truncate toward zero through
// a signed 32-bit integer for the signed codes and a signed 64-bit one for the unsigned codes,
// keeping the low bits; a value outside the intermediate (or NaN) gives its most negative value
// and raises the invalid-operation flag. Floats round to nearest (overflow raises its flag).
void storeReal(double x, uint8_t code, void* at);
// The C value of code 1..8 at `at` as a double, exactly (signed codes sign-extended).
double loadReal(const void* at, uint8_t code);
// Converts n doubles in place into code's native form, element i at byte i * width.
void narrow(void* block, uint32_t n, uint8_t code);
// The reverse: n native values of code at byte i * width become doubles at byte i * 8.
void widen(void* block, uint32_t n, uint8_t code);
}  // namespace nativeForm
