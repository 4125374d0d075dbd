// How far the units of paragraph text reach, and the kinds of numbered items and fields.
#include "docmodel/inbandCodes.h"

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
