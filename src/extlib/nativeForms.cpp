/*
 * Converts between doubles and the C types chosen by a code. storeReal and loadReal handle one
 * value, using memcpy so that addresses need no alignment; narrow and widen apply them along a
 * block in place, with width as the native stride.
 */
#include "extlib/nativeForms.h"

#include <cstring>

#include "interp/dllRecords.h"
#include "values/checkedConvert.h"

namespace nativeForm {
int width(uint8_t code) { return dllTypes::elementSize(code); }

bool sameForm(uint8_t a, uint8_t b) {
    if (a == b) return true;
    if (a == 7 || b == 7 || a == 0 || b == 0 || a > 7 || b > 7) return false;
    // Pairs signed with unsigned: 3 and 4 both give 2, while 2 gives 1 and 5 gives 3.
    return (a + 1) / 2 == (b + 1) / 2;
}

void storeReal(double x, uint8_t code, void* at) {
    const bool isUnsigned = code == 2 || code == 4 || code == 6;
    uint32_t bits = 0;
    if (code >= 1 && code <= 6)
        bits = isUnsigned ? uint32_t(uint64_t(toInt64Checked(x, true))) : uint32_t(toInt32Checked(x, true));
    switch (code) {
    case 1: case 2: { const uint8_t v = uint8_t(bits); std::memcpy(at, &v, 1); break; }
    case 3: case 4: { const uint16_t v = uint16_t(bits); std::memcpy(at, &v, 2); break; }
    case 5: case 6: std::memcpy(at, &bits, 4); break;
    case 7: { const float v = float(x); std::memcpy(at, &v, 4); break; }
    case 8: std::memcpy(at, &x, 8); break;
    default: break;
    }
}

double loadReal(const void* at, uint8_t code) {
    switch (code) {
    case 1: { int8_t v; std::memcpy(&v, at, 1); return v; }
    case 2: { uint8_t v; std::memcpy(&v, at, 1); return v; }
    case 3: { int16_t v; std::memcpy(&v, at, 2); return v; }
    case 4: { uint16_t v; std::memcpy(&v, at, 2); return v; }
    case 5: { int32_t v; std::memcpy(&v, at, 4); return v; }
    case 6: { uint32_t v; std::memcpy(&v, at, 4); return v; }
    case 7: { float v; std::memcpy(&v, at, 4); return v; }
    case 8: { double v; std::memcpy(&v, at, 8); return v; }
    default: return 0.0;
    }
}

void narrow(void* block, uint32_t n, uint8_t code) {
    const int w = width(code);
    // Width 8 is already a double and width 0 has no native form, so neither needs work.
    if (!block || w == 0 || w == 8) return;
    unsigned char* p = static_cast<unsigned char*>(block);
    // Ascending: element i lands at or below the double it came from, never on an unread one.
    for (uint32_t i = 0; i < n; ++i) {
        double x;
        std::memcpy(&x, p + size_t(i) * 8, 8);
        storeReal(x, code, p + size_t(i) * size_t(w));
    }
}

// The block must have room for n * 8 bytes, although only n * width of them hold values on entry.
void widen(void* block, uint32_t n, uint8_t code) {
    const int w = width(code);
    if (!block || w == 0 || w == 8) return;
    unsigned char* p = static_cast<unsigned char*>(block);
    // Descending: each double lands at or above the native values still to be read.
    for (uint32_t i = n; i-- > 0;) {
        // With code 5, going upward would write element 0 over bytes 0 to 7 and destroy element 1
        // at byte 4 before it was read.
        const double x = loadReal(p + size_t(i) * size_t(w), code);
        std::memcpy(p + size_t(i) * 8, &x, 8);
    }
}
}  // namespace nativeForm
