// A picture in memory: width × height pixels, row 0 at the top, held as 32-bit 0x00RRGGBB
// words whatever its depth. A 1-bpp bitmap holds only black and white; its depth shows in
// what it answers and in the DIBs written from it. Displays draw on it (zBitmapDisplay);
// bitmap files (Windows BMP) are read into it.
#pragma once
#include <cstddef>
#include <cstdint>

class zBitmap {
public:
    zBitmap() = default;
    // A black bitmap; empty (isEmpty) when the size is not positive or memory runs out.
    zBitmap(int32_t w, int32_t h, int32_t bitsPerPixel = 32) { create(w, h, bitsPerPixel); }
    ~zBitmap();
    zBitmap(const zBitmap&) = delete;
    zBitmap& operator=(const zBitmap&) = delete;
    zBitmap(zBitmap&& other) noexcept { swap(other); }
    zBitmap& operator=(zBitmap&& other) noexcept {
        swap(other);
        return *this;
    }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t planes() const { return 1; }
    int32_t bitsPerPixel() const { return bpp_; }
    bool isEmpty() const { return pixels_ == nullptr; }
    // 0xRRGGBB of the pixel in column x of row y; the caller keeps x and y inside.
    uint32_t pixel(int32_t x, int32_t y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)] & 0xFFFFFFu; }
    void setPixel(int32_t x, int32_t y, uint32_t rgb) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = rgb; }
    // The pixel words, row after row (width words each), for the drawing devices.
    uint32_t* bits() const { return pixels_; }

    // A black picture of w × h pixels (both above 0) of 32 or 1 bits per pixel; false when
    // memory runs out or the size is refused, the bitmap left as it was.
    bool create(int32_t w, int32_t h, int32_t bitsPerPixel = 32);
    // Black and white of a 1-bpp bitmap after drawing: each pixel whose grey level is at
    // least half becomes white, the rest black.
    void threshold();

    // Reads a bitmap file; a name whose last component has no dot gets ".bmp". False, with
    // the picture left as it was, when the file cannot be read or is no bitmap the reader
    // takes (see zDib.h).
    bool loadFile(const char* path);
    // The same from the file's bytes.
    bool decode(const uint8_t* bytes, size_t size);

    // Exchanges the contents of two bitmaps.
    void swap(zBitmap& other);

private:
    uint32_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bpp_ = 32;
};
