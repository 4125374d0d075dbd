// The document pane's selection: its two ends as position records, which of them is the
// earlier, the section the selection lies in, the pointer x of a mouse selection, and the
// format summary of what it covers.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"

// One end of a selection.
struct cSelPos {
    int32_t line = 0;
    int32_t paragraph = 0;
    int32_t page = 0;
    int32_t offset = 0;
    double lineTop = 0;
    double x = 0;
    double lineBottom = 0;
    cCharAttr charAttr;
    int32_t keptAtLineEnd = 0;
    int32_t lineStart = 0;
};

struct cSelInfo {
    cSelPos anchor;
    cSelPos movingEnd;
    cSelPos newEnd;    // the moving end while it is being computed
    cSelPos* start = &anchor;
    cSelPos* end = &movingEnd;
    int32_t inHeader = 0, inFooter = 0;
    int32_t prevCaretParagraph = 0, prevCaretOffset = 0;
    double mouseDownX = 0;
    double pointerX = 0;
    // The format summary: a set mask bit means the covered text mixes that attribute.
    uint16_t charMask = 0;
    cCharAttr charAttr;
    uint16_t paraMask = 0;
    cParaAttr paraAttr;
    uint8_t style = 0xFF;

    cSelInfo() = default;
    // The two ends point into the record itself, so a copy keeps its own order.
    cSelInfo(const cSelInfo& o) { *this = o; }
    cSelInfo& operator=(const cSelInfo& o) {
        if (this == &o) return *this;
        anchor = o.anchor, movingEnd = o.movingEnd, newEnd = o.newEnd;
        start = o.start == &o.anchor ? &anchor : &movingEnd;
        end = o.end == &o.anchor ? &anchor : &movingEnd;
        inHeader = o.inHeader, inFooter = o.inFooter;
        prevCaretParagraph = o.prevCaretParagraph, prevCaretOffset = o.prevCaretOffset;
        mouseDownX = o.mouseDownX, pointerX = o.pointerX;
        charMask = o.charMask, charAttr = o.charAttr, paraMask = o.paraMask, paraAttr = o.paraAttr;
        style = o.style;
        return *this;
    }

    bool empty() const { return start->paragraph == end->paragraph && start->offset == end->offset; }
};
