// Redraw requests for a selection, a paragraph range and the selected paragraphs, and the
// repaints of document rectangles, paragraph areas and header and footer areas on every
// visible page that shows the variant.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/paraPositions.h"

// Asks for a layout from the selection's first end on, and puts the caret at its second end. Both
// ends are copied out first. The request is filled in steps: startAt records the start line, one
// of the two calls below settles the start y, and redrawStartAboveTiedLines may then move the
// start further up. It therefore has to run after them, and startLayoutPass after it.
void cDocEditor::requestRedrawSelection(int32_t endParagraph, int32_t endOffset) {
    const cSelPosition first = *selection_.start, second = *selection_.end;
    cEditLine* line = doc().paragraphLine(first.paragraph);
    if (!line || !doc().paraSpec(first.paragraph)) return;
    const int32_t inHeader = selection_.inHeader, inFooter = selection_.inFooter;
    doc().request().startAt(inHeader, inFooter, first.page, first.paragraph, first.line, first.offset, endParagraph);
    doc().request().kind = 7;
    doc().request().endPosition = endOffset;
    // The caret's kept-at-line-end flag is the one tested.
    const int32_t wordEnd =
        requestWordEnd(cParaView::of(*line), first.line, first.lineStart, first.offset, caretRecord_.keptAtLineEnd);
    // Selection ends in a header or footer keep their y relative to the band (see
    // makePositionRelative), so the band's top is added back to get a document y. For body text
    // both values stay 0 and y is simply the line's top.
    double bandTop = 0, bandBottom = 0;
    if (inHeader) doc().headerBand(first.page, bandTop, bandBottom);
    else if (inFooter) doc().footerBand(first.page, bandTop, bandBottom);
    const double y = first.lineTop + bandTop;
    // Codes written where the selection's line begins may end the line above instead: that line
    // is broken anew too.
    const bool atLineStart = first.line > 0 && first.offset == first.lineStart;
    if (wordEnd < first.offset && !atLineStart) setRedrawOriginY(inHeader, inFooter, y);
    else redrawStartPrevLine(inHeader, inFooter, y, first.paragraph);
    redrawStartAboveTiedLines(first.offset);
    caretInHeader_ = inHeader;
    caretInFooter_ = inFooter;
    caretRecord_.page = second.page;
    caretRecord_.paragraph = second.paragraph;
    caretRecord_.line = second.line;
    caretRecord_.offset = second.offset;
    doc().startLayoutPass();
    queueDocCommand(docCmdScrollToCaret);
}

// Asks for a layout from the top of the caret's paragraph up to endParagraph, and moves the caret
// to its new place. The request reads the caret's paragraph and page, so the caret record may be
// overwritten only after the request is filled.
void cDocEditor::requestRedrawAndMoveCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph) {
    doc().request().clear();
    doc().request().kind = 6;
    doc().request().header = caretInHeader_;
    doc().request().footer = caretInFooter_;
    doc().request().startParagraph = caretRecord_.paragraph;
    doc().request().startY = doc().paragraphTopY(caretRecord_.paragraph);
    // A header or footer variant can show on several pages, so its page comes from the caret's
    // record. For body text the paragraph's top y tells the page.
    doc().request().page = caretInHeader_ || caretInFooter_ ? caretRecord_.page : pageAtY(doc().request().startY);
    doc().request().endParagraph = endParagraph;
    caretRecord_.paragraph = newParagraph;
    caretRecord_.offset = newOffset;
    // With a line of -1 the caret's line is to be found again from its offset, since the old line
    // number belongs to the old layout.
    caretRecord_.line = -1;
    doc().startLayoutPass();
    queueDocCommand(docCmdScrollToCaret);
}

// The caller chooses the kind of request. The caret and the selection stay as they are.
void cDocEditor::requestRedrawSelectedParagraphs(uint8_t kind) {
    // Without a selection the caret's paragraph is the first and the last: a last of 0 let the
    // layout meet its old lines again inside the paragraph whose indents had changed.
    int32_t first = caretRecord_.paragraph, last = first, page = caretRecord_.page;
    int32_t inHeader = caretInHeader_, inFooter = caretInFooter_;
    if (hasSelection()) {
        first = selection_.start->paragraph;
        last = selection_.end->paragraph;
        // An end at offset 0 covers nothing of its paragraph, so that paragraph is left out: a
        // selection from paragraph 3 to offset 0 of paragraph 5 gives 3 to 4. A selection within
        // one paragraph keeps that paragraph.
        if (selection_.end->offset == 0 && last > first) --last;
        inHeader = selection_.inHeader;
        inFooter = selection_.inFooter;
        page = selection_.start->page;
    }
    // This test stands before clear(), so a paragraph that does not exist leaves the present
    // request untouched.
    if (!doc().paragraphLine(first) || !doc().paraSpec(first)) return;
    doc().request().clear();
    doc().request().header = inHeader;
    doc().request().footer = inFooter;
    doc().request().startParagraph = first;
    doc().request().endParagraph = last;
    doc().request().startY = doc().paragraphTopY(first);
    doc().request().page = inHeader || inFooter ? page : pageAtY(doc().request().startY);
    doc().request().startLine = 0;
    doc().request().kind = kind;
    doc().startLayoutPass();
}

// Like requestRedrawSelectedParagraphs, but for a given range: the section and page come from
// locateSection instead of the caret or selection, neither of which is changed.
void cDocEditor::requestRedrawParagraphs(int32_t first, int32_t last) {
    if (!doc().paragraphLine(first) || !doc().paraSpec(first)) return;
    int32_t inHeader = 0, inFooter = 0, page = 0;
    locateSection(first, inHeader, inFooter, page);
    doc().request().clear();
    doc().request().kind = 6;
    doc().request().startY = doc().paragraphTopY(first);
    doc().request().header = inHeader;
    doc().request().footer = inFooter;
    doc().request().page = inHeader || inFooter ? page : pageAtY(doc().request().startY);
    doc().request().startParagraph = first;
    doc().request().endParagraph = last;
    doc().startLayoutPass();
}

void cDocEditor::invalidateDocRect(double left, double top, double right, double bottom) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    doc().info().docToDevice(left, top, l, t);
    doc().info().docToDevice(right, bottom, r, b);
    const zRect area = getTextAreaRect();
    // The rectangle is cut to the text area, so a part scrolled out of view costs no repaint. One
    // wholly outside comes out empty and is dropped.
    zRect rect{std::max(l, area.left), std::max(t, area.top), std::min(r, area.right), std::min(b, area.bottom)};
    if (rect.isEmpty()) return;
    invalidateRect(rect);
}

void cDocEditor::invalidateParagraph(int32_t paragraph) {
    int32_t inHeader = 0, inFooter = 0, page = 0;
    locateSection(paragraph, inHeader, inFooter, page);
    invalidateParagraphIn(paragraph, inHeader, inFooter, page);
}

// Text in a header or footer is repainted as a whole area, on the visible pages that show the
// variant. Body text is repainted page by page: a paragraph from page 2 to page 4 gives its top to
// the text's end on 2, the full text height on 3, and the text's start to its bottom on 4.
void cDocEditor::invalidateParagraphIn(int32_t paragraph, int32_t inHeader, int32_t inFooter, int32_t page) {
    const cParaSpec* spec = doc().paraSpec(paragraph);
    if (!spec) return;
    if (inHeader || inFooter) {
        repaintSectionAreas(inFooter, page);
        return;
    }
    const zRect area = getTextAreaRect();
    for (int32_t p = pageAtY(spec->topY); p < doc().pages().count(); ++p) {
        const double textTop = p * doc().pagePitch() + doc().shownTopMargin();
        const double textBottom = p * doc().pagePitch() + doc().info().pageHeightInView - doc().shownBottomMargin();
        // The paragraph goes on only if the next page opens with one of its later lines. A
        // firstLine of 0 there means that the paragraph begins on that page.
        const bool continues = p + 1 < doc().pages().count() && doc().pages().at(p + 1).firstPara == paragraph && doc().pages().at(p + 1).firstLine > 0;
        const double top = p == pageAtY(spec->topY) ? spec->topY : textTop;
        const double bottom = continues ? textBottom : std::min(spec->bottomY, textBottom);
        // The rectangle's bottom is exclusive, so 1 is added to keep the last row in.
        zRect rows{area.left, std::max(area.top, doc().rowOf(top)), area.right, std::min(area.bottom, doc().rowOf(bottom) + 1)};
        if (!rows.isEmpty()) invalidateRect(rows);
        if (!continues || doc().rowOf((p + 1) * doc().pagePitch() + doc().shownTopMargin()) >= area.bottom) break;
    }
}

// Repaints one header or footer variant on the visible pages that show it. Page numbers count from
// 0, and start is a page that picks the variant. The band limits the repaint to some rows, counted
// from the area's top.
void cDocEditor::repaintSectionAreas(int32_t inFooter, int32_t start, const zRect& band) {
    const bool footer = inFooter != 0;
    const int32_t firstV = recordOrderOf(footer ? docSection::firstFooter : docSection::firstHeader);
    const int32_t evenV = recordOrderOf(footer ? docSection::evenFooter : docSection::evenHeader);
    const int32_t defaultV = recordOrderOf(footer ? docSection::defaultFooter : docSection::defaultHeader);
    int32_t step = 0, firstPage = 0;
    if (start == 0 && doc().sections()[firstV].enabled) {
        step = 0;
        firstPage = 0;
    } else if (start % 2 == 1 && doc().sections()[evenV].enabled) {
        step = 2;
        firstPage = 1;
    } else if (doc().sections()[defaultV].enabled) {
        // The default variant takes what the others leave. With first and even enabled it shows on
        // pages 2, 4, 6; with even alone on 0, 2, 4; with first alone on 1, 2, 3; with neither on
        // every page from 0.
        firstPage = doc().sections()[firstV].enabled ? 2 : 0;
        step = 2;
        if (!doc().sections()[evenV].enabled) {
            step = 1;
            firstPage = std::min(firstPage, 1);
        }
    } else {
        return;
    }
    const zRect area = getTextAreaRect();
    if (area.isEmpty() || doc().pages().count() == 0) return;
    auto pageOfRow = [&](int32_t r) {
        // The middle of the pixel row is turned back into a document y. The clamp keeps the page
        // valid when the window reaches beyond the last page.
        const double y = (r + 0.5 - textTop_) / doc().info().vScale + doc().info().docOriginY;
        return std::clamp(int32_t(std::floor(y / doc().pagePitch())), 0, doc().pages().count() - 1);
    };
    const int32_t firstVisible = pageOfRow(area.top), lastVisible = pageOfRow(area.bottom - 1);
    int32_t p = firstPage;
    if (p < firstVisible) {
        if (step == 0) return;
        // Skips to the first visible page that has the right parity: with firstPage 2 and
        // firstVisible 5 the odd difference adds 1 and gives page 6.
        p = step == 1 ? firstVisible : firstVisible + ((firstVisible - firstPage) & 1);
    }
    // An empty band stands for the whole area. redrawSelectionStretch passes a bottom of at least
    // 1, so its band is not mistaken for this.
    const bool wholeArea = band.top == 0 && band.bottom == 0 && band.left == 0 && band.right == 0;
    for (; p <= lastVisible; p += std::max(step, 1)) {
        const double pageTop = p * doc().pagePitch();
        int32_t top = 0, bottom = 0;
        if (footer) {
            top = doc().rowOf(pageTop + doc().info().pageHeightInView - doc().shownBottomMargin()) + 1;
            bottom = doc().rowOf(pageTop + doc().info().pageHeightInView);
        } else {
            top = doc().rowOf(pageTop);
            bottom = doc().rowOf(pageTop + doc().shownTopMargin()) - 1;
        }
        if (!wholeArea) {
            const int32_t areaTop = top;
            // The band is widened by a row at either end, and its bottom is held within the area.
            // With the area's top at row 100, a band of 4 to 21 gives rows 103 to 122.
            top = areaTop - 1 + band.top;
            bottom = std::min(areaTop + 1 + band.bottom, bottom);
        }
        zRect rows{area.left, std::max(top, area.top), area.right, std::min(bottom + 1, area.bottom)};
        if (!rows.isEmpty()) {
            // During a selection repaint the painting has to happen now, while partialRepaint_ and
            // selectionPaintMode_ are still set: the callers reset them on return.
            if (partialRepaint_) {
                invalidate(rows, false);
                update();
            } else {
                invalidateRect(rows);
            }
        }
        if (step == 0) break;
    }
}

void cDocEditor::repaintAllHeaders() {
    for (docSection v : {docSection::firstHeader, docSection::evenHeader, docSection::defaultHeader}) {
        const int32_t record = recordOrderOf(v);
        if (!doc().sections()[record].enabled) continue;
        // The variant is passed as a page that shows it, from which repaintSectionAreas works out
        // the variant again.
        repaintSectionAreas(0, doc().variantFirstPage(record));
    }
}

void cDocEditor::repaintAllFooters() {
    for (docSection v : {docSection::firstFooter, docSection::evenFooter, docSection::defaultFooter}) {
        const int32_t record = recordOrderOf(v);
        if (!doc().sections()[record].enabled) continue;
        repaintSectionAreas(1, doc().variantFirstPage(record));
    }
}

// Repaints the header or footer that the layout pass worked on. A negative record means there is
// none.
void cDocEditor::repaintRelaidSection() {
    const int32_t record = doc().pass().sectionRecord;
    if (record < 0) return;
    repaintSectionAreas(doc().pass().footerPass != 0 ? 1 : 0, doc().variantFirstPage(record));
}
