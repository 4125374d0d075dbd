// The number and label renderer every viewer draws its texts through. Numbers in exponent form
// (1.5E+003) show as a mantissa, a multiplication sign, 10 and a raised, smaller exponent;
// labels carry a markup of backslash escapes for bold, italic, underline, Greek letters from
// the Symbol font, super- and subscripts, line breaks and shifts. Each has a measuring and a
// drawing operation and an RTF writer, so screen, printer, metafiles and RTF agree. Lengths
// are device pixels of the document's displays; fonts come from its font table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class cDocInfo;
class cTape;
class zDisplay;
struct cGraphFontSpec;

// A number text split at its capital E: the first mantissaLength bytes of the text are the
// mantissa (0 for a mantissa of exactly 1, 1 for exactly -1, which keeps its minus sign), and
// the exponent without plus sign or leading zeros. Without an E the whole text is the mantissa.
struct cNumberSplit {
    int32_t mantissaLength = 0;
    bool hasExponent = false;
    std::string exponent;
    // The multiplication sign is left out before a mantissa that is empty or a lone minus sign.
    bool omitsSign = false;
};
cNumberSplit splitNumberExponent(const char* text);

// Width and height of a run in the given font, at angle 0.
zSize measureTextRun(const cDocInfo& doc, const cGraphFontSpec& spec, const char* text, int32_t length);

// The width of the number as drawNumberLabel draws it.
int32_t measureNumberLabel(const cDocInfo& doc, const cGraphFontSpec& spec, const char* number);
// Draws the number at (x, y), the top of its text; alignment 0: x is the left end, 1: the right
// end, 2: the centre. Answers the width.
int32_t drawNumberLabel(const cDocInfo& doc, zDisplay& display, const cGraphFontSpec& spec, int32_t x, int32_t y,
                        int32_t alignment, const char* number);

// The label's extent relative to its starting point, unrotated (the angle only selects the
// font), into box.
void measureRichLabel(const cDocInfo& doc, const cGraphFontSpec& spec, int32_t angle, const char* label, zRect& box);
// Draws the label from (x, y), the text point of its first run. Angle 0 runs left to right with
// lines advancing down; 900 runs upward, lines advancing right; any other angle runs downward,
// lines advancing left.
void drawRichLabel(const cDocInfo& doc, zDisplay& display, const cGraphFontSpec& spec, int32_t angle,
                   const char* label, int32_t x, int32_t y);

// RTF forms: a number right-aligned in width characters with its exponent as a superscript;
// a label with its escapes as control words, text escaped, every state closed at the end.
void writeNumberRtf(cTape& out, const char* number, int32_t width);
void writeRichLabelRtf(cTape& out, const char* label, int32_t fontNumber);

// Tick-label formats of the "Auto" format (also the viewers' Auto number format): the text
// into buffer (always NUL-ended, cut to its size); answer the length written.
size_t formatGeneralNumber(char* buffer, size_t size, long double value, int32_t precision);
size_t formatLogNumber(char* buffer, size_t size, long double value);
