// A display over an image in memory with the full drawing rules, standing for a pane's
// surface (kind 1 unless told) in tests that check pixels.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zDisplayDevice.h"
#include "platform/zBitmap.h"

class ImageDisplay : public zDisplay {
public:
    // A white image of w × h pixels.
    ImageDisplay(int32_t w, int32_t h, int32_t kind = kindWindow);
    ~ImageDisplay() override;

    int32_t width() const { return bitmap_.width(); }
    int32_t height() const { return bitmap_.height(); }
    // The colour (0x00BBGGRR) at a pixel, whatever the clip.
    zColor at(int32_t x, int32_t y) const;
    const zBitmap& bitmap() const { return bitmap_; }
    // Fills the whole image, ignoring clip and modes.
    void clearTo(zColor c);
    // Writes the image as a PNG file (folders made as needed) for a person to look at.
    bool writePng(const std::string& path) const;
    // Pixels equal to another image's (same size); the first difference in *where.
    bool samePixels(const ImageDisplay& other, zPoint* where = nullptr) const;

private:
    zBitmap bitmap_;
    std::unique_ptr<zDisplayDevice> device_;
};

// PNG of a bitmap (defined in the qt folder).
bool writePngFile(const zBitmap& bitmap, const std::string& path);
