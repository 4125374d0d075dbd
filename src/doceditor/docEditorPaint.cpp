// Painting of the document pane: page frames and margin lines, the header and footer bands
// of each page and the main text, walked paragraph by paragraph down the clip band and no
// further than a running layout pass has laid out.
#include <algorithm>
#include <cmath>
#include <optional>

#include "doceditor/cDocEditor.h"
#include "objects/cObject.h"
#include "platform/gdi/zDisplay.h"

namespace {
struct paintWalk {
    cDocEditor& ed;
    zDisplay& d;
    cParaPaintRequest req;
    double rangeTop = 0, rangeBottom = 0;
    zRect clip{};

    int32_t row(double y) const {
        return ed.textTop() + int32_t(std::floor((y - ed.doc().info().docOriginY) * ed.doc().info().vScale));
    }
    void clipTo(const zRect& r) {
        const zRegion region(d.lpToDp(r));
        d.selectClipRegion(&region);
    }
};

zColor entry(const cDocInfo& info, int i) {
    const cColorEntry& e = info.colors.at(i);
    return zRgb(e.r, e.g, e.b);
}

// Frame and margin lines of one page.
void drawPageFrame(paintWalk& w, int32_t page) {
    cDocEditor& ed = w.ed;
    const cDocInfo& info = ed.doc().info();
    zDisplay& d = w.d;
    const double top = page * ed.doc().pagePitch(), bottom = top + info.pageHeightInView;
    const int32_t topRow = ed.textTop() - 1 + int32_t(std::floor((top - info.docOriginY) * info.vScale));
    const int32_t bottomRow = ed.textTop() + 1 + int32_t(std::floor((bottom - info.docOriginY) * info.vScale));
    const int32_t left = ed.textLeft() - 1 + int32_t(std::floor(-info.docOriginX * info.hScale));
    const int32_t right = ed.textLeft() + 1 + int32_t(std::floor((info.paperWidth - info.docOriginX) * info.hScale));
    if (bottomRow < w.clip.top || topRow > w.clip.bottom || bottomRow < ed.textTop()) return;
    const bool blackBack = d.bkColor() == zRgb(0, 0, 0);
    zPen frame(zGdi::psSolid, 0, blackBack ? zRgb(255, 255, 255) : zRgb(0, 0, 0));
    d.pushPen(&frame);
    const int32_t visibleTop = std::max(topRow, ed.textTop());
    d.moveTo(right, visibleTop);
    d.lineTo(right, bottomRow);
    const bool margins = ed.doc().viewMargins() != 0;
    if (topRow >= ed.textTop() && (margins || page == 0)) {
        d.moveTo(left, topRow);
        d.lineTo(right + 1, topRow);
    }
    if (margins || page == ed.doc().pages().count() - 1) {
        d.moveTo(left, bottomRow);
        d.lineTo(right + 1, bottomRow);
    }
    if (left >= w.clip.left) {
        d.moveTo(left, visibleTop);
        d.lineTo(left, bottomRow);
    }
    d.popPen();
    const bool greyBack = d.bkColor() == zRgb(192, 192, 192);
    zPen grey(zGdi::psSolid, 0, greyBack ? zRgb(128, 128, 128) : zRgb(192, 192, 192));
    d.pushPen(&grey);
    auto across = [&](int32_t row) {
        d.moveTo(left + 1, row);
        d.lineTo(right, row);
    };
    if (!margins && page > 0 && topRow >= ed.textTop()) across(topRow);
    if (margins && ed.doc().shownTopMargin() > 0.1) {
        const int32_t row =
            ed.textTop() - 1 + int32_t(std::floor((top + ed.doc().shownTopMargin() - info.docOriginY) * info.vScale));
        if (row > topRow && row >= ed.textTop() && row >= w.clip.top && row < w.clip.bottom) across(row);
    }
    if (margins && ed.doc().shownBottomMargin() > 0.1) {
        const int32_t row =
            ed.textTop() + 1 + int32_t(std::floor((bottom - ed.doc().shownBottomMargin() - info.docOriginY) * info.vScale));
        if (row < bottomRow && row >= w.clip.top && row < w.clip.bottom) across(row);
    }
    d.popPen();
}

// The paragraphs of one header or footer variant between two document y values, clipped to
// two pixel rows.
void paintSectionBand(paintWalk& w, int32_t record, double bandTop, double bandBottom, int32_t clipTop,
                      int32_t clipBottom, const zBrush& background) {
    cDocEditor& ed = w.ed;
    if (!(w.rangeTop <= bandBottom && bandTop <= w.rangeBottom)) return;
    const cDocInfo& info = ed.doc().info();
    zRect band = w.clip;
    band.top = std::max(band.top, clipTop);
    band.bottom = std::min(band.bottom, clipBottom + 1);
    band.left = std::max(band.left, ed.textLeft() + int32_t(std::floor(-info.docOriginX * info.hScale)));
    band.right = std::min(band.right, ed.textLeft() + int32_t(std::floor((info.paperWidth - info.docOriginX) * info.hScale)));
    if (band.isEmpty()) return;
    w.clipTo(band);
    cParaPaintRequest& req = w.req;
    if (req.eraseFirst && w.rangeTop < bandTop) {
        const zRect above{band.left, band.top, band.right, std::min(w.row(bandTop), band.bottom)};
        if (!above.isEmpty()) w.d.fillRect(above, background);
    }
    const double top = std::max(w.rangeTop, bandTop), bottom = std::min(w.rangeBottom, bandBottom);
    req.yOffset = bandTop;
    req.startLine = 0;
    req.stopLine = -1;
    req.clipTop = top;
    req.clipBottom = bottom;
    for (int32_t para = ed.doc().sections()[record].area.firstPara;; ++para) {
        cParaSpec* spec = ed.doc().paraSpec(para);
        if (!spec) break;
        if (spec->bottomY + bandTop < top) continue;
        if (spec->topY + bandTop > bottom) break;
        cEditLine* line = ed.paragraphAt(para);
        if (!line) break;
        req.paragraphIndex = para;
        req.paragraphTop = spec->topY;
        req.startLine = 0;
        paintParagraph(cParaView::of(*line), req);
    }
    req.yOffset = 0;
    // Below the variant's last paragraph: rows a paragraph taken out of it left behind.
    if (req.eraseFirst) {
        const double end = bandTop + ed.doc().sections()[record].area.endY;
        const zRect below{band.left, std::max(w.row(end), band.top), band.right, band.bottom};
        if (!below.isEmpty()) w.d.fillRect(below, background);
    }
}
}  // namespace

int32_t cDocEditor::onPaint(zDisplay& display, const zRect& clipBox) {
    if (clipBox.isEmpty() || constructionStatus_ != 0) return 1;
    // A repaint that arrives during a print job paints with the screen's metrics.
    struct printPause {
        cDocEditor& ed;
        explicit printPause(cDocEditor& e) : ed(e) { ed.doc().pausePrinterMetrics(true); }
        ~printPause() { ed.doc().pausePrinterMetrics(false); }
    } pause(*this);
    syncVertOrigin();
    syncHorzOrigin(false);
    if (paintRuler(display, clipBox)) return 1;
    if (!doc().paintSwitch(0) || !doc().paintSwitch(1)) return 1;

    // Painting goes to the pane's surface; measuring stays on the screen context's display.
    zDisplay* const savedCurrent = doc().info().currentDisplay;
    std::optional<cLineDisplay> surface;
    surface.emplace(display, doc().info(), *doc().installedFonts(), false);
    cLineContext paintCtx = doc().lineContext();
    paintCtx.drawing = &*surface;
    doc().info().currentDisplay = &display;

    paintWalk w{*this, display, {}, 0, 0, clipBox};
    w.clip.top = std::max(clipBox.top, textTop_);
    const zRect client = getClientTextRect(), textArea = getTextAreaRect();
    // Each paint gets a display of its own, in the toolkit's colours: the lines it clears and
    // the page frame it draws take the document's.
    display.setTextColor(entry(doc().info(), 0));
    display.setBkColor(entry(doc().info(), 1));
    zBrush background(display.bkColor());
    display.pushBrush(&background);
    zPen marks(entry(doc().info(), 0));
    if (doc().info().specialChars) display.pushPen(&marks);
    auto finish = [&] {
        if (doc().info().specialChars) display.popPen();
        display.popBrush();
        display.selectClipRegion(nullptr);
        doc().info().currentDisplay = savedCurrent;
        // The screen's font state goes back to the measuring display first: the caret is
        // measured there, and a font chosen for it would otherwise land on the surface.
        surface.reset();
        // What was painted may have moved the caret's line.
        if (paneHasFocus() && editable_ && caretRefreshAfterPaint_) refreshCaret();
        return 1;
    };
    if (w.clip.bottom <= w.clip.top) return finish();
    w.rangeTop = std::max(0.0, doc().info().docOriginY + (w.clip.top + 0.5 - textTop_) / doc().info().vScale);
    w.rangeBottom = std::max(0.0, doc().info().docOriginY + (w.clip.bottom + 0.5 - textTop_) / doc().info().vScale);
    if (w.rangeBottom < w.rangeTop) return finish();
    display.setROP2(zGdi::r2CopyPen);

    cParaPaintRequest& req = w.req;
    req.lineContext = &paintCtx;
    req.doc = &doc().info();
    req.painter = &doc().linePainter();
    req.areaLeft = w.clip.left;
    req.areaTop = w.clip.top;
    req.areaRight = w.clip.right;
    req.areaBottom = w.clip.bottom;
    req.eraseFirst = directRepaint_ || partialRepaint_ ? 0 : eraseBackground_;
    req.directRepaint = directRepaint_;
    req.drawFrames = directRepaint_ || partialRepaint_ ? 0 : 1;
    // A direct repaint draws the objects alone over the pixels the pane keeps.
    req.paintText = directRepaint_ || partialRepaint_ ? 0 : 1;
    req.objectsOnly = directRepaint_ ? 1 : 0;
    // The selection: in a full paint its start and end; while a stretch alone repaints, the
    // anchor, the old and the new moving end, so that only the difference is inverted.
    if (partialRepaint_) {
        req.selectionMode = selectionPaintMode_;
        const cSelPosition* ends[3] = {&selection_.anchor, &selection_.moving, &selection_.newEnd};
        for (int k = 0; k < 3; ++k) {
            req.selectionParagraph[k] = ends[k]->paragraph;
            req.selectionPosition[k] = &ends[k]->offset;
        }
    } else {
        req.selectionMode = 0;
        req.selectionParagraph[0] = selection_.start->paragraph;
        req.selectionParagraph[1] = selection_.end->paragraph;
        req.selectionParagraph[2] = selection_.start->paragraph;
        req.selectionPosition[0] = &selection_.start->offset;
        req.selectionPosition[1] = &selection_.end->offset;
        req.selectionPosition[2] = &selection_.start->offset;
    }
    // The selected object's frame follows the scrolling since it was computed.
    if (objectSelected() && selectedObject_) shiftObjectFrame();
    // An active object inside whose frame the repaint lies draws itself in place.
    if (objectSelected() && selectedObject_ && selectedObject_->isAnimating() && doc().paintSwitch(2) &&
        clipBox.left >= objectFrame_.left && clipBox.right <= objectFrame_.right && clipBox.top >= objectFrame_.top &&
        clipBox.bottom <= objectFrame_.bottom) {
        w.clipTo(textArea);
        selectedObject_->drawAnimationFrame(objectFrame_.left, objectFrame_.bottom, objectFrame_.width(),
                                           objectFrame_.height(), req);
        return finish();
    }

    const double pitch = doc().pagePitch();
    const int32_t last = std::max(doc().pages().count() - 1, 0);
    const int32_t firstPage = std::clamp(int32_t(std::floor(w.rangeTop / pitch)), 0, last);
    const int32_t lastPage = std::clamp(int32_t(std::floor(w.rangeBottom / pitch + 0.01)), 0, last);
    for (int32_t p = firstPage; p <= lastPage; ++p) {
        const cPageRecord& page = doc().pages().at(p);
        if (page.firstLine < 0) break;
        const double pageTop = p * pitch;
        const double textTopY = pageTop + doc().shownTopMargin();
        const double textBottomY = pageTop + doc().info().pageHeightInView - doc().shownBottomMargin();
        w.clipTo(client);
        if (req.drawFrames) drawPageFrame(w, p);
        if (!doc().paintSwitch(2)) continue;
        req.pageIndex = p;
        if (doc().shownTopMargin() >= 0.1 && (partialRepaint_ == 0 || partialRepaint_ == 2)) {
            const int32_t v = doc().headerSectionForPage(p);
            const double bandTop = pageTop + doc().sections()[v].distance, bandBottom = pageTop + doc().shownTopMargin();
            paintSectionBand(w, v, bandTop, bandBottom, w.row(pageTop), w.row(bandBottom) - 2, background);
        }
        if (doc().shownBottomMargin() >= 0.1 && (partialRepaint_ == 0 || partialRepaint_ == 3)) {
            const int32_t v = doc().footerSectionForPage(p);
            const double pageBottom = textBottomY + doc().shownBottomMargin();
            const double bandTop = pageBottom - doc().sections()[v].area.endY - doc().sections()[v].distance;
            paintSectionBand(w, v, bandTop, pageBottom, w.row(textBottomY) + 2, w.row(pageBottom), background);
        }
        if (!doc().paintSwitch(3) || partialRepaint_ > 1) continue;

        zRect mainClip = textArea;
        mainClip.top = std::max(mainClip.top, w.clip.top);
        mainClip.bottom = std::min({mainClip.bottom, w.clip.bottom, w.row(textBottomY)});
        if (mainClip.isEmpty()) continue;
        w.clipTo(mainClip);
        req.yOffset = 0;
        const int32_t nextFirst = p + 1 < doc().pages().count() ? doc().pages().at(p + 1).firstPara : -1;
        int32_t para = page.firstPara;
        while (para != nextFirst && doc().paraSpec(para) && doc().paraSpec(para)->bottomY < w.rangeTop) ++para;
        if (para == nextFirst && para != page.firstPara) --para;
        req.startLine = para == page.firstPara ? page.firstLine : 0;
        const double bandBottom = std::min(w.rangeBottom, textBottomY);
        double y = std::max(w.rangeTop, textTopY);
        bool stoppedBeforeDrawing = false;
        auto leftBlankForPass = [&] {
            if (!partialRepaint_) blankedForPassY_ = blankedForPassY_ < 0 ? y : std::min(blankedForPassY_, y);
        };
        // A page the running pass has not finished still ends where it ended before the edit:
        // text that moved up onto it from the next page is not drawn until the pass ends.
        const bool pageEndOpen = doc().paintStopsAtPass() && doc().pass().paginate && p >= doc().pass().currentPage;
        for (;;) {
            cParaSpec* spec = doc().paraSpec(para);
            if (!spec) break;
            req.stopLine = -1;
            if (para == nextFirst) req.stopLine = doc().pages().at(p + 1).firstLine;
            if (doc().paintStopsAtPass()) {
                if (para > doc().pass().currentParagraph) {
                    stoppedBeforeDrawing = true;
                    leftBlankForPass();
                    break;
                }
            }
            if (req.startLine == req.stopLine) {
                stoppedBeforeDrawing = true;
                if (pageEndOpen) leftBlankForPass();
                break;
            }
            if (bandBottom < spec->topY) break;
            req.paragraphIndex = para;
            req.paragraphTop = req.startLine == 0 ? spec->topY : textTopY;
            req.clipTop = w.rangeTop;
            req.clipBottom = bandBottom;
            cEditLine* line = doc().paragraphLine(para);
            if (!line) break;
            paintParagraph(cParaView::of(*line), req);
            if (req.stopLine == req.startLine) {
                if (pageEndOpen) leftBlankForPass();
                break;
            }
            y = spec->bottomY;
            req.startLine = 0;
            ++para;
        }
        if (stoppedBeforeDrawing && !partialRepaint_) {
            // What the next page or the running pass has not laid out yet shows blank.
            const zRect rest{w.clip.left, std::max(w.row(y), mainClip.top), w.clip.right,
                             std::min(w.row(textBottomY), mainClip.bottom)};
            if (!rest.isEmpty()) display.fillRect(rest, background);
        }
    }
    return finish();
}

void cDocEditor::layoutPassEnded() {
    if (blankedForPassY_ < 0) return;
    const double from = blankedForPassY_;
    blankedForPassY_ = -1;
    zRect band = getTextAreaRect();
    band.top = std::max(band.top, doc().rowOf(from));
    if (!band.isEmpty()) invalidateRect(band);
}
