// A device in front of another that passes every call on and keeps a bound of the pixels the
// calls may have changed, so that drawing on a pane outside a paint brings only that part to
// the screen. The bound errs on the large side (pen widths, glyph overhangs), never small.
#pragma once
#include "platform/gdi/zDisplayDevice.h"

class zTouchTracker : public zDisplayDevice {
public:
    explicit zTouchTracker(zDisplayDevice& inner) : inner_(inner) {}

    // The bound so far, inside the device's area; empty when nothing was drawn.
    zRect touched() const { return touched_; }

    zSize size() const override { return inner_.size(); }
    int32_t bitsPerPixel() const override { return inner_.bitsPerPixel(); }
    bool rasterOps() const override { return inner_.rasterOps(); }
    void setClip(const zRegion* clip) override;
    void polyline(const zPoint* points, int32_t count, const zDeviceState& s) override;
    void rectangle(const zRect& r, const zDeviceState& s) override;
    void ellipse(const zRect& r, const zDeviceState& s) override;
    void polygon(const zPoint* points, int32_t count, const zDeviceState& s) override;
    void patBlt(const zRect& r, uint32_t rop, const zDeviceState& s) override;
    void fillRegion(const zRegion& region, const zDeviceState& s) override;
    void text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin, int32_t baseline,
              const char* bytes, const int32_t* x, int32_t count, const zRect* opaqueRect, int32_t angle,
              const zDeviceState& s) override;
    void blt(const zRect& dst, zDisplayDevice& source, const zRect& src, uint32_t rop,
             const zDeviceState& s) override;
    zColor pixel(int32_t x, int32_t y) override { return inner_.pixel(x, y); }
    void setPixel(int32_t x, int32_t y, zColor c) override;
    void flush() override { inner_.flush(); }

private:
    void add(zRect r);
    void addPoints(const zPoint* points, int32_t count, int32_t penWidth);

    zDisplayDevice& inner_;
    zRect touched_;
    zRect clipBox_;
    bool clipped_ = false;
};
