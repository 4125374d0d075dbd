// Displays over memory bitmaps.
#include "platform/gdi/zBitmapDisplay.h"

namespace {
zDisplayCaps bitmapCaps(const zBitmap& b, const zDisplay* compatible) {
    zDisplayCaps c;
    if (compatible) {
        c.dpiX = compatible->caps().dpiX;
        c.dpiY = compatible->caps().dpiY;
    }
    c.width = b.width();
    c.height = b.height();
    c.bitsPerPixel = b.bitsPerPixel();
    return c;
}
}  // namespace

zBitmapDisplay::zBitmapDisplay(zBitmap& bitmap, const zDisplay* compatible)
    : zBitmapDisplay(kindBitmap, bitmap, compatible) {}

// The base is built before device_ exists, so it starts with no device and gets one in the body.
zBitmapDisplay::zBitmapDisplay(int32_t kind, zBitmap& bitmap, const zDisplay* compatible)
    : zDisplay(kind, nullptr, bitmapCaps(bitmap, compatible)), bitmap_(bitmap), device_(makeBitmapDevice(bitmap)) {
    setDevice(device_.get());
}

// The base lets go of the device here because device_ is destroyed before the base destructor
// runs.
zBitmapDisplay::~zBitmapDisplay() {
    release();
    setDevice(nullptr);
}

// Flushing comes first, so that the threshold works on pixels the device has finished with.
void zBitmapDisplay::release() {
    if (device_) device_->flush();
    bitmap_.threshold();
}
