#include <gtest/gtest.h>

#include "platform/cString.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/system.h"

TEST(cString, HoldsNulBytesAndSearches) {
    cString s("ab\0cd", 5);
    EXPECT_EQ(s.length(), 5u);
    EXPECT_EQ(s.index("cd"), 3u);
    EXPECT_EQ(s.index("x"), cString::npos);
    EXPECT_EQ(cString("Hello").index("LL", 0, cString::ignoreCase), 2u);
    cString t("Mixed\xC4");
    t.toUpper();
    EXPECT_EQ(t, "MIXED\xC4");  // bytes above 0x7F are never letters
    EXPECT_EQ(cString("  ab  ").strip(cString::both), "ab");
    EXPECT_EQ(cString("abc").subString(1), "bc");
    EXPECT_EQ(cString("abc").subString(5), "");
    EXPECT_LT(cString("a").compareTo("B", cString::ignoreCase), 0);
}

TEST(heap, ReallocZeroFillsGrowthAndFailureCanBeInjected) {
    auto* p = static_cast<unsigned char*>(globalAlloc(4));
    p[0] = 7;
    p = static_cast<unsigned char*>(globalReAlloc(p, 64));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 7);
    for (int i = 4; i < 64; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(globalSize(p), 64u);
    heapFailAfter(1);
    void* ok = globalAlloc(8);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(globalAlloc(8), nullptr);
    heapFailAfter(-1);
    globalFree(ok);
    globalFree(p);
}

TEST(heap, ALimitOnTheLiveTotalCountsGrowthAndFreedBlocks) {
    // Other blocks may be live: the limit is set above what they hold.
    heapFailBeyondTotal(size_t(100) << 20);
    void* a = globalAlloc(size_t(60) << 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(globalAlloc(size_t(50) << 20), nullptr);
    void* b = globalAlloc(size_t(10) << 20);
    ASSERT_NE(b, nullptr);
    // Growing past the limit fails and keeps the block; shrinking gives room back.
    EXPECT_EQ(globalReAlloc(b, size_t(50) << 20), nullptr);
    EXPECT_EQ(globalSize(b), size_t(10) << 20);
    b = globalReAlloc(b, 16);
    ASSERT_NE(b, nullptr);
    globalFree(a);
    void* c = globalAlloc(size_t(50) << 20, false);
    EXPECT_NE(c, nullptr);
    heapFailBeyondTotal(0);
    globalFree(c);
    globalFree(b);
}

TEST(clock, InjectedSourceAndMonotonicDefault) {
    int64_t a = clockTicks();
    EXPECT_GE(clockTicks(), a);
    setClockSource([] { return int64_t{12345}; });
    EXPECT_EQ(clockTicks(), 12345);
    setClockSource({});
}

TEST(system, FoldersAndMemory) {
    EXPECT_EQ(userFolder().back(), '/');
    EXPECT_EQ(installFolder().back(), '/');
    EXPECT_GT(platformFreeMemoryBytes(), 0u);
    setFreeMemorySource([] { return uint64_t{100}; });
    EXPECT_EQ(platformFreeMemoryBytes(), 100u);
    setFreeMemorySource({});
}
