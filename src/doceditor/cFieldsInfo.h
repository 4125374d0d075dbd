// The numbering state of a document: item counters, the ranges a scan or paste found, the
// renumbering options and the lists of items referenced from outside copied text; and the
// state of a scan of a paragraph range for objects, items and pasted fonts and colours.
#pragma once
#include <cstdint>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "doceditor/cShortList.h"

using cFieldQ = cShortList;
using cCBObjectList = cShortList;

// Kinds of numbered items, in the order of the arrays below.
enum : int32_t { fieldFigure = 0, fieldTable = 1, fieldReference = 2, fieldEquation = 3, fieldKindCount = 4 };

struct cFieldsInfo {
    int32_t counters[fieldKindCount] = {};
    int32_t sourceLow[fieldKindCount] = {}, sourceHigh[fieldKindCount] = {};  // numbers in pasted data
    int32_t targetLow[fieldKindCount] = {}, targetHigh[fieldKindCount] = {};  // numbers in the scanned range
    int32_t changeParagraph = 0, endParagraph = 0, changePosition = 0, endPosition = 0;
    int32_t logFlag = 0;     // the removal walk records the redraw and closes the step
    int32_t dashFlag = 0;    // pending "-" marks become "_"
    int32_t markFlag = 0;    // references to removed items are marked "-" rather than emptied
    int32_t activeFlag = 0;  // the walks renumber at all
    int32_t kindFlags[fieldKindCount] = {};
    int32_t shifts[fieldKindCount] = {};
    int32_t walkParagraph = 0;
    cFieldQ outside[fieldKindCount];  // referenced from copied text, lying outside it
};

// What updateDocObjects scans and how: remapping (paste), collecting (copy, cut) or, with
// neither flag, counting (delete). The scratch tables hold the pasted data's fonts and colours.
struct cScanInfo {
    int32_t remapping = 0, collecting = 0;
    int32_t firstParagraph = 0, lastParagraph = 0, firstPosition = 0, lastPosition = 0;
    cFontTable fonts;
    cColorTable colors;
    cCBObjectList objects;
};
