// A picture in memory: width × height pixels of 24-bit colour, row 0 at the top, as a drawing
// surface on a bitmap shows it. Bitmap files (Windows BMP) are read into it.
#pragma once
#include <cstddef>
#include <cstdint>

class zBitmap {
public:
    zBitmap() = default;
    ~zBitmap();
    zBitmap(const zBitmap&) = delete;
    zBitmap& operator=(const zBitmap&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool isEmpty() const { return pixels_ == nullptr; }
    // 0xRRGGBB of the pixel in column x of row y; the caller keeps x and y inside.
    uint32_t pixel(int32_t x, int32_t y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void setPixel(int32_t x, int32_t y, uint32_t rgb) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = rgb; }

    // A black picture of w × h pixels (both above 0); false when memory runs out.
    bool create(int32_t w, int32_t h);

    // Reads a bitmap file; a name whose last component has no dot gets ".bmp". False, with
    // the picture left as it was, when the file cannot be read or is no bitmap this reader
    // takes: uncompressed 1, 4, 8, 24 or 32 bits per pixel (32 also with colour masks).
    bool loadFile(const char* path);
    // The same from the file's bytes.
    bool decode(const uint8_t* bytes, size_t size);

private:
    void take(zBitmap& other);

    uint32_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
