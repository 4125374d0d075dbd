// The in-memory picture: allocation, the 1-bpp threshold and reading bitmap files.
#include "platform/zBitmap.h"

#include <string>

#include "platform/outsideFile.h"
#include "platform/gdi/zDib.h"
#include "platform/heap.h"
#include "platform/paths.h"

namespace {
// Files larger than this are not pictures anyone meant to read into a matrix.
constexpr size_t maxFileBytes = size_t(1) << 31;
constexpr int64_t maxPixels = 536870880;  // the largest array a program can hold
}  // namespace

zBitmap::~zBitmap() { globalFree(pixels_); }

bool zBitmap::create(int32_t w, int32_t h, int32_t bitsPerPixel) {
    if (w <= 0 || h <= 0 || int64_t(w) * h > maxPixels || (bitsPerPixel != 32 && bitsPerPixel != 1)) return false;
    auto* p = static_cast<uint32_t*>(globalAlloc(size_t(w) * size_t(h) * sizeof(uint32_t), true));
    if (!p) return false;
    globalFree(pixels_);
    pixels_ = p;
    width_ = w;
    height_ = h;
    bpp_ = bitsPerPixel;
    return true;
}

void zBitmap::threshold() {
    if (!pixels_ || bpp_ != 1) return;
    const size_t n = size_t(width_) * size_t(height_);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = pixels_[i];
        // Grey level with the usual weights, 0..255 * 1000.
        const uint32_t grey = ((v >> 16) & 0xFF) * 299 + ((v >> 8) & 0xFF) * 587 + (v & 0xFF) * 114;
        pixels_[i] = grey >= 128 * 1000 ? 0xFFFFFFu : 0u;
    }
}

void zBitmap::swap(zBitmap& other) {
    std::swap(pixels_, other.pixels_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(bpp_, other.bpp_);
}

bool zBitmap::loadFile(const char* path) {
    if (!path || !*path) return false;
    std::string name = nativePath(path);
    const pathParts parts = splitPath(name);
    if ((parts.name + parts.extension).find('.') == std::string::npos) name += ".bmp";
    std::string bytes;
    if (!readWholeFile(findExistingPath(name), bytes) || bytes.size() > maxFileBytes) return false;
    return decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool zBitmap::decode(const uint8_t* bytes, size_t size) { return readBmpFile(bytes, size, *this) == dibOk; }
