// Caret places of the document pane: a paragraph offset placed on its page (or on the page
// whose header or footer variant is edited), a document point turned into the nearest
// position through the hit test, what follows each caret move, and scrolling the caret into
// view.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/paragraphDrivers.h"

// Turns an offset into a caret record in three steps: settle the line, find the page and the y its
// part of the paragraph starts from, then let caretXInParagraph fill in the rest. It returns with
// rec untouched when the paragraph has no store, no spec or no laid-out lines.
void cDocEditor::computeCaretPlace(int32_t page, int32_t paragraph, int32_t line, int32_t offset,
                                   int32_t keptAtLineEnd, int32_t inHeader, int32_t inFooter, cParaPosInfo& rec) {
    cEditLine* store = doc().paragraphLine(paragraph);
    cParaSpec* spec = doc().paraSpec(paragraph);
    if (!store || !spec || !spec->lines) return;
    const cParaView view = cParaView::of(*store);
    rec.paragraph = paragraph;
    // A line index kept from before the paragraph was broken again may no longer hold the
    // offset: the offset decides, or the caret would be pulled into that line.
    if (line >= 0) {
        const cDocLine* here = paraLine(view, line);
        const cDocLine* next = paraLine(view, line + 1);
        if (!here || offset < here->start || (next && offset > next->start)) line = -1;
    }
    if (line < 0) {
        const uint8_t before = view.at(offset - 1);
        // Right after a page or line break code the caret belongs to the line that follows, so it
        // cannot be held at the end of the line before.
        if (offset > 0 && (before == codePageBreak || before == codeLineBreak)) keptAtLineEnd = 0;
        line = paraLineIndexAt(view, offset, keptAtLineEnd != 0);
    }
    rec.keptAtLineEnd = keptAtLineEnd;
    rec.firstLineHere = rec.continuingLine = -1;
    int32_t startLine = 0;
    double base = spec->topY;
    if (inHeader || inFooter) {
        rec.page = page;
        // Header and footer paragraphs have their topY counted from the area's top, so the area's
        // place on this page is added; main text has it in document coordinates already.
        base = (inHeader ? doc().headerAreaTop(page) : doc().footerAreaTop(page)) + spec->topY;
        const int32_t first = doc().sections()[inHeader ? doc().headerSectionForPage(page) : doc().footerSectionForPage(page)].area.firstPara;
        if (paragraph == first) rec.firstLineHere = 0;
    } else {
        int32_t p = pageAtY(spec->topY);
        while (p + 1 < doc().pages().count() && doc().pages().at(p + 1).firstPara == paragraph && doc().pages().at(p + 1).firstLine >= 0 &&
               doc().pages().at(p + 1).firstLine <= line)
            ++p;
        const cPageRecord& here = doc().pages().at(p);
        if (here.firstPara == paragraph && here.firstLine > 0) {
            // The paragraph began on an earlier page: this page's part starts at its text top.
            startLine = here.firstLine;
            base = p * doc().pagePitch() + doc().shownTopMargin();
        }
        if (here.firstPara == paragraph) rec.firstLineHere = here.firstLine;
        // Stays -1 unless the next page opens with this same paragraph; then it is the line at
        // which the paragraph goes on there.
        if (p + 1 < doc().pages().count() && doc().pages().at(p + 1).firstPara == paragraph) rec.continuingLine = doc().pages().at(p + 1).firstLine;
        rec.page = p;
    }
    caretXInParagraph(view, offset, std::max(line, startLine), startLine, base, rec, doc().lineContext());
}

// Works on the caller's record and leaves the pane's own caret alone. The line is passed as -1, so
// it follows from the offset. Returns 0, with rec untouched, for a paragraph without a store or
// spec.
int32_t cDocEditor::computeCaretPlace(int32_t paragraph, int32_t offset, cParaPosInfo& rec) {
    if (!doc().paragraphLine(paragraph) || !doc().paraSpec(paragraph)) return 0;
    int32_t inHeader = 0, inFooter = 0, page = 0;
    locateSection(paragraph, inHeader, inFooter, page);
    rec = cParaPosInfo();
    rec.offset = offset;
    computeCaretPlace(page, paragraph, -1, offset, 0, inHeader, inFooter, rec);
    return 1;
}

// The record is both source and target: its fields are passed by value, so they are read before
// any is overwritten. The kept line and line-end flag go in too, so a caret at the end of a
// wrapped line stays there if that line still holds the offset.
void cDocEditor::recomputeCaretPlace() {
    cParaPosInfo& c = caretRecord_;
    computeCaretPlace(c.page, c.paragraph, c.line, c.offset, c.keptAtLineEnd, caretInHeader_, caretInFooter_, c);
}

// Sets the caret's record and area flags but does not redraw the caret. On a return of 0 the
// record and the flags are as they were.
int32_t cDocEditor::placeCaret(int32_t paragraph, int32_t offset) {
    if (!doc().paragraphLine(paragraph) || !doc().paraSpec(paragraph)) return 0;
    int32_t inHeader = 0, inFooter = 0, page = 0;
    locateSection(paragraph, inHeader, inFooter, page);
    // Header and footer text can only be reached while the margins are shown.
    if ((inHeader || inFooter) && !doc().viewMargins()) return 0;
    caretInHeader_ = inHeader;
    caretInFooter_ = inFooter;
    caretRecord_.offset = offset;
    computeCaretPlace(page, paragraph, -1, offset, 0, inHeader, inFooter, caretRecord_);
    // The ruler follows the caret paragraph between its drags.
    if (ruler_ && !ruler_->dragging()) ruler_->update(caretRecord_.paraAttr, 0, doc().info().marginsInEffect);
    return 1;
}

// A caret in a header or footer edits it on one page; when a layout leaves fewer pages it goes
// to the last, and to the start of the variant that page shows when that is another, with its
// selection ended: what it typed would go to a page that is no more.
void cDocEditor::keepAreaCaretOnAPage() {
    const int32_t pages = doc().pages().count();
    if ((!caretInHeader_ && !caretInFooter_) || pages <= 0 || caretRecord_.page < pages) return;
    clearSelection();
    caretRecord_.page = pages - 1;
    const int32_t shown =
        caretInHeader_ ? doc().headerSectionForPage(caretRecord_.page) : doc().footerSectionForPage(caretRecord_.page);
    // If the last page shows the same variant, paragraph and offset remain valid and only the page
    // changes.
    if (doc().sectionRecordOf(caretRecord_.paragraph) != shown) {
        caretRecord_.paragraph = doc().sections()[shown].area.firstPara;
        caretRecord_.offset = 0;
    }
    // Forces the line to be found again from the offset; recomputeCaretPlace, which refreshCaret
    // calls next, completes the record.
    caretRecord_.line = -1;
}

void cDocEditor::refreshCaret() {
    // During a pass only paragraphs before the current one can be measured: with the pass at
    // paragraph 12, a caret in 11 is refreshed and one in 12 is left as it is.
    if (doc().passPending() && !(caretRecord_.paragraph < doc().pass().currentParagraph)) return;
    if (!doc().passPending()) keepAreaCaretOnAPage();
    recomputeCaretPlace();
    afterCaretRefresh();
}

// Picks the area by y, walks to the paragraph there and hit-tests it. The result is built in a
// copy and stored together with the area flags at the end, so each early return leaves the caret
// where it was.
void cDocEditor::caretFromPoint(double x, double y) {
    const int32_t page = pageAtY(y);
    int32_t inHeader = 0, inFooter = 0, paragraph = 0, startLine = 0;
    double areaTop = 0;
    const double pageTop = page * doc().pagePitch();
    const double textTopY = pageTop + doc().shownTopMargin();
    const double textBottomY = pageTop + doc().info().pageHeightInView - doc().shownBottomMargin();
    if (doc().viewMargins() && y < textTopY) {
        inHeader = 1;
        paragraph = doc().sections()[doc().headerSectionForPage(page)].area.firstPara;
        areaTop = doc().headerAreaTop(page);
    } else if (doc().viewMargins() && y > textBottomY) {
        inFooter = 1;
        paragraph = doc().sections()[doc().footerSectionForPage(page)].area.firstPara;
        areaTop = doc().footerAreaTop(page);
    }
    // A drag stays in the section it began in.
    if (doc().mouseSelecting() && dragging_ && (inHeader != selection_.inHeader || inFooter != selection_.inFooter)) return;
    if (!inHeader && !inFooter) {
        if (doc().pages().count() == 0 || doc().pages().at(page).firstLine < 0) return;
        paragraph = doc().pages().at(page).firstPara;
        startLine = doc().pages().at(page).firstLine;
    }
    // For main text areaTop is 0 and this is the plain document y; for a header or footer it
    // matches the area-relative topY and bottomY of its paragraphs.
    const double local = y - areaTop;
    cParaSpec* spec = doc().paraSpec(paragraph);
    if (!spec || !spec->lines) return;
    for (;;) {
        if (!(local > spec->bottomY)) break;
        cParaSpec* next = doc().paraSpec(paragraph + 1);
        // A point in the gap between two paragraphs stays with the upper one, and a point below
        // the last one stays with the last. With a bottom at 100 and the next top at 112, 105
        // gives the upper paragraph and 115 the lower.
        if (!next || !next->lines || next->topY > local) break;
        // Main text beyond the pass's current paragraph is not entered while the pass is pending.
        if (doc().passPending() && !doc().pass().headerPass && !doc().pass().footerPass && !inHeader && !inFooter &&
            paragraph + 1 > doc().pass().currentParagraph)
            break;
        ++paragraph;
        spec = next;
        startLine = 0;
    }
    cEditLine* store = doc().paragraphLine(paragraph);
    if (!store) return;
    cParaPosInfo rec = caretRecord_;
    rec.page = page;
    rec.paragraph = paragraph;
    rec.firstLineHere = rec.continuingLine = -1;
    rec.kindAtCaret = 0;
    rec.objectIndex = -1;
    rec.behindObject = 0;
    if (inHeader || inFooter) {
        if (paragraph == doc().sections()[inHeader ? doc().headerSectionForPage(page) : doc().footerSectionForPage(page)].area.firstPara)
            rec.firstLineHere = 0;
    } else {
        const cPageRecord& here = doc().pages().at(page);
        if (here.firstPara == paragraph) rec.firstLineHere = here.firstLine;
        else startLine = 0;
        if (page + 1 < doc().pages().count() && doc().pages().at(page + 1).firstPara == paragraph)
            rec.continuingLine = doc().pages().at(page + 1).firstLine;
    }
    // When the page opens in the middle of the paragraph, its topY lies on an earlier page, so the
    // lines are counted down from this page's text top instead.
    const double base = startLine > 0 ? textTopY : areaTop + spec->topY;
    hitTestParagraph(cParaView::of(*store), x, y, startLine, base, rec, doc().lineContext());
    caretRecord_ = rec;
    caretInHeader_ = inHeader;
    caretInFooter_ = inFooter;
}

void cDocEditor::moveCaretToPoint(double x, double y) {
    // Points below the line a main text pass has reached are ignored.
    if (doc().passPending() && !doc().pass().headerPass && !doc().pass().footerPass && y > doc().pass().lineTop) return;
    const int32_t paragraph = caretRecord_.paragraph, offset = caretRecord_.offset;
    caretFromPoint(x, y);
    // Only paragraph and offset are compared, so a move between the end of one line and the start
    // of the next at the same offset counts as the same spot.
    afterCaretMove(paragraph == caretRecord_.paragraph && offset == caretRecord_.offset);
}

void cDocEditor::moveCaretToPixel(int32_t x, int32_t y) {
    double dx = 0, dy = 0;
    doc().info().deviceToDoc(x, y, dx, dy);
    moveCaretToPoint(dx, dy);
}

// This and the next two methods differ only in which format state they refresh first; the ruler
// and the caret follow in the same order.
void cDocEditor::afterCaretMove(bool sameSpot) {
    refreshFormatState(sameSpot);
    syncRulerToCaret();
    destroyCaret();
    showCaret();
}

void cDocEditor::afterCaretRefresh() {
    refreshParaFormatState();
    syncRulerToCaret();
    destroyCaret();
    showCaret();
}

void cDocEditor::afterHorizontalMove() {
    refreshFullFormatState();
    syncRulerToCaret();
    destroyCaret();
    showCaret();
}

double cDocEditor::caretCentreX() const {
    // Just right of the caret, so that vertical moves keep their column.
    return caretRecord_.x + (caretRecord_.overhang / 2 + 1.1) / doc().info().hScale;
}

void cDocEditor::caretBand(double& top, double& bottom) const {
    const int32_t page = caretRecord_.page;
    if (caretInHeader_) doc().headerBand(page, top, bottom);
    else if (caretInFooter_) doc().footerBand(page, top, bottom);
    else {
        top = page * doc().pagePitch() + doc().shownTopMargin();
        bottom = page * doc().pagePitch() + doc().info().pageHeightInView - doc().shownBottomMargin();
    }
}

// Keeps the y strictly inside the caret's band, since a value on or past its edge could fall to a
// neighbouring area or page. In a band from 100 to 900, a line bottom of 905 gives 899.99.
double cDocEditor::caretLineY() const {
    double top = 0, bottom = 0;
    caretBand(top, bottom);
    double y = caretRecord_.lineBottom - 0.01;
    if (y <= top) y = top + 0.01;
    else if (y >= bottom) y = bottom - 0.01;
    return y;
}

void cDocEditor::caretPixels(int32_t& x, int32_t& top, int32_t& height) const {
    height = caretHeight();
    int32_t y = 0;
    doc().info().docToDevice(caretRecord_.x, caretRecord_.lineBottom, x, y);
    // The caret hangs from the line's bottom, lowered by one pixel for subscript and raised for
    // superscript: a height of 16 lifts it by 10.
    if (typing_.subscript) y += 1;
    else if (typing_.superscript) y -= 2 + height / 2;
    top = y - height;
}

// Scrolls by whole units, each axis on its own, and returns true only if the scroller really
// moved.
bool cDocEditor::scrollCaretIntoView(const zRect& rect) {
    if (rect.isEmpty()) return false;
    int32_t x = 0, top = 0, h = 0;
    caretPixels(x, top, h);
    bool scrolled = false;
    const int32_t u = std::max(horzUnit_, 1);
    int32_t columns = 0;
    if (x < rect.left + u) {
        // Division truncates towards zero: with a unit of 8 and the left edge at 0, x = -3 gives
        // -1 column and x = 5 gives none.
        columns = (x - u - rect.left) / u;
    } else {
        // Only whole columns count as visible: a width of 100 with a unit of 8 ends at 96, so x =
        // 96 scrolls by 1 and x = 105 by 2.
        const int32_t right = rect.left + (rect.width() / u) * u;
        if (x >= right) columns = (x - right - 1) / u + 1;
    }
    if (columns != 0) {
        const int32_t old = scroller().leftColumn;
        scroller().scrollHorzTo(std::max(0, old + columns));
        syncHorzOrigin(true);
        if (scroller().leftColumn != old) scrolled = true;
    }
    const int32_t v = std::max(vertUnit_, 1);
    int32_t rows = 0;
    if ((top + h <= rect.top || top < rect.top) && rect.height() > v) {
        // Goes at least one row up: with a row unit of 16, a caret 5 pixels above the edge gives
        // -1 and one 20 above gives -2.
        rows = (top - rect.top) / v - 1;
    } else if (top + h > rect.bottom && rect.height() > v) {
        rows = (top + h - (rect.top + (rect.height() / v) * v) - 1) / v + 1;
    }
    if (rows != 0) {
        const int32_t old = scroller().topRow;
        scroller().scrollVertTo(std::max(0, old + rows));
        syncVertOrigin();
        // The position is read back because the scroller may stop short of the requested row.
        if (scroller().topRow != old) {
            scrolled = true;
            if (doc().passPending()) doc().pass().outOfStep = 1;
        }
    }
    if (!scrolled) return false;
    showCaret();
    update();
    return true;
}
