// Redraw requests built from the caret: the word test that decides whether an edit can pull
// the line's first word back onto the line above, and the request's start y.
#include <algorithm>
#include <cmath>

#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"

void cDocEditor::setRedrawOriginY(int32_t inHeader, int32_t inFooter, double y) {
    doc().request().startY = y;
    if (inHeader) doc().request().startY -= doc().headerAreaTop(doc().request().page);
    else if (inFooter) doc().request().startY -= doc().footerAreaTop(doc().request().page);
}

namespace {
// The height of a paragraph's line, at least the paragraph's minimum line height.
double lineHeightOf(const cParaSpec& spec, int32_t index, const cDocInfo& info) {
    const cDocLine* l = spec.lines;
    for (int32_t i = 0; l && i < index; ++i) l = l->next;
    return l ? std::max(double(l->height), paraPointsToMm(info, spec.lineSpacing)) : 0.0;
}
}  // namespace

void cDocEditor::redrawStartPrevLine(int32_t inHeader, int32_t inFooter, double y, int32_t paragraph) {
    cParaSpec* spec = doc().paraSpec(paragraph);
    if (!spec) return;
    if (inHeader || inFooter) {
        --doc().request().startLine;
        if (doc().request().startLine <= 0) {
            doc().request().startLine = 0;
            doc().request().startY = spec->topY;
        } else {
            setRedrawOriginY(inHeader, inFooter, y - lineHeightOf(*spec, doc().request().startLine, doc().info()));
        }
        return;
    }
    bool moved = false;
    if (doc().request().page > 0) {
        const cPageRecord& page = doc().pages().at(doc().request().page);
        if (doc().request().startParagraph == page.firstPara && doc().request().startLine == page.firstLine) {
            --doc().request().page;
            moved = true;
        }
    }
    --doc().request().startLine;
    if (doc().request().startLine <= 0) {
        doc().request().startLine = 0;
        doc().request().startY = spec->topY;
    } else {
        doc().request().startY = (moved ? doc().pages().at(doc().request().page).endY : y) - lineHeightOf(*spec, doc().request().startLine, doc().info());
    }
}

void cDocEditor::redrawStartAboveTiedLines(int32_t position) {
    cEditLine* store = doc().paragraphLine(doc().request().startParagraph);
    cParaSpec* spec = doc().paraSpec(doc().request().startParagraph);
    if (!store || !spec) return;
    const cParaView view = cParaView::of(*store);
    // A line that is one word up to the edit (an object with the text glued to it, or marks
    // alone before an object) came from how that word fitted on the line above, so that line
    // is broken anew as well, and so on upwards.
    while (doc().request().startLine > 0) {
        const cDocLine* line = paraLine(view, doc().request().startLine);
        if (!line) break;
        const uint8_t before = view.at(line->start - 1);
        if (before == codePageBreak || before == codeLineBreak || paraLineWordEnd(view, line->start) < position) break;
        const int32_t from = doc().request().startLine;
        const double areaTop = doc().request().header ? doc().headerAreaTop(doc().request().page)
                               : doc().request().footer ? doc().footerAreaTop(doc().request().page) : 0.0;
        redrawStartPrevLine(doc().request().header, doc().request().footer, doc().request().startY + areaTop, doc().request().startParagraph);
        if (doc().request().startLine >= from) break;
        if (doc().request().kind == 4) doc().request().kind = 5;
    }
    // A caret's top walked back line by line to the first line carries rounding; where it stands
    // for this paragraph's top, the top itself is taken (the record may be stale after a
    // paragraph was removed, and then its top is not the start).
    if (doc().request().startLine == 0 && std::abs(doc().request().startY - spec->topY) < 1e-6) doc().request().startY = spec->topY;
}

int32_t cDocEditor::requestWordEnd(const cParaView& view, int32_t line, int32_t lineStart, int32_t offset,
                                   int32_t keptAtLineEnd) {
    const uint8_t before = view.at(offset - 1);
    if (line == 0 || keptAtLineEnd || before == codePageBreak || before == codeLineBreak) return -1;
    return paraLineWordEnd(view, lineStart);
}

void cDocEditor::requestRedrawFromCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph) {
    const cParaPosInfo& c = caretRecord_;
    cEditLine* line = doc().paragraphLine(c.paragraph);
    if (!line || !doc().paraSpec(c.paragraph)) return;
    doc().request().startAt(caretInHeader_, caretInFooter_, c.page, c.paragraph, c.line, c.offset, endParagraph);
    const int32_t wordEnd = requestWordEnd(cParaView::of(*line), c.line, c.lineCopy.start, c.offset, c.keptAtLineEnd);
    if (wordEnd < c.offset) {
        // Behind the line's first word: the line above cannot change.
        doc().request().kind = c.keptAtLineEnd ? 5 : 4;
        setRedrawOriginY(caretInHeader_, caretInFooter_, c.lineTop);
    } else {
        // The first word may move back onto the line above.
        doc().request().kind = 5;
        redrawStartPrevLine(caretInHeader_, caretInFooter_, c.lineTop, c.paragraph);
    }
    redrawStartAboveTiedLines(c.offset);
    caretRecord_.paragraph = newParagraph;
    caretRecord_.offset = newOffset;
    caretRecord_.line = -1;
    queueDocCommand(docCmdScrollToCaret);
    doc().startLayoutPass();
}
