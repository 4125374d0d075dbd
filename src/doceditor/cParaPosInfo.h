// The position record of the caret, the selection ends' computations and the redraw start:
// where a position stands in its paragraph, its line's box and what the engines found there.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"
#include "docmodel/cParaSpec.h"

struct cParaPosInfo {
    int32_t onLastLine = 0;
    int32_t keptAtLineEnd = 0;    // a position at a line boundary shows at the earlier line's end
    int32_t behindObject = 0;     // the position is right after an object hit in its right half
    int32_t page = 0;
    int32_t paragraph = 0;
    int32_t line = 0;
    int32_t offset = 0;
    int32_t firstLineHere = -1;   // the paragraph's first line on this page; -1: it begins here
    int32_t continuingLine = -1;  // the paragraph's line that begins the next page; -1: none
    double lineTop = 0;           // document y
    double x = 0;                 // the line's left edge going in, the caret x coming out (mm)
    double lineBottom = 0;
    int32_t descent = 0;          // drawing-display units, of the font at the position
    int32_t overhang = 0;         // of that font
    cCharAttr charAttr;           // resolved
    uint8_t kindAtCaret = 0;      // 0 text, 1 object anchor, 2 numbered object, 3 field
    uint8_t fieldCode = 0;
    int16_t objectIndex = -1;     // object number (kinds 1, 2), field number (kind 3), else -1
    cDocLine lineCopy;            // the line's record without its link
    cParaAttr paraAttr;           // resolved against the style
    uint8_t style = 0;
};
