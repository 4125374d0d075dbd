// The short-number list: growth and its caps, iteration, shifting and the tape form.
#include <gtest/gtest.h>

#include <vector>

#include "doceditor/cShortList.h"
#include "util/cTape.h"

namespace {
// Checks a growable list of 16-bit numbers through its return values and its open fields count,
// capacity, values and base. The base field is the cursor that next moves along and that indexOf
// takes into account, so the iteration test sets it back by hand. This helper copies the used part
// of the list for comparing.
std::vector<int16_t> valuesOf(const cShortList& l) { return {l.values, l.values + l.count}; }
}  // namespace

TEST(shortList, GrowsByTenUntilItsCap) {
    cShortList l;
    EXPECT_EQ(l.append(5), 0);
    EXPECT_EQ(l.capacity, 10);
    for (int16_t i = 1; i < 11; ++i) EXPECT_EQ(l.append(i), i);
    EXPECT_EQ(l.capacity, 20);
    // 5 is already there, so only 99 is added and the count goes from 11 to 12.
    EXPECT_TRUE(l.addUnique(5));
    EXPECT_TRUE(l.addUnique(99));
    EXPECT_EQ(l.count, 12);

    cShortList full;
    ASSERT_TRUE(full.reserve(32750));
    for (int32_t i = 0; i < 32750; ++i) full.append(int16_t(i));
    ASSERT_EQ(full.count, 32750);
    // A refused append returns 0, which is also the index of a first element, so the count has to
    // tell them apart.
    EXPECT_EQ(full.append(1), 0);
    EXPECT_FALSE(full.addUnique(-1));
    EXPECT_EQ(full.count, 32750);
    EXPECT_EQ(full.capacity, 32750);
    EXPECT_FALSE(full.reserve(18));
    EXPECT_FALSE(cShortList().reserve(-1));
}

TEST(shortList, IteratesSearchesAndShifts) {
    cShortList l;
    // No two neighbours are equal, because next stops when it meets the value it was passed.
    for (int16_t v : {3, 4, 7, 8, 4}) l.append(v);
    int16_t v = 0;
    std::vector<int16_t> seen;
    while (l.next(v)) seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<int16_t>{3, 4, 7, 8, 4}));
    EXPECT_EQ(l.next(v), 0);  // at the end

    l.base = 0;
    v = 3;
    EXPECT_EQ(l.next(v), 0);  // the value there equals the one passed, though more follow
    EXPECT_EQ(l.base, 1);
    EXPECT_EQ(l.indexOf(7), 3);  // the index plus the cursor
    EXPECT_EQ(l.indexOf(42), -1);
    EXPECT_EQ(cShortList().indexOf(0), -1);

    // Numbers above 3 and up to 7 move by 1: 4 becomes 5 and 7 becomes 8, while 3 and 8 stay.
    shiftNumberList(l, 3, 7, 1);
    EXPECT_EQ(valuesOf(l), (std::vector<int16_t>{3, 5, 8, 8, 5}));
}

TEST(shortList, TapeFormReadsBackAndRefusesDamage) {
    cShortList l;
    for (int16_t v : {-2, 300}) l.append(v);
    cTape t;
    ASSERT_TRUE(l.writeTape(t));
    ASSERT_EQ(t.position(), 6u);
    const std::vector<uint8_t> bytes(t.buffer(), t.buffer() + t.position());
    // The count comes first, then the values, each low byte first: -2 is FE FF and 300 is 2C 01.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0xFE, 0xFF, 0x2C, 0x01}));

    cShortList back;
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()));
    ASSERT_TRUE(back.readTape(in));
    EXPECT_EQ(valuesOf(back), valuesOf(l));

    const uint8_t zero[] = {0, 0};
    cTape z = cTape::cTapeOnBuffer(static_cast<const void*>(zero), 2);
    ASSERT_TRUE(back.readTape(z));
    EXPECT_EQ(back.count, 0);
    EXPECT_EQ(back.values, nullptr);

    // One count reads as -1, the other promises three values where only two follow. Both must
    // leave the list empty.
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>{0xFF, 0xFF}, std::vector<uint8_t>{3, 0, 1, 0, 2, 0}}) {
        cTape b = cTape::cTapeOnBuffer(static_cast<const void*>(bad.data()), uint32_t(bad.size()));
        EXPECT_FALSE(back.readTape(b));
        EXPECT_EQ(back.count, 0);
    }
}
