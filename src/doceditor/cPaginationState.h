// The one state of a layout pass: what the paragraph layout driver reads and leaves (lines,
// page fitting, the old-layout tracker) and what the pass itself keeps between idle steps.
// Paragraphs and pages are held as indices, never as pointers, so that edits between two
// steps cannot leave the pass with a stale line.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "doceditor/lineContext.h"

struct cDocLine;
struct cStyleAttr;
class cTabArray;
struct cPaginationState;

// The line breaker the driver calls; tests put a fake in its place.
using cLineBreakFn = int32_t (*)(cDocLine& line, uint8_t* text, int32_t length, cPaginationState& pass, double x0,
                                 int32_t room, const cStyleAttr& style, const cTabArray& tabs);

struct cPaginationState {
    // The engines' displays and the formatting context.
    cLineContext* context = nullptr;
    cLineBreakFn breaker = nullptr;  // null: breakParagraphLines

    uint8_t mode = 0;                    // the request's kind, changed by the driver
    int32_t currentParagraph = 0;
    int32_t lastChangedParagraph = -1;   // -1 between passes
    int32_t styleFilter = -1;            // mode 8
    double pageStep = 0;                 // page height + page gap
    double pageBottom = 0;               // text bottom of the page being filled (1e6 in headers)
    double nextPageTop = 0;              // text top of the page after it
    double oldPageBoundary = 0;          // next page top of the old layout, moved on by the tracker
    double earliestBreak = 0;            // upper edge of the band still to be repainted
    double lineTop = 0;                  // where the next line goes
    double changeEndNew = 0;             // where what follows the laid-out part begins now
    double changeEndOld = 0;             // and where it stood before (still on screen)
    double previousLineTop = 0;
    double lineTopBefore = 0;
    double lineBottom = 0;
    double oldLayoutY = 0;               // where the same text stood in the old layout
    int32_t firstLineOnPage = -1;        // line of the current paragraph that begins this page
    int32_t oldNextPageLine = -1;        // line of it that began the next page before
    int32_t lineIndex = 0;
    int32_t breakLine = -1;              // where the next call resumes after a page break
    int32_t oldLineCounter = 0;
    int32_t lineEnd = 0;
    int32_t targetPosition = 0;          // mode 7
    int32_t editParagraph = -1;          // mode 5: where the edit lies; no line ending at or
    int32_t editPosition = 0;            // before it may take the old breaks up again
    cCharAttr nextLineAttrs;             // the attribute in force where the next line starts
    int32_t avoidWidows = 0;
    int32_t avoidOrphans = 0;
    int32_t paginate = 1;
    int32_t paragraphDone = 0;
    int32_t pageBreak = 0;               // the driver stopped at a page break ("page full")
    int32_t widowRuleApplied = 0;
    int32_t orphanRuleApplied = 0;
    int32_t keptTogether = 0;
    int32_t pageBreakChar = 0;           // the line just placed ended with code 12
    int32_t lineBreakChar = 0;           // ... with code 13
    int32_t outOfStep = 0;               // every laid-out line must be repainted

    // The pass's own fields.
    int32_t pageIndex = 0;
    int32_t startPage = 0;
    double startY = 0;
    int32_t pageCountAtStart = 0;
    double windowTop = 0, windowBottom = 0;
    int32_t headerPass = 0, footerPass = 0;
    int32_t invalidateBelow = 0;
    int32_t caretRefreshPending = 0;
    int32_t sectionRecord = -1;          // record order of a header or footer pass
    int32_t currentPage = -1;            // page records; -1 none (the section's area in headers)
    int32_t nextPage = -1;
    int32_t convergeFrom = -1;           // the pass may converge only after this paragraph
};
