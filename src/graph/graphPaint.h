// What the graph's drawing layers share during one drawing: the displays, the repaint mode,
// the document's scales, and the small conversions every layer makes (millimetres to device
// units, colour indices to colours, clamped coordinates, pens and brushes that live for a
// block).
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "docmodel/cDocInfo.h"
#include "platform/gdi/zDisplay.h"

class cGraph;
struct cGraphScale;

enum : uint8_t { repaintAll = 0, repaintAxes = 1, repaintData = 2 };

struct cGraphPaint {
    cDocInfo& doc;
    zDisplay& display;     // where the graph draws: its bitmap's display or the document's own
    zDisplay& measurer;    // where its texts are measured
    uint8_t mode = repaintAll;
    bool onScreen = false;
    bool onBitmap = false;  // drawing into the screen cache
    double hs = 0, vs = 0;  // device units per millimetre
    zColor background = 0;

    // ceil(0.9999 x mm x scale), at least 1: widths and lengths of lines.
    int32_t widthX(double mm) const { return atLeastOne(mm, hs); }
    int32_t widthY(double mm) const { return atLeastOne(mm, vs); }
    zColor color(int32_t index) const;
    static int32_t atLeastOne(double mm, double scale);
};

// Device coordinates are int32: every conversion clamps first; NaN counts as 0.
inline int32_t clampToI32(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0L) return 2147483647;
    if (v <= -2147483648.0L) return -2147483647 - 1;
    return int32_t(v);
}

// A pen or brush pushed for a block and popped and destroyed when it ends; one that cannot be
// made leaves the display's current one in use.
class pushedPen {
public:
    pushedPen(zDisplay& d, int32_t style, int32_t width, zColor c) : d_(d), p_(new (std::nothrow) zPen(style, width, c)) {
        d_.pushPen(p_.get());
    }
    ~pushedPen() { d_.popPen(); }
    pushedPen(const pushedPen&) = delete;
    pushedPen& operator=(const pushedPen&) = delete;
    int32_t width() const { return p_ ? p_->width() : 1; }

private:
    zDisplay& d_;
    std::unique_ptr<zPen> p_;
};

class pushedBrush {
public:
    pushedBrush(zDisplay& d, zColor c) : d_(d), b_(new (std::nothrow) zBrush(c)) { d_.pushBrush(b_.get()); }
    pushedBrush(zDisplay& d, int32_t hatch, zColor c) : d_(d), b_(new (std::nothrow) zBrush(hatch, c)) {
        d_.pushBrush(b_.get());
    }
    ~pushedBrush() { d_.popBrush(); }
    pushedBrush(const pushedBrush&) = delete;
    pushedBrush& operator=(const pushedBrush&) = delete;
    const zBrush* brush() const { return b_.get(); }

private:
    zDisplay& d_;
    std::unique_ptr<zBrush> b_;
};

// One line from (x0, y0) to (x1, y1), the end point left out.
inline void strokeLine(zDisplay& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    d.moveTo(x0, y0);
    d.lineTo(x1, y1);
}

// The shadow colour beside a box: grey, unless one of the two colours it must stand out from is
// that grey; then light grey on a document whose background entry is black, else black.
zColor shadowColor(const cColorTable& colors, zColor a, zColor b);

struct cGraphLineStyle;

// One symbol (0 "Circle" to 7 "Dot") of half size s at (x, y), with the current pen and brush.
void drawGraphSymbol(zDisplay& d, int32_t x, int32_t y, int32_t symbol, int32_t s);
// A symbol's half size in device units, at least 1.
int32_t symbolHalfSize(const cGraphPaint& p, const cGraphLineStyle& style);
// The outline and fill colours of a trace's symbols.
void symbolColors(const cGraphPaint& p, const cGraphLineStyle& style, zColor& outline, zColor& inner);
// Pushes the bar fill brush of a trace: solid in the fill colour, or a hatch in the line colour
// over the fill colour, which becomes the display's background colour (the caller restores it).
std::unique_ptr<pushedBrush> pushFillBrush(cGraphPaint& p, const cGraphLineStyle& style);
