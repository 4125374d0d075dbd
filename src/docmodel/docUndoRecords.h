// The writers of the document records in the line store's undo log: page settings, view
// flags, styles, paragraph attributes, counters, objects, the redraw snapshot of an edit step
// and the links of compound edits. Each writes one record through recordDataOp; a record
// whose data cannot be built discards the history rather than leave half a command.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"

class cDocStore;
class cTabArray;
class cTape;

enum : int32_t {
    undoPrinterPage = 1, undoPaperSize = 2, undoSideMargins = 3, undoTopBottomMargins = 4,
    undoHeaderDistance = 5, undoFooterDistance = 6, undoHeaderOddEven = 7, undoHeaderFirst = 8,
    undoFooterOddEven = 9, undoFooterFirst = 10, undoWidows = 11, undoOrphans = 12, undoStyle = 13,
    undoParaStyle = 14, undoParaAttrs = 15, undoCharAttrs = 16, undoAlignment = 17, undoFirstIndent = 18,
    undoLeftIndent = 19, undoRightIndent = 20, undoTabs = 21, undoSpaceBefore = 22, undoSpaceAfter = 23,
    undoLineSpacing = 24, undoKeepTogether = 25, undoKeepWithNext = 26, undoFigureCounter = 27,
    undoTableCounter = 28, undoReferenceCounter = 29, undoEquationCounter = 30, undoObjectFrame = 31,
    undoObjectData = 32, undoAnchorRemoved = 33, undoAnchorInserted = 34, undoMarginsView = 35,
    undoWholePageView = 36, undoRedrawSnapshot = 37, undoRedrawParagraph = 38, undoObjectsAndLayout = 39,
    undoPageRelayout = 41, undoObjectParagraph = 42, undoHeadersRedraw = 43, undoFootersRedraw = 44,
    undoLinkPrevious = 45, undoLinkNext = 46,
};

constexpr int32_t redrawSnapshotSize = 37;

// The pending redraw request as an edit step keeps it, with the end paragraph before the edit.
// A snapshot's start y when only its paragraph and position are known.
constexpr double redrawStartUnplaced = -1.0;

struct cRedrawSnapshot {
    uint8_t kind = 0;
    int32_t startParagraph = 0, endParagraph = 0, endBefore = 0, startLine = 0;
    int32_t startPosition = 0, endPosition = 0;
    double startY = 0;
    // Which whole layout the start y was measured in: a view switched since (whole page at
    // another scale, margins shown) or a new sheet from Printer Setup lays the text out again
    // and moves every line.
    int32_t layoutSerial = 0;

    void store(uint8_t* p) const;
    void load(const uint8_t* p);
};

// Records 1, 11, 12, 35, 36: the new flag only.
void logNewFlag(cDocStore& d, int32_t op, int32_t flag);
inline void logPrinterPageFlag(cDocStore& d, int32_t flag) { logNewFlag(d, undoPrinterPage, flag); }
inline void logWidowFlag(cDocStore& d, int32_t flag) { logNewFlag(d, undoWidows, flag); }
inline void logOrphanFlag(cDocStore& d, int32_t flag) { logNewFlag(d, undoOrphans, flag); }
inline void logMarginsView(cDocStore& d, int32_t flag) { logNewFlag(d, undoMarginsView, flag); }
inline void logWholePageView(cDocStore& d, int32_t flag) { logNewFlag(d, undoWholePageView, flag); }
// Records 2 to 6: four doubles (5 and 6 carry 0.0 second and fourth).
void logPageDoubles(cDocStore& d, int32_t op, double a, double b, double c, double e);
inline void logPaperSize(cDocStore& d, double oldW, double oldH, double newW, double newH) {
    logPageDoubles(d, undoPaperSize, oldW, oldH, newW, newH);
}
void logPageVariantFlag(cDocStore& d, int32_t op, int32_t oldFlag, int32_t newFlag);
void logRelayoutFlags(cDocStore& d, int32_t first, int32_t second);
void logStyleChange(cDocStore& d, int32_t style, const cStyleAttr& oldStyle, const cStyleAttr& newStyle);
// Records 14, 17, 22 to 26: an old and a new byte.
void logParaByte(cDocStore& d, int32_t op, int32_t para, uint8_t oldValue, uint8_t newValue);
inline void logParaStyle(cDocStore& d, int32_t para, uint8_t o, uint8_t n) { logParaByte(d, undoParaStyle, para, o, n); }
inline void logParaAlignment(cDocStore& d, int32_t para, uint8_t o, uint8_t n) {
    logParaByte(d, undoAlignment, para, o, n);
}
inline void logParaSpacing(cDocStore& d, int32_t op, int32_t para, uint8_t o, uint8_t n) { logParaByte(d, op, para, o, n); }
inline void logParaKeepFlags(cDocStore& d, int32_t op, int32_t para, uint8_t o, uint8_t n) {
    logParaByte(d, op, para, o, n);
}
void logParaAttrs(cDocStore& d, int32_t para, const cParaAttr& oldAttr, const cParaAttr& newAttr);
void logCharAttrs(cDocStore& d, int32_t para, const cCharAttr& oldAttr, const cCharAttr& newAttr);
void logParaIndent(cDocStore& d, int32_t op, int32_t para, float oldValue, float newValue);
void logParaTabs(cDocStore& d, int32_t para, const cTabArray& oldTabs, const cTabArray& newTabs);
void logCounterShift(cDocStore& d, int32_t op, int32_t number, int32_t shift);
void logObjectFrame(cDocStore& d, int32_t object, double oldW, double oldH, double newW, double newH);
// Nothing when both forms are empty.
void logObjectData(cDocStore& d, int32_t object, const cTape& oldForm, const cTape& newForm);
void logRedrawSnapshotRecord(cDocStore& d, const cRedrawSnapshot& snapshot);
// Records without data: 33, 34, 38, 39, 42 to 46.
void logMark(cDocStore& d, int32_t op, int32_t line);

// Puts a paragraph record's old (undo) or new (redo) value back: records 14 to 26. A block of
// the wrong length, or a paragraph or record that is missing, changes nothing. True when the
// opcode is one of these.
bool applyParagraphRecord(cDocStore& d, int32_t op, int32_t para, const uint8_t* data, int32_t length, bool redo);
// Record 13: the style at the index (a negative one means style 0; a table without styles
// takes it as its default style) gets its old or new record. True when a style changed; an
// index at or beyond the style count, or a damaged block, changes nothing.
bool applyStyleRecord(cDocStore& d, int32_t index, const uint8_t* data, int32_t length, bool redo);
