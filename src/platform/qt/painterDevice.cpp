// Rasterising the display's calls with QPainter. Coverage follows the display's rules:
// cosmetic lines with flat caps leave out their end pixel, rectangles are filled and outlined
// inside [l, r) x [t, b), glyphs sit at the integer positions they were given, and the
// drawing modes map to Qt's raster operations, which restore when repeated.
#include "platform/qt/painterDevice.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <vector>

#include "platform/font/zFontFace.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/qt/glyphMasks.h"
#include "platform/qt/installedFace.h"
#include "platform/qt/regionQt.h"
#include "platform/zBitmap.h"

// The image stays the caller's. No painter is opened here: painter() does that on the first
// drawing that asks for one, so a device that only reads or sets pixels never starts one.
zPainterDevice::zPainterDevice(QImage* image, int32_t bitsPerPixel) : image_(image), bpp_(bitsPerPixel) {}

// Draws through a painter that belongs to someone else. painter() hands it back as it is, and the
// destructor does not end it.
zPainterDevice::zPainterDevice(QPainter* painter, zSize size) : external_(painter), pageSize_(size), bpp_(24) {}

zPainterDevice::~zPainterDevice() {
    if (own_) own_->end();
}

// The running painter has to end before image_ changes, since it is bound to the old image. The
// next painter() call then starts one on the new image and puts the stored clip on it.
void zPainterDevice::setImage(QImage* image) {
    if (own_) own_->end();
    own_.reset();
    image_ = image;
}

// Starts the device's own painter on first use and keeps it between calls, so pen, brush, mode and
// background set by one drawing method are still there for the next. A clip set earlier was only
// stored, and is applied here.
QPainter& zPainterDevice::painter() {
    if (external_) return *external_;
    if (!own_) {
        own_ = std::make_unique<QPainter>(image_);
        if (clipOn_) own_->setClipRegion(clip_);
    }
    return *own_;
}

zSize zPainterDevice::size() const {
    if (image_) return {image_->width(), image_->height()};
    return pageSize_;
}

// Null means no clip, while an empty region means nothing shows: clipOn_ is then true and
// clipRect_ is empty, so plot() rejects each pixel. The clip is kept beside the painter's own
// because the methods that write the image's memory directly bypass the painter and must test it
// themselves.
void zPainterDevice::setClip(const zRegion* clip) {
    clipOn_ = clip != nullptr;
    clip_ = clip ? clip->impl().region : QRegion();
    // An empty region or a single rectangle equals its bounding rectangle, so clipRect_ alone
    // decides. With two or more rectangles the bounds also cover the gaps, and clip_ itself has to
    // be asked.
    clipSimple_ = clip_.rectCount() <= 1;
    clipRect_ = clip_.boundingRect();
    if (!own_ && !external_) return;  // applied when the painter starts
    QPainter& p = painter();
    if (clipOn_) {
        // Once clipping was switched off, Qt's raster engine takes a region of several
        // rectangles as no clip at all unless clipping is switched on first.
        p.setClipping(true);
        p.setClipRegion(clip_);
    } else {
        p.setClipping(false);
    }
}

// Readies the painter for one drawing code: it may replace the colour by black or white, and it
// sets the composition mode. False means the code leaves the target as it is and the caller should
// draw nothing. Codes without a case here are drawn as a plain copy of the colour.
bool zPainterDevice::applyRop2(int32_t rop2, zColor& color) {
    QPainter& p = painter();
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (rop2 == zGdi::r2Black) color = 0;
    if (rop2 == zGdi::r2White) color = 0xFFFFFF;
    if (rop2 == 11) return false;  // no operation
    if (rasterOps()) {
        switch (rop2) {
        case zGdi::r2Not: mode = QPainter::RasterOp_NotDestination; break;
        case zGdi::r2XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
        case zGdi::r2NotXorPen: mode = QPainter::RasterOp_NotSourceXorDestination; break;
        case 4: mode = QPainter::RasterOp_NotSource; break;                   // not copy pen
        case 9: mode = QPainter::RasterOp_SourceAndDestination; break;        // mask pen
        case 15: mode = QPainter::RasterOp_SourceOrDestination; break;        // merge pen
        default: break;
        }
    }
    // Set on each successful call, plain copies included, because the painter is kept and would
    // otherwise go on with the previous call's raster operation.
    p.setCompositionMode(mode);
    return true;
}

// Qt counts dash lengths in pen widths. For the cosmetic pen of width 1 the numbers are pixels,
// and they must match dashPattern() below, which serves the lines drawn straight into an image.
QPen zPainterDevice::makePen(const zDeviceState& s, zColor color) const {
    const bool cosmetic = s.penWidth <= 1;
    QPen pen(toQColor(color), cosmetic ? 1 : s.penWidth);
    pen.setCosmetic(cosmetic);
    pen.setCapStyle(cosmetic ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(cosmetic ? Qt::MiterJoin : Qt::RoundJoin);
    switch (s.penStyle) {
    case zGdi::psDash: pen.setDashPattern({18, 6}); break;
    case zGdi::psDot: pen.setDashPattern({3, 3}); break;
    case zGdi::psDashDot: pen.setDashPattern({9, 6, 3, 6}); break;
    case zGdi::psDashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return pen;
}

// A hatched brush carries just the colour of its lines. Whether the gaps between them are painted
// depends on the painter's background mode and colour, which the caller sets before drawing.
QBrush zPainterDevice::makeBrush(const zBrush& brush) const {
    if (brush.isHollow()) return Qt::NoBrush;
    if (brush.kind() != zGdi::bsHatched) return QBrush(toQColor(brush.color()));
    Qt::BrushStyle style = Qt::HorPattern;
    switch (brush.hatch()) {
    case zGdi::hsVertical: style = Qt::VerPattern; break;
    case zGdi::hsFDiagonal: style = Qt::FDiagPattern; break;
    case zGdi::hsBDiagonal: style = Qt::BDiagPattern; break;
    case zGdi::hsCross: style = Qt::CrossPattern; break;
    case zGdi::hsDiagCross: style = Qt::DiagCrossPattern; break;
    default: break;
    }
    return QBrush(toQColor(brush.color()), style);
}

namespace {
// A binary raster operation on 24-bit colours: the code less one is the truth table over
// (pen, destination) bit pairs.
inline uint32_t rop2Apply(int32_t rop2, uint32_t p, uint32_t d) {
    // Bit 0 of v answers for pen 0 over destination 0, bit 1 for 0 over 1, bit 2 for 1 over 0 and
    // bit 3 for 1 over 1. Code 7 gives v = 6, so m1 and m2 are set and the result is p XOR d. Code
    // 11 gives v = 10, m1 and m3, which is d unchanged.
    const uint32_t v = uint32_t(rop2 - 1) & 15u;
    const uint32_t m0 = (v & 1) ? 0xFFFFFFu : 0, m1 = (v & 2) ? 0xFFFFFFu : 0, m2 = (v & 4) ? 0xFFFFFFu : 0,
                   m3 = (v & 8) ? 0xFFFFFFu : 0;
    return ((~p & ~d & m0) | (~p & d & m1) | (p & ~d & m2) | (p & d & m3)) & 0xFFFFFFu;
}

// Dash patterns of one-pixel pens, in pixels: on, off, on, off, ...
const std::vector<int32_t>* dashPattern(int32_t style) {
    // Entries at even places are drawn and those at odd places are gaps. The vectors are static,
    // so the returned pointers stay valid; null means the line has no dashes.
    static const std::vector<int32_t> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case zGdi::psDash: return &dash;
    case zGdi::psDot: return &dot;
    case zGdi::psDashDot: return &dashDot;
    case zGdi::psDashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}
}  // namespace

// Needs an image. The colour is 0xRRGGBB in the order of Qt's pixel words, not a zColor, so
// callers convert first. Points off the image or outside the clip are dropped without a sign.
void zPainterDevice::plot(int32_t x, int32_t y, uint32_t color, int32_t rop2) {
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
    if (clipOn_ && !(clipSimple_ ? clipRect_.contains(x, y) : clip_.contains(QPoint(x, y)))) return;
    QRgb& px = reinterpret_cast<QRgb*>(image_->scanLine(y))[x];
    // The operation works on 24 bits and clears the top byte, which an RGB32 pixel keeps at 0xFF,
    // so it is put back here.
    px = 0xFF000000u | rop2Apply(rop2, color, px & 0xFFFFFFu);
}

// The line must be level or upright and the clip no more than one rectangle, because it is cut
// against clipRect_ once instead of pixel by pixel.
void zPainterDevice::solidAxisLine(zPoint a, zPoint b, int32_t steps, uint32_t color, int32_t rop2) {
    if (steps == 0) return;
    // The pixels from a up to b, b left out, as the interval [lo, hi) along the line.
    const bool level = a.y == b.y;
    const int32_t from = level ? a.x : a.y, to = level ? b.x : b.y;
    // Going from 2 to 5 gives [2, 5), pixels 2, 3 and 4. Going from 5 to 2 gives [3, 6), pixels 5,
    // 4 and 3. The end point is left out either way, and since each pixel is touched once the
    // order of writing does not matter.
    int32_t lo = from < to ? from : to + 1, hi = from < to ? to : from + 1;
    const int32_t across = level ? a.y : a.x;
    QRect area(0, 0, image_->width(), image_->height());
    if (clipOn_) area = area.intersected(clipRect_);
    if (level) {
        if (across < area.top() || across > area.bottom()) return;
        lo = std::max(lo, area.left());
        // QRect's right() and bottom() are the last pixel inside, hence the + 1 for an interval
        // whose end is left out.
        hi = std::min(hi, area.right() + 1);
    } else {
        if (across < area.left() || across > area.right()) return;
        lo = std::max(lo, area.top());
        hi = std::min(hi, area.bottom() + 1);
    }
    // Has to come before the pixel pointer is formed: a line wholly outside the area would put it
    // beyond the image.
    if (lo >= hi) return;
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    QRgb* px = reinterpret_cast<QRgb*>(bits + stride * (level ? across : lo)) + (level ? lo : across);
    const qsizetype step = level ? 1 : stride / qsizetype(sizeof(QRgb));
    for (int32_t i = lo; i < hi; ++i, px += step) *px = 0xFF000000u | rop2Apply(rop2, color, *px & 0xFFFFFFu);
}

// Walks from a towards b one step along the longer side at a time, leaving out b. phase counts the
// pixels walked so far and is handed from segment to segment by polyline(), so the dashes run on
// round corners.
void zPainterDevice::rasterLine(zPoint a, zPoint b, const zDeviceState& s, int32_t& phase) {
    const uint32_t pen = toQColor(s.penColor).rgb() & 0xFFFFFFu, bk = toQColor(s.bkColor).rgb() & 0xFFFFFFu;
    const std::vector<int32_t>* dashes = dashPattern(s.penStyle);
    int32_t period = 0;
    if (dashes)
        for (int32_t v : *dashes) period += v;
    const int32_t dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    const int32_t steps = std::max(dx, dy);
    if (!dashes && (dx == 0 || dy == 0) && (!clipOn_ || clipSimple_)) {
        // A solid level or upright line (table and grid rules): the same pixels as the walk
        // below, without the per-pixel tests.
        solidAxisLine(a, b, steps, pen, s.rop2);
        // phase stays as it was, which does no harm: it is read for dashed pens alone, and those
        // never take this branch.
        return;
    }
    // err starts at half the longer side, and a step sideways is made when it drops below zero.
    // From (0,0) to (4,2) it starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1).
    int32_t x = a.x, y = a.y, err = (dx >= dy ? dx : dy) / 2;
    for (int32_t i = 0; i < steps; ++i) {
        bool on = true;
        if (dashes) {
            // Finds the dash entry holding this pixel. With {18, 6} the period is 24; phase 20
            // passes the first entry, leaving at = 2 and k = 1, which is a gap.
            int32_t at = phase % period, k = 0;
            while (at >= (*dashes)[size_t(k)]) at -= (*dashes)[size_t(k++)];
            on = (k % 2) == 0;
            // Counted for gaps and for pixels that plot() clips away too, so the dashes stay in
            // place whatever the clip is.
            ++phase;
        }
        if (on)
            plot(x, y, pen, s.rop2);
        else if (s.bkMode == zGdi::opaque)
            plot(x, y, bk, s.rop2);
        if (dx >= dy) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Takes one of three routes. Thin lines on an image are written pixel by pixel, wide ones are one
// Qt polyline with round joins, and thin ones without an image are drawn by Qt a segment at a
// time.
void zPainterDevice::polyline(const zPoint* pts, int32_t count, const zDeviceState& s) {
    if (s.penStyle == zGdi::psNull || count < 2) return;
    if (image_ && s.penWidth <= 1) {
        painter();  // the painter's pending work lands first
        int32_t phase = 0;
        for (int32_t i = 0; i + 1 < count; ++i) rasterLine(pts[i], pts[i + 1], s, phase);
        return;
    }
    zColor color = s.penColor;
    if (!applyRop2(s.rop2, color)) return;
    QPainter& p = painter();
    QPen pen = makePen(s, color);
    if (s.penWidth > 1) {
        QPolygon poly;
        for (int32_t i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
        p.setPen(pen);
        p.drawPolyline(poly);
        return;
    }
    // One segment at a time, each leaving out its end pixel, so joints are drawn once (an
    // XOR polyline restores when drawn again); dashes run on across the joints.
    double phase = 0;
    const bool dashed = s.penStyle != zGdi::psSolid && s.penStyle != zGdi::psInsideFrame;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const QPoint a(pts[i].x, pts[i].y), b(pts[i + 1].x, pts[i + 1].y);
        // A segment without length would move the dashes by nothing.
        if (a == b) continue;
        if (dashed) pen.setDashOffset(phase);
        p.setPen(pen);
        p.drawLine(a, b);
        // The longer side is the number of pixels rasterLine() would walk, so dashes advance here
        // as they do on an image. The pen is one wide, which lets the count serve as Qt's dash
        // offset unchanged.
        phase += std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    }
}

// The composition mode is the caller's to set beforehand. The background is touched for hatches
// alone, so an opaque mode set here stays on the painter afterwards.
void zPainterDevice::fillBrush(const QRect& r, const zBrush& brush, const zDeviceState& s) {
    if (brush.isHollow() || r.isEmpty()) return;
    QPainter& p = painter();
    if (brush.kind() == zGdi::bsHatched) {
        p.setBackgroundMode(s.bkMode == zGdi::opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(toQColor(s.bkColor));
    }
    p.fillRect(r, makeBrush(brush));
}

void zPainterDevice::rectangle(const zRect& r, const zDeviceState& s) {
    const bool noPen = s.penStyle == zGdi::psNull;
    QPainter& p = painter();
    // Interior: inside the outline; without a pen the rectangle loses its right column and
    // bottom row, as the original did.
    QRect inner = noPen ? QRect(r.left, r.top, r.width() - 1, r.height() - 1)
                        : QRect(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2);
    // Qt centres a wide pen on its path, so the outline below is inset by half the width to stay
    // inside the rectangle. The fill reaches about the middle of that outline and the pen, drawn
    // later, covers the overlap.
    if (s.penWidth > 1 && !noPen) {
        const int half = s.penWidth / 2;
        inner = QRect(r.left + half, r.top + half, r.width() - 2 * half, r.height() - 2 * half);
    }
    zColor brushColor = s.brush->color();
    if (!s.brush->isHollow() && applyRop2(s.rop2, brushColor)) {
        // A colour that differs from the brush's own means that the drawing code forced black or
        // white, so a brush made from that colour takes its place.
        if (brushColor != s.brush->color()) {
            const zBrush forced(brushColor);
            fillBrush(inner, forced, s);
        } else {
            fillBrush(inner, *s.brush, s);
        }
    }
    if (noPen) return;
    zColor color = s.penColor;
    // Needed again after the fill: the pen has its own colour to adjust, and with a hollow brush
    // the mode has not been set at all.
    if (!applyRop2(s.rop2, color)) return;
    if (s.penWidth > 1) {
        const double inset = s.penWidth / 2.0;
        p.setPen(makePen(s, color));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r.left + inset, r.top + inset, r.width() - 2 * inset, r.height() - 2 * inset));
        return;
    }
    // In a rectangle one pixel thick the outline would go out and come back over the same pixels.
    // At height 5 the way down draws rows 0 to 3 and the way up rows 4 to 1, so an XOR pen would
    // erase rows 1 to 3. One fill touches each pixel once.
    if (r.width() == 1 || r.height() == 1) {
        if (s.penStyle == zGdi::psSolid || s.penStyle == zGdi::psInsideFrame) {
            p.fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(color));
            return;
        }
    }
    // Closed by repeating the first corner. Each side leaves out its end pixel and the next side
    // starts on it, so corners are drawn once: a 3 by 3 rectangle takes 4 sides of 2 pixels, 8 in
    // all.
    const zPoint outline[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                               {r.left, r.bottom - 1}, {r.left, r.top}};
    zDeviceState penOnly = s;
    penOnly.penWidth = 0;
    polyline(outline, 5, penOnly);
}

void zPainterDevice::ellipse(const zRect& r, const zDeviceState& s) {
    QPainter& p = painter();
    zColor penColor = s.penColor, brushColor = s.brush->color();
    if (!applyRop2(s.rop2, penColor)) return;
    // The result can be ignored: the same code has just passed for the pen. This call is for the
    // brush colour, which the code may force to black or white.
    applyRop2(s.rop2, brushColor);
    p.setPen(s.penStyle == zGdi::psNull ? QPen(Qt::NoPen) : makePen(s, penColor));
    QBrush b = makeBrush(*s.brush);
    // Replaces the colour but keeps the style, so a hatch stays a hatch. A hollow brush is left
    // alone.
    if (b.style() != Qt::NoBrush) b.setColor(toQColor(brushColor));
    p.setBackgroundMode(s.bkMode == zGdi::opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(toQColor(s.bkColor));
    p.setBrush(b);
    // Qt's one-pixel outline reaches one pixel beyond the given rectangle on the right and at the
    // bottom, so one less in each direction keeps it inside [l, r) x [t, b).
    p.drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    p.setBrush(Qt::NoBrush);
}

void zPainterDevice::polygon(const zPoint* pts, int32_t count, const zDeviceState& s) {
    QPainter& p = painter();
    zColor penColor = s.penColor, brushColor = s.brush->color();
    if (!applyRop2(s.rop2, penColor)) return;
    applyRop2(s.rop2, brushColor);
    QPolygon poly;
    for (int32_t i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    p.setPen(s.penStyle == zGdi::psNull ? QPen(Qt::NoPen) : makePen(s, penColor));
    QBrush b = makeBrush(*s.brush);
    if (b.style() != Qt::NoBrush) b.setColor(toQColor(brushColor));
    p.setBackgroundMode(s.bkMode == zGdi::opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(toQColor(s.bkColor));
    p.setBrush(b);
    // Qt joins the last point to the first by itself. Any fill mode other than winding is taken as
    // odd-even.
    p.drawPolygon(poly, s.polyFillMode == zGdi::winding ? Qt::WindingFill : Qt::OddEvenFill);
    p.setBrush(Qt::NoBrush);
}

void zPainterDevice::patBlt(const zRect& r, uint32_t rop, const zDeviceState& s) {
    QPainter& p = painter();
    const QRect q(r.left, r.top, r.width(), r.height());
    if (!rasterOps()) {  // printers: inversions as copies of the brush, destination-only ones skipped
        if (rop == zGdi::dstInvert) return;
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (rop == zGdi::blackness || rop == zGdi::whiteness)
            p.fillRect(q, rop == zGdi::blackness ? Qt::black : Qt::white);
        else
            fillBrush(q, *s.brush, s);
        return;
    }
    switch (rop) {
    case zGdi::dstInvert:
        // This operation looks at the destination alone. The black below just gives Qt something
        // to fill with and does not show in the result.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(q, Qt::black);
        break;
    case zGdi::blackness:
    case zGdi::whiteness:
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(q, rop == zGdi::blackness ? Qt::black : Qt::white);
        break;
    case zGdi::patInvert:
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        fillBrush(q, *s.brush, s);
        break;
    // Any other code is treated as a plain copy of the brush.
    default:
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        fillBrush(q, *s.brush, s);
        break;
    }
}

void zPainterDevice::fillRegion(const zRegion& region, const zDeviceState& s) {
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The rectangles of a QRegion do not overlap, so no pixel is filled twice. Qt anchors patterns
    // to the painter's origin and not to each rectangle, so a hatch runs on from one to the next.
    for (const QRect& r : region.impl().region) fillBrush(r, *s.brush, s);
}

// x must hold count + 1 positions: the pen position of each byte, then the end of the last one,
// which the rules and the underline read. Text ignores the drawing code in s and is painted
// plainly.
void zPainterDevice::text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin,
                          int32_t baseline, const char* bytes, const int32_t* x, int32_t count,
                          const zRect* opaqueRect, int32_t angle, const zDeviceState& s) {
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The opaque cell is filled above; an opaque mode left by a hatch fill would paint Qt's own
    // glyph backgrounds over turned text.
    p.setBackgroundMode(Qt::TransparentMode);
    const bool turned = angle % 3600 != 0;
    if (turned) {
        p.save();
        p.translate(origin.x, origin.y);
        // angle is in tenths of a degree, counterclockwise, while Qt turns clockwise on a y axis
        // that points down, hence the minus sign. At 900 the text reads upwards. The two
        // translations make origin the fixed point.
        p.rotate(-angle / 10.0);
        p.translate(-origin.x, -origin.y);
    }
    // Comes before the glyphs because the cached blend takes its paper colour from the pixels
    // already in the image. It is filled under the rotation, so the cell turns with its text.
    if (opaqueRect && !opaqueRect->isEmpty())
        p.fillRect(QRect(opaqueRect->left, opaqueRect->top, opaqueRect->width(), opaqueRect->height()),
                   toQColor(s.bkColor));
    const QColor ink = toQColor(s.textColor);
    if (count > 0) {
        if (const zSyntheticFace* syn = font.face->synthetic()) {
            // Declared faces draw each byte as its ink box.
            const int64_t em = font.em;
            // Scales thousandths of the em to pixels, rounding halves away from zero. 250 units at
            // em 13 are 3.25 pixels: (6500 + 1000) / 2000 = 3, and -250 gives -3. The product is
            // taken in 64 bits so that it cannot overflow.
            auto px = [em](int32_t units) { return int32_t((2 * int64_t(units) * em + (units >= 0 ? 1000 : -1000)) / 2000); };
            for (int32_t i = 0; i < count; ++i) {
                const zSyntheticFace::inkBox& b = syn->ink[uint8_t(bytes[i])];
                const int32_t l = x[i] + px(b.left), r = x[i] + px(b.right);
                const int32_t t = baseline - px(b.top), bo = baseline - px(b.bottom);
                if (r > l && bo > t) p.fillRect(QRect(l, t, r - l, bo - t), ink);
            }
        } else {
            // The cast is unchecked: a face without a synthetic description is taken to be an
            // installedFace. Another kind of face would need its own branch before this point.
            const auto& face = static_cast<const installedFace&>(*font.face);
            const QRawFont& raw = face.raw(font.em);
            if (bpp_ == 1) {
                // Black-and-white targets: outlines filled without smoothing.
                p.setRenderHint(QPainter::Antialiasing, false);
                for (int32_t i = 0; i < count; ++i) {
                    if (face.ruleOf(uint8_t(bytes[i]))) continue;
                    QPainterPath path = raw.pathForGlyph(face.glyph(uint8_t(bytes[i])));
                    path.translate(x[i], baseline);
                    p.fillPath(path, ink);
                }
            } else if (!turned && blendCached(face, font.em, bytes, x, count, baseline, ink.rgb())) {
                // Drawn from the cached glyphs.
            } else {
                // Qt draws the run when the cached blend has refused it or the text is turned. A
                // refusal leaves the image untouched, so no glyph is mixed in twice.
                QVector<quint32> glyphs;
                QVector<QPointF> positions;
                glyphs.reserve(count);
                positions.reserve(count);
                for (int32_t i = 0; i < count; ++i) {
                    // The font file has no glyph for these bytes. drawGlyphRules() adds them
                    // below, after any of the three ways of drawing the rest.
                    if (face.ruleOf(uint8_t(bytes[i]))) continue;
                    glyphs.push_back(face.glyph(uint8_t(bytes[i])));
                    positions.push_back(QPointF(x[i], baseline));
                }
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                p.setPen(ink);
                p.drawGlyphRun(QPointF(0, 0), run);
            }
        }
        if (!font.face->synthetic()) drawGlyphRules(p, font, bytes, x, count, baseline, ink);
        drawTextLines(p, font, underline, strikeOut, x, count, baseline, ink);
    }
    if (turned) p.restore();
}

void drawTextLines(QPainter& p, const zFontInstance& font, bool underline, bool strikeOut, const int32_t* x,
                   int32_t count, int32_t baseline, const QColor& ink) {
    if (count <= 0) return;
    // A run may go leftwards: with x[0] = 50 and x[count] = 20 the line starts at 20 and is 30
    // wide.
    const int32_t left = std::min(x[0], x[count]), width = std::abs(x[count] - x[0]);
    if (underline) p.fillRect(QRect(left, baseline + font.underlinePos, width, font.underlineThickness), ink);
    if (strikeOut) p.fillRect(QRect(left, baseline - font.strikeOutPos, width, font.underlineThickness), ink);
}

void drawGlyphRules(QPainter& p, const zFontInstance& font, const char* bytes, const int32_t* x, int32_t count,
                    int32_t baseline, const QColor& ink) {
    // A twentieth of the em, rounded and at least one pixel: em 32 gives 2, and em 8 would give 0
    // and is raised to 1.
    const int32_t thick = std::max(1, (font.em + 10) / 20);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t rule = font.face->ruleOf(uint8_t(bytes[i]));
        if (rule == 0) continue;
        // The width comes from the run's own positions rather than the face's advance, so rules
        // for neighbouring bytes meet without a gap. It reads x[i + 1], which for the last byte is
        // the end of the run.
        const int32_t l = std::min(x[i], x[i + 1]), w = std::abs(x[i + 1] - x[i]);
        if (rule == 1) {
            // A level rule centred three tenths of the em above the baseline: at em 32 that is 10
            // pixels, and with thickness 2 it starts at baseline - 11.
            p.fillRect(QRect(l, baseline - (font.em * 3 + 5) / 10 - thick / 2, w, thick), ink);
        } else {
            // An upright rule, centred in its advance and as tall as the font's cell.
            const int32_t top = baseline - font.metrics.ascent;
            p.fillRect(QRect(l + (w - thick) / 2, top, thick, font.metrics.height), ink);
        }
    }
}

// Returns true when the run has been dealt with, false when the caller must draw it through Qt.
// The blend writes straight into the image, so whatever the painter would apply, such as a
// transform or a clip, has to be absent or passed on.
bool zPainterDevice::blendCached(const installedFace& face, int32_t em, const char* bytes, const int32_t* x,
                                 int32_t count, int32_t baseline, QRgb ink) {
    // Our own blend needs plain 32-bit pixels addressed one to one, and a clip it can follow.
    if (!glyphMasksEnabled() || !image_ || image_->format() != QImage::Format_RGB32 || image_->devicePixelRatio() != 1.0) return false;
    if (clipOn_ && !clipSimple_) return false;
    if (own_ && !own_->transform().isIdentity()) return false;
    glyphMaskSet* masks = face.masks(em);
    if (!masks) return false;
    return blendGlyphRun(*image_, clipOn_ ? clipRect_ : image_->rect(), *masks, bytes, x, count, baseline,
                         ink & 0xFFFFFFu);
}

void zPainterDevice::blt(const zRect& dst, zDisplayDevice& source, const zRect& src, uint32_t rop,
                         const zDeviceState& s) {
    auto* from = dynamic_cast<zPainterDevice*>(&source);
    if (!from || !from->image_) return;
    // Mirrored when exactly one of the two extents is negative. Widths of -10 and 10 flip the
    // picture; -10 and -10 cancel out.
    const bool flipX = (dst.width() < 0) != (src.width() < 0), flipY = (dst.height() < 0) != (src.height() < 0);
    const QRect d = QRect(QPoint(std::min(dst.left, dst.right), std::min(dst.top, dst.bottom)),
                          QSize(std::abs(dst.width()), std::abs(dst.height())));
    const QRect sr = QRect(QPoint(std::min(src.left, src.right), std::min(src.top, src.bottom)),
                           QSize(std::abs(src.width()), std::abs(src.height())));
    // Working on a copy lets source and target be the same image: overlapping areas read the
    // pixels as they were before the drawing, and the colour change below does not reach the
    // source.
    QImage part = from->image_->copy(sr);
    if (flipX || flipY) part = part.mirrored(flipX, flipY);
    if (from->bpp_ == 1 && bpp_ != 1) {
        // Black-and-white sources take the text colour for black and the background for white.
        const QRgb fg = toQColor(s.textColor).rgb(), bg = toQColor(s.bkColor).rgb();
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int xx = 0; xx < part.width(); ++xx) line[xx] = (qGray(line[xx]) >= 128) ? bg : fg;
        }
    }
    QPainter& p = painter();
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    if (rasterOps()) {
        switch (rop) {
        case zGdi::srcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
        case zGdi::srcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
        case zGdi::srcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
        case zGdi::notSrcCopy: mode = QPainter::RasterOp_NotSource; break;
        default: break;
        }
    }
    p.setCompositionMode(mode);
    // A stretched picture then repeats or drops whole pixels instead of mixing neighbours into new
    // colours.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(d, part);
}

zColor zPainterDevice::pixel(int32_t x, int32_t y) {
    if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return zGdi::invalidColor;
    const QRgb v = reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
    // One-bit images are held in 32-bit words too, so a pixel is reported as black or white by its
    // brightness.
    if (bpp_ == 1) return qGray(v) >= 128 ? 0xFFFFFF : 0;
    return fromQRgb(v);
}

void zPainterDevice::setPixel(int32_t x, int32_t y, zColor c) {
    if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
    // The weights add up to 1000, so the limit is a grey of 128. Pure green gives 255 * 587 =
    // 149685 and turns white; pure red gives 76245 and turns black.
    if (bpp_ == 1) c = (zRed(c) * 299 + zGreen(c) * 587 + zBlue(c) * 114 >= 128000) ? 0xFFFFFF : 0;
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = toQColor(c).rgb();
}

void zPainterDevice::flush() {}

namespace {
// The image over a bitmap's own pixel words, kept as long as the device.
struct imageHolder {
    QImage held;
};
// The order of the bases matters. The image is built first, so its address can go to the device,
// and it is destroyed last, so the device's painter ends while the image still exists.
class bitmapDevice : private imageHolder, public zPainterDevice {
public:
    // The image wraps the bitmap's words without copying them, so drawing lands in the bitmap
    // directly. The bitmap must outlive the device and keep its pixel memory where it is.
    explicit bitmapDevice(zBitmap& b)
        : imageHolder{QImage(reinterpret_cast<uchar*>(b.bits()), b.width(), b.height(), b.width() * 4,
                             QImage::Format_RGB32)},
          zPainterDevice(&held, b.bitsPerPixel()) {}
};
}  // namespace

// Gives null for an empty bitmap, which has no pixels to wrap, so callers have to check the
// result.
std::unique_ptr<zDisplayDevice> makeBitmapDevice(zBitmap& bitmap) {
    if (bitmap.isEmpty()) return nullptr;
    return std::make_unique<bitmapDevice>(bitmap);
}
