// The image display of tests: a white surface with the full drawing rules.
#include "platform/test/imageDisplay.h"

#include "platform/gdi/zBitmapDisplay.h"

namespace {
zDisplayCaps imageCaps(int32_t w, int32_t h) {
    zDisplayCaps c;
    c.width = w;
    c.height = h;
    return c;
}
}  // namespace

ImageDisplay::ImageDisplay(int32_t w, int32_t h, int32_t kind)
    : zDisplay(kind, nullptr, imageCaps(w, h)), bitmap_(w, h) {
    // The base is built with no device because bitmap_ does not exist until after it; the device
    // is attached once there is a bitmap to draw on.
    device_ = makeBitmapDevice(bitmap_);
    setDevice(device_.get());
    clearTo(0xFFFFFF);
}

// The base outlives device_ and bitmap_ during destruction, so it must let go of the device first.
ImageDisplay::~ImageDisplay() { setDevice(nullptr); }

zColor ImageDisplay::at(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return zGdi::invalidColor;
    const uint32_t rgb = bitmap_.pixel(x, y);
    // The bitmap keeps red in the high byte and zColor in the low one: 0xFF8000 comes back as
    // 0x000080FF.
    return zRgb(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

void ImageDisplay::clearTo(zColor c) {
    const uint32_t rgb = (uint32_t(zRed(c)) << 16) | (uint32_t(zGreen(c)) << 8) | zBlue(c);
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) bitmap_.setPixel(x, y, 0xFF000000u | rgb);
}

bool ImageDisplay::writePng(const std::string& path) const { return writePngFile(bitmap_, path); }

// Scans row by row, so the first difference is the topmost, then leftmost; *where stays untouched
// when the sizes differ.
bool ImageDisplay::samePixels(const ImageDisplay& other, zPoint* where) const {
    if (other.width() != width() || other.height() != height()) return false;
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x)
            if (bitmap_.pixel(x, y) != other.bitmap_.pixel(x, y)) {
                if (where) *where = {x, y};
                return false;
            }
    return true;
}
