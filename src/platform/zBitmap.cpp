#include "platform/zBitmap.h"

#include <bit>
#include <string>

#include "platform/atomicFile.h"
#include "platform/heap.h"
#include "platform/paths.h"

namespace {

uint16_t u16At(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32At(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// Files larger than this are not pictures anyone meant to read into a matrix.
constexpr size_t maxFileBytes = size_t(1) << 31;
constexpr int64_t maxSide = 1 << 20;
constexpr int64_t maxPixels = 536870880;  // the largest array a program can hold

// One colour channel of a masked 32-bit pixel, scaled to 0..255.
struct channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    // A mask must be one run of bits.
    bool valid() const { return mask != 0 && ((mask >> shift) & ((mask >> shift) + 1)) == 0; }
    uint32_t value(uint32_t px) const {
        const uint32_t v = (px & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        return v * 255u / ((1u << bits) - 1u);
    }
};

}  // namespace

zBitmap::~zBitmap() { globalFree(pixels_); }

bool zBitmap::create(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0 || int64_t(w) * h > maxPixels) return false;
    auto* p = static_cast<uint32_t*>(globalAlloc(size_t(w) * size_t(h) * sizeof(uint32_t), true));
    if (!p) return false;
    globalFree(pixels_);
    pixels_ = p;
    width_ = w;
    height_ = h;
    return true;
}

void zBitmap::take(zBitmap& other) {
    globalFree(pixels_);
    pixels_ = other.pixels_;
    width_ = other.width_;
    height_ = other.height_;
    other.pixels_ = nullptr;
    other.width_ = other.height_ = 0;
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

bool zBitmap::decode(const uint8_t* p, size_t size) {
    // File header: "BM", file size, two reserved words, offset of the pixel data.
    if (!p || size < 14 + 12 || p[0] != 'B' || p[1] != 'M') return false;
    const uint64_t dataOffset = u32At(p + 10);
    const uint32_t headerSize = u32At(p + 14);
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    if (14 + uint64_t(headerSize) > size) return false;
    const uint8_t* h = p + 14;

    int64_t width, height;
    uint32_t planes, bpp, compression = 0, colorsUsed = 0;
    if (core) {
        width = u16At(h + 4);
        height = u16At(h + 6);
        planes = u16At(h + 8);
        bpp = u16At(h + 10);
    } else {
        width = int32_t(u32At(h + 4));
        height = int32_t(u32At(h + 8));
        planes = u16At(h + 12);
        bpp = u16At(h + 14);
        compression = u32At(h + 16);
        colorsUsed = u32At(h + 32);
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (planes != 1 || width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        width * height > maxPixels)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;

    // Colour masks: only 32-bit pixels may use them; in a 40-byte header they follow it.
    uint64_t tableStart = 14 + uint64_t(headerSize);
    channel red(0x00FF0000u), green(0x0000FF00u), blue(0x000000FFu);
    if (compression == 3) {
        if (bpp != 32) return false;
        const uint8_t* m = h + 40;
        if (headerSize == 40) {
            if (tableStart + 12 > size) return false;
            tableStart += 12;
        }
        red = channel(u32At(m));
        green = channel(u32At(m + 4));
        blue = channel(u32At(m + 8));
        if (!red.valid() || !green.valid() || !blue.valid()) return false;
    } else if (compression != 0) {
        return false;  // run-length and embedded compressed formats
    }

    // Colour table of the indexed formats.
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        if (colorsUsed > most) return false;
        const uint32_t entry = core ? 3 : 4;
        if (tableStart > dataOffset || dataOffset > size) return false;
        // Without a count the table fills the room before the pixels, up to the full table.
        const uint64_t room = (dataOffset - tableStart) / entry;
        paletteSize = colorsUsed ? colorsUsed : uint32_t(room < most ? room : most);
        if (uint64_t(paletteSize) > room) return false;
        for (uint32_t i = 0; i < paletteSize; ++i) {
            const uint8_t* e = p + tableStart + uint64_t(i) * entry;
            palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }

    // Rows are padded to four bytes; every one of them must lie inside the file.
    const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    if (dataOffset < 14 + uint64_t(headerSize) || dataOffset > size || stride * uint64_t(height) > size - dataOffset)
        return false;

    zBitmap picture;
    if (!picture.create(int32_t(width), int32_t(height))) return false;
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* row = p + dataOffset + uint64_t(r) * stride;
        const int32_t y = int32_t(topDown ? r : height - 1 - r);
        for (int64_t x = 0; x < width; ++x) {
            uint32_t rgb;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const uint64_t bit = uint64_t(x) * bpp;
                const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1u);
                rgb = index < paletteSize ? palette[index] : 0;  // an index past the table is black
                break;
            }
            case 24: {
                const uint8_t* q = row + x * 3;
                rgb = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                break;
            }
            default: {
                const uint32_t px = u32At(row + x * 4);
                rgb = (red.value(px) << 16) | (green.value(px) << 8) | blue.value(px);
                break;
            }
            }
            picture.setPixel(int32_t(x), y, rgb);
        }
    }
    take(picture);
    return true;
}
