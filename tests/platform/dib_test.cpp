// DIBs: the writer's bytes field by field (1-bpp rows top-down or bottom-up, padded to four
// bytes, leftmost pixel in the top bit), round trips through the reader, run-length and
// 16-bit pixels, and refusal of lying sizes, offsets and counts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDib.h"
#include "platform/gdi/zBitmapStrip.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/byteOrder.h"

namespace {

// A 10 x 3 black-and-white bitmap: row y has white pixels at x == y and x == 9.
zBitmap pattern() {
    // At one bit per pixel the rows come out as 80 40, 40 40 and 20 40: the diagonal pixel moves
    // right through the first byte, and x == 9 is the second bit of the second byte.
    zBitmap b(10, 3, 1);
    for (int32_t y = 0; y < 3; ++y) {
        b.setPixel(y, y, 0xFFFFFF);
        b.setPixel(9, y, 0xFFFFFF);
    }
    return b;
}

TEST(Dib, OneBitRowsArePaddedMsbFirstAndTopDownWhenAsked) {
    std::vector<uint8_t> dib;
    ASSERT_TRUE(writeDib(pattern(), 1, true, dib));
    // A 40-byte header, two palette entries of 4 bytes, and three rows: 10 pixels need 2 bytes,
    // padded to 4.
    ASSERT_EQ(dib.size(), 40u + 8u + 3u * 4u);
    const uint8_t* h = dib.data();
    EXPECT_EQ(le::loadU32(h), 40u);
    EXPECT_EQ(le::loadI32(h + 4), 10);
    EXPECT_EQ(le::loadI32(h + 8), -3);  // top-down
    EXPECT_EQ(le::loadU16(h + 12), 1);
    EXPECT_EQ(le::loadU16(h + 14), 1);
    EXPECT_EQ(le::loadU32(h + 16), 0u);
    EXPECT_EQ(le::loadU32(h + 20), 12u);  // image size filled
    EXPECT_EQ(le::loadU32(h + 32), 2u);
    EXPECT_EQ(le::loadU32(h + 40), 0x000000u);  // black
    EXPECT_EQ(le::loadU32(h + 44), 0xFFFFFFu);  // white
    // Pixels start at 48, after the header and the palette.
    const std::vector<uint8_t> rows(dib.begin() + 48, dib.end());
    const std::vector<uint8_t> expected = {0x80, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x20, 0x40, 0, 0};
    EXPECT_EQ(rows, expected);
    // Bottom-up: the same rows in the other order, positive height.
    ASSERT_TRUE(writeDib(pattern(), 1, false, dib));
    EXPECT_EQ(le::loadI32(dib.data() + 8), 3);
    // Row 2 now comes first, and row 0 sits two 4-byte rows later, at 56.
    EXPECT_EQ(dib[48], 0x20);
    EXPECT_EQ(dib[56], 0x80);
}

// A width of 5 makes a 24-bit row 15 bytes long, so the round trip also covers row padding. The
// colours differ from pixel to pixel, with x in red (up to 160) and y in green (up to 180), so
// swapped axes, rows or channels would show.
TEST(Dib, WrittenBitmapsReadBackPixelForPixel) {
    zBitmap colour(5, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) colour.setPixel(x, y, uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 | 7);
    for (int32_t bpp : {24, 32})
        for (bool topDown : {false, true}) {
            std::vector<uint8_t> dib;
            ASSERT_TRUE(writeDib(colour, bpp, topDown, dib));
            zBitmap back;
            ASSERT_EQ(readDib(dib.data(), dib.size(), back), dibOk) << bpp;
            ASSERT_EQ(back.width(), 5);
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y), colour.pixel(x, y)) << bpp << topDown;
        }
    std::vector<uint8_t> file;
    ASSERT_TRUE(writeBmpFile(pattern(), 1, file));
    zBitmap mono;
    // decode takes a whole BMP file with its file header, whereas readDib starts at the info
    // header. The depth of one bit is kept.
    ASSERT_TRUE(mono.decode(file.data(), file.size()));
    EXPECT_EQ(mono.bitsPerPixel(), 1);
    EXPECT_EQ(mono.pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(mono.pixel(3, 2), 0u);
}

// A packed 8-bit DIB header with a two-entry palette (red, blue).
std::vector<uint8_t> header8(int32_t w, int32_t h, uint32_t compression) {
    std::vector<uint8_t> b(40 + 8, 0);
    le::storeU32(b.data(), 40);
    le::storeI32(b.data() + 4, w);
    le::storeI32(b.data() + 8, h);
    le::storeU16(b.data() + 12, 1);
    le::storeU16(b.data() + 14, 8);
    le::storeU32(b.data() + 16, compression);
    // A count of 2 keeps the palette at 8 bytes, so pixel data begins at 48; callers append it
    // there. Index 0 is red and index 1 is blue.
    le::storeU32(b.data() + 32, 2);
    le::storeU32(b.data() + 40, 0xFF0000);
    le::storeU32(b.data() + 44, 0x0000FF);
    return b;
}

TEST(Dib, RunLengthAndSixteenBitPixels) {
    // Compression 1 is run-length coding. The bytes read as: 3 of index 1, 1 of index 0, 0 0 ends
    // the row, 0 4 announces four literal indices, 0 1 ends the bitmap. A positive height puts the
    // first coded row at the bottom, y == 1.
    std::vector<uint8_t> rle = header8(4, 2, 1);
    // Bottom row: 3 x index 1, then 1 x index 0; top row: absolute run 0 1 0 1.
    for (uint8_t v : {3, 1, 1, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1}) rle.push_back(v);
    zBitmap b;
    ASSERT_EQ(readDib(rle.data(), rle.size(), b), dibOk);
    EXPECT_EQ(b.pixel(0, 1), 0x0000FFu);
    EXPECT_EQ(b.pixel(3, 1), 0xFF0000u);
    EXPECT_EQ(b.pixel(1, 0), 0x0000FFu);
    // A run past the row end is refused.
    std::vector<uint8_t> over = header8(4, 2, 1);
    // A run of 9 in a row 4 pixels wide.
    for (uint8_t v : {9, 1, 0, 1}) over.push_back(v);
    EXPECT_EQ(readDib(over.data(), over.size(), b), dibBadHeader);
    // 16 bits: 5-5-5 by default.
    std::vector<uint8_t> d16(40 + 4, 0);
    le::storeU32(d16.data(), 40);
    le::storeI32(d16.data() + 4, 2);
    le::storeI32(d16.data() + 8, 1);
    le::storeU16(d16.data() + 12, 1);
    le::storeU16(d16.data() + 14, 16);
    // 0x7C00 is the top five bits, full red, and 0x001F the low five, full blue. A full 31 has to
    // widen to 255, not to 248. Two pixels fill 4 bytes, so the row needs no padding.
    le::storeU16(d16.data() + 40, 0x7C00);
    le::storeU16(d16.data() + 42, 0x001F);
    ASSERT_EQ(readDib(d16.data(), d16.size(), b), dibOk);
    EXPECT_EQ(b.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(b.pixel(1, 0), 0x0000FFu);
}

TEST(Dib, LyingHeadersAreRefusedWithoutReadingPastTheBytes) {
    // Each row overwrites one field of a good header: at is the byte offset, width the field's
    // size in bits (16 or 32), and status the exact refusal expected.
    struct caseRow {
        const char* name;
        size_t at;
        int width;
        uint32_t value;
        int32_t status;
    };
    // The good DIB is 4 by 2 at 8 bits, 56 bytes in all. A palette of 200 entries is legal at that
    // depth but needs 800 bytes, hence truncated; 257 is more than 8 bits can index, hence a bad
    // header. A height of 1000 would need 4000 bytes of pixels.
    const caseRow cases[] = {
        {"palette count past the depth", 32, 32, 257, dibBadHeader},
        {"palette past the end", 32, 32, 200, dibTruncated},
        {"height beyond the data", 8, 32, 1000, dibTruncated},
        {"stride times height overflows", 4, 32, 0x7FFFFFFF, dibTooLarge},
        {"zero height", 8, 32, 0, dibBadHeader},
        {"header size", 0, 32, 41, dibBadHeader},
        {"jpeg inside", 16, 32, 4, dibUnsupported},
        {"run length on 24 bits", 14, 16, 24, dibBadHeader},
    };
    for (const caseRow& c : cases) {
        std::vector<uint8_t> d = header8(4, 2, 0);
        d.resize(d.size() + 8, 0);
        if (c.width == 16)
            le::storeU16(d.data() + c.at, uint16_t(c.value));
        else
            le::storeU32(d.data() + c.at, c.value);
        // This case needs two fields changed, and the second is picked by the row's name, so
        // renaming the row in the table would drop it.
        if (std::string(c.name) == "run length on 24 bits") le::storeU32(d.data() + 16, 1);
        zBitmap b(1, 1);
        // A marker pixel shows that a refused read leaves the caller's bitmap untouched.
        b.setPixel(0, 0, 0x123456);
        // d has grown by resize and may have spare capacity; a fresh copy normally has none, so a
        // memory checker can notice a read past the end.
        std::vector<uint8_t> exact(d);
        EXPECT_EQ(readDib(exact.data(), exact.size(), b), c.status) << c.name;
        EXPECT_EQ(b.pixel(0, 0), 0x123456u) << c.name;
    }
    // Stops at 55, since all 56 bytes would be a good DIB.
    for (size_t n = 0; n < 56; ++n) {  // every truncation of a good DIB
        std::vector<uint8_t> d = header8(4, 2, 0);
        d.resize(56, 0);
        zBitmap b;
        std::vector<uint8_t> cut(d.begin(), d.begin() + std::ptrdiff_t(n));
        // An empty vector's data() may or may not be null, so null is passed outright: the reader
        // must refuse it with a length of 0.
        EXPECT_NE(readDib(cut.empty() ? nullptr : cut.data(), cut.size(), b), dibOk) << n;
    }
}

// Greys drawn on a one-bit bitmap turn white or black by brightness: 200 becomes white and 100
// black. getPixel already reports the settled value while the display exists, and the bitmap is
// read directly after the inner scope has ended it.
TEST(Dib, OneBitBitmapDisplaySettlesToBlackAndWhite) {
    zBitmap b(8, 2, 1);
    {
        zBitmapDisplay d(b);
        EXPECT_EQ(d.kind(), zDisplay::kindBitmap);
        EXPECT_EQ(d.getDeviceCaps(zGdi::bitsPixel), 1);
        zBrush light(zRgb(200, 200, 200)), dark(zRgb(100, 100, 100));
        d.fillRect({0, 0, 4, 2}, light);
        d.fillRect({4, 0, 8, 2}, dark);
        EXPECT_EQ(d.getPixel(1, 1), 0xFFFFFFu);
    }
    EXPECT_EQ(b.pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(b.pixel(5, 1), 0u);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(writeDib(b, 1, true, dib));
    // Four white pixels, then four black ones: 11110000.
    EXPECT_EQ(dib[48], 0xF0);
}

}  // namespace

namespace {

TEST(ResourceBitmaps, LoadByIdRecolouredOrRefused) {
    // Static, so the bytes outlive the pointer handed to add.
    static std::vector<uint8_t> file;
    zBitmap grey(2, 1);
    grey.setPixel(0, 0, 0xC0C0C0);
    grey.setPixel(1, 0, 0x123456);
    ASSERT_TRUE(writeBmpFile(grey, 24, file));
    zResourceBitmaps::add(5101, file.data(), file.size());
    static const uint8_t junk[] = {'B', 'M', 1, 2, 3};
    // Starts with the BMP signature but ends inside the file header, so adding it works and
    // loading it fails.
    zResourceBitmaps::add(5102, junk, sizeof junk);
    zBitmap b;
    ASSERT_TRUE(zResourceBitmaps::load(5101, b, true));
    EXPECT_EQ(b.pixel(0, 0), 0xC0C0C0u);  // the classic button face
    EXPECT_EQ(b.pixel(1, 0), 0x123456u);  // other colours stay
    EXPECT_FALSE(zResourceBitmaps::load(5102, b));
    EXPECT_FALSE(zResourceBitmaps::load(9999, b));
    // Both failed loads left b as the first one filled it.
    EXPECT_EQ(b.width(), 2);
    // The registry is shared between tests, so the ids are removed again.
    zResourceBitmaps::clear();
}

// Paints each cell in its own shade, 0x10 for cell 0 up to 0x40 for cell 3, so a misplaced cell
// shows in the strip. The painted width is fixed at 3, matching the first strip registered below.
struct cellIndex : zStripCells {
    void drawCell(zBitmap& strip, int32_t left, int32_t cell) override {
        for (int32_t y = 0; y < strip.height(); ++y)
            for (int32_t x = 0; x < 3; ++x) strip.setPixel(left + x, y, uint32_t(0x10 * (cell + 1)));
    }
};

TEST(BitmapStrip, CellsStandSideBySideAndAnIdIsKept) {
    zResourceBitmaps::clear();
    cellIndex cells;
    // Four cells, 3 wide and 2 high, make one bitmap 12 pixels wide.
    ASSERT_TRUE(registerBitmapStrip(7001, 3, 2, 4, cells));
    zBitmap b;
    ASSERT_TRUE(zResourceBitmaps::load(7001, b));
    ASSERT_EQ(b.width(), 12);
    // x / 3 is the cell a column belongs to: columns 3 to 5 are cell 1, shade 0x20.
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(b.pixel(x, 1), uint32_t(0x10 * (x / 3 + 1))) << x;
    // A second strip under the same id leaves the first.
    ASSERT_TRUE(registerBitmapStrip(7001, 5, 5, 1, cells));
    ASSERT_TRUE(zResourceBitmaps::load(7001, b));
    EXPECT_EQ(b.width(), 12);
    // A zero cell width or a negative count is refused, and the refused id 7002 stays
    // unregistered.
    EXPECT_FALSE(registerBitmapStrip(7002, 0, 5, 1, cells));
    EXPECT_FALSE(registerBitmapStrip(7003, 5, 5, -1, cells));
    EXPECT_FALSE(zResourceBitmaps::has(7002));
    zResourceBitmaps::clear();
}

}  // namespace
