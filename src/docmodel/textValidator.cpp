// Paragraph text validation: every code is checked against its byte form.
#include "docmodel/textValidator.h"

#include "docmodel/inbandCodes.h"

namespace {
// The number of bytes between the code byte and its NUL; -1 for field codes (any text of bytes
// from 32 up), -2 for a byte that starts no code. One-byte codes never reach here.
int bodyLength(uint8_t code) {
    switch (code) {
        case codeFont: case codeSize: case codeStyleBits: case codeVpos: case codeColor: return 1;
        case codeTab: return 4;
        case codeNonBreakingSpace: case codePageBreak: case codeLineBreak: return 0;
        case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField: return -1;
        case codeAnchor: return 2;
        case codeEquationNumber: return 4;
        case codeFigureNumber: case codeTableNumber: case codeReferenceNumber: return 2;
        case codePageNumber: return 0;
        case codeDate: return 1;
        default: return -2;  // not a code
    }
}
}  // namespace

int32_t validateParagraphText(uint8_t* text, int32_t length, const cCarriedObjects* carried) {
    if (length > maxParagraphLength) return -1;
    int32_t out = 0;
    int32_t i = 0;
    while (i < length) {
        uint8_t b = text[i];
        int body = b >= 32 ? 0 : bodyLength(b);
        if (b >= 32 || b == codeNonBreakingSpace || b == codePageBreak || b == codeLineBreak) {
            text[out++] = text[i++];
            continue;
        }
        if (body == -2) {  // a control byte that starts no code
            text[out++] = ' ';
            ++i;
            continue;
        }
        // The code reaches to its NUL.
        int32_t end = i + 1;
        while (end < length && text[end] != 0) ++end;
        bool ended = end < length;
        int32_t bodyBytes = end - i - 1;
        bool wellFormed = ended && (body < 0 || bodyBytes == body);
        for (int32_t k = i + 1; wellFormed && k < end; ++k)
            if (text[k] < 32) wellFormed = false;
        if (wellFormed && carried && (b == codeAnchor || b == codeEquationNumber)) {
            int object = readTwoDigit(text + (b == codeAnchor ? i + 1 : i + 3));
            wellFormed = carried->carries(object);
        }
        int32_t next = ended ? end + 1 : length;
        if (wellFormed)
            while (i < next) text[out++] = text[i++];
        i = next;
    }
    return out;
}
