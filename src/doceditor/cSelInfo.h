// The document pane's selection: its two ends as position records, which of them comes first,
// the mouse and keyboard bookkeeping of extending it, and the format state common to it.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"

// One end of a selection.
struct cSelPosition {
    int32_t line = 0;
    int32_t paragraph = 0;
    int32_t page = 0;
    int32_t offset = 0;
    double lineTop = 0;
    double x = 0;
    double lineBottom = 0;
    cCharAttr charAttr;
    int32_t keptAtLineEnd = 0;  // at a line boundary the position ends the earlier line
    int32_t lineStart = 0;

    bool samePlace(const cSelPosition& o) const { return paragraph == o.paragraph && offset == o.offset; }
    // Paragraph first, then offset.
    bool before(const cSelPosition& o) const {
        return paragraph < o.paragraph || (paragraph == o.paragraph && offset < o.offset);
    }
};

struct cSelInfo {
    cSelPosition anchor;
    cSelPosition moving;
    cSelPosition newEnd;  // the moving end while it is being computed
    cSelPosition* start = &anchor;
    cSelPosition* end = &moving;
    int32_t inHeader = 0, inFooter = 0;
    int32_t prevCaretParagraph = 0, prevCaretOffset = 0;
    double mouseDownX = 0;
    double pointerX = 0;
    uint16_t charMask = 0;  // a set bit: mixed
    cCharAttr charAttr;
    uint16_t paraMask = 0;
    cParaAttr paraAttr;
    uint8_t style = 0xFF;

    cSelInfo() = default;
    // The two end pointers refer to this record's own ends, whichever order they are in.
    cSelInfo(const cSelInfo& o) { *this = o; }
    cSelInfo& operator=(const cSelInfo& o);

    bool empty() const { return start->paragraph == end->paragraph && start->offset == end->offset; }
    // Puts the earlier end first.
    void orderEnds() {
        const bool anchorFirst = !moving.before(anchor);
        start = anchorFirst ? &anchor : &moving;
        end = anchorFirst ? &moving : &anchor;
    }
};

inline cSelInfo& cSelInfo::operator=(const cSelInfo& o) {
    if (this == &o) return *this;
    anchor = o.anchor, moving = o.moving, newEnd = o.newEnd;
    start = o.start == &o.anchor ? &anchor : &moving;
    end = o.end == &o.anchor ? &anchor : &moving;
    inHeader = o.inHeader, inFooter = o.inFooter;
    prevCaretParagraph = o.prevCaretParagraph, prevCaretOffset = o.prevCaretOffset;
    mouseDownX = o.mouseDownX, pointerX = o.pointerX;
    charMask = o.charMask, charAttr = o.charAttr, paraMask = o.paraMask, paraAttr = o.paraAttr, style = o.style;
    return *this;
}
