// Device-independent bitmaps: the writer (header, colour table, padded rows) and the
// validating reader, which checks every size, count and offset against the bytes it was
// given before it reads a pixel, and builds nothing unless the whole bitmap is good.
#include "platform/gdi/zDib.h"

#include <bit>

#include "platform/byteOrder.h"

namespace {

constexpr int64_t maxSide = 1 << 20;
constexpr int64_t maxPixels = 536870880;
// A run-length picture may ask for this many pixels whatever its data; beyond it, for no more
// than its data could fill: a run of at most 255 pixels per two bytes.
constexpr int64_t rleFreePixels = int64_t(1) << 22;
constexpr int64_t rlePixelsPerByte = 128;

uint64_t strideOf(int64_t width, uint32_t bpp) { return ((uint64_t(width) * bpp + 31) / 32) * 4; }

// One colour channel of a masked pixel, scaled to 0..255.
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

struct dibHeader {
    uint32_t headerSize = 0;
    bool core = false;
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bpp = 0, compression = 0, colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    bool masksInHeader = false;
};

int32_t readHeader(const uint8_t* p, size_t size, dibHeader& h) {
    if (size < 4) return dibTruncated;
    h.headerSize = le::loadU32(p);
    h.core = h.headerSize == 12;
    if (!h.core && h.headerSize != 40 && h.headerSize != 52 && h.headerSize != 56 && h.headerSize != 108 &&
        h.headerSize != 124)
        return dibBadHeader;
    if (h.headerSize > size) return dibTruncated;
    uint32_t planes;
    if (h.core) {
        h.width = le::loadU16(p + 4);
        h.height = le::loadU16(p + 6);
        planes = le::loadU16(p + 8);
        h.bpp = le::loadU16(p + 10);
    } else {
        h.width = le::loadI32(p + 4);
        h.height = le::loadI32(p + 8);
        planes = le::loadU16(p + 12);
        h.bpp = le::loadU16(p + 14);
        h.compression = le::loadU32(p + 16);
        h.colorsUsed = le::loadU32(p + 32);
        if (h.headerSize >= 52) {
            h.masksInHeader = true;
            for (int i = 0; i < 3; ++i) h.masks[i] = le::loadU32(p + 40 + 4 * i);
        }
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (planes != 1 || h.width <= 0 || h.height <= 0) return dibBadHeader;
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) return dibBadHeader;
    if (h.compression == 4 || h.compression == 5) return dibUnsupported;  // JPEG or PNG inside
    const bool ok = h.compression == 0 || (h.compression == 1 && h.bpp == 8) || (h.compression == 2 && h.bpp == 4) ||
                    (h.compression == 3 && (h.bpp == 16 || h.bpp == 32));
    if (!ok) return dibBadHeader;
    if (h.topDown && (h.compression == 1 || h.compression == 2)) return dibBadHeader;
    if (h.width > maxSide || h.height > maxSide || h.width * h.height > maxPixels) return dibTooLarge;
    if (h.bpp <= 8 && h.colorsUsed > (1u << h.bpp)) return dibBadHeader;
    return dibOk;
}

// Expands run-length data into one index per pixel (bottom row first, as stored); runs that
// leave the picture or the data are refused.
int32_t expandRle(const uint8_t* p, size_t size, const dibHeader& h, std::vector<uint8_t>& idx) {
    const int64_t w = h.width, hh = h.height;
    // Checked before anything is allocated: a few bytes must not ask for a huge picture.
    if (w * hh > rleFreePixels && w * hh > int64_t(size) * rlePixelsPerByte) return dibBadHeader;
    idx.assign(size_t(w * hh), 0);
    int64_t x = 0, y = 0;
    size_t i = 0;
    const bool four = h.compression == 2;
    auto put = [&](uint8_t v) -> bool {
        if (x >= w || y >= hh) return false;
        idx[size_t(y * w + x)] = v;
        ++x;
        return true;
    };
    for (;;) {
        if (i + 2 > size) return dibTruncated;
        const uint8_t n = p[i], c = p[i + 1];
        i += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k)
                if (!put(four ? ((k & 1) ? (c & 0x0F) : (c >> 4)) : c)) return dibBadHeader;
        } else if (c == 0) {  // end of line
            x = 0;
            ++y;
        } else if (c == 1) {  // end of bitmap
            return dibOk;
        } else if (c == 2) {  // delta
            if (i + 2 > size) return dibTruncated;
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (y > hh || (y == hh && x > 0) || x > w) return dibBadHeader;
        } else {  // absolute run of c pixels, padded to a word
            const size_t bytes = four ? (c + 1) / 2 : c;
            if (i + bytes > size) return dibTruncated;
            for (int k = 0; k < c; ++k) {
                const uint8_t b = p[i + (four ? k / 2 : k)];
                if (!put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b)) return dibBadHeader;
            }
            i += (bytes + 1) & ~size_t(1);
        }
        if (y >= hh) return dibOk;  // ran off the top: the rest is ignored
    }
}

// pixelOffset: where the rows start, counted from p; SIZE_MAX = right after the colour table.
int32_t readDibAt(const uint8_t* p, size_t size, size_t pixelOffset, zBitmap& out) {
    if (!p) return dibTruncated;
    dibHeader h;
    if (int32_t st = readHeader(p, size, h); st != dibOk) return st;

    uint64_t tableStart = h.headerSize;
    channel red(h.bpp == 16 ? 0x7C00u : 0x00FF0000u), green(h.bpp == 16 ? 0x03E0u : 0x0000FF00u),
        blue(h.bpp == 16 ? 0x001Fu : 0x000000FFu);
    if (h.compression == 3) {
        uint32_t m[3];
        if (h.masksInHeader) {
            for (int i = 0; i < 3; ++i) m[i] = h.masks[i];
        } else {
            if (tableStart + 12 > size) return dibTruncated;
            for (int i = 0; i < 3; ++i) m[i] = le::loadU32(p + tableStart + 4 * i);
            tableStart += 12;
        }
        red = channel(m[0]);
        green = channel(m[1]);
        blue = channel(m[2]);
        if (!red.valid() || !green.valid() || !blue.valid()) return dibBadHeader;
    }

    // The colour table: the count given, else the full table for indexed pixels; with a file
    // header's offset and no count, as many entries as fit before the pixels.
    const uint32_t entry = h.core ? 3 : 4;
    uint32_t paletteSize = 0;
    if (h.bpp <= 8) {
        const uint32_t most = 1u << h.bpp;
        paletteSize = h.colorsUsed ? h.colorsUsed : most;
        if (pixelOffset != SIZE_MAX && !h.colorsUsed) {
            if (pixelOffset < tableStart) return dibBadHeader;
            const uint64_t room = (pixelOffset - tableStart) / entry;
            if (room < paletteSize) paletteSize = uint32_t(room);
        }
    } else if (h.colorsUsed > (1u << 24)) {
        return dibBadHeader;
    } else {
        paletteSize = h.colorsUsed;  // an optional table for display hints, skipped
    }
    const uint64_t tableEnd = tableStart + uint64_t(paletteSize) * entry;
    if (tableEnd > size) return dibTruncated;
    uint64_t dataStart = tableEnd;
    if (pixelOffset != SIZE_MAX) {
        if (pixelOffset < tableEnd) return dibBadHeader;
        if (pixelOffset > size) return dibTruncated;
        dataStart = pixelOffset;
    }
    uint32_t palette[256] = {};
    if (h.bpp <= 8)
        for (uint32_t i = 0; i < paletteSize; ++i) {
            const uint8_t* e = p + tableStart + uint64_t(i) * entry;
            palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }

    const uint8_t* data = p + dataStart;
    const size_t dataSize = size - size_t(dataStart);
    std::vector<uint8_t> runs;
    const uint64_t stride = strideOf(h.width, h.bpp);
    if (h.compression == 1 || h.compression == 2) {
        if (int32_t st = expandRle(data, dataSize, h, runs); st != dibOk) return st;
    } else if (stride * uint64_t(h.height) > dataSize) {
        return dibTruncated;
    }

    const bool mono = h.bpp == 1 && paletteSize == 2 && palette[0] == 0 && palette[1] == 0xFFFFFF;
    zBitmap picture;
    if (!picture.create(int32_t(h.width), int32_t(h.height), mono ? 1 : 32)) return dibNoMemory;
    for (int64_t r = 0; r < h.height; ++r) {
        const uint8_t* row = data + uint64_t(r) * stride;
        const int32_t y = int32_t(h.topDown ? r : h.height - 1 - r);
        for (int64_t x = 0; x < h.width; ++x) {
            uint32_t rgb;
            if (!runs.empty()) {
                const uint8_t index = runs[size_t(r * h.width + x)];
                rgb = index < paletteSize ? palette[index] : 0;
            } else if (h.bpp <= 8) {
                const uint64_t bit = uint64_t(x) * h.bpp;
                const uint32_t index = (row[bit / 8] >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1u);
                rgb = index < paletteSize ? palette[index] : 0;  // an index past the table is black
            } else if (h.bpp == 24) {
                const uint8_t* q = row + x * 3;
                rgb = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
            } else {
                const uint32_t px = h.bpp == 16 ? le::loadU16(row + x * 2) : le::loadU32(row + x * 4);
                rgb = (red.value(px) << 16) | (green.value(px) << 8) | blue.value(px);
            }
            picture.setPixel(int32_t(x), y, rgb);
        }
    }
    out.swap(picture);
    return dibOk;
}

}  // namespace

int32_t readDib(const uint8_t* bytes, size_t size, zBitmap& out) { return readDibAt(bytes, size, SIZE_MAX, out); }

int32_t readBmpFile(const uint8_t* p, size_t size, zBitmap& out) {
    if (!p || size < 14) return dibTruncated;
    if (p[0] != 'B' || p[1] != 'M') return dibBadHeader;
    const uint32_t offset = le::loadU32(p + 10);
    if (offset < 14) return dibBadHeader;
    return readDibAt(p + 14, size - 14, size_t(offset) - 14, out);
}

bool writeDib(const zBitmap& bitmap, int32_t bpp, bool topDown, std::vector<uint8_t>& out) {
    if (bitmap.isEmpty() || (bpp != 1 && bpp != 24 && bpp != 32)) return false;
    const int32_t w = bitmap.width(), h = bitmap.height();
    const uint64_t stride = strideOf(w, uint32_t(bpp));
    const uint32_t entries = bpp == 1 ? 2 : 0;
    const uint64_t total = 40 + 4 * entries + stride * uint64_t(h);
    if (total > 0xFFFFFFFFu) return false;
    std::vector<uint8_t> b;
    b.resize(size_t(total), 0);  // a std::bad_alloc here would end the program: sizes are capped above
    uint8_t* p = b.data();
    le::storeU32(p, 40);
    le::storeI32(p + 4, w);
    le::storeI32(p + 8, topDown ? -h : h);
    le::storeU16(p + 12, 1);
    le::storeU16(p + 14, uint16_t(bpp));
    le::storeU32(p + 16, 0);
    le::storeU32(p + 20, uint32_t(stride * uint64_t(h)));
    le::storeI32(p + 24, 3780);  // 96 pixels per inch in pixels per metre
    le::storeI32(p + 28, 3780);
    le::storeU32(p + 32, entries);
    le::storeU32(p + 36, 0);
    if (bpp == 1) le::storeU32(p + 44, 0x00FFFFFF);  // entry 0 black, entry 1 white
    uint8_t* rows = p + 40 + 4 * entries;
    for (int32_t r = 0; r < h; ++r) {
        uint8_t* row = rows + uint64_t(r) * stride;
        const int32_t y = topDown ? r : h - 1 - r;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t rgb = bitmap.pixel(x, y);
            if (bpp == 1) {
                const uint32_t grey = ((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114;
                if (grey >= 128 * 1000) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            } else if (bpp == 24) {
                row[x * 3] = uint8_t(rgb);
                row[x * 3 + 1] = uint8_t(rgb >> 8);
                row[x * 3 + 2] = uint8_t(rgb >> 16);
            } else {
                le::storeU32(row + x * 4, rgb);
            }
        }
    }
    out.swap(b);
    return true;
}

bool writeBmpFile(const zBitmap& bitmap, int32_t bpp, std::vector<uint8_t>& out) {
    std::vector<uint8_t> dib;
    if (!writeDib(bitmap, bpp, false, dib)) return false;
    std::vector<uint8_t> b(14 + dib.size());
    b[0] = 'B';
    b[1] = 'M';
    le::storeU32(b.data() + 2, uint32_t(b.size()));
    le::storeU32(b.data() + 10, 14 + 40 + (bpp == 1 ? 8 : 0));
    std::copy(dib.begin(), dib.end(), b.begin() + 14);
    out.swap(b);
    return true;
}
