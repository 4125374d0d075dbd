#include <gtest/gtest.h>

#include <vector>

#include "platform/heap.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
std::vector<uint8_t> bytesOf(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }
}  // namespace

TEST(byteOrder, FieldsAreLittleEndianAtNaturalWidth) {
    cTape t(0);
    putU8(t, 0xAB);
    putI8(t, -2);
    putU16(t, 0x1234);
    putI16(t, -2);
    putU32(t, 0x89ABCDEF);
    putI32(t, -100000);
    putF64(t, 1.0);
    putF32(t, -2.0f);
    const std::vector<uint8_t> golden = {0xAB, 0xFE, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                                         0x60, 0x79, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                         0, 0, 0, 0xC0};
    ASSERT_EQ(bytesOf(t), golden);

    auto r = cTape::cTapeOnBuffer(static_cast<const void*>(golden.data()), uint32_t(golden.size()));
    uint8_t u8 = 0; int8_t i8 = 0; uint16_t u16 = 0; int16_t i16 = 0; uint32_t u32 = 0; int32_t i32 = 0;
    double f64 = 0; float f32 = 0;
    getU8(r, u8); getI8(r, i8); getU16(r, u16); getI16(r, i16); getU32(r, u32); getI32(r, i32);
    getF64(r, f64); getF32(r, f32);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(u8, 0xAB); EXPECT_EQ(i8, -2); EXPECT_EQ(u16, 0x1234); EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x89ABCDEFu); EXPECT_EQ(i32, -100000); EXPECT_EQ(f64, 1.0); EXPECT_EQ(f32, -2.0f);

    // A field cut short leaves its target as it was.
    int32_t kept = 7;
    getI32(r, kept);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(r.status(), 1);
}

TEST(cTape, StringFormGoldenBytesAndRoundTrip) {
    cTape t(0);
    t.writeString(cString("")).writeString(cString("ab\0c", 4)).writeCString("xy").writeCString(nullptr);
    t.writeShort(0x0102);
    const std::vector<uint8_t> golden = {0, 0, 0, 4, 0, 'a', 'b', 0, 'c', 0, 'x', 'y', 0, 0, 0x02, 0x01};
    ASSERT_EQ(bytesOf(t), golden);

    auto r = cTape::cTapeOnBuffer(t.buffer(), t.position());
    cString a("old"), b;
    r.readString(a).readString(b);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, cString("ab\0c", 4));  // a NUL inside the text survives
}

TEST(cTape, StringOverLengthFieldFailsTheRecordWhole) {
    cTape t(0);
    t.writeByte(9).writeString(cString('z', 65536));
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.position(), 1u);
    cTape ok(0);
    ok.writeString(cString('z', 65535));
    EXPECT_EQ(ok.status(), 0);
    EXPECT_EQ(ok.position(), 65535u + 3);
}

TEST(cTape, TruncatedStringLeavesTargetAndSetsStatus) {
    const uint8_t data[] = {5, 0, 'a', 'b'};
    auto r = cTape::cTapeOnBuffer(static_cast<const void*>(data), sizeof data);
    cString s("keep");
    r.readString(s);
    EXPECT_EQ(r.status(), 1);
    EXPECT_EQ(s, "keep");
}

TEST(cTape, GrowthAndResetSizes) {
    struct Case { uint32_t initial; size_t first; size_t second; uint32_t capacity; };
    const Case cases[] = {
        {0, 1, 0, 64},      // first byte on an empty tape
        {63, 64, 100, 192}, // 100 bytes onto a full 64-byte tape
        {100, 0, 0, 128},   // reset(100)
        {0, 63, 2, 128},
        {1023, 1024, 1, 2048},  // a full tape at least doubles, so long tapes stay linear
        {1023, 1024, 1500, 2560},
    };
    std::vector<uint8_t> src(2048, 0x5A);
    for (const Case& c : cases) {
        cTape t(c.initial);
        t.write(src.data(), c.first).write(src.data(), c.second);
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(t.capacity(), c.capacity) << c.initial << " " << c.first << " " << c.second;
        EXPECT_EQ(t.position(), c.first + c.second);
        EXPECT_EQ(bytesOf(t), std::vector<uint8_t>(c.first + c.second, 0x5A));
    }
}

TEST(cTape, ResetZeroKeepsStatusAndFailedAllocationSetsIt) {
    cTape t(10);
    uint8_t b;
    t.readByte(b).read(&b, 100);
    ASSERT_EQ(t.status(), 1);
    t.reset(0);
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.capacity(), 0u);
    EXPECT_EQ(t.buffer(), nullptr);
    t.reset(1);
    EXPECT_EQ(t.status(), 0);
    EXPECT_EQ(t.capacity(), 64u);

    heapFailAfter(0);
    t.reset(5);
    heapFailAfter(-1);
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.capacity(), 0u);
}

TEST(cTape, FailedGrowthKeepsOldContents) {
    cTape t(0);
    t.writeString(cString("abc"));
    uint8_t* before = t.buffer();
    std::vector<uint8_t> big(100, 1);
    heapFailAfter(0);
    t.write(big.data(), big.size());
    heapFailAfter(-1);
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.buffer(), before);
    EXPECT_EQ(t.capacity(), 64u);
    EXPECT_EQ(bytesOf(t), (std::vector<uint8_t>{3, 0, 'a', 'b', 'c', 0}));
    // Sticky: later writes do nothing even when they would fit.
    t.writeByte(1);
    EXPECT_EQ(t.position(), 6u);
}

TEST(cTape, BufferViewNeverGrowsAndStopsAtItsEnd) {
    uint8_t buf[10] = {};
    auto t = cTape::cTapeOnBuffer(buf, 10);
    EXPECT_FALSE(t.owned());
    const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    t.write(src, 8);
    EXPECT_EQ(t.status(), 0);
    t.write(src, 4);  // 4 bytes at position 8 of 10
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.position(), 8u);
    EXPECT_EQ(buf[8], 0);
    t.reset(100);  // nothing on a caller's buffer
    EXPECT_EQ(t.buffer(), buf);
    EXPECT_EQ(t.capacity(), 10u);

    // A read-only view and an empty view refuse writes.
    auto ro = cTape::cTapeOnBuffer(static_cast<const void*>(buf), 10);
    ro.writeByte(0x77);
    EXPECT_EQ(ro.status(), 1);
    EXPECT_EQ(buf[0], 1);
    auto none = cTape::cTapeOnBuffer(nullptr, 0);
    none.writeByte(1);
    EXPECT_EQ(none.status(), 1);
}

TEST(cTape, ReadsPastTheEnd) {
    const uint8_t data[3] = {7, 8, 9};
    auto r = cTape::cTapeOnBuffer(static_cast<const void*>(data), 3);
    uint8_t out[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    r.read(out, 5);  // 5 wanted, 3 remain
    EXPECT_EQ(r.status(), 1);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(r.position(), 0u);

    auto r2 = cTape::cTapeOnBuffer(static_cast<const void*>(data), 3);
    char c = 'q';
    r2.skip(2).readChar(c);
    EXPECT_EQ(c, 9);
    uint8_t b = 0x42;
    r2.readByte(b);  // nothing remains: the record is short
    EXPECT_EQ(b, 0x42);
    EXPECT_EQ(r2.status(), 1);

    auto r3 = cTape::cTapeOnBuffer(static_cast<const void*>(data), 3);
    r3.skip(1).skip(5);
    EXPECT_EQ(r3.status(), 1);
    EXPECT_EQ(r3.position(), 3u);
}

TEST(cTape, OwnedBufferIsFreedAndMovesTransferIt) {
    int64_t live = heapLiveBlocks();
    {
        cTape a(0);
        a.writeCString("hello");
        cTape b(std::move(a));
        EXPECT_EQ(a.buffer(), nullptr);
        EXPECT_EQ(b.position(), 6u);
        EXPECT_EQ(heapLiveBlocks(), live + 1);
    }
    EXPECT_EQ(heapLiveBlocks(), live);
}
