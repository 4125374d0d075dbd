// Device-independent bitmaps as stored and exchanged (clipboard, metafiles, files): the
// layer's own byte-exact writer and its validating reader. Every field little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zBitmap.h"

// Results of reading.
enum : int32_t {
    dibOk = 0,
    dibTruncated = 1,    // the bytes end before a header, palette or row they announce
    dibBadHeader = 2,    // a size, count, offset or field no bitmap can have
    dibUnsupported = 3,  // a valid but unsupported form (JPEG or PNG inside, odd bit counts)
    dibTooLarge = 4,     // more pixels than a picture may hold
    dibNoMemory = 5,
};

// The packed DIB of a bitmap: a 40-byte BITMAPINFOHEADER, the colour table (two entries,
// black and white, for 1 bpp; none for 24 and 32), then rows padded to four bytes, bottom row
// first unless topDown (the height is then stored negative). 1-bpp rows hold the leftmost
// pixel in the top bit, set for white. bpp: 1, 24 or 32. False when memory runs out.
bool writeDib(const zBitmap& bitmap, int32_t bpp, bool topDown, std::vector<uint8_t>& out);
// A bitmap file: the 14-byte file header, then the packed DIB.
bool writeBmpFile(const zBitmap& bitmap, int32_t bpp, std::vector<uint8_t>& out);

// Reads a packed DIB (core, info, V4 or V5 header; 1/4/8 bpp with palette, 16 and 32 bpp
// plain or with masks, 24 bpp, RLE4 and RLE8; either row order). On any error the bitmap is
// left as it was. The result is 32 bpp, or 1 bpp for a 1-bpp DIB whose palette is black and
// white.
int32_t readDib(const uint8_t* bytes, size_t size, zBitmap& out);
// The same after a 14-byte file header whose offset says where the pixels start.
int32_t readBmpFile(const uint8_t* bytes, size_t size, zBitmap& out);
