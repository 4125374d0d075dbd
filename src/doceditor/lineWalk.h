// What the line engines share while they walk a line: safe byte reads, the decoding of
// attribute codes, and the texts that items show.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "doceditor/cParaPosInfo.h"
#include "doceditor/lineContext.h"

struct cStyleAttr;

namespace lineWalk {

// Reads outside the text yield 0.
inline uint8_t at(const uint8_t* text, int32_t length, int32_t p) { return p >= 0 && p < length ? text[p] : 0; }

// Applies the attribute code (1 to 5) with its value byte to the running attribute.
void applyCode(cCharAttr& a, uint8_t code, uint8_t value);

// A two-digit number at p, 0 when it does not lie inside the text.
int32_t numberAt(const uint8_t* text, int32_t length, int32_t p);

// The decimal number a field's text at p begins with (blanks and a sign allowed), cut to 16
// bits; 0 when there is none.
int16_t fieldNumber(const uint8_t* text, int32_t length, int32_t p);

// Where a unit that ends at a NUL ends: after the first NUL from p on, never past length.
int32_t afterNul(const uint8_t* text, int32_t length, int32_t p);

// A field's text from p (the byte after its code) up to its NUL, as the engines measure it:
// "?" for a text beginning with '-', "_" for one beginning with '_', else the text itself.
struct shownText {
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    char buffer[40] = {};
    void set(const char* s);
};
void fieldText(const uint8_t* text, int32_t length, int32_t p, shownText& out);
// "Figure n", "Table n" or "n" for the numbered items 23, 24, 25.
void numberedItemText(uint8_t code, int32_t number, shownText& out);
// The page number field as hit testing and the caret show it.
void pageNumberText(const cLineContext& ctx, int32_t page, shownText& out);
// The date of format byte value - 32; empty without a date service or text.
void dateText(const cLineContext& ctx, uint8_t valueByte, shownText& out);

// A document x (mm) on the drawing display.
int32_t toDeviceX(const cDocInfo& info, double mm);

// What hit testing and the caret engine know before they walk a line from its start.
struct lineSetup {
    int32_t lineEnd = 0, visibleEnd = 0;
    int32_t leftX = 0;                    // the record's x on the drawing display
    int32_t justified = 0, extra = 0, remainder = 0;
    int32_t overhang = 0, descent = 0;
    uint8_t threshold = 31;               // blanks above it are scanned as word bytes
};
// Sets the record to the line's start with its start attributes (resolved), no item, and the
// start font selected on the drawing display; text may be null.
lineSetup beginLineWalk(const cDocLine& line, const cStyleAttr& style, const uint8_t* text, int32_t length,
                        cParaPosInfo& pos, cLineContext& ctx);

}  // namespace lineWalk
