/*
 * Draws a metafile on a display by replaying its records one after the other. The entry points
 * validate the bytes, save the display's state and give each play its own player, which decodes a
 * record's words and turns them into drawing calls, state changes or changes to its object table.
 * Play stops at the first damaged record, and what was drawn before it stays. The caller's display
 * state is put back afterwards in either case.
 */
#include "platform/wmf/wmfPlayer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDib.h"
#include "platform/gdi/zDisplay.h"
#include "platform/wmf/wmfReader.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/wmf/zMetafile.h"

namespace {

// Deeper nesting than this is no picture; further saves are ignored.
constexpr int32_t maxSaveDepth = 1024;

// One entry of the handle table. Objects the player cannot draw with (palettes, regions,
// pattern brushes) still take their slot, so later indexes keep their meaning.
struct handle {
    // Kept apart from the pointers, since a slot taken by an object the player cannot draw with
    // has all three null and must still count as occupied.
    bool used = false;
    std::unique_ptr<zPen> pen;
    std::unique_ptr<zBrush> brush;
    std::unique_ptr<zFont> font;
};

// Reads four words that hold the box's edges in the reverse of zRect's order, so the left edge is
// the last word.
zRect boxAt(const wmfRecord& r, uint32_t k) {
    // bottom, right, top, left
    return {r.i16(k + 3), r.i16(k + 2), r.i16(k + 1), r.i16(k)};
}

// A colour fills two words; the mask drops the top byte, which is not part of the red, green and
// blue values.
zColor colorAt(const wmfRecord& r, uint32_t k) { return r.u32(k) & 0xFFFFFF; }

// State of a single play: the object table, the deleted objects and the number of open saves. It
// must outlive every use the display makes of the selected objects, so the display's state is
// restored before the player is destroyed.
class player {
public:
    player(zDisplay& d, uint16_t objects) : d_(d), table_(objects) {}

    // False when the record is damaged.
    bool play(const wmfRecord& r);

private:
    bool create(std::unique_ptr<zPen> pen, std::unique_ptr<zBrush> brush, std::unique_ptr<zFont> font);
    bool select(int32_t index);
    bool remove(int32_t index);
    bool points(const wmfRecord& r, uint32_t at, int32_t count, std::vector<zPoint>& out) const;
    void arc(const wmfRecord& r, int kind);
    bool text(const wmfRecord& r, bool extended);
    bool dibBlt(const wmfRecord& r, uint32_t dibWord, const zRect& dest, zRect src, uint32_t rop, bool bottomUpOrigin);

    zDisplay& d_;
    // Sized once from the header's object count and never grown; records name objects by their
    // index here.
    std::vector<handle> table_;
    // Deleted objects a saved state may still hold: they live until the play ends.
    std::vector<handle> retired_;
    // Saves made by the metafile and not yet undone. The caller's own saves are not counted, which
    // keeps a restore record from reaching them.
    int32_t depth_ = 0;
};

// Puts the object in the lowest free slot, because the file numbers its objects by that rule: with
// slots 0 to 2 taken and 1 deleted, the next object becomes 1 again. Callers pass one object at
// most, or three nulls to reserve a slot.
bool player::create(std::unique_ptr<zPen> pen, std::unique_ptr<zBrush> brush, std::unique_ptr<zFont> font) {
    for (handle& h : table_)
        if (!h.used) {
            h.used = true;
            h.pen = std::move(pen);
            h.brush = std::move(brush);
            h.font = std::move(font);
            return true;
        }
    return false;  // more objects than the header announced
}

// An index outside the table is damage. A slot that is empty or only reserved leaves the current
// selection as it is and still counts as success.
bool player::select(int32_t index) {
    if (index < 0 || size_t(index) >= table_.size()) return false;
    handle& h = table_[size_t(index)];
    if (h.pen) d_.selectPen(h.pen.get());
    else if (h.brush) d_.selectBrush(h.brush.get());
    else if (h.font) d_.selectFont(h.font.get());
    return true;
}

bool player::remove(int32_t index) {
    if (index < 0 || size_t(index) >= table_.size()) return false;
    handle& h = table_[size_t(index)];
    // The display was given a raw pointer, and the object may be selected right now. Moving the
    // owner into retired_ keeps the object at the same address.
    if (h.pen || h.brush || h.font) retired_.push_back(std::move(h));
    // Moving copies the used flag instead of clearing it, so the slot is free again only after
    // this reset.
    h = handle();
    return true;
}

// Reads count x, y pairs starting at word `at`. The room is checked before the resize and in 64
// bits, so a false count neither allocates nor wraps: 3 points from word 1 need a record of at
// least 7 words.
bool player::points(const wmfRecord& r, uint32_t at, int32_t count, std::vector<zPoint>& out) const {
    if (count < 0 || uint64_t(at) + 2 * uint64_t(count) > r.words) return false;
    out.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) out[size_t(i)] = {r.i16(at + 2 * uint32_t(i)), r.i16(at + 2 * uint32_t(i) + 1)};
    return true;
}

// Arcs, pies and chords as lines and polygons along the ellipse, counter-clockwise from the
// start radial to the end radial.
void player::arc(const wmfRecord& r, int kind) {
    const zRect box = boxAt(r, 4);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    // Words 2 and 3 hold the start point and words 0 and 1 the end point, y first. Subtracting y
    // from the centre makes angles grow counter-clockwise although y grows downwards.
    const double a0 = std::atan2(cy - r.i16(2), r.i16(3) - cx);
    double a1 = std::atan2(cy - r.i16(0), r.i16(1) - cx);
    // Keeps the sweep positive. From the top (pi/2) to the right (0) the end becomes 2 * pi, a
    // three-quarter turn; equal angles give the whole ellipse.
    if (a1 <= a0) a1 += 2 * M_PI;
    constexpr int steps = 64;
    std::vector<zPoint> pts;
    // A pie starts at the centre, so closing the polygon draws both radii. A chord has no such
    // point and closes straight from end to start; an arc stays an open line.
    if (kind == 1) pts.push_back({int32_t(std::lround(cx)), int32_t(std::lround(cy))});
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        pts.push_back({int32_t(std::lround(cx + rx * std::cos(a))), int32_t(std::lround(cy - ry * std::sin(a)))});
    }
    if (kind == 0) d_.polyline(pts.data(), int32_t(pts.size()));
    else d_.polygon(pts.data(), int32_t(pts.size()));
}

bool player::text(const wmfRecord& r, bool extended) {
    if (!extended) {
        const int32_t count = r.i16(0);
        if (count < 0) return false;
        // The string is padded to whole words: 5 characters take 3 words, so y is at word 4 and x
        // at word 5.
        const uint32_t textWords = (uint32_t(count) + 1) / 2;
        const auto* bytes = reinterpret_cast<const char*>(r.bytesAt(1, size_t(count)));
        const int32_t y = r.i16(1 + textWords), x = r.i16(2 + textWords);
        if (!bytes || !r.ok()) return false;
        d_.textOut(x, y, bytes, count);
        return true;
    }
    const int32_t y = r.i16(0), x = r.i16(1), count = r.i16(2);
    const uint16_t options = r.u16(3);
    if (count < 0 || !r.ok()) return false;
    uint32_t at = 4;
    zRect rect;
    // The rectangle is in the record only when one of these options is set; without it the string
    // starts at word 4 instead of 8.
    const bool withRect = options & (wmf::etoOpaque | wmf::etoClipped);
    if (withRect) {
        rect = {r.i16(4), r.i16(5), r.i16(6), r.i16(7)};
        at = 8;
    }
    const auto* bytes = reinterpret_cast<const char*>(r.bytesAt(at, size_t(count)));
    if (!bytes || !r.ok()) return false;
    // Advances follow the padded string when the record has room for them.
    const uint32_t dxAt = at + (uint32_t(count) + 1) / 2;
    std::vector<int32_t> dx;
    // A record too short for all the advances is not damaged; it is drawn with a null advance
    // array.
    if (uint64_t(dxAt) + uint64_t(count) <= r.words) {
        dx.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) dx[size_t(i)] = r.i16(dxAt + uint32_t(i));
    }
    d_.extTextOut(x, y, options, withRect ? &rect : nullptr, bytes, count, dx.empty() ? nullptr : dx.data());
    return true;
}

bool player::dibBlt(const wmfRecord& r, uint32_t dibWord, const zRect& dest, zRect src, uint32_t rop,
                    bool bottomUpOrigin) {
    const uint8_t* dib = r.bytesAt(dibWord, 0);
    if (!dib) return false;
    zBitmap bitmap;
    // The bitmap runs to the end of the record, so the bytes before it are taken off: from word 11
    // on, that is 22 bytes less.
    if (readDib(dib, r.byteCount() - size_t(dibWord) * 2, bitmap) != dibOk) return false;
    // StretchDIBits counts the source from the bitmap's bottom row.
    if (bottomUpOrigin) src = src.offset(0, bitmap.height() - src.bottom - src.top);
    // Only the part of the source inside the bitmap is copied, to the matching part of the
    // destination; a source the file made up elsewhere draws nothing.
    if (src.width() <= 0 || src.height() <= 0) return true;
    const zRect inside = src.intersect({0, 0, bitmap.width(), bitmap.height()});
    if (inside.isEmpty()) return true;
    // Maps a source edge to the destination in proportion. With a source of 0 to 200, a
    // destination of 50 to 150 and a bitmap 100 wide, the right edge is 50 + 100 * 100 / 200 =
    // 100. The size test above rules out division by zero, and a negative destination size keeps
    // its sign.
    auto along = [](int32_t d0, int32_t dLen, int32_t s0, int32_t sLen, int32_t s) {
        return int32_t(d0 + int64_t(s - s0) * dLen / sLen);
    };
    const int32_t left = along(dest.left, dest.width(), src.left, src.width(), inside.left);
    const int32_t right = along(dest.left, dest.width(), src.left, src.width(), inside.right);
    const int32_t top = along(dest.top, dest.height(), src.top, src.height(), inside.top);
    const int32_t bottom = along(dest.top, dest.height(), src.top, src.height(), inside.bottom);
    zBitmapDisplay source(bitmap, &d_);
    d_.stretchBlt(left, top, right - left, bottom - top, source, inside.left, inside.top, inside.width(),
                  inside.height(), rop);
    return true;
}

// Word indexes count from the first parameter. Simple cases draw at once and report a short record
// through the final ok(); cases that create objects or use a value as an index or divisor ask ok()
// first.
bool player::play(const wmfRecord& r) {
    std::vector<zPoint> pts;
    switch (r.function) {
    case wmf::recSetBkColor: d_.setBkColor(colorAt(r, 0)); break;
    case wmf::recSetTextColor: d_.setTextColor(colorAt(r, 0)); break;
    case wmf::recSetBkMode: d_.setBkMode(r.i16(0)); break;
    case wmf::recSetMapMode: d_.setMapMode(r.i16(0)); break;
    case wmf::recSetRop2: d_.setROP2(r.i16(0)); break;
    case wmf::recSetPolyFillMode: d_.setPolyFillMode(r.i16(0)); break;
    case wmf::recSetStretchBltMode: d_.setStretchBltMode(r.i16(0)); break;
    case wmf::recSetTextAlign: d_.setTextAlign(r.u16(0)); break;
    // Parameters are stored last one first, so y comes before x here and in the records below.
    case wmf::recSetWindowOrg: d_.setWindowOrg(r.i16(1), r.i16(0)); break;
    case wmf::recSetWindowExt: d_.setWindowExt(r.i16(1), r.i16(0)); break;
    case wmf::recSetViewportOrg: d_.setViewportOrg(r.i16(1), r.i16(0)); break;
    case wmf::recSetViewportExt: d_.setViewportExt(r.i16(1), r.i16(0)); break;
    case wmf::recOffsetWindowOrg: {
        const zPoint o = d_.windowOrg();
        d_.setWindowOrg(o.x + r.i16(1), o.y + r.i16(0));
        break;
    }
    case wmf::recOffsetViewportOrg: {
        const zPoint o = d_.viewportOrg();
        d_.setViewportOrg(o.x + r.i16(1), o.y + r.i16(0));
        break;
    }
    case wmf::recScaleWindowExt:
    case wmf::recScaleViewportExt: {
        // Order in the record: y divisor, y factor, x divisor, x factor. An extent of 1000 with
        // factor 3 and divisor 2 becomes 1500; the product is formed in 64 bits.
        const int32_t yDen = r.i16(0), yNum = r.i16(1), xDen = r.i16(2), xNum = r.i16(3);
        if (!r.ok() || xDen == 0 || yDen == 0) return false;
        const bool window = r.function == wmf::recScaleWindowExt;
        const zSize e = window ? d_.windowExt() : d_.viewportExt();
        const int32_t cx = int32_t(int64_t(e.width) * xNum / xDen), cy = int32_t(int64_t(e.height) * yNum / yDen);
        if (window) d_.setWindowExt(cx, cy);
        else d_.setViewportExt(cx, cy);
        break;
    }
    case wmf::recSaveDC:
        // Only saves that succeeded are counted, so depth_ matches what the display can undo.
        if (depth_ < maxSaveDepth && d_.saveDC() > 0) ++depth_;
        break;
    case wmf::recRestoreDC: {
        // Only the metafile's own saves can be gone back to.
        int32_t n = r.i16(0);
        if (!r.ok()) return false;
        // A negative number counts back from the newest save, a positive one names a save from the
        // first. At depth 3, -1 undoes one save and 1 undoes all three; 0 gives 4, which is out of
        // range and ignored. The display gets the relative form because its own numbering includes
        // the caller's saves.
        const int32_t back = n < 0 ? -n : depth_ - n + 1;
        if (back >= 1 && back <= depth_ && d_.restoreDC(-back)) depth_ -= back;
        break;
    }
    case wmf::recIntersectClipRect: d_.intersectClipRect(boxAt(r, 0)); break;
    case wmf::recExcludeClipRect: d_.excludeClipRect(boxAt(r, 0)); break;
    case wmf::recMoveTo: d_.moveTo(r.i16(1), r.i16(0)); break;
    case wmf::recLineTo: d_.lineTo(r.i16(1), r.i16(0)); break;
    case wmf::recRectangle: d_.rectangle(boxAt(r, 0)); break;
    // The first two words are the size of the corners, so the box starts at word 2.
    case wmf::recRoundRect: d_.rectangle(boxAt(r, 2)); break;  // corners drawn square
    case wmf::recEllipse: d_.ellipse(boxAt(r, 0)); break;
    case wmf::recArc: arc(r, 0); break;
    case wmf::recPie: arc(r, 1); break;
    case wmf::recChord: arc(r, 2); break;
    case wmf::recSetPixel: d_.setPixel(r.i16(3), r.i16(2), colorAt(r, 0)); break;
    case wmf::recPatBlt: {
        const uint32_t rop = r.u32(0);
        d_.patBlt(r.i16(5), r.i16(4), r.i16(3), r.i16(2), rop);
        break;
    }
    case wmf::recPolygon:
    case wmf::recPolyline:
        if (!points(r, 1, r.i16(0), pts)) return false;
        if (r.function == wmf::recPolygon) d_.polygon(pts.data(), int32_t(pts.size()));
        else d_.polyline(pts.data(), int32_t(pts.size()));
        break;
    case wmf::recPolyPolygon: {
        const uint32_t polys = r.u16(0);
        // The point counts of all polygons come first, then their points. For two polygons of 3
        // and 4 points the points start at word 3, the second set at word 9, and the record ends
        // at word 17.
        uint32_t at = 1 + polys;
        if (!r.ok() || at > r.words) return false;
        for (uint32_t i = 0; i < polys; ++i) {
            const int32_t count = r.u16(1 + i);
            if (!points(r, at, count, pts)) return false;
            d_.polygon(pts.data(), count);
            at += 2 * uint32_t(count);
        }
        break;
    }
    case wmf::recTextOut: return text(r, false);
    case wmf::recExtTextOut: return text(r, true);
    case wmf::recCreatePenIndirect: {
        // Word 2 is the y half of the width and is not used; the colour follows at word 3.
        const int32_t style = r.u16(0), width = r.i16(1);
        const zColor color = colorAt(r, 3);
        if (!r.ok()) return false;
        return create(std::make_unique<zPen>(style & 0xFF, width, color), nullptr, nullptr);
    }
    case wmf::recCreateBrushIndirect: {
        const int32_t style = r.u16(0), hatch = r.u16(3);
        const zColor color = colorAt(r, 1);
        if (!r.ok()) return false;
        std::unique_ptr<zBrush> b;
        if (style == wmf::bsNull) b = std::make_unique<zBrush>(zBrush::hollow());
        else if (style == wmf::bsHatched && hatch <= zGdi::hsDiagCross) b = std::make_unique<zBrush>(hatch, color);
        else b = std::make_unique<zBrush>(color);
        return create(nullptr, std::move(b), nullptr);
    }
    case wmf::recCreateFontIndirect: {
        const uint8_t* f = r.bytesAt(0, 18);
        if (!f) return false;
        char face[wmf::faceNameBytes + 1] = {};
        // Five words and eight single bytes make up the fixed 18 bytes; the face name has what is
        // left. It ends at a zero byte, the record's end or the name limit, and the extra zero in
        // the array terminates it.
        const size_t room = r.byteCount() - 18;
        for (size_t i = 0; i < room && i < wmf::faceNameBytes && f[18 + i]; ++i) face[i] = char(f[18 + i]);
        auto font = std::make_unique<zFont>(r.i16(0), r.i16(1), r.i16(2), r.i16(3), r.i16(4), f[10] != 0,
                                            f[11] != 0, f[12] != 0, f[13], f[14], f[15], f[16], f[17], face);
        return create(nullptr, nullptr, std::move(font));
    }
    case wmf::recCreatePalette:
    case wmf::recCreateRegion:
    case wmf::recCreatePatternBrush:
    case wmf::recDibCreatePatternBrush:
        return create(nullptr, nullptr, nullptr);
    case wmf::recSelectObject: {
        const int32_t index = r.u16(0);
        return r.ok() && select(index);
    }
    case wmf::recDeleteObject: {
        const int32_t index = r.u16(0);
        return r.ok() && remove(index);
    }
    case wmf::recStretchDib: {
        const uint32_t rop = r.u32(0);
        // The record gives origin and size, so the far edges are sums. The bitmap itself starts at
        // word 11.
        const zRect src{r.i16(6), r.i16(5), r.i16(6) + r.i16(4), r.i16(5) + r.i16(3)};
        const zRect dest{r.i16(10), r.i16(9), r.i16(10) + r.i16(8), r.i16(9) + r.i16(7)};
        if (!r.ok()) return false;
        return dibBlt(r, 11, dest, src, rop, true);
    }
    case wmf::recDibBitBlt:
    case wmf::recDibStretchBlt: {
        const bool stretch = r.function == wmf::recDibStretchBlt;
        // The form without a bitmap has a reserved word and paints with the brush.
        const bool noBitmap = r.words == (r.function >> 8);
        const uint32_t rop = r.u32(0);
        uint32_t k = 2;
        int32_t srcH = 0, srcW = 0;
        if (stretch) {
            srcH = r.i16(k++);
            srcW = r.i16(k++);
        }
        const int32_t ySrc = r.i16(k++), xSrc = r.i16(k++);
        if (noBitmap) ++k;
        // Each declarator is complete before the next begins, so k steps through the words in file
        // order and ends at the bitmap's first word.
        const int32_t h = r.i16(k++), w = r.i16(k++), y = r.i16(k++), x = r.i16(k++);
        if (!r.ok()) return false;
        if (noBitmap) {
            d_.patBlt(x, y, w, h, rop);
            return true;
        }
        // A plain copy stores one size, which serves for source and destination alike.
        if (!stretch) {
            srcW = w;
            srcH = h;
        }
        return dibBlt(r, k, {x, y, x + w, y + h}, {xSrc, ySrc, xSrc + srcW, ySrc + srcH}, rop, false);
    }
    default:
        break;  // palettes, escapes and records this player does not draw
    }
    return r.ok();
}

}  // namespace

// Plays in the display's current mapping. False means the metafile is empty or invalid, or that a
// record was damaged and the rest was not played.
bool playMetafile(const zMetafile& m, zDisplay& d) {
    wmfHeader h;
    size_t used = 0;
    if (m.isEmpty() || wmfValidate(m.bits(), m.size(), &h, &used) != wmfCheck::ok) return false;
    // Restoring to this level also undoes any saves the metafile left open.
    const int32_t level = d.saveDC();
    bool good = true;
    {
        // The inner block sets the player's lifetime: it ends after the restore at the block's
        // end.
        player p(d, h.objects);
        wmfRecordWalker walk(m.bits(), used);
        wmfRecord r;
        while (good && walk.next(r)) good = p.play(r);
        // The caller's state comes back before the player's objects go.
        if (level > 0) d.restoreDC(level);
    }
    return good;
}

// Fits the picture into rect, given in the display's current logical units. A metafile that sets
// its own window extent still fills the same viewport.
bool playMetafile(const zMetafile& m, zDisplay& d, const zRect& rect) {
    // Converted before the mapping changes below, since the result depends on the caller's
    // mapping.
    const zRect dev = d.lpToDp(rect);
    const int32_t level = d.saveDC();
    // The mode comes first, because window and viewport extents are free to choose only in this
    // mode. If rect is 200 wide and covers 100 device pixels, x = 200 lands 100 pixels right of
    // dev.left.
    d.setMapMode(zGdi::mmAnisotropic);
    d.setWindowOrg(0, 0);
    d.setWindowExt(rect.width(), rect.height());
    d.setViewportOrg(dev.left, dev.top);
    d.setViewportExt(dev.width(), dev.height());
    const bool good = playMetafile(m, d);
    if (level > 0) d.restoreDC(level);
    return good;
}

bool playMetafileBytes(const uint8_t* bytes, size_t n, zDisplay& d) {
    zMetafile m;
    return m.fromBits(bytes, n) && playMetafile(m, d);
}
