// Cursor movement of the document pane. Every move aims at a document point and lets the hit
// test find the character there, which is how vertical moves keep their column and how moves
// cross pages and enter or leave header and footer areas; horizontal moves step within the
// paragraph and fall back on a vertical move at its ends.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"

namespace {
double spaceAfterMm(const cParaPosInfo& c, const cDocInfo& info) {
    const uint8_t points = c.paraAttr.spaceAfter == 255 ? 0 : c.paraAttr.spaceAfter;
    return paraPointsToMm(info, points);
}
}  // namespace

void cDocEditor::caretToLineStart() {
    moveCaretToPoint(0, caretLineY());
    scrollCaretIntoView();
}

void cDocEditor::caretToLineEnd() {
    const cParaPosInfo before = caretRecord_;
    moveCaretToPoint(2 * doc().info().paperWidth, caretLineY());
    cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    // A second Shift+End takes the paragraph's end into the selection; before the anchor the
    // selection holds that end already.
    const cSelPosition& anchor = selection_.anchor;
    const bool beforeAnchor = caretRecord_.paragraph < anchor.paragraph ||
                              (caretRecord_.paragraph == anchor.paragraph && caretRecord_.offset < anchor.offset);
    if (shiftSelecting_ && line && caretRecord_.paragraph == before.paragraph && before.offset >= line->length &&
        !beforeAnchor)
        caretRecord_.offset = line->length + 1;
    scrollCaretIntoView();
}

// A caret outside the text area first comes to its nearer edge, so that a vertical move goes
// on from what the window shows.
void cDocEditor::jumpCaretIntoView() {
    int32_t x = 0, top = 0, h = 0;
    caretPixels(x, top, h);
    const zRect area = getTextAreaRect();
    if (top + h <= area.top) moveCaretToPixel(x, area.top);
    else if (top >= area.bottom) moveCaretToPixel(x, area.bottom + h);
}

void cDocEditor::caretLineUp(int32_t stayInSection) {
    if (doc().passPending() && caretRecord_.paragraph > doc().pass().currentParagraph) return;
    if (shiftSelecting_) stayInSection = 1;
    if (!stayInSection) jumpCaretIntoView();
    const cParaPosInfo& c = caretRecord_;
    const double x = caretCentreX();
    double y = c.lineTop - 0.01;
    if (y < 0) {
        // Nothing above the document's first line; Shift takes the line's start.
        if (shiftSelecting_) caretToLineStart();
        return;
    }
    const int32_t page = c.page;
    const double pageTop = page * doc().pagePitch();
    const double textBottom = pageTop + doc().info().pageHeightInView - doc().shownBottomMargin();
    if (caretInFooter_ && stayInSection && y <= textBottom) return;
    if (c.line == c.firstLineHere) {
        if (!caretInHeader_ && !caretInFooter_) {
            if (!stayInSection && doc().viewMargins()) {
                y = pageTop + doc().shownTopMargin() - 0.01;
            } else if (page == 0) {
                if (shiftSelecting_) caretToLineStart();
                return;
            } else {
                y = pageTop - doc().pagePitch() + doc().info().pageHeightInView - doc().shownBottomMargin() - 0.01;
            }
        } else if (stayInSection) {
            if (shiftSelecting_) caretToLineStart();
            return;
        } else if (caretInFooter_) {
            y = textBottom - 0.01;
        } else {
            if (page == 0) return;
            y = pageTop - (doc().info().pageGapDerived + 0.01);
        }
    }
    moveCaretToPoint(x, y);
    scrollCaretIntoView();
}

void cDocEditor::caretLineDown(int32_t stayInSection) {
    if (doc().passPending() && caretRecord_.paragraph > doc().pass().currentParagraph) return;
    if (shiftSelecting_) stayInSection = 1;
    if (!stayInSection) jumpCaretIntoView();
    const cParaPosInfo& c = caretRecord_;
    const double x = caretCentreX();
    double y = c.lineBottom + 0.01;
    if (c.onLastLine) y += spaceAfterMm(c, doc().info());
    const int32_t page = c.page;
    const double pageTop = page * doc().pagePitch();
    const double textTop = pageTop + doc().shownTopMargin();
    const double textBottom = pageTop + doc().info().pageHeightInView - doc().shownBottomMargin();
    const bool lastPage = page >= doc().pages().count() - 1;
    if (!caretInHeader_ && !caretInFooter_) {
        if (y >= doc().pages().at(page).endY) {
            if (lastPage && (stayInSection || !doc().viewMargins())) {
                if (shiftSelecting_) caretToLineEnd();
                return;
            }
            // Past the page's last line: into its footer, or onto the next page.
            if (!stayInSection && doc().viewMargins()) y = std::max(y, textBottom + 0.01);
            else y = (page + 1) * doc().pagePitch() + doc().shownTopMargin() + 0.01;
        }
    } else {
        if (caretInHeader_ && stayInSection && y >= textTop) return;
        const bool lastOfArea = c.onLastLine && !doc().paraSpec(c.paragraph + 1);
        if (lastOfArea) {
            if (stayInSection) {
                if (shiftSelecting_) caretToLineEnd();
                return;
            }
            // Past the area's last line: a header goes on into the main text, a footer into
            // the next page's header.
            if (caretInHeader_) y = std::max(y, textTop + 0.01);
            else if (lastPage) return;
            else y = (page + 1) * doc().pagePitch() + 0.01;
        }
    }
    moveCaretToPoint(x, y);
    scrollCaretIntoView();
}

// What follows a step within the paragraph: at its start or end the caret goes on to the line
// above or below, onto another page when the step crossed a page boundary.
void cDocEditor::finishHorizontalMove(bool left, bool scroll, const cParaPosInfo& before) {
    cParaPosInfo& c = caretRecord_;
    cEditLine* line = doc().paragraphLine(c.paragraph);
    const int32_t length = line ? line->length : 0;
    if (left && c.offset < 0) {
        c.offset = before.offset;
        c.x = doc().info().paperWidth;
        caretLineUp(1);
        if (caretRecord_.lineTop == before.lineTop && caretRecord_.paragraph == before.paragraph) {
            caretRecord_ = before;
            if (scroll) afterHorizontalMove();
        }
        return;
    }
    if (!left && c.offset > length) {
        c.offset = before.offset;
        c.x = 0;
        caretLineDown(1);
        if (caretRecord_.lineBottom == before.lineBottom && caretRecord_.paragraph == before.paragraph) {
            if (!doc().mouseSelecting() && !shiftSelecting_) {
                caretRecord_ = before;
            } else {
                // Selecting: the paragraph's end is taken in.
                caretRecord_.offset = length + 1;
            }
            if (scroll) afterHorizontalMove();
        }
        return;
    }
    if (left && before.firstLineHere >= 0 && before.line == before.firstLineHere && c.line < before.line)
        recomputeCaretPlace();
    else if (!left && before.continuingLine >= 0 && c.line == before.continuingLine)
        recomputeCaretPlace();
    if (scroll) {
        afterHorizontalMove();
        scrollCaretIntoView();
    }
}

void cDocEditor::stepInParagraph(bool left, bool byWord, bool scroll) {
    cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    if (!line || !doc().paraSpec(caretRecord_.paragraph)) return;
    const cParaView view = cParaView::of(*line);
    const cParaPosInfo before = caretRecord_;
    if (left) {
        if (byWord) paraPosWordLeft(view, caretRecord_, doc().lineContext());
        else paraPosCharLeft(view, caretRecord_, doc().lineContext());
    } else {
        if (byWord) paraPosWordRight(view, caretRecord_, doc().lineContext());
        else paraPosCharRight(view, caretRecord_, doc().lineContext());
    }
    finishHorizontalMove(left, scroll, before);
}

void cDocEditor::caretLeftChar(bool scroll) { stepInParagraph(true, false, scroll); }
void cDocEditor::caretLeftWord(bool scroll) { stepInParagraph(true, true, scroll); }
void cDocEditor::caretRightChar(bool scroll) { stepInParagraph(false, false, scroll); }
void cDocEditor::caretRightWord(bool scroll) { stepInParagraph(false, true, scroll); }
void cDocEditor::moveLeftChar() { stepInParagraph(true, false, true); }
void cDocEditor::moveLeftWord() { stepInParagraph(true, true, true); }
void cDocEditor::moveRightChar() { stepInParagraph(false, false, true); }
void cDocEditor::moveRightWord() { stepInParagraph(false, true, true); }

void cDocEditor::beginMove() {
    if (!doc().mouseSelecting() && !shiftSelecting_) clearSelection();
    else if (selection_.empty()) anchorSelectionAtCaret();
    doc().setPointerX(0);
}

void cDocEditor::endMove() {
    if (!doc().mouseSelecting() && !shiftSelecting_) return;
    shiftSelecting_ = 0;
    bool otherSection = caretInHeader_ != selection_.inHeader || caretInFooter_ != selection_.inFooter;
    if (!otherSection && (caretInHeader_ || caretInFooter_)) {
        const int32_t anchorPage = selection_.anchor.page, caretPage = caretRecord_.page;
        otherSection = caretInHeader_ ? doc().headerSectionForPage(anchorPage) != doc().headerSectionForPage(caretPage)
                                      : doc().footerSectionForPage(anchorPage) != doc().footerSectionForPage(caretPage);
    }
    // Whatever the pages say, a section's end between the two ends parts them: a selection
    // across it would take the section's last paragraph with it.
    if (!otherSection) {
        const int32_t from = std::min(selection_.anchor.paragraph, caretRecord_.paragraph);
        const int32_t to = std::max(selection_.anchor.paragraph, caretRecord_.paragraph);
        for (int32_t p = from; p < to && !otherSection; ++p) otherSection = doc().paraSpec(p) == nullptr;
    }
    // A move into another section does not extend the selection; the caret, hidden while the
    // move selected, shows where it went.
    if (otherSection) {
        // Past a paragraph's mark stands only the end of a selection that takes the mark in.
        if (const int32_t length = doc().paraLength(caretRecord_.paragraph); caretRecord_.offset > length) {
            caretRecord_.offset = length;
            caretRecord_.line = -1;
            recomputeCaretPlace();
        }
        showCaret();
        return;
    }
    computeSelectionEnd();
    updateSelectionToCaret();
}

void cDocEditor::keyMove(void (cDocEditor::*move)()) {
    deselectObject();
    beginMove();
    (this->*move)();
    endMove();
}

void cDocEditor::homeKey() { keyMove(&cDocEditor::caretToLineStart); }
void cDocEditor::endKey() { keyMove(&cDocEditor::caretToLineEnd); }
void cDocEditor::upKey() { keyMove(&cDocEditor::caretLineUpKey); }
void cDocEditor::downKey() { keyMove(&cDocEditor::caretLineDownKey); }
void cDocEditor::caretLineUpKey() { caretLineUp(0); }
void cDocEditor::caretLineDownKey() { caretLineDown(0); }

void cDocEditor::leftKey(bool byWord) {
    const bool hadSelection = hasSelection();
    deselectObject();
    beginMove();
    // A plain Left with a selection only collapses it.
    if (byWord) moveLeftWord();
    else if (!hadSelection || hasSelection()) moveLeftChar();
    endMove();
}

void cDocEditor::rightKey(bool byWord) {
    const bool hadSelection = hasSelection();
    deselectObject();
    beginMove();
    if (byWord) moveRightWord();
    else if (!hadSelection || hasSelection()) moveRightChar();
    endMove();
}

void cDocEditor::scrollPageKeeping(bool up) {
    int32_t x = 0, top = 0, h = 0;
    caretPixels(x, top, h);
    if (up) scroller().pageUp();
    else scroller().pageDown();
    if (!syncVertOrigin()) return;
    // The caret keeps its place in the window.
    destroyCaret();
    update();
    moveCaretToPixel(x, top + h / 2);
}

void cDocEditor::pageUpKeyMove() { scrollPageKeeping(true); }
void cDocEditor::pageDownKeyMove() { scrollPageKeeping(false); }
void cDocEditor::pageUpKey() { keyMove(&cDocEditor::pageUpKeyMove); }
void cDocEditor::pageDownKey() { keyMove(&cDocEditor::pageDownKeyMove); }

void cDocEditor::docStartMove() {
    scroller().scrollVertTo(0);
    syncVertOrigin();
    destroyCaret();
    update();
    moveCaretToPoint(0, doc().shownTopMargin() + 0.01);
    scrollCaretIntoView();
}

void cDocEditor::docEndMove() {
    destroyCaret();
    moveCaretToPoint(doc().info().paperWidth,
                     (doc().pages().count() - 1) * doc().pagePitch() + doc().info().pageHeightInView - (doc().shownBottomMargin() + 0.01));
    scrollCaretIntoView();
}

void cDocEditor::moveToDocStart() { keyMove(&cDocEditor::docStartMove); }
void cDocEditor::moveToDocEnd() { keyMove(&cDocEditor::docEndMove); }
