// Two-digit numbers, one-kind code parameters and format-code run reading.
#include "docmodel/inbandCodes.h"

#include "docmodel/cParaAttr.h"
#include "util/cTape.h"

// Packs numbers and character attributes into bytes that can sit inside paragraph text, and reads
// them back. The cParam classes move one attribute between a record and its code, while
// readFormatCodes applies a whole run to a record. Writer and reader must use the same offset for
// a kind, or values change on the way.
void writeTwoDigit(uint8_t* p, int n) {
    if (n < 0) n = 0;
    if (n > maxTwoDigit) n = maxTwoDigit;
    p[0] = uint8_t(n % 223 + 32);
    p[1] = uint8_t(n / 223 + 32);
}

// 7168 is 32 + 223 * 32, both offsets taken off at once: 500 is written as 86 and 34, and 86 +
// 7582 - 7168 gives 500.
int readTwoDigit(const uint8_t* p) { return p[0] + 223 * p[1] - 7168; }

bool cParam::writeCodeToTape(cTape& t) const {
    uint8_t code[formatCodeLength];
    writeCode(code);
    t.write(code, sizeof code);
    return t.status() == 0;
}

namespace {
constexpr int pairShifts[3] = {biu::underlineShift, biu::italicShift, biu::boldShift};
}

void cBiuX::inheritFrom(uint8_t v) {
    for (int shift : pairShifts)
        if (biu::pairOf(value_, shift) == biu::inherit) value_ = biu::withPair(value_, shift, biu::pairOf(v, shift));
}

void cBiuX::reduceTo(uint8_t v) {
    // A pair equal to that of v becomes the inherit marker, so inheritFrom with the same v brings
    // it back.
    for (int shift : pairShifts)
        if (biu::pairOf(value_, shift) == biu::pairOf(v, shift)) value_ = biu::withPair(value_, shift, biu::inherit);
}

uint8_t mergeStyleBits(uint8_t oldBits, uint8_t newBits, uint16_t mask) {
    uint8_t r = oldBits;
    for (uint16_t bit : {chgBold, chgItalic, chgUnderline})
        if (mask & bit) {
            int shift = biu::shiftOfMaskBit(bit);
            r = biu::withPair(r, shift, biu::pairOf(newBits, shift));
        }
    return r;
}

int readFormatCodes(const uint8_t* text, int pos, int len, cCharAttr& rec, const cStyleAttr& style) {
    if (!text) return 0;
    int p = pos;
    // A code cut off by the paragraph's end is not applied: nothing is read past it.
    while (p + formatCodeLength <= len && isFormatCode(text[p])) {
        uint8_t v = text[p + 1];
        switch (text[p]) {
            case codeFont: rec.font = uint8_t(v - 32); break;
            case codeSize: rec.size = uint8_t(v - 32); break;
            case codeStyleBits: rec.biu = v; break;
            // The sum wraps at 256: byte 143 gives 0, and 255 gives 112, the inherit marker.
            case codeVpos: rec.vpos = int8_t(uint8_t(v + 113)); break;
            case codeColor: rec.color = uint8_t(v - 32); break;
        }
        p += formatCodeLength;
    }
    // Runs after the loop, so the last code of a kind decides, and also when no code was found.
    resolveCharAttr(rec, style);
    return p - pos;
}

uint16_t kindOfCode(uint8_t b) {
    switch (b) {
        case codeFont: return chgFont;
        case codeSize: return chgSize;
        case codeStyleBits: return chgStyleBits;
        case codeVpos: return chgVpos;
        case codeColor: return chgColor;
        default: return 0;
    }
}
