// The document pane's caret: where a paragraph offset stands, which section it lies in, and
// the shown caret on the platform's overlay with its height, slant and clipping to its band.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "platform/win/zCaret.h"
#include "platform/zBitmap.h"

void cDocEditor::locateSection(int32_t paragraph, int32_t& inHeader, int32_t& inFooter, int32_t& page) {
    const int32_t record = doc().sectionRecordOf(paragraph);
    inHeader = record >= 0 && isHeaderSection(sectionFromRecordOrder(record)) ? 1 : 0;
    inFooter = record >= 0 && !inHeader ? 1 : 0;
    // A header or footer paragraph stands on the first page that shows its variant: page 0 shows
    // the first page's own one when it has one, and the pass laid out and repainted that one.
    page = record >= 0 ? doc().variantFirstPage(record) : pageAtY(doc().paragraphTopY(paragraph));
}

void cDocEditor::caretClipBand(int32_t& top, int32_t& bottom) {
    const int32_t page = caretRecord_.page;
    const double pageTop = page * doc().pagePitch();
    const double textTopY = pageTop + doc().shownTopMargin();
    const double pageBottom = pageTop + doc().info().pageHeightInView;
    const double textBottomY = pageBottom - doc().shownBottomMargin();
    auto row = [&](double y) { return doc().info().deviceOriginY + int32_t(std::floor((y - doc().info().docOriginY) * doc().info().vScale)); };
    if (caretInFooter_) top = row(textBottomY) + 2, bottom = row(pageBottom);
    else if (caretInHeader_) top = row(pageTop), bottom = row(textTopY) - 2;
    else top = row(textTopY), bottom = row(textBottomY);
    // Below the ruler: a tall line scrolled part way out at the top shows its caret from the
    // text area's top, not over the ruler's markers.
    const zRect client = getClientTextRect();
    top = std::max(top, client.top);
    bottom = std::min(bottom, client.bottom);
}

int32_t cDocEditor::caretHeight() const {
    int32_t h = int32_t(std::floor(caretRecord_.lineCopy.height * doc().info().vScale));
    if (typing_.superscript || typing_.subscript) h = h * 2 / 3;
    if (h % 2) ++h;
    return h;
}

void cDocEditor::showCaret() {
    if (isActivePane()) updateStatusText();
    int32_t x = 0, top = 0, h = 0;
    caretPixels(x, top, h);
    caretX_ = x;
    caretTop_ = top;
    caretHeight_ = h;
    const zRect area = getTextAreaRect();
    caretOutOfView_ = false;
    if (!paneHasFocus() || busy_ || doc().mouseSelecting() || shiftSelecting_ || hasSelection() || objectSelected()) {
        destroyCaret();
        return;
    }
    int32_t bandTop = 0, bandBottom = 0;
    caretClipBand(bandTop, bandBottom);
    int32_t shownTop = std::max(top, bandTop);
    const int32_t shownHeight = std::min(top + h, bandBottom) - shownTop;
    if (x < area.left || x >= area.right || top >= area.bottom || top + h <= area.top || shownHeight < 1) {
        // Hidden by its place alone: a change of its height may bring it back into view.
        caretOutOfView_ = true;
        destroyCaret();
        return;
    }
    const bool inField = caretRecord_.kindAtCaret == 3;
    const bool slanted = caretRecord_.overhang > 2 &&
                         biu::pairOf(caretRecord_.charAttr.biu, biu::italicShift) != biu::off;
    const int32_t kind = slanted ? caretBitmap : inField ? caretGrey : caretSolid;
    int32_t left = x;
    if (!caretShown_ || shownHeight_ != shownHeight || caretKind_ != kind || caretInField_ != inField) {
        if (kind == caretBitmap) {
            // A line rising two rows a column, leaning over the character at the caret.
            const int32_t w = std::max(shownHeight / 2, 1);
            zBitmap bitmap(w, shownHeight);
            for (int32_t r = 0; r < shownHeight; ++r)
                for (int32_t c = 0; c < w; ++c) bitmap.setPixel(c, r, 0);
            for (int32_t r = 0; r < shownHeight; ++r) {
                const int32_t c = (shownHeight - 1 - r) / 2;
                if (c < w && (!inField || (r / 2) % 2 == 0)) bitmap.setPixel(c, r, 0xFFFFFF);
            }
            zCaret::create(this, bitmap);
        } else {
            zCaret::create(this, 2, shownHeight, kind);
        }
        caretShown_ = true;
        shownHeight_ = shownHeight;
        caretKind_ = kind;
        caretInField_ = inField;
        zCaret::setPos(kind == caretBitmap ? left - (caretRecord_.descent / 2) : left, shownTop);
        zCaret::show();
        return;
    }
    zCaret::setPos(kind == caretBitmap ? left - (caretRecord_.descent / 2) : left, shownTop);
}

void cDocEditor::destroyCaret() {
    if (!caretShown_) return;
    caretShown_ = false;
    zCaret::destroy();
}
