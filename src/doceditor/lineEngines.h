// The line engines of document paragraphs: line breaking, hit testing and the caret position
// engine, with the helpers they share. All of them walk a laid-out line with the same code
// lengths and font rules, so that a caret placed by one stands where another measured.
#pragma once
#include <cstdint>

#include "docmodel/cParaAttr.h"
#include "docmodel/cParaSpec.h"
#include "doceditor/cPaginationState.h"
#include "doceditor/cParaPosInfo.h"
#include "doceditor/lineContext.h"
#include "platform/core/zGeometry.h"

struct cStyleAttr;
class cTabArray;

// Breaks one line from line.start: fills its height, descents and widths, writes the widths of
// its tabs into their codes, replaces bytes that may not stand in text by 0, leaves the
// attribute at the break in pass.nextLineAttrs and answers where the next line starts. x0 is
// the line's left edge from the left margin (mm), room the available width in device units.
int32_t breakParagraphLines(cDocLine& line, uint8_t* text, int32_t length, cPaginationState& pass, double x0,
                            int32_t room, const cStyleAttr& style, const cTabArray& tabs);

// The position nearest x (mm from the page's left edge) in the line; the record's x holds the
// line's left edge on entry and the caret x on return.
void lineXToPosition(const cDocLine& line, double x, const cStyleAttr& style, const uint8_t* text, int32_t length,
                     cParaPosInfo& pos, cLineContext& ctx);

// The caret x (mm) of a position in the line, with the caret's context at that place.
void linePositionToX(const cDocLine& line, int32_t position, const cStyleAttr& style, const uint8_t* text,
                     int32_t length, cParaPosInfo& pos, cLineContext& ctx);

// The longest prefix of text[position, end) that fits into room units of the display, a
// character counting when more than half of it fits; position becomes its end. Answers half
// the width of the last character examined.
int32_t fitTextInWidth(const cDocLine* line, int32_t room, int32_t& position, int32_t end, const cLineDisplay& display,
                       const uint8_t* text, int32_t overhang);

// The end of the line's visible content: trailing blanks, a final line or page break and
// attribute codes after the last visible unit are left out.
int32_t trimLineEnd(const uint8_t* text, int32_t lineStart, int32_t end);

// For a justified line whose content ends at position: position becomes the start of the
// justified part (after the line's last tab) and extra, remainder the widening of its gaps.
void justifyLineSpacing(const cDocLine& line, int32_t lineStartX, const cLineContext& ctx, const cParaAttr& para,
                        const uint8_t* text, int32_t lineStart, int32_t& position, int32_t& extra, int32_t& remainder);

// The line painter's background fill around one run (drawing-display units).
void fillAroundTextRun(zRect& box, int32_t& previousEnd, int32_t runLeft, int32_t runRight, int32_t cellTop,
                       int32_t cellHeight, int32_t overhang, zDisplay& display);

// The attribute in force at start within the line (unresolved) and the mask of its parts that
// change before end (1 underline, 2 italic, 4 bold, 8 font, 16 size, 32 colour, 64 offset).
void lineRangeAttrs(const cDocLine& line, int32_t start, int32_t end, const uint8_t* text, int32_t length,
                    cCharAttr& attr, uint16_t& mask);
