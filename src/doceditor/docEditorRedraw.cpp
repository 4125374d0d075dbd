// Redraw requests built from the caret: the word test that decides whether an edit can pull
// the line's first word back onto the line above, and the request's start y.
#include <algorithm>

#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"

void cDocEditor::setRedrawOriginY(int32_t inHeader, int32_t inFooter, double y) {
    request.startY = y;
    if (inHeader) request.startY -= headerAreaTop(request.page);
    else if (inFooter) request.startY -= footerAreaTop(request.page);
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
    cParaSpec* spec = paraSpec(paragraph);
    if (!spec) return;
    if (inHeader || inFooter) {
        --request.startLine;
        if (request.startLine <= 0) {
            request.startLine = 0;
            request.startY = spec->topY;
        } else {
            setRedrawOriginY(inHeader, inFooter, y - lineHeightOf(*spec, request.startLine, info));
        }
        return;
    }
    bool moved = false;
    if (request.page > 0) {
        const cPageRecord& page = pages.at(request.page);
        if (request.startParagraph == page.firstPara && request.startLine == page.firstLine) {
            --request.page;
            moved = true;
        }
    }
    --request.startLine;
    if (request.startLine <= 0) {
        request.startLine = 0;
        request.startY = spec->topY;
    } else {
        request.startY = (moved ? pages.at(request.page).endY : y) - lineHeightOf(*spec, request.startLine, info);
    }
}

int32_t cDocEditor::requestWordEnd(const cParaView& view, int32_t line, int32_t lineStart, int32_t offset,
                                   int32_t keptAtLineEnd) {
    const uint8_t before = view.at(offset - 1);
    if (line == 0 || keptAtLineEnd || before == codePageBreak || before == codeLineBreak) return -1;
    return paraLineWordEnd(view, lineStart);
}

void cDocEditor::requestRedrawFromCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph) {
    const cParaPosInfo& c = caretRecord;
    cEditLine* line = paragraphLine(c.paragraph);
    if (!line || !paraSpec(c.paragraph)) return;
    request.clear();
    request.header = caretInHeader;
    request.footer = caretInFooter;
    request.page = c.page;
    request.startParagraph = c.paragraph;
    request.startLine = c.line;
    request.startPosition = c.offset;
    request.endParagraph = endParagraph;
    const int32_t wordEnd = requestWordEnd(cParaView::of(*line), c.line, c.lineCopy.start, c.offset, c.keptAtLineEnd);
    if (wordEnd < c.offset) {
        // Behind the line's first word: the line above cannot change.
        request.kind = c.keptAtLineEnd ? 5 : 4;
        setRedrawOriginY(caretInHeader, caretInFooter, c.lineTop);
    } else {
        // The first word may move back onto the line above.
        request.kind = 5;
        redrawStartPrevLine(caretInHeader, caretInFooter, c.lineTop, c.paragraph);
    }
    caretRecord.paragraph = newParagraph;
    caretRecord.offset = newOffset;
    caretRecord.line = -1;
    queueDocCommand(docCmdScrollToCaret);
    startLayoutPass();
}
