// The object base: flag bits and resize rules, the base part of the file and tape forms,
// pixel rounding, the plain-text placeholder and the RTF metafile picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "interp/streamFiles.h"
#include "objects/cObject.h"
#include "platform/heap.h"
#include "platform/wmf/zMetafile.h"
#include "testKind.h"
#include "util/cTape.h"

namespace {
// The base part alone: a kind with nothing of its own.
class bareObject : public cObject {
public:
    // None of the overrides touches a stream, a tape or a display, so the sizes, flags and bytes
    // seen in these tests come from cObject itself.
    uint8_t typeId() override { return 1; }
    void typeName(cString& name) override { name.append("Bare"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 0; }
};

// The length comes from position() and not from a terminator, so a stray NUL on the tape stays in
// the string and makes a comparison fail.
std::string tapeText(const cTape& t) { return std::string(reinterpret_cast<const char*>(t.buffer()), t.position()); }
}  // namespace

TEST(objectBase, NewObjectNeedsRefreshOnly) {
    bareObject o;
    EXPECT_EQ(o.flags(), objectNeedsRefresh);
    EXPECT_EQ(o.width(), 0);
    EXPECT_EQ(o.height(), 0);
    // Two eight-byte doubles and one flag byte, 8 + 8 + 1. The tag that leads the file form is not
    // counted.
    EXPECT_EQ(o.tapeSize(), 17u);
    EXPECT_EQ(o.rendersByDrawing(), 1);
    EXPECT_EQ(o.minimumWidth(1), 3.175);
    EXPECT_EQ(o.minimumHeight(0), 3.0);
}

TEST(objectBase, ResizeRulesFollowTheBits) {
    struct row { uint8_t bits; int width, height; };
    const row rows[] = {
        {0, 1, 1},
        {objectFullWidth, 0, 1},
        {objectWidthHeld, 0, 1},
        {objectWidthFixed, 0, 1},
        {objectHeightHeld, 1, 0},
        {objectHeightFixed, 1, 0},
        {objectFullWidth | objectHeightFixed, 0, 0},   // an equation
        {objectSelected | objectNeedsRefresh | objectAnimating, 1, 1},
    };
    for (const row& r : rows) {
        bareObject o;
        // The setters are handed the masked bit, not 0 or 1, so they have to take a nonzero value
        // as set. The refresh bit in the last row needs no call, since a new object already has
        // it.
        o.setFullWidth(r.bits & objectFullWidth);
        o.setWidthHeld(r.bits & objectWidthHeld);
        o.setHeightHeld(r.bits & objectHeightHeld);
        o.setWidthFixed(r.bits & objectWidthFixed);
        o.setHeightFixed(r.bits & objectHeightFixed);
        o.setAnimating(r.bits & objectAnimating);
        if (r.bits & objectSelected) o.select();
        EXPECT_EQ(o.canResizeWidth(), r.width) << int(r.bits);
        EXPECT_EQ(o.canResizeHeight(), r.height) << int(r.bits);
    }
}

TEST(objectBase, FileFormGoldenBytesAndScreenBitsCleared) {
    bareObject o;
    o.setWidth(50.0);
    o.setHeight(-2.5);
    o.setFullWidth(1);
    o.setHeightFixed(1);
    o.setWidthHeld(1);
    o.select();
    o.setAnimating(1);
    // Tag 12, then width, height and flags, the doubles low byte first: 50.0 is 0x4049000000000000
    // and -2.5 is 0xC004000000000000. The six set bits of 0x9F are the three sizing rules set
    // above, the selection, the animation and the refresh bit of a new object.
    const std::vector<uint8_t> golden{12, 0, 0, 0, 0, 0, 0, 0x49, 0x40, 0, 0, 0, 0, 0, 0, 0x04, 0xC0, 0x9F};
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return o.writeFile(s) == 1; }), golden);

    bareObject back;
    EXPECT_TRUE(readBytes(golden, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_EQ(back.width(), 50.0);
    EXPECT_EQ(back.height(), -2.5);
    EXPECT_EQ(back.flags(), 0x98);  // bits 3 to 7 as written, 0 to 2 clear

    cTape t;
    o.writeTape(t);
    ASSERT_EQ(t.position(), 17u);
    // The tape form is the file form without its tag, so golden is compared from its second byte.
    // The flag byte is still 0x9F here: the low bits are dropped by the reader, not the writer.
    EXPECT_EQ(std::vector<uint8_t>(t.buffer(), t.buffer() + 17), std::vector<uint8_t>(golden.begin() + 1, golden.end()));
    bareObject fromTape;
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), 17);
    fromTape.readTape(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(fromTape.flags(), 0x98);
    EXPECT_EQ(fromTape.width(), 50.0);
}

TEST(objectBase, DamagedRecordsAreRefused) {
    const std::vector<uint8_t> golden{12, 0, 0, 0, 0, 0, 0, 0x49, 0x40, 0, 0, 0, 0, 0, 0, 0x04, 0xC0, 0x9F};
    // Without tag 12 nothing more is read and the status stays clear.
    std::vector<uint8_t> wrongTag = golden;
    wrongTag[0] = 13;
    bareObject o;
    // Starts at a value the check below rejects, so a lambda that never ran could not pass.
    int64_t position = -1;
    EXPECT_FALSE(readBytes(wrongTag, [&](cFileStream& s) {
        const int32_t r = o.readFile(s);
        position = s.tell();
        // True if the read succeeds or the status is bad, so false means a refusal with the stream
        // still good.
        return r == 1 || !s.good();
    }));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(o.width(), 0);
    // Every truncation fails; fields not read keep their values.
    for (size_t n = 0; n < golden.size(); ++n) {
        bareObject cut;
        cut.setWidth(7);
        cut.setHeight(8);
        std::vector<uint8_t> part(golden.begin(), golden.begin() + long(n));
        EXPECT_FALSE(readBytes(part, [&](cFileStream& s) { return cut.readFile(s) == 1; })) << n;
        // The tag and one double take 9 bytes, so the width is replaced from n = 9 and the height
        // from n = 17. At 17 only the flag byte is missing, and that alone still fails the read.
        EXPECT_EQ(cut.width(), n >= 9 ? 50.0 : 7.0) << n;
        EXPECT_EQ(cut.height(), n >= 17 ? -2.5 : 8.0) << n;
    }
    // Lengths 0 to 16 all fall short of the 17 bytes needed. readTape reports no result, so the
    // failure has to be read from the tape's status.
    for (uint32_t n = 0; n < 17; ++n) {
        bareObject cut;
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(golden.data() + 1), n);
        cut.readTape(in);
        EXPECT_FALSE(in.good()) << n;
    }
}

TEST(objectBase, PixelLengthsRoundUpWithTolerance) {
    const double ppmm = 96.0 / 25.4;
    struct row { double mm, scale; int32_t px; };
    // The results fit ceil(mm × 0.9999 × scale): 10.0009 pixels shrink to 9.9999 and give 10,
    // while 10.002 shrink to 10.001 and give 11. Negative and NaN lengths give 0, and a length too
    // big for int32_t stops at its maximum.
    const row rows[] = {
        {10 / ppmm, ppmm, 10},            // on a pixel boundary
        {10.0009 / ppmm, ppmm, 10},       // within a ten-thousandth
        {10.002 / ppmm, ppmm, 11},
        {0, ppmm, 0},
        {-3, ppmm, 0},
        {std::nan(""), ppmm, 0},
        {1e300, ppmm, 2147483647},
        {25.4, 600 / 25.4, 600},
    };
    for (const row& r : rows) EXPECT_EQ(objectPixelLength(r.mm, r.scale), r.px) << r.mm;
}

TEST(objectBase, PlainTextPlaceholderHasNoNul) {
    bareObject o;
    cTape t;
    t.write("a", 1);
    o.writeText(t);
    // A terminator written along with the placeholder would end up between it and this letter.
    t.write("b", 1);
    EXPECT_EQ(tapeText(t), "a#b");
}

namespace {
// Byte i of the metafile is i modulo 256, so hexLine can work out the expected text from offsets
// alone. With n = 0 no block is adopted and the metafile stays empty.
zMetafilePict pictureOf(uint32_t n) {
    zMetafilePict p;
    p.xExt = 1234;
    p.yExt = 567;
    if (n) {
        auto* block = static_cast<uint8_t*>(globalAlloc(n, false));
        for (uint32_t i = 0; i < n; ++i) block[i] = uint8_t(i);
        p.metafile.adopt(block, n);
    }
    return p;
}

// Covers the offsets from up to but not including to, with the newline in front of the digits.
// Offsets wrap at 256 as in pictureOf, so 254 gives "fe".
std::string hexLine(uint32_t from, uint32_t to) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "\n";
    for (uint32_t i = from; i < to; ++i) {
        s += digits[(i & 0xFF) >> 4];
        s += digits[i & 15];
    }
    return s;
}
}  // namespace

TEST(objectBase, RtfPictureText) {
    bareObject o;
    {
        cTape t;
        // A line holds 127 bytes, or 254 digits, so 255 bytes make two full lines and one with a
        // single byte. Scales of 100 are left out of the header.
        EXPECT_EQ(o.writeRtfPicture(t, pictureOf(255), 2000, 1000, 100, 100), 1);
        EXPECT_EQ(tapeText(t), "{\\pict\\wmetafile8\\picw1234\\pich567\\picwgoal2000\\pichgoal1000" + hexLine(0, 127) +
                                   hexLine(127, 254) + hexLine(254, 255) + "}");
    }
    {
        cTape t;
        // Exactly two full lines: no empty third line may follow before the brace.
        EXPECT_EQ(o.writeRtfPicture(t, pictureOf(254), 10, 20, 50, 100), 1);
        EXPECT_EQ(tapeText(t), "{\\pict\\wmetafile8\\picw1234\\pich567\\picwgoal10\\pichgoal20\\picscalex50" +
                                   hexLine(0, 127) + hexLine(127, 254) + "}");
    }
    {
        cTape t;
        EXPECT_EQ(o.writeRtfPicture(t, pictureOf(4), 10, 20, 100, 75), 1);
        EXPECT_NE(tapeText(t).find("\\pichgoal20\\picscaley75\n00010203}"), std::string::npos);
    }
    {
        cTape t;
        EXPECT_EQ(o.writeRtfPicture(t, pictureOf(0), 10, 20, 50, 50), 0);
        EXPECT_EQ(t.position(), 0u);
    }
    {
        // No room for the copy of the bits: nothing written.
        zMetafilePict p = pictureOf(300);
        cTape t;
        // Armed only once pictureOf has its block, or the setup itself would fail. It is reset
        // right after the call because this test has no fixture to do it.
        heapFailAfter(0, true);
        EXPECT_EQ(o.writeRtfPicture(t, p, 10, 20, 100, 100), 0);
        heapFailAfter(-1);
        EXPECT_EQ(t.position(), 0u);
    }
}
