// A display over a memory bitmap (kind 2). A 1-bpp bitmap is drawn in full colour and
// settles to black and white (50 % threshold) when the display is released or destroyed.
#pragma once
#include <memory>

#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zDisplayDevice.h"
#include "platform/zBitmap.h"

class zBitmapDisplay : public zDisplay {
public:
    // The bitmap must outlive the display. compatible: the display whose resolution the
    // bitmap display reports (the screen's 96 when null).
    explicit zBitmapDisplay(zBitmap& bitmap, const zDisplay* compatible = nullptr);
    ~zBitmapDisplay() override;
    zBitmap& bitmap() const { return bitmap_; }
    // Settles the pixels (1-bpp threshold); drawing may go on afterwards.
    void release();

protected:
    zBitmapDisplay(int32_t kind, zBitmap& bitmap, const zDisplay* compatible);

private:
    zBitmap& bitmap_;
    std::unique_ptr<zDisplayDevice> device_;
};

// A raster device drawing into the bitmap's pixels (defined with the painter device).
std::unique_ptr<zDisplayDevice> makeBitmapDevice(zBitmap& bitmap);
