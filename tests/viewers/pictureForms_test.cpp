// The picture's stored forms: a linked picture's bytes, embedded bitmaps and metafiles read
// back exactly, DIBs written by other programs, the missing-bitmap warning, and damaged blocks
// refused without reading past them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "objects/objectFactory.h"
#include "pictureSupport.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

using namespace picturetest;

namespace {
// Writes pictures in their file and tape forms, reads them back, and compares names, extents,
// pixels or metafile bytes with what went in. fileForm and readFileForm pass the bytes through
// files in the scratch folder, while viaTape does the same in memory. embeddedPrefix and
// embeddedMetafile put tape forms together by hand, so the reader also meets bytes that no picture
// wrote. The offsets in the tests rest on one layout: 18 bytes in the file form, or 17 in the tape
// form, then the kind byte, the name and, for an embedded picture, a size field before its data.
class PictureForms : public PictureTest {
protected:
    std::vector<uint8_t> fileForm(cPicture& p) {
        const std::string f = path("form.bin");
        {
            cFileStream s(f.c_str(), 'w');
            EXPECT_TRUE(p.writeFile(s));
            // Closed before the file is opened again, since bytes still held by the stream could
            // otherwise be missing from the result.
            s.close();
        }
        std::string bytes;
        std::ifstream in(f, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // Hands the picture back even when reading was expected to fail, so the caller can check what
    // state it was left in.
    std::unique_ptr<cPicture> readFileForm(const std::vector<uint8_t>& bytes, bool expectGood = true) {
        writeBytes(dir / "read.bin", bytes);
        auto p = std::make_unique<cPicture>(&doc);
        cFileStream s(path("read.bin").c_str(), 'r');
        EXPECT_EQ(p->readFile(s) != 0, expectGood);
        return p;
    }
    static std::unique_ptr<cPicture> viaTape(cPicture& p, cDocInfo* owner, uint32_t* written = nullptr) {
        cTape t(16);
        p.writeTape(t);
        if (written) *written = t.position();
        // tapeSize is held to here as an upper bound only; a picture may write less than it
        // announces.
        EXPECT_LE(t.position(), p.tapeSize());
        auto back = std::make_unique<cPicture>(owner);
        cTape r = cTape::cTapeOnBuffer(t.buffer(), t.position());
        back->readTape(r);
        EXPECT_TRUE(r.good());
        // The reader must take exactly the bytes written, because one too few or too many would
        // shift the start of whatever object is stored next.
        EXPECT_EQ(r.remaining(), 0u);
        return back;
    }
    static bool samePixels(const zBitmap& a, const zBitmap& b) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int32_t y = 0; y < a.height(); ++y)
            for (int32_t x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    }
    // The tape form of an embedded picture up to its kind and empty name.
    static void embeddedPrefix(cTape& t, uint8_t kind = pictureBitmap) {
        // Two doubles and one byte make the 17 bytes before the kind; the empty name then adds
        // three, so the size field that callers append next starts at offset 21.
        putF64(t, 20.0);
        putF64(t, 10.0);
        putU8(t, 0);
        putU8(t, kind);
        t.writeString(cString());
    }
    // An embedded metafile picture's tape form with the given size field before the bytes.
    static void embeddedMetafile(cTape& t, int32_t size, const std::vector<uint8_t>& bytes) {
        embeddedPrefix(t, pictureMetafile);
        putI32(t, size);
        // Mode 8 and 2000 × 1000 hundredths of a millimetre agree with the 20 × 10 in the prefix.
        // These twelve bytes are not counted in the size field, which covers the metafile bytes
        // alone.
        for (int32_t v : {8, 2000, 1000}) putI32(t, v);
        t.write(bytes.data(), bytes.size());
    }
};
}  // namespace

TEST_F(PictureForms, LinkedPictureStoresItsNameOnlyAndDrawsItsMessageWhenTheFileIsGone) {
    cPicture p(&doc);
    p.setKind(pictureBitmap);
    p.setFileName("a.bmp");
    const auto bytes = fileForm(p);
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(bytes[0], 12);
    // The kind byte, the name's length 5 in two bytes, the characters of a.bmp and a closing zero:
    // 9 bytes, which with the 18 before them give the 27 above. No size field follows a linked
    // name.
    const std::vector<uint8_t> tail = {0x00, 0x05, 0x00, 0x61, 0x2E, 0x62, 0x6D, 0x70, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.end()), tail);

    // A linked file is loaded again on reading, under the name as stored.
    writeBmp(dir / "Wave.bmp", patterned(12, 6));
    p.setFileName(cString(path("Wave.bmp")));
    auto back = readFileForm(fileForm(p));
    ASSERT_NE(back->ownBitmap(), nullptr);
    EXPECT_EQ(back->ownBitmap()->width(), 12);
    std::filesystem::remove(dir / "Wave.bmp");
    // A missing file does not make the reading fail: readFileForm still expects success, and the
    // picture keeps its kind but has no bitmap.
    back = readFileForm(fileForm(p));
    EXPECT_EQ(back->ownBitmap(), nullptr);
    EXPECT_EQ(back->kind(), pictureBitmap);
}

TEST_F(PictureForms, EmbeddedBitmapsRoundTripTheirPixelsAsThirtyTwoBitDibs) {
    std::unique_ptr<cPicture> p(cPicture::cPictureFromBitmap(&doc, new zBitmap(patterned(13, 7))));
    const auto bytes = fileForm(*p);
    // Base part, kind, empty name; then the header size 44 and a 32-bit header.
    ASSERT_GE(bytes.size(), 26u + 44);
    // The size field sits at 22, after 18 bytes, the kind and a three-byte empty name. Its 44 is
    // the 40-byte information header plus one four-byte colour entry.
    EXPECT_EQ(le::loadI32(bytes.data() + 22), 44);
    EXPECT_EQ(le::loadU16(bytes.data() + 26 + 14), 32);
    // Four-byte pixels need no row padding, so the image size is 13 × 4 × 7 = 364 and the whole
    // form is 26 + 44 + 364 = 434 bytes.
    EXPECT_EQ(le::loadU32(bytes.data() + 26 + 20), 13u * 4 * 7);
    EXPECT_EQ(bytes.size(), 26u + 44 + 13 * 4 * 7);
    auto back = readFileForm(bytes);
    ASSERT_NE(back->ownBitmap(), nullptr);
    EXPECT_TRUE(samePixels(*back->ownBitmap(), *p->ownBitmap()));
    EXPECT_EQ(back->cachedBitmap(), back->ownBitmap());
    EXPECT_DOUBLE_EQ(back->width(), p->width());

    uint32_t written = 0;
    auto viaT = viaTape(*p, &doc, &written);
    ASSERT_NE(viaT->ownBitmap(), nullptr);
    EXPECT_TRUE(samePixels(*viaT->ownBitmap(), *p->ownBitmap()));
    // For an embedded bitmap the announced size is two bytes more than what writeTape puts down;
    // code that sizes a buffer by it gets that slack.
    EXPECT_EQ(written + 2, p->tapeSize());
}

TEST_F(PictureForms, DibsWrittenByOtherProgramsRead) {
    // An 8-bit DIB with its full palette (only entries 0 to 3 used) and a 24-bit one with the
    // single colour entry such writers add, each 4 × 2 pixels bottom-up.
    const uint32_t palette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const uint8_t indices[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};  // bottom row first
    for (int bpp : {8, 24}) {
        cTape t(16);
        embeddedPrefix(t);
        const uint32_t entries = bpp == 8 ? 256 : 1;
        // Four pixels take 4 bytes at 8 bits and 12 at 24 bits, both multiples of four already, so
        // the rows below are written without padding.
        const uint32_t stride = bpp == 8 ? 4 : 12;
        // 40 + 4 × 256 = 1064 for the 8-bit DIB and 40 + 4 = 44 for the 24-bit one.
        putI32(t, int32_t(40 + 4 * entries));
        for (uint32_t v : {40u, 4u, 2u}) putU32(t, v);
        putU16(t, 1);
        putU16(t, uint16_t(bpp));
        putU32(t, 0);
        putU32(t, stride * 2);
        // The number of colours used is among these zeros. At 8 bits that means the full 256
        // entries; at 24 bits it means none, so only the size field tells that an entry lies
        // before the pixels.
        for (int i = 0; i < 4; ++i) putU32(t, 0);
        for (uint32_t i = 0; i < entries; ++i) putU32(t, i < 4 && bpp == 8 ? palette[i] : 0);
        for (const auto& row : indices)
            for (uint8_t ix : row) {
                if (bpp == 8) {
                    putU8(t, ix);
                } else {
                    // A 24-bit DIB stores blue first, so palette value 0xFF0000 goes out as 00 00
                    // FF and must read back as 0xFF0000.
                    putU8(t, uint8_t(palette[ix]));
                    putU8(t, uint8_t(palette[ix] >> 8));
                    putU8(t, uint8_t(palette[ix] >> 16));
                }
            }
        cPicture p(&doc);
        cTape r = cTape::cTapeOnBuffer(t.buffer(), t.position());
        p.readTape(r);
        EXPECT_TRUE(r.good()) << bpp;
        ASSERT_NE(p.ownBitmap(), nullptr) << bpp;
        for (int32_t x = 0; x < 4; ++x) {
            // The row stored first is the bottom one and so turns up at y = 1; a reader that
            // forgot the flip would swap the two rows.
            EXPECT_EQ(p.ownBitmap()->pixel(x, 1), palette[indices[0][x]]) << bpp << " " << x;
            EXPECT_EQ(p.ownBitmap()->pixel(x, 0), palette[indices[1][x]]) << bpp << " " << x;
        }
    }
}

TEST_F(PictureForms, MetafilePicturesRoundTripModeExtentsAndBytes) {
    const auto bits = redMetafileBits();
    // A record already in mode 8 with positive extents is kept as given, so the same 5000 × 2500
    // can be expected after both round trips.
    const zMetafilePict in = redRecord(8, 5000, 2500);
    std::unique_ptr<cPicture> p(cPicture::cPictureFromMetafile(&doc, &in));
    std::unique_ptr<cPicture> results[2] = {viaTape(*p, &doc), readFileForm(fileForm(*p))};
    for (const auto& back : results) {
        ASSERT_NE(back->metafileRecord(), nullptr);
        EXPECT_EQ(back->kind(), pictureMetafile);
        EXPECT_EQ(back->metafileRecord()->mapMode, 8);
        EXPECT_EQ(back->metafileRecord()->xExt, 5000);
        EXPECT_EQ(back->metafileRecord()->yExt, 2500);
        ASSERT_EQ(back->metafileRecord()->metafile.size(), bits.size());
        EXPECT_EQ(std::memcmp(back->metafileRecord()->metafile.bits(), bits.data(), bits.size()), 0);
    }
}

TEST_F(PictureForms, MissingBitmapWarnsOnceStoresZeroAndReadsBackInStep) {
    // An embedded bitmap picture without its bitmap, then a linked one behind it.
    cObjectEntry entries[2];
    auto* empty = new cPicture(&doc);
    empty->setKind(pictureBitmap);
    entries[0].object = empty;
    auto* linked = new cPicture(&doc);
    linked->setKind(pictureBitmap);
    linked->setFileName("b.bmp");
    entries[1].object = linked;
    // Queued before the writing starts, because the warning opens in the middle of it. One answer
    // is enough, as the linked picture behind raises no box.
    t.script().box().answer(idOk);
    {
        cFileStream s(path("two.bin").c_str(), 'w');
        // Writing reports success even for the picture without a bitmap; the warning is the only
        // sign that something was left out.
        for (const auto& e : entries) EXPECT_TRUE(writeObjectToFile(e, s));
        s.close();
    }
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Error in picture!\nDid not write to file.");
    EXPECT_EQ(t.script().boxes()[0].caption, "Cavorin");

    cObjectEntry back[2];
    cFileStream s(path("two.bin").c_str(), 'r');
    for (auto& e : back) EXPECT_TRUE(readObjectFromFile(e, s, &doc));
    auto* first = dynamic_cast<cPicture*>(back[0].object);
    auto* second = dynamic_cast<cPicture*>(back[1].object);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ownBitmap(), nullptr);
    // The name can only come back right if the first picture's zero size was stored and read,
    // since the second object starts directly behind it.
    EXPECT_EQ(second->fileName(), "b.bmp");
    // The tape form stores the same zero without a word.
    cTape t2(16);
    empty->writeTape(t2);
    EXPECT_EQ(t.script().boxes().size(), 1u);
    // With no bitmap the size field is the last thing on the tape, so its four bytes end at the
    // current position.
    EXPECT_EQ(le::loadI32(t2.buffer() + t2.position() - 4), 0);
    for (auto* e : {&entries[0], &entries[1], &back[0], &back[1]}) delete e->object;
}

TEST_F(PictureForms, DamagedBlocksAreRefusedWithoutReadingOn) {
    // A good embedded picture's tape form, then damage at the header size, the header, the
    // image size and the metafile size.
    std::unique_ptr<cPicture> good(cPicture::cPictureFromBitmap(&doc, new zBitmap(patterned(5, 3))));
    cTape original(16);
    good->writeTape(original);
    const std::vector<uint8_t> form(original.buffer(), original.buffer() + original.position());
    // 17 bytes, the kind and the empty name put the size field at 21 and the information header at
    // 25.
    const size_t sizeAt = 17 + 1 + 3, headerAt = sizeAt + 4;
    // The 5 × 3 picture has 60 image bytes, so 59 is one short. 900 lies between the allowed 40
    // and 1064 and is refused only because 44 + 60 = 104 bytes are left on the tape. 0xFFFFFFFB is
    // -5 as a signed width.
    const struct { const char* what; size_t at; uint32_t value; } rows[] = {
        {"header size below 40", sizeAt, 36},
        {"header size past any palette", sizeAt, 40 + 4 * 257},
        {"header size beyond the tape", sizeAt, 900},
        {"information header size", headerAt, 12},
        {"bit count", headerAt + 14, 7 | (1u << 16)},
        {"image smaller than its rows", headerAt + 20, 5 * 4 * 3 - 1},
        {"image past the end", headerAt + 20, 0x7FFFFFF0},
        {"negative width", headerAt + 4, 0xFFFFFFFB},
    };
    for (const auto& r : rows) {
        // Each row damages a fresh copy, so a refusal can be laid to that one field.
        std::vector<uint8_t> bad = form;
        // The bit count is a two-byte field. Storing four bytes would also overwrite the
        // compression field behind it; the cast leaves just the 7 of the table's value.
        if (r.at == headerAt + 14) le::storeU16(bad.data() + r.at, uint16_t(r.value));
        else le::storeU32(bad.data() + r.at, r.value);
        cPicture p(&doc);
        cTape t = cTape::cTapeOnBuffer(bad.data(), uint32_t(bad.size()));
        p.readTape(t);
        EXPECT_FALSE(t.good()) << r.what;
        EXPECT_EQ(p.ownBitmap(), nullptr) << r.what;
    }

    const auto bits = redMetafileBits();
    // 8 is less than the 18-byte header a standard metafile begins with, the second size asks for
    // one byte more than the tape holds, and the third is negative.
    for (int32_t size : {8, int32_t(bits.size()) + 1, -5}) {
        cTape t(16);
        embeddedMetafile(t, size, bits);
        cPicture p(&doc);
        cTape r = cTape::cTapeOnBuffer(t.buffer(), t.position());
        p.readTape(r);
        EXPECT_FALSE(r.good()) << size;
        EXPECT_EQ(p.metafileRecord(), nullptr) << size;
    }
    // Metafile bytes of the right count that are no metafile: the record is dropped, the
    // tape stays in step.
    std::vector<uint8_t> garbage(bits.size(), 0xEE);
    cTape t(16);
    embeddedMetafile(t, int32_t(garbage.size()), garbage);
    cPicture p(&doc);
    cTape r = cTape::cTapeOnBuffer(t.buffer(), t.position());
    p.readTape(r);
    // Unlike a wrong size, wrong content leaves the tape good: the size was believable, so all the
    // bytes were taken and a following object could still be read.
    EXPECT_TRUE(r.good());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(p.metafileRecord(), nullptr);
}
