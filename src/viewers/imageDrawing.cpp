// The image viewer's drawing: device scaling, the cached screen bitmap, background, border,
// shadow, then cells, grid, titles and axes each in its clip; and its RTF picture.
#include <cmath>
#include <memory>
#include <new>

#include "graph/graphPaint.h"
#include "objects/cDrawInfo.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zPen.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"
#include "viewers/cImage.h"

namespace {
zColor entryColor(const cColorTable& colors, int32_t index) {
    const cColorEntry& e = colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

// The screen layout, put back after a drawing laid the image out for another device.
struct savedLayout {
    // The order is frame, label, title, number, axis line, plot, cell. The initializer and the
    // restoring loop in draw() both rely on it, so change all three together.
    zRect rects[7];
    long double xFactor, yFactor;
    int16_t borderWidth, shadowWidth;
    int32_t windowWidth, windowHeight;
    double zoomFactor;
    double width, height;   // the object's size in millimetres
};
}  // namespace

// frameRect is the area inside the border; border and shadow are added outside it, so the whole
// picture is wider and higher than the frame by 2 * b + s.
void cImage::drawFrame(zDisplay& d, bool intoBitmap) {
    const cColorTable& colors = owner_->colors;
    const zRect& f = frameRect;
    const int32_t b = borderWidth, s = shadowWidth;
    d.fillRect(f, zBrush(entryColor(colors, frame.backgroundColor)));
    if (b > 0) {
        const zBrush ink(entryColor(colors, 0));
        // The top and bottom strips include the corners, so the side strips need only run from
        // f.top to f.bottom.
        d.fillRect({f.left - b, f.top - b, f.right + b, f.top}, ink);
        d.fillRect({f.left - b, f.bottom, f.right + b, f.bottom + b}, ink);
        d.fillRect({f.left - b, f.top, f.left, f.bottom}, ink);
        d.fillRect({f.right, f.top, f.right + b, f.bottom}, ink);
    }
    if (s > 0) {
        const zBrush shade(shadowColor(colors, entryColor(colors, 0), entryColor(colors, 1)));
        // The shadow is an L moved right and down by s. With a frame of 100 x 50 at 0, 0, b = 1
        // and s = 3, the right strip covers x 101 to 104 and y 3 to 54, the bottom one x 3 to 104
        // and y 51 to 54.
        d.fillRect({f.right + b, f.top + s, f.right + b + s, f.bottom + b + s}, shade);
        d.fillRect({f.left + s, f.bottom + b, f.right + b + s, f.bottom + b + s}, shade);
        // The shadow leaves two corners free, at the bottom left and top right. A bitmap has to be
        // filled there with colour 1; on a direct drawing they keep what is already on the device.
        if (intoBitmap) {
            const zBrush paper(entryColor(colors, 1));
            d.fillRect({f.left - b, f.bottom + b, f.left + s, f.bottom + b + s}, paper);
            d.fillRect({f.right + b, f.top - b, f.right + b + s, f.top + s}, paper);
        }
    }
}

// Repaints only if something is stale: on the screen into the cached bitmap, which drawCached then
// shows, otherwise straight onto the target. The layout members serve as working storage, so a
// drawing for another scale or without a bitmap must put them back at the end.
void cImage::draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, const cDrawInfo& info, int32_t) {
    if (info.objectsOnly && !needsRefresh()) return;
    if (w < 1 || h < 1 || !owner_ || !owner_->currentDisplay) return;
    zDisplay& target = *owner_->currentDisplay;
    const bool screen = target.kind() == zDisplay::kindWindow;
    // Anything but a window at the layout's own scale needs a temporary layout. The test of
    // layoutScale also keeps the division below from dividing by zero.
    const bool scaled = !(screen && owner_->vScale == owner_->layoutScale) && owner_->layoutScale > 0;
    // Must be taken before the scaling below overwrites these members.
    savedLayout kept{{frameRect, labelRect, titleRect, numberRect, axisLineRect, plotRect_, cellRect},
                     xFactor, yFactor, borderWidth, shadowWidth, windowWidth, windowHeight, zoomFactor, width(), height()};
    if (scaled) {
        const double ratio = owner_->vScale / owner_->layoutScale;
        windowWidth = int32_t(std::floor(windowWidth * ratio + 0.5));
        windowHeight = int32_t(std::floor(windowHeight * ratio + 0.5));
        // zoomFactor is device units per cell. With a ratio of 2, zoom 4 gives 8, and zoom -4,
        // where four cells share a pixel, gives 0.5.
        if (zoom > 0) zoomFactor = zoom * ratio;
        else if (zoom < 0) zoomFactor = ratio / -zoom;
        updateScales(0);
    }
    zBitmap* bitmap = cachedBitmap();
    bool bitmapStale = false, widthChanged = false, heightChanged = false;
    if (!info.objectsOnly) {
        // A target other than the screen counts as stale in a full drawing, so it is painted
        // completely each time.
        bitmapStale = !bitmap || !screen || bitmap->width() != w || bitmap->height() != h;
        // For w = 210, a border of 1 and a shadow of 3, the frame has to be 205 wide; any other
        // width calls for a new layout.
        widthChanged = frameRect.width() != w - (2 * borderWidth + shadowWidth);
        heightChanged = frameRect.height() != h - (2 * borderWidth + shadowWidth);
    }
    std::unique_ptr<zBitmapDisplay> onBitmap;
    if (needsRefresh() || bitmapStale || widthChanged || heightChanged) {
        bool layoutStale = (pending & (imagePendingX | imagePendingY)) || widthChanged || heightChanged;
        if (bitmapStale && screen) {
            // Without a bitmap the image is painted straight onto the screen.
            auto* fresh = new (std::nothrow) zBitmap(w, h);
            if (fresh && fresh->isEmpty()) {
                delete fresh;
                fresh = nullptr;
            }
            // A failed bitmap is stored as null, so the next full drawing finds none and tries
            // again.
            setCachedBitmap(fresh);
            bitmap = fresh;
        }
        if (bitmap && screen) {
            onBitmap = std::make_unique<zBitmapDisplay>(*bitmap, &target);
            layoutStale = layoutStale || bitmapStale;
        }
        zDisplay& d = onBitmap ? static_cast<zDisplay&>(*onBitmap) : target;
        display = &d;
        // 0 paints everything, including frame and titles; 2 renews only cells, grid and axes over
        // the existing picture.
        drawState = bitmapStale || layoutStale ? 0 : 2;
        if (layoutStale && screen) {
            if (pending & imagePendingX) updateXScale();
            if (pending & imagePendingY) updateYScale();
            if (info.objectsOnly) updateFactors();
            else updateScales(0);
        }
        const zColor text = d.textColor(), back = d.bkColor();
        if (!onBitmap) {
            // y is the bottom edge, hence y - h. With x = 100, y = 400, h = 200, a border of 2 and
            // a frame at 2, 2, everything moves by 100, 200 and the frame starts at 102, 202.
            const int32_t dx = x + borderWidth - frameRect.left, dy = y - h + borderWidth - frameRect.top;
            for (zRect* r : {&frameRect, &labelRect, &titleRect, &numberRect, &axisLineRect, &plotRect_, &cellRect})
                *r = r->offset(dx, dy);
        }
        const zColor background = entryColor(owner_->colors, frame.backgroundColor);
        d.setBkColor(background);
        if (drawState == 0) drawFrame(d, bool(onBitmap));
        else if (!trace.usable(imageData) || (pending & imagePendingValues))
            d.fillRect(cellRect.intersect(frameRect), zBrush(background));
        if (trace.usable(imageData) && (xFactor > 0 || yFactor > 0)) {
            // Intersecting can only shrink a clip, so each part saves the state and restores it
            // before the next one sets its own.
            int32_t level = d.saveDC();
            d.intersectClipRect(frameRect.intersect(cellRect));
            // paintCells maps values through colorScale, so a pending range has to be settled
            // first.
            if (pending & imagePendingValues) updateValueRange();
            paintCells(d);
            if (xFactor > 0) drawXGrid();
            if (yFactor > 0) drawYGrid();
            d.restoreDC(level);
            if (drawState == 0) {
                level = d.saveDC();
                d.intersectClipRect(frameRect);
                drawImageTitles();
                d.restoreDC(level);
            }
            level = d.saveDC();
            d.intersectClipRect(labelRect);
            drawImageAxes();
            d.restoreDC(level);
            pending = 0;
        } else {
            // Reached without a usable image, when paintCells writes its message, or without a
            // positive factor. pending is kept, so the outstanding updates are not lost.
            paintCells(d);
        }
        d.setTextColor(text);
        d.setBkColor(back);
        clearRefresh();
    }
    if (screen) drawCached(onBitmap.get(), info, x, y, w, h);
    // A screen drawing into the bitmap at the layout's scale keeps its new layout, since the
    // cached picture was made with it.
    if (scaled || !onBitmap) {
        // Printing, metafiles, RTF and the whole-page view leave the screen's layout as they
        // found it, so a zoom drag right after them maps the mouse correctly; and the object's
        // size, which the text is laid out with, is not the size its pixels make on that device.
        zRect* rects[] = {&frameRect, &labelRect, &titleRect, &numberRect, &axisLineRect, &plotRect_, &cellRect};
        for (int i = 0; i < 7; ++i) *rects[i] = kept.rects[i];
        xFactor = kept.xFactor;
        yFactor = kept.yFactor;
        borderWidth = kept.borderWidth;
        shadowWidth = kept.shadowWidth;
        windowWidth = kept.windowWidth;
        windowHeight = kept.windowHeight;
        zoomFactor = kept.zoomFactor;
        setWidth(kept.width);
        setHeight(kept.height);
    }
    // onBitmap is destroyed on return, so the member must not go on pointing to it.
    display = &target;
}


int32_t cImage::writeRtf(cTape& out) { return writeDrawnRtfPicture(out, owner_, "CANNOT DRAW IMAGE"); }
