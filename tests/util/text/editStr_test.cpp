/*
 * Checks how a single growable line of text keeps its bytes, length and capacity through
 * insertion, overwriting, deletion, trimming and stream input or output. Apart from the table of
 * capacities, the tests build a line, run operations on it and compare return codes with what the
 * line then holds. Capacity is asserted beside the text because growing and shrinking follow the
 * same block rule. The heap failure switch lives outside the line, so a test that arms it must
 * also disarm it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/heap.h"
#include "util/text/textHelpers.h"
#include "util/cFileStream.h"
#include "util/text/cEditStr.h"

using textTest::str;

namespace {
void setText(cEditStr& e, const std::string& s) { ASSERT_EQ(e.assign(s.data(), int(s.size())), lineDone); }
}  // namespace

TEST(cEditStr, BlockRuleTable) {
    // Capacity is the next block multiple strictly above the size, so 7 gives 8 but 8 gives 16.
    // Blocks widen with the size (256 gives 272, a step of 16), and the result is capped at 32667.
    struct { int size, capacity; } table[] = {
        {0, 8}, {1, 8}, {7, 8}, {8, 16}, {100, 104}, {255, 256}, {256, 272}, {1000, 1024},
        {32000, 32256}, {32666, 32667}, {32667, 32667},
    };
    for (auto& row : table) EXPECT_EQ(cEditStr::capacityFor(row.size), row.capacity) << row.size;
}

TEST(cEditStr, InsertionPadsPastTheEndAndGrowsByTheBlockRule) {
    cEditStr e;
    setText(e, "ab");
    EXPECT_EQ(e.insertCharAt(5, 'x', false), lineDone);
    EXPECT_EQ(str(e), "ab   x");
    EXPECT_EQ(e.capacity, 8);
    // Three blanks of padding made the length 6; eight more bytes make 14, which no longer fits 8
    // and takes the line to 16.
    EXPECT_EQ(e.insertText(1, "12345678", 8, false), lineDone);
    EXPECT_EQ(str(e), "a12345678b   x");
    EXPECT_EQ(e.capacity, 16);
    EXPECT_EQ(e.insertText(0, "x", 0, false), lineRefused);
    EXPECT_EQ(e.insertText(0, nullptr, 3, false), lineRefused);
    EXPECT_EQ(e.insertText(0, "x", -1, false), lineRefused);
    // Any byte is stored, NUL included.
    EXPECT_EQ(e.insertCharAt(0, '\0', false), lineDone);
    EXPECT_EQ(e.length, 15);
    EXPECT_EQ(e.text[0], '\0');
}

TEST(cEditStr, LineLimitIsExactAndRefusalLeavesTheLine) {
    cEditStr e;
    setText(e, std::string(32666, 'a'));
    EXPECT_EQ(e.appendChar('b'), lineDone);
    EXPECT_EQ(e.length, 32667);
    EXPECT_EQ(e.appendChar('c'), lineRefused);
    EXPECT_EQ(e.insertCharAt(3, 'c', false), lineTooLong);
    EXPECT_EQ(e.insertText(0, "xy", 2, false), lineTooLong);
    EXPECT_EQ(e.length, 32667);
    EXPECT_EQ(e.text[32666], 'b');
    cEditStr f;
    // Padding counts towards the limit: column 32667 would need 32667 blanks plus the byte, one
    // too many, while column 32666 ends exactly at 32667.
    EXPECT_EQ(f.insertCharAt(32667, 'x', false), lineTooLong);
    EXPECT_EQ(f.insertCharAt(32666, 'x', false), lineDone);
}

TEST(cEditStr, NewlineCutsWithLineBreaks) {
    cEditStr e;
    setText(e, "abxy");
    // The newline itself is not stored. It drops what stood behind the insertion column, here
    // "bxy", so a caller that wants the tail must save it first.
    EXPECT_EQ(e.insertText(1, "cd\n", 3, true), lineDone);
    EXPECT_EQ(str(e), "acd");
    EXPECT_EQ(e.insertText(2, "\n", 1, true), lineDone);
    EXPECT_EQ(str(e), "ac");
    // Column 5 lies past the end of "ac", so a lone newline has nothing to cut and no padding is
    // added.
    EXPECT_EQ(e.insertText(5, "\n", 1, true), lineRefused);
    EXPECT_EQ(e.insertText(4, "z\n", 2, true), lineDone);  // blanks up to the column
    EXPECT_EQ(str(e), "ac  z");
    EXPECT_EQ(e.insertCharAt(1, '\n', true), lineDone);
    EXPECT_EQ(str(e), "a");
    EXPECT_EQ(e.putChar(3, '\n'), lineRefused);
    // Without line breaks a newline is an ordinary byte.
    EXPECT_EQ(e.insertText(1, "b\n", 2, false), lineDone);
    EXPECT_EQ(str(e), "ab\n");
}

TEST(cEditStr, SetCharOverwritesOrAppends) {
    cEditStr e;
    setText(e, "abc");
    EXPECT_EQ(e.setChar(1, 'X', true), lineDone);
    EXPECT_EQ(e.setChar(1, '\n', true), lineRefused);
    EXPECT_EQ(e.setChar(5, 'z', true), lineDone);
    EXPECT_EQ(str(e), "aXc  z");
}

TEST(cEditStr, DeletionTrimmingAndShrinking) {
    cEditStr e;
    setText(e, "abc");
    // The count is clamped to the two bytes that remain, whereas a start at the end of the line is
    // refused.
    EXPECT_EQ(e.deleteChars(1, 100), lineDone);
    EXPECT_EQ(str(e), "a");
    EXPECT_EQ(e.deleteChars(1, 1), lineRefused);
    EXPECT_EQ(e.deleteChars(0, 3), lineDone);
    EXPECT_EQ(e.length, 0);
    EXPECT_EQ(e.capacity, 0);
    EXPECT_EQ(e.text, nullptr);

    setText(e, "ab  ");
    EXPECT_EQ(e.trimTrailingBlanks(), 2);
    EXPECT_EQ(str(e), "ab");
    setText(e, "ab\t");
    EXPECT_EQ(e.trimTrailingBlanks(), 0);
    setText(e, "   ");
    EXPECT_EQ(e.trimTrailingBlanks(), 3);
    EXPECT_EQ(e.text, nullptr);

    // Shrinking happens only when the spare room exceeds one block.
    setText(e, std::string(39, 'x'));
    EXPECT_EQ(e.capacity, 40);
    e.deleteChars(10, 29);
    EXPECT_EQ(e.capacity, 16);
    setText(e, std::string(17, 'x'));  // capacity 24
    e.deleteChars(16, 1);
    EXPECT_EQ(e.capacity, 24);  // 16 + one block of 8 still covers 24
    // Length 15 plus a block of 8 is 23, now below 24, so the buffer shrinks to 16.
    e.deleteChars(15, 1);
    EXPECT_EQ(e.capacity, 16);
}

TEST(cEditStr, ShrinkRuleOnCapacity) {
    // Length 10 with capacity 40 shrinks to 16; with capacity 18 it stays.
    for (auto [cap, expected] : {std::pair{40, 16}, std::pair{18, 18}}) {
        cEditStr e;
        // Capacity 18 is the exact boundary, 10 + 8, and must stay; only the capacity is checked,
        // so the bytes can remain unset.
        e.text = static_cast<char*>(globalAlloc(size_t(cap)));
        e.capacity = int16_t(cap);
        e.length = 10;
        e.shrink();
        EXPECT_EQ(e.capacity, expected);
    }
}

TEST(cEditStr, FailedGrowthKeepsTheLine) {
    cEditStr e;
    setText(e, "abcdefg");
    // Seven bytes plus two need 9, more than the capacity of 8, so the insertion has to allocate
    // and meets the failure.
    heapFailAfter(0);
    EXPECT_EQ(e.insertText(7, "hi", 2, false), lineNoMemory);
    heapFailAfter(-1);
    EXPECT_EQ(str(e), "abcdefg");
}

TEST(cEditStr, ReadAndWriteText) {
    textTest::TempDir tmp;
    std::string p = tmp.path("line.bin");
    {
        cFileStream out(p.c_str(), 'w');
        cEditStr e;
        EXPECT_EQ(e.writeText(out), lineRefused);  // empty: nothing written
        setText(e, "hello");
        EXPECT_EQ(e.writeText(out), lineDone);
        out.close();
    }
    EXPECT_EQ(textTest::TempDir::contents(p), "hello");
    cFileStream in(p.c_str(), 'r');
    cEditStr e;
    EXPECT_EQ(e.readText(in, 0), lineRefused);
    EXPECT_EQ(e.readText(in, 32668), lineTooLong);
    EXPECT_EQ(e.readText(in, 3), lineDone);
    EXPECT_EQ(str(e), "hel");
    // A short read empties the line instead of keeping the partial text, and the stream's error
    // status makes the next read refuse.
    EXPECT_EQ(e.readText(in, 3), lineStreamFailed);  // only two bytes remain
    EXPECT_EQ(e.length, 0);
    EXPECT_NE(in.status(), 0);
    EXPECT_EQ(e.readText(in, 1), lineRefused);
}
