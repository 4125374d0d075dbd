// Metafile bytes: the writer's header and records against bytes worked out from the format,
// handle slots, the check that refuses damaged files, the placeable reader and the stored
// form of a metafile picture record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "platform/wmf/placeableWmf.h"
#include "platform/wmf/wmfReader.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/wmf/wmfWriter.h"
#include "platform/wmf/zMetafile.h"

namespace {

using bytes = std::vector<uint8_t>;

bytes of(const zMetafile& m) { return bytes(m.bits(), m.bits() + m.size()); }

// A red-outlined hollow rectangle in a 100 x 50 window.
zMetafile smallPicture() {
    wmfWriter w;
    w.setMapMode(wmf::mmAnisotropic);
    w.setWindowExt(100, 50);
    // Slots are handed out from 0, so the pen is 0 and the brush 1. The colour has red in its low
    // byte.
    w.selectObject(w.createPen(wmf::psSolid, 1, 0x0000FF));
    w.selectObject(w.createBrush(wmf::bsNull, 0, 0));
    w.rectangle({10, 5, 90, 45});
    w.deleteObject(0);
    zMetafile m;
    EXPECT_TRUE(w.finish(m));
    return m;
}

// Low byte first, as the format stores its words. It overwrites in place, so the vector must
// already reach to at + 2.
void put16(bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The placeable form: key, handle 0, box, units per inch, reserved, checksum, then the metafile.
bytes placeable(const bytes& wmf, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t upi) {
    // Bytes 4 and 5 (the handle) and the last six stay zero, the checksum among them, and the
    // tests below expect such a file to be read.
    bytes b(22, 0);
    put32(b, 0, wmf::placeableKey);
    // The cast keeps the bit pattern of negative edges, -100 becoming 0xFF9C.
    put16(b, 6, uint16_t(left));
    put16(b, 8, uint16_t(top));
    put16(b, 10, uint16_t(right));
    put16(b, 12, uint16_t(bottom));
    put16(b, 14, uint16_t(upi));
    b.insert(b.end(), wmf.begin(), wmf.end());
    return b;
}

}  // namespace

TEST(WmfWriter, SmallPictureHasTheFormatsBytes) {
    // The lengths add up to 110 bytes, the 55 words of the header. Parameters are stored last one
    // first, so Rectangle holds bottom 45, right 90, top 5 and left 10. The pen record is the
    // largest with 8 words.
    const bytes golden = {
        0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x37, 0x00, 0x00, 0x00,  // memory, 9 words, 3.0, 55 words
        0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,              // 2 objects, largest record 8 words
        0x04, 0x00, 0x00, 0x00, 0x03, 0x01, 0x08, 0x00,              // SetMapMode anisotropic
        0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x32, 0x00, 0x64, 0x00,  // SetWindowExt y 50, x 100
        0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0xFF, 0x00, 0x00, 0x00,                                      // CreatePenIndirect solid 1 red
        0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x00, 0x00,              // SelectObject 0
        0x07, 0x00, 0x00, 0x00, 0xFC, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // null brush
        0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x01, 0x00,              // SelectObject 1
        0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x2D, 0x00, 0x5A, 0x00, 0x05, 0x00, 0x0A, 0x00,  // Rectangle
        0x04, 0x00, 0x00, 0x00, 0xF0, 0x01, 0x00, 0x00,              // DeleteObject 0
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00,                          // end
    };
    EXPECT_EQ(of(smallPicture()), golden);
}

TEST(WmfWriter, ObjectsTakeTheLowestFreeSlotAndTheHeaderCountsThePeak) {
    wmfWriter w;
    EXPECT_EQ(w.createPen(wmf::psSolid, 0, 0), 0);
    EXPECT_EQ(w.createBrush(wmf::bsSolid, 0, 0), 1);
    EXPECT_EQ(w.createBrush(wmf::bsSolid, 0, 0), 2);
    w.deleteObject(0);
    // Slots 0 and 1 are free again and 2 is still taken, so the font gets 0 and the next pen 1.
    // Filling a freed slot does not raise the peak, which stays 3 after five creations.
    w.deleteObject(1);
    wmfLogFont f;
    std::snprintf(f.face, sizeof f.face, "Times New Roman");
    EXPECT_EQ(w.createFont(f), 0);
    EXPECT_EQ(w.createPen(wmf::psSolid, 0, 0), 1);
    w.deleteObject(7);  // not live: nothing is written
    zMetafile m;
    ASSERT_TRUE(w.finish(m));
    wmfHeader h;
    ASSERT_EQ(wmfValidate(m.bits(), m.size(), &h, nullptr), wmfCheck::ok);
    EXPECT_EQ(h.objects, 3);
    EXPECT_EQ(h.maxRecordWords, 3 + wmf::logFontBytes / 2);
    EXPECT_EQ(h.sizeWords * 2, m.size());
}

TEST(WmfWriter, TextRecordCarriesPaddedBytesAndOneAdvancePerByte) {
    wmfWriter w;
    const int32_t dx[3] = {7, 8, 9};
    const zRect box{1, 2, 30, 20};
    ASSERT_TRUE(w.extTextOut(4, 5, wmf::etoOpaque, &box, "AB\xA4", 3, dx));
    zMetafile m;
    ASSERT_TRUE(w.finish(m));
    size_t used;
    ASSERT_EQ(wmfValidate(m.bits(), m.size(), nullptr, &used), wmfCheck::ok);
    wmfRecordWalker walk(m.bits(), used);
    wmfRecord r;
    ASSERT_TRUE(walk.next(r));
    EXPECT_EQ(r.function, wmf::recExtTextOut);
    // Four words of y, x, count and options, four of rectangle, two of text, since three bytes are
    // padded to four, and three advances. So the rectangle begins at word 4, the text at 8 and the
    // advances at 10.
    ASSERT_EQ(r.words, 4u + 4u + 2u + 3u);
    EXPECT_EQ(r.i16(0), 5);  // y before x
    EXPECT_EQ(r.i16(1), 4);
    EXPECT_EQ(r.i16(2), 3);
    EXPECT_EQ(r.u16(3), wmf::etoOpaque);
    EXPECT_EQ(r.i16(4), 1);
    EXPECT_EQ(r.i16(7), 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytesAt(8, 4)), 4), std::string("AB\xA4\0", 4));
    EXPECT_EQ(r.i16(10), 7);
    EXPECT_EQ(r.i16(12), 9);
    EXPECT_TRUE(r.ok());
    // Reading past the record yields 0 and clears ok(), so a caller can read the fields first and
    // check once.
    EXPECT_EQ(r.i16(13), 0);  // past the record
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(walk.next(r));
}

TEST(WmfWriter, CoordinatesBeyondSixteenBitsAreClampedAndMemoryFailureDeliversNothing) {
    wmfWriter w;
    w.lineTo(40000, -40000);
    zMetafile m;
    ASSERT_TRUE(w.finish(m));
    wmfRecordWalker walk(m.bits(), m.size());
    wmfRecord r;
    ASSERT_TRUE(walk.next(r));
    // y is stored before x: -40000 stops at -32768 and 40000 at 32767 instead of wrapping to the
    // other sign.
    EXPECT_EQ(r.i16(0), -32768);
    EXPECT_EQ(r.i16(1), 32767);

    wmfWriter big;
    std::vector<uint32_t> pixels(64 * 64, 0x123456);
    // Makes the next platform allocation fail. The heap works again before finish() is called, so
    // its refusal shows that the writer remembers the failure.
    heapFailAfter(0);
    const bool drawn = big.stretchDib({0, 0, 64, 64}, {0, 0, 64, 64}, wmf::ropSrcCopy, 64, 64, pixels.data());
    heapFailAfter(-1);
    EXPECT_FALSE(drawn);
    zMetafile none;
    EXPECT_FALSE(big.finish(none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(WmfCheck, DamagedBytesAreRefused) {
    const bytes good = of(smallPicture());
    struct damage {
        const char* what;
        size_t at;       // where a value is written (SIZE_MAX: cut the bytes to `value` instead)
        uint32_t value;
        int width;
        wmfCheck expect;
    };
    // Offsets refer to the 110 bytes of the small picture: 18 is its first record, 104 its end
    // record. The size field holds 55 words, so 56 is one too many, and 8 is less than the 9-word
    // header.
    const damage cases[] = {
        {"no header", SIZE_MAX, 17, 0, wmfCheck::tooShort},
        {"type 3", 0, 3, 2, wmfCheck::badHeader},
        {"header of 8 words", 2, 8, 2, wmfCheck::badHeader},
        {"version 2", 4, 0x0200, 2, wmfCheck::badHeader},
        {"size past the bytes", 6, 56, 4, wmfCheck::badSize},
        {"size below the header", 6, 8, 4, wmfCheck::badSize},
        {"bytes cut short", SIZE_MAX, 108, 0, wmfCheck::badSize},
        {"zero-length record", 18, 0, 4, wmfCheck::badRecord},
        {"record of two words", 18, 2, 4, wmfCheck::badRecord},
        {"record past the end", 18, 0x7FFFFFFF, 4, wmfCheck::badRecord},
        {"end record too long", 104, 4, 4, wmfCheck::badRecord},
    };
    for (const damage& d : cases) {
        bytes b = good;
        if (d.at == SIZE_MAX) b.resize(d.value);
        else if (d.width == 2) put16(b, d.at, d.value);
        else put32(b, d.at, d.value);
        EXPECT_EQ(wmfValidate(b.data(), b.size(), nullptr, nullptr), d.expect) << d.what;
        // Starts from a real picture, since an empty metafile could not show that a refused read
        // left the old contents.
        zMetafile m = smallPicture();
        EXPECT_FALSE(m.fromBits(b.data(), b.size())) << d.what;
        EXPECT_EQ(of(m), good) << d.what;  // a refused read changes nothing
    }
    // A size that stops inside a record's header is damaged too.
    bytes cut = good;
    // 11 words are 22 bytes: the 18-byte header and 4 more, too few for the 6 bytes that begin a
    // record. The size itself fits, so the record check has to catch it.
    put32(cut, 6, 11);
    EXPECT_EQ(wmfValidate(cut.data(), cut.size(), nullptr, nullptr), wmfCheck::badRecord);
}

TEST(WmfCheck, BytesAfterTheCountedSizeAreNotTheMetafiles) {
    bytes b = of(smallPicture());
    const size_t n = b.size();
    b.insert(b.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    zMetafile m;
    ASSERT_TRUE(m.fromBits(b.data(), b.size()));
    // The header's count decides, not the length passed in, so the four added bytes are left
    // behind.
    EXPECT_EQ(m.size(), n);
    // Records that reach the counted end without an end record are accepted as they are.
    bytes noEnd(b.begin(), b.begin() + n - 6);
    // The end record is 6 bytes; without it the count must drop to 104 / 2 = 52, or the size check
    // would refuse the bytes.
    put32(noEnd, 6, uint32_t(noEnd.size() / 2));
    EXPECT_EQ(wmfValidate(noEnd.data(), noEnd.size(), nullptr, nullptr), wmfCheck::ok);
}

TEST(PlaceableWmf, ExtentsComeFromTheBoxAndTheUnitsPerInch) {
    const bytes wmfBytes = of(smallPicture());
    struct box {
        int16_t left, top, right, bottom, upi;
        int32_t xExt, yExt;
    };
    // With units given, an extent is the box side * 2540 / units, in hundredths of a millimetre:
    // 720 * 2540 / 1440 = 1270. The division truncates, 2.54 becoming 2.
    const box cases[] = {
        {0, 0, 1000, 500, 0, 1000, 500},        // no units: hundredths of a millimetre
        {0, 0, 1000, 500, -5, 1000, 500},       // negative units likewise
        {0, 0, 1440, 720, 1440, 2540, 1270},    // twips
        {10, 20, 11, 21, 1000, 2, 2},           // 2540 / 1000 rounds down
        {100, 100, 0, 0, 2540, -100, -100},     // a reversed box keeps its sign
    };
    for (const box& c : cases) {
        const bytes file = placeable(wmfBytes, c.left, c.top, c.right, c.bottom, c.upi);
        zMetafilePict pict;
        // A mode other than the expected one, so the reader has to set it.
        pict.mapMode = 1;
        ASSERT_EQ(readPlaceableWmf(file.data(), file.size(), pict), placeableStatus::ok) << c.upi;
        EXPECT_EQ(pict.mapMode, wmf::mmAnisotropic);
        EXPECT_EQ(pict.xExt, c.xExt) << c.upi;
        EXPECT_EQ(pict.yExt, c.yExt) << c.upi;
        EXPECT_EQ(of(pict.metafile), wmfBytes);
    }
}

TEST(PlaceableWmf, AnythingElseIsAnUnrecognisedFormat) {
    const bytes wmfBytes = of(smallPicture());
    const bytes good = placeable(wmfBytes, 0, 0, 100, 100, 1440);
    bytes wrongKey = good;
    wrongKey[0] ^= 1;
    bytes lyingSize = good;
    // The metafile starts at 22, so its size field is at 28 and its first record at 40. The
    // picture has 55 words, and 56 reaches past the file.
    put32(lyingSize, 22 + 6, 56);
    bytes zeroRecord = good;
    put32(zeroRecord, 22 + 18, 0);
    const std::vector<std::pair<const char*, bytes>> cases = {
        {"plain metafile", wmfBytes},
        {"wrong key", wrongKey},
        {"short header", bytes(good.begin(), good.begin() + 21)},
        {"metafile cut short", bytes(good.begin(), good.end() - 2)},
        {"size past the file", lyingSize},
        {"zero-length record", zeroRecord},
    };
    for (const auto& [what, file] : cases) {
        zMetafilePict pict;
        pict.xExt = 77;
        const placeableStatus s = readPlaceableWmf(file.data(), file.size(), pict);
        EXPECT_EQ(s, placeableStatus::badFormat) << what;
        // Compared letter for letter, so a change to the message has to be made here as well.
        EXPECT_STREQ(placeableMessage(s), "Unreconized file format");
        EXPECT_EQ(pict.xExt, 77) << what;
        EXPECT_TRUE(pict.metafile.isEmpty()) << what;
    }
}

TEST(PlaceableWmf, FilesAreReadFromDiskAndAMissingOneCannotBeOpened) {
    const std::string path = ::testing::TempDir() + "placeable_test.wmf";
    const bytes file = placeable(of(smallPicture()), 0, 0, 2540, 1270, 2540);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    zMetafilePict pict;
    EXPECT_EQ(loadPlaceableWmfFile(path.c_str(), pict), placeableStatus::ok);
    EXPECT_EQ(pict.xExt, 2540);
    EXPECT_EQ(pict.yExt, 1270);
    std::remove(path.c_str());
    const placeableStatus missing = loadPlaceableWmfFile(path.c_str(), pict);
    EXPECT_EQ(missing, placeableStatus::cannotOpen);
    EXPECT_STREQ(placeableMessage(missing), "Cannot open file");
}

TEST(MetafilePict, StoredFormRoundTripsAndRefusesAWrongCount) {
    zMetafilePict pict;
    pict.mapMode = 8;
    pict.xExt = 5000;
    pict.yExt = -2500;
    pict.metafile = smallPicture();
    uint32_t n = 0;
    uint8_t* block = encodeMetafilePict(pict, &n);
    ASSERT_TRUE(block);
    ASSERT_EQ(n, metafilePictHeaderBytes + pict.metafile.size());
    // The caller owns the block; the bytes are copied before globalFree gives it back.
    bytes stored(block, block + n);
    globalFree(block);

    zMetafilePict back;
    ASSERT_TRUE(decodeMetafilePict(stored.data(), stored.size(), back));
    EXPECT_EQ(back.mapMode, 8);
    EXPECT_EQ(back.xExt, 5000);
    EXPECT_EQ(back.yExt, -2500);
    EXPECT_EQ(of(back.metafile), of(pict.metafile));

    bytes longer = stored;
    longer.push_back(0);
    bytes lying = stored;
    // Byte 12 holds the metafile's length, here two more than follows. The other cases are a byte
    // too many, a first record of one word, below the minimum of three, and a block that ends
    // inside the length field.
    put32(lying, 12, uint32_t(pict.metafile.size() + 2));
    bytes damaged = stored;
    put32(damaged, metafilePictHeaderBytes + 18, 1);
    for (const bytes& b : {longer, lying, damaged, bytes(stored.begin(), stored.begin() + 15)}) {
        zMetafilePict untouched;
        untouched.xExt = 9;
        EXPECT_FALSE(decodeMetafilePict(b.data(), b.size(), untouched));
        EXPECT_EQ(untouched.xExt, 9);
    }
    // An empty metafile has no stored form, and null tells the caller so; there is then no block
    // to free.
    EXPECT_EQ(encodeMetafilePict(zMetafilePict{}, &n), nullptr);
}
