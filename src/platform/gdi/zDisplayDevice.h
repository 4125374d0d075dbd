// What a display kind draws on. The display keeps the drawing state and maps every call to
// device pixels; a device only rasterises, with the state handed in. A device over a painter
// (src/platform/qt/painterDevice.h) serves pane surfaces, bitmaps and printers alike.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class zBrush;
class zRegion;
struct zFontInstance;

// The drawing state a device call needs, in device units.
struct zDeviceState {
    // Pen: style, width in device pixels (0 or 1 cosmetic), colour.
    int32_t penStyle = 0;
    int32_t penWidth = 0;
    zColor penColor = 0;
    const zBrush* brush = nullptr;  // never null; hollow brushes paint nothing
    zColor textColor = 0;
    zColor bkColor = 0xFFFFFF;
    int32_t bkMode = 2;
    int32_t rop2 = 13;
    int32_t polyFillMode = 1;
    int32_t stretchMode = 1;
};

class zDisplayDevice {
public:
    virtual ~zDisplayDevice() = default;

    // The drawing area in pixels, bits per pixel, and whether raster operations apply
    // (surfaces and bitmaps; printers draw them as copy).
    virtual zSize size() const = 0;
    virtual int32_t bitsPerPixel() const = 0;
    virtual bool rasterOps() const = 0;

    // The clip (null: none), in device pixels.
    virtual void setClip(const zRegion* clip) = 0;

    // A polyline of one-pixel-wide or wide segments; each segment leaves out its end point.
    virtual void polyline(const zPoint* points, int32_t count, const zDeviceState& s) = 0;
    // The rectangle [l, r) x [t, b): outline inside it with the pen, interior with the brush.
    virtual void rectangle(const zRect& r, const zDeviceState& s) = 0;
    virtual void ellipse(const zRect& r, const zDeviceState& s) = 0;
    virtual void polygon(const zPoint* points, int32_t count, const zDeviceState& s) = 0;
    // A block filled by a ternary operation of the brush and the destination (patCopy,
    // patInvert, dstInvert, blackness, whiteness).
    virtual void patBlt(const zRect& r, uint32_t rop, const zDeviceState& s) = 0;
    virtual void fillRegion(const zRegion& region, const zDeviceState& s) = 0;
    // Glyphs of bytes at device x positions on the baseline: x holds count + 1 entries, the
    // last the run's end. The opaque rectangle is filled with the background colour first
    // when given; underline and strike-out run from x[0] to x[count]; angle in tenths of a
    // degree, counter-clockwise about origin.
    virtual void text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin, int32_t baseline,
                      const char* bytes, const int32_t* x, int32_t count, const zRect* opaqueRect, int32_t angle,
                      const zDeviceState& s) = 0;
    // A copy from another raster device (nearest neighbour when sizes differ; negative sizes
    // mirror).
    virtual void blt(const zRect& dst, zDisplayDevice& source, const zRect& src, uint32_t rop,
                     const zDeviceState& s) = 0;
    virtual zColor pixel(int32_t x, int32_t y) = 0;
    virtual void setPixel(int32_t x, int32_t y, zColor c) = 0;
    // Called when the owner is done drawing (1-bpp bitmaps settle their pixels here).
    virtual void flush() {}
};
