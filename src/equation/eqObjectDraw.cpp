// The equation object drawn in a document line (a cached screen bitmap of the formula, the
// number at the right margin) and exported to RTF as a metafile picture drawn in twips.
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "docmodel/cDocInfo.h"
#include "equation/cEqEditor.h"
#include "equation/cEquation.h"
#include "objects/cDrawInfo.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zPen.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"

namespace {
// Twips in a millimetre: 1440 / 25.4.
constexpr double twipsPerMm = 56.69291338582678;
constexpr char cannotDraw[] = "CANNOT DRAW EQUATION";

// A colour table too short for the index gives the fallback. The callers here ask for index 0 as
// the ink and 1 as the background; the index must not be negative.
zColor colorOf(const cDocInfo& doc, int index, zColor fallback) {
    if (index >= doc.colors.count()) return fallback;
    const cColorEntry& e = doc.colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

// Returns the length without the terminator. The longest number, " (-2147483648)", takes 14
// characters, so the callers' 24-byte buffers hold it and the result can serve as the text length.
int numberText(char* out, size_t size, int32_t item) { return std::snprintf(out, size, " (%d)", int(item)); }
}  // namespace

void cEquation::makeScreenBitmap(zDisplay& target) {
    // The old bitmap goes first, so each early return below leaves no cached bitmap and draw falls
    // back to drawing the formula directly.
    setCachedBitmap(nullptr);
    cEqEditor* service = equationService();
    if (!service || measuredScreenWidth < 1 || measuredScreenHeight < 1) return;
    auto* bitmap = new (std::nothrow) zBitmap();
    if (!bitmap || !bitmap->create(measuredScreenWidth, measuredScreenHeight)) {
        delete bitmap;
        return;
    }
    {
        // This block ends the life of the display, brush and pen before the bitmap is handed to
        // the cache.
        zBitmapDisplay on(*bitmap, &target);
        zBrush background(colorOf(*doc_, 1, zRgb(255, 255, 255)));
        zPen pen(zGdi::psSolid, 0, colorOf(*doc_, 0, zRgb(0, 0, 0)));
        on.pushBrush(&background);
        on.setBkColor(background.color());
        on.pushPen(&pen);
        on.setTextColor(colorOf(*doc_, 0, zRgb(0, 0, 0)));
        on.fillRect({0, 0, measuredScreenWidth, measuredScreenHeight}, background);
        service->drawAt(tape_, *doc_, on, 0, 0);
        on.popPen();
        on.popBrush();
        on.release();
    }
    setCachedBitmap(bitmap);
}

// Takes one of three routes: a metafile gets the bare formula at its origin, a window gets the
// cached bitmap inside a clip, and other displays get the formula drawn directly with the printer
// measures.
void cEquation::draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t d, const cDrawInfo&, int32_t item) {
    if (w < 1 || h < 1 || !doc_) return;
    zDisplay* display = doc_->currentDisplay ? doc_->currentDisplay : doc_->screenDisplay;
    cEqEditor* service = equationService();
    if (!display || !service) return;
    if (display->kind() == zDisplay::kindMetafile) {
        service->drawCentred(tape_, *doc_, 0, 0);
        return;
    }
    const bool screen = display->kind() == zDisplay::kindWindow;
    // bitmapWidth and bitmapHeight hold the w and h last asked for, not the bitmap's own size.
    // While they stay the same, a changed formula shows only once the cached bitmap has been
    // cleared. A failed build leaves no bitmap, so the next draw tries again.
    if (screen && (!cachedBitmap() || w != bitmapWidth || h != bitmapHeight)) {
        makeScreenBitmap(*display);
        bitmapWidth = w, bitmapHeight = h;
    }
    const int32_t mw = screen ? measuredScreenWidth : measuredPrinterWidth;
    const int32_t mh = screen ? measuredScreenHeight : measuredPrinterHeight;
    const int32_t baseline = screen ? screenBaseline : printerBaseline;
    // With kind_ set, y is the bottom edge of the rectangle. Otherwise the top is found from the
    // baseline: y 200, baseline 30 and d 5 give 165.
    const int32_t top = kind_ ? y - h : y - baseline - d;
    const zRect rect{x, top, x + w, top + h};
    int32_t saved = 0;
    if (screen) {
        saved = display->saveDC();
        display->intersectClipRect(rect);
        if (zBrush* b = display->brush()) display->fillRect(rect, *b);
    }
    int32_t left, formulaTop;
    if (!kind_) {
        left = x, formulaTop = y - d - baseline;
    } else {
        char text[24];
        const int n = numberText(text, sizeof text, item);
        const zSize extent = display->getTextExtent(text, n);
        const int32_t numberLeft = x + w - extent.width;
        left = x + (w - mw) / 2;
        int32_t numberTop;
        // The formula is centred over the full width, ignoring the number. With x 0, w 400 and a
        // number 30 wide, numberLeft is 370: a formula 200 wide ends at 300 and fits beside it,
        // one 360 wide ends at 380 and does not. Touching counts as no room.
        if (left + mw < numberLeft) {
            numberTop = y - (h + extent.height) / 2;
            formulaTop = y - (h + mh) / 2;
        } else {
            // No room beside the number: it goes to the bottom line and the formula lower.
            numberTop = y - extent.height;
            // The scale is in units per millimetre, so the gap below the top edge is about 2 mm,
            // rounded up: 8 pixels at 96 dpi.
            formulaTop = y - h + int32_t(std::ceil(1.9998 * doc_->vScale));
        }
        display->textOut(numberLeft, numberTop, text, n);
    }
    if (screen && cachedBitmap()) {
        zBitmapDisplay source(*cachedBitmap(), display);
        display->bitBlt(left, formulaTop, cachedBitmap()->width(), cachedBitmap()->height(), source, 0, 0,
                        zGdi::srcCopy);
    } else {
        service->drawAt(tape_, *doc_, *display, left, formulaTop);
    }
    if (screen) {
        // The clip must be gone before the selection frame is drawn, or it would cut off whatever
        // lies outside the rectangle.
        display->restoreDC(saved);
        drawSelectionFrame(*display, rect.left, rect.right, rect.top, rect.bottom, w, h);
    }
}

// A result of 1 does not prove that a picture was written: the replacement text also counts as
// output, and the last return reports only the state of the tape.
int32_t cEquation::writeRtfPicture(cTape& out, int32_t number) {
    cEqEditor* service = equationService();
    zDisplay* reference = doc_ ? (doc_->referenceDisplay ? doc_->referenceDisplay : doc_->screenDisplay) : nullptr;
    const bool equation = kind_ != 0;
    const int32_t W0 = objectPictureLength(width() * twipsPerMm), H0 = objectPictureLength(height() * twipsPerMm);
    std::unique_ptr<zMetafileDisplay> meta;
    if (doc_ && service)
        meta.reset(new (std::nothrow) zMetafileDisplay(
            reference, zRect{0, 0, objectPictureLength(width() * 100), objectPictureLength(height() * 100)}));
    if (!meta) {
        out.write(cannotDraw, sizeof cannotDraw - 1);
        return 1;
    }
    // The service measures and draws in twips on the metafile while it stands in for the
    // document's display; both come back whatever happens.
    zDisplay* savedDisplay = doc_->currentDisplay;
    const double savedH = doc_->hScale, savedV = doc_->vScale;
    doc_->currentDisplay = meta.get();
    doc_->hScale = doc_->vScale = twipsPerMm;
    bool written = false;
    int32_t mw = 0, mh = 0, b = 0;
    if (service->measureBox(tape_, *doc_, mw, mh, b)) {
        // Without a number the picture is as large as the measured formula; an equation keeps the
        // object's stored size, so that the number can stand at its right edge.
        int32_t W = mw, H = mh;
        if (equation) {
            W = W0, H = H0;
            meta->setWindowExt(W, H);
            const int32_t ppiX = reference ? reference->caps().dpiX : 96, ppiY = reference ? reference->caps().dpiY : 96;
            char text[24];
            const int n = numberText(text, sizeof text, number);
            // 12 points in the reference display's pixels, rounded: 16 at 96 dpi. The number is
            // measured there and the result converted to twips, as the window extent is in twips.
            zFont measureFont("Times New Roman", -((12 * ppiY + 36) / 72), 400);
            zSize extent{};
            if (reference) {
                reference->pushFont(&measureFont);
                extent = reference->getTextExtent(text, n);
                reference->popFont();
            }
            const int32_t tw = extent.width * 1440 / ppiX, th = extent.height * 1440 / ppiY;
            // The same font in twips: 16 pixels at 96 dpi become 240, which is 12 points.
            const int32_t fontHeight = ((12 * ppiY + 36) / 72) * 1440 / ppiY;
            const int32_t numberLeft = W - tw, dx = (W - mw) / 2;
            int32_t numberTop, dy;
            // The same choice as in draw, here in twips from the top of the picture: with H 1000,
            // a number 300 high starts at 350 and a formula 600 high at 200.
            if (mw + dx < numberLeft) numberTop = (H - th) / 2, dy = (H - mh) / 2;
            else numberTop = H - th, dy = 100;
            zFont numberFont("Times New Roman", -fontHeight, 400);
            meta->pushFont(&numberFont);
            meta->textOut(numberLeft, numberTop, text, n);
            meta->popFont();
            service->drawCentred(tape_, *doc_, dx, dy);
        } else {
            meta.reset(new (std::nothrow) zMetafileDisplay(
                reference,
                zRect{0, 0, objectPictureLength(mw * 1.7708333333333333), objectPictureLength(mh * 1.7708333333333333)}));
            if (meta) {
                // The reset destroyed the metafile that currentDisplay pointed to, so the new one
                // must be set before the service draws.
                doc_->currentDisplay = meta.get();
                meta->setWindowExt(mw, mh);
                service->drawCentred(tape_, *doc_, 0, 0);
                char dn[24];
                // RTF lowers text in half-points of 10 twips, so the part below the baseline is
                // divided by 10 with rounding: mh 400 and b 280 give 12. The group opened here is
                // closed after the picture.
                out.write(dn, size_t(std::snprintf(dn, sizeof dn, "{\\dn%d ", int((mh - b + 5) / 10))));
            }
        }
        zMetafilePict picture;
        if (meta && meta->close(picture)) written = writeRtfPicture(out, picture, W, H, 100, 100) != 0;
        // Tested on the same conditions as the opening brace, so the group is closed even when the
        // picture fails.
        if (!equation && meta) out.write("}", 1);
    }
    // Must come before the return, where meta is destroyed and currentDisplay would be left
    // pointing to it.
    doc_->currentDisplay = savedDisplay;
    doc_->hScale = savedH, doc_->vScale = savedV;
    if (!written) out.write(cannotDraw, sizeof cannotDraw - 1);
    return out.good();
}
