/*
 * Passes drawing calls on to an inner device and gathers one rectangle around the pixels they may
 * change. A drawing call first works out its own box, widened for pens and glyphs, and hands it to
 * add, which trims it to the device and the clip box and unites it with the rest. The inner device
 * then gets the arguments as they came. The bound only grows, so a tracker serves one stretch of
 * drawing.
 */
#include "platform/gdi/zTouchTracker.h"

#include <algorithm>

#include "platform/font/zFontFace.h"
#include "platform/gdi/zRegion.h"

namespace {
// Half a wide pen reaches past the outline on both sides; one more pixel covers rounding.
int32_t reach(int32_t penWidth) { return std::max(penWidth, 1) / 2 + 1; }

zRect grown(const zRect& r, int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Corners may come swapped. This must run before grown, which would shrink such a rectangle: left
// 20, right 10 grown by 2 gives 18 and 12.
zRect normalised(const zRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}
}  // namespace

// Trims with the clip in force now; a later setClip does not alter what is already in the bound.
void zTouchTracker::add(zRect r) {
    const zSize area = inner_.size();
    r = r.intersect({0, 0, area.width, area.height});
    if (clipped_) r = r.intersect(clipBox_);
    touched_ = touched_.unite(r);
}

void zTouchTracker::addPoints(const zPoint* points, int32_t count, int32_t penWidth) {
    if (!points || count <= 0) return;
    // A point covers one pixel, hence the + 1 on the open sides. Point (5, 5) with pen width 5 has
    // a reach of 3 and gives {2, 2, 9, 9}.
    zRect box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (int32_t i = 1; i < count; ++i)
        box = box.unite({points[i].x, points[i].y, points[i].x + 1, points[i].y + 1});
    add(grown(box, reach(penWidth)));
}

void zTouchTracker::setClip(const zRegion* clip) {
    clipped_ = clip != nullptr;
    // Only the clip's bounding box is kept, so the bound may take in pixels that a clip of several
    // parts leaves out.
    if (clip) clipBox_ = clip->bounds();
    inner_.setClip(clip);
}

void zTouchTracker::polyline(const zPoint* points, int32_t count, const zDeviceState& s) {
    addPoints(points, count, s.penWidth);
    inner_.polyline(points, count, s);
}

void zTouchTracker::rectangle(const zRect& r, const zDeviceState& s) {
    add(grown(normalised(r), reach(s.penWidth)));
    inner_.rectangle(r, s);
}

void zTouchTracker::ellipse(const zRect& r, const zDeviceState& s) {
    add(grown(normalised(r), reach(s.penWidth)));
    inner_.ellipse(r, s);
}

void zTouchTracker::polygon(const zPoint* points, int32_t count, const zDeviceState& s) {
    addPoints(points, count, s.penWidth);
    inner_.polygon(points, count, s);
}

void zTouchTracker::patBlt(const zRect& r, uint32_t rop, const zDeviceState& s) {
    add(normalised(r));
    inner_.patBlt(r, rop, s);
}

void zTouchTracker::fillRegion(const zRegion& region, const zDeviceState& s) {
    add(region.bounds());
    inner_.fillRegion(region, s);
}

void zTouchTracker::text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin, int32_t baseline,
                         const char* bytes, const int32_t* x, int32_t count, const zRect* opaqueRect, int32_t angle,
                         const zDeviceState& s) {
    // Added apart from the glyphs, since the rectangle can be filled even when count is 0.
    if (opaqueRect) add(normalised(*opaqueRect));
    const zSize area = inner_.size();
    if (angle % 3600 != 0 || !x) {
        add({0, 0, area.width, area.height});  // turned text: anywhere around its origin
    } else if (count > 0) {
        // Glyphs may ink past their advances and above the ascent: a character's width and a
        // line's height more on every side.
        const zTextMetrics& m = font.metrics;
        const int32_t side = std::max(m.maxCharWidth, m.height) + m.overhang + 1;
        int32_t left = x[0], right = x[0];
        // Runs to x[count] inclusive, so x must hold count + 1 entries. Both ends are searched
        // for, as positions need not ascend.
        for (int32_t i = 1; i <= count; ++i) {
            left = std::min(left, x[i]);
            right = std::max(right, x[i]);
        }
        // With baseline 20, ascent 13, descent 3 and height 16 the rows run from -9 to 39; add
        // cuts off those above 0.
        add({left - side, baseline - m.ascent - m.height, right + side, baseline + m.descent + m.height});
    }
    inner_.text(font, underline, strikeOut, origin, baseline, bytes, x, count, opaqueRect, angle, s);
}

void zTouchTracker::blt(const zRect& dst, zDisplayDevice& source, const zRect& src, uint32_t rop,
                        const zDeviceState& s) {
    // Only the destination counts, as the source is merely read.
    add(normalised(dst));
    inner_.blt(dst, source, src, rop, s);
}

void zTouchTracker::setPixel(int32_t x, int32_t y, zColor c) {
    add({x, y, x + 1, y + 1});
    inner_.setPixel(x, y, c);
}
