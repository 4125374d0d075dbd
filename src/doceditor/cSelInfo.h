// The selection of a document pane: its two ends (and the new end being computed) as position
// records, which end comes first, the section it lies in, the pointer's x of a mouse selection
// and the selection's common format state.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"

// One end of a selection. In a header or footer its line top and bottom are relative to the
// band of its page.
struct cSelPosition {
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

    bool samePlace(const cSelPosition& o) const { return paragraph == o.paragraph && offset == o.offset; }
    // Paragraph first, then offset.
    bool before(const cSelPosition& o) const {
        return paragraph < o.paragraph || (paragraph == o.paragraph && offset < o.offset);
    }
};

struct cSelInfo {
    cSelPosition anchor;
    cSelPosition movingEnd;
    cSelPosition newEnd;
    // The earlier and the later end: the anchor or the moving end.
    cSelPosition* start = &anchor;
    cSelPosition* end = &movingEnd;
    int32_t inHeader = 0, inFooter = 0;
    int32_t previousCaretParagraph = 0, previousCaretOffset = 0;
    double mouseDownX = 0;
    double pointerX = 0;
    uint16_t charMask = 0;
    cCharAttr charAttr;
    uint16_t paraMask = 0;
    cParaAttr paraAttr;
    uint8_t style = 0;

    cSelInfo() = default;
    cSelInfo(const cSelInfo& o) { *this = o; }
    cSelInfo& operator=(const cSelInfo& o) {
        if (this == &o) return *this;
        anchor = o.anchor;
        movingEnd = o.movingEnd;
        newEnd = o.newEnd;
        start = o.start == &o.anchor ? &anchor : &movingEnd;
        end = o.end == &o.anchor ? &anchor : &movingEnd;
        inHeader = o.inHeader;
        inFooter = o.inFooter;
        previousCaretParagraph = o.previousCaretParagraph;
        previousCaretOffset = o.previousCaretOffset;
        mouseDownX = o.mouseDownX;
        pointerX = o.pointerX;
        charMask = o.charMask;
        charAttr = o.charAttr;
        paraMask = o.paraMask;
        paraAttr = o.paraAttr;
        style = o.style;
        return *this;
    }

    bool empty() const { return start->samePlace(*end); }
    // Puts the earlier end first.
    void orderEnds() {
        const bool anchorFirst = !movingEnd.before(anchor);
        start = anchorFirst ? &anchor : &movingEnd;
        end = anchorFirst ? &movingEnd : &anchor;
    }
};
