// How a picture draws: on screen into a cached bitmap of the shown size (or through its own
// bitmap when that already has the size), on printers and other displays directly, with a
// centred message in place of a picture it cannot show.
#include <cstring>
#include <memory>
#include <new>

#include "docmodel/cDocInfo.h"
#include "objects/cDrawInfo.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "viewers/cPicture.h"

namespace {
void fillWithBrush(zDisplay& d, const zRect& r) {
    const zBrush* brush = d.brush();
    d.fillRect(r, brush ? *brush : *zBrush::stockWhite());
}

// The message centred on the filled rectangle, in the display's current font.
void drawMessage(zDisplay& d, const char* text, int32_t left, int32_t top, int32_t w, int32_t h) {
    fillWithBrush(d, zRect{left, top, left + w, top + h});
    const int32_t n = int32_t(std::strlen(text));
    const zSize extent = d.getTextExtent(text, n);
    int32_t x = left + (w - extent.width) / 2, y = top + (h - extent.height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    d.textOut(x, y, text, n);
}

// The bitmap stretched onto the rectangle; false when the copy fails.
bool stretchInto(zDisplay& d, zBitmap& bitmap, int32_t left, int32_t top, int32_t w, int32_t h) {
    zBitmapDisplay source(bitmap, &d);
    const int32_t oldMode = d.setStretchBltMode(zGdi::colorOnColor);
    const bool ok =
        d.stretchBlt(left, top, w, h, source, 0, 0, bitmap.width(), bitmap.height(), zGdi::srcCopy);
    d.setStretchBltMode(oldMode);
    return ok;
}
}  // namespace

void cPicture::drawContent(zDisplay& d, int32_t left, int32_t top, int32_t w, int32_t h) {
    const char* message = nullptr;
    if (kind_ == pictureMetafile) {
        const zMetafilePict* record = metafileRecord();
        if (!record || record->metafile.isEmpty()) {
            message = "Error in Picture!";
        } else {
            fillWithBrush(d, zRect{left, top, left + w, top + h});
            const int32_t saved = d.saveDC();
            d.setMapMode(zGdi::mmAnisotropic);
            // Records in metric or English units count upwards.
            if (record->mapMode >= 2 && record->mapMode <= 6) {
                d.setViewportOrg(left, top + h);
                d.setViewportExt(w, -h);
            } else {
                d.setViewportOrg(left, top);
                d.setViewportExt(w, h);
            }
            playMetafile(record->metafile, d);
            d.restoreDC(saved);
        }
    } else if (kind_ == pictureBitmap || kind_ == pictureSequence) {
        if (!ownBitmap_) {
            message = fileName_.isNull() ? "Error in Bitmap!" : "Bitmap file not found!";
        } else if (d.kind() == zDisplay::kindPrinter) {
            // Printers take the picture already scaled at the screen's depth.
            zBitmap scaled(w, h);
            bool ok = false;
            if (!scaled.isEmpty()) {
                {
                    zBitmapDisplay memory(scaled);
                    ok = stretchInto(memory, *ownBitmap_, 0, 0, w, h);
                }
                zBitmapDisplay source(scaled);
                ok = ok && d.bitBlt(left, top, w, h, source, 0, 0, zGdi::srcCopy);
            }
            if (!ok) message = "Error in Bitmap!";
        } else if (!stretchInto(d, *ownBitmap_, left, top, w, h)) {
            message = "Error in Bitmap!";
        }
    }
    if (message) drawMessage(d, message, left, top, w, h);
}

void cPicture::draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, const cDrawInfo& info, int32_t) {
    if (info.objectsOnly || w < 1 || h < 1) return;
    cDocInfo* doc = info.doc ? info.doc : owner_;
    zDisplay* target = doc ? doc->currentDisplay : nullptr;
    if (!target) return;
    if (isAnimating()) {
        drawFrame(*target, x, y, w, h);
        return;
    }
    if (target->kind() != zDisplay::kindWindow) {
        drawContent(*target, x, y - h, w, h);
        return;
    }
    const zBitmap* cached = cachedBitmap();
    std::unique_ptr<zBitmapDisplay> made;
    if (cached && cached->width() == w && cached->height() == h) {
        // Drawn at this size before.
    } else if (ownBitmap_ && ownBitmap_->width() == w && ownBitmap_->height() == h) {
        shareCachedBitmap(ownBitmap_);
    } else {
        setCachedBitmap(nullptr);
        auto* bitmap = new (std::nothrow) zBitmap(w, h);
        if (!bitmap || bitmap->isEmpty()) {
            delete bitmap;
            return;
        }
        setCachedBitmap(bitmap);
        made.reset(new (std::nothrow) zBitmapDisplay(*bitmap, target));
        if (!made) return;
        drawContent(*made, 0, 0, w, h);
        made->release();
    }
    drawCached(made.get(), info, x, y, w, h);
}
