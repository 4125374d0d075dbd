// How far the units of paragraph text reach, where the next code starts, and the kinds of
// numbered items and fields.
#include "docmodel/inbandCodes.h"

#include <cstring>

int itemKindOf(uint8_t code) {
    switch (code) {
        case codeFigureNumber: return 0;
        case codeTableNumber: return 1;
        case codeReferenceNumber: return 2;
        case codeEquationNumber: return 3;
        default: return -1;
    }
}

int fieldKindOf(uint8_t code) { return isNumberField(code) ? code - codeFigureField : -1; }

int32_t codeUnitEnd(const uint8_t* text, int32_t length, int32_t pos) {
    if (pos >= length) return length;
    int32_t n = 1;
    switch (text[pos]) {
        case codeFont: case codeSize: case codeStyleBits: case codeVpos: case codeColor: n = formatCodeLength; break;
        case codeTab: case codeEquationNumber: n = 6; break;
        case codeAnchor: case codeFigureNumber: case codeTableNumber: case codeReferenceNumber: n = 4; break;
        case codePageNumber: n = 2; break;
        case codeDate: n = 3; break;
        case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField: {
            int32_t q = pos + 1;
            while (q < length && text[q] != 0) ++q;
            return q < length ? q + 1 : length;
        }
        default: break;
    }
    return pos + n < length ? pos + n : length;
}

int32_t nextCodeByte(const uint8_t* text, int32_t length, int32_t pos) {
    if (pos < 0) pos = 0;
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    while (pos + 8 <= length) {
        uint64_t w;
        std::memcpy(&w, text + pos, 8);
        // A set high bit marks a byte below 32 (bytes of 128 and above never qualify).
        if ((w - ones * 32) & ~w & highs) break;
        pos += 8;
    }
    while (pos < length && text[pos] >= 32) ++pos;
    return pos;
}
