/*
 * Checks how numbers are found inside free text, running most cases through both the stream and
 * the character-array variant, which must agree. Reading takes two steps: a skip that stops where
 * a number starts, then a reader that continues from that position. The second step may run only
 * if the first succeeded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "platform/numberText.h"
#include "values/numeric/numberScan.h"

namespace {

// What a reading operation gets: skip to the number, then the reader.
struct scanCase {
    const char* text;
    bool found;
    double value;
};

// A minus counts only directly before a digit, so "- 5" and "-.5" both read as 5. The digit in
// "x1" or "e5" goes with the letter before it, while the one in "a_1" is read.
const scanCase numberCases[] = {
    {"x1 = 5", true, 5},   {"-5", true, -5},    {".5", true, 0.5},   {"- 5", true, 5},
    {"-.5", true, 5},      {"-x1 7", true, 1},  {"a_1 2", true, 1},  {"e5 3", true, 3},
    {"1e5", true, 1e5},    {"words only", false, 0}, {"", false, 0},  {"abc", false, 0},
    {"abc ", false, 0},    {"+", false, 0},     {"3-4i", true, 3},   {"\xe9" "7", true, 7},
};

TEST(NumberScan, SkipToNumberOnStreamsAndTexts) {
    for (const auto& c : numberCases) {
        std::istringstream in(c.text);
        // Stays -99 when nothing is found, so a failed search must not touch the output.
        double v = -99;
        bool found = skipToNumber(in) && readNumber(in, &v);
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(v, c.found ? c.value : -99) << c.text;

        size_t pos = 0, n = std::strlen(c.text);
        double tv = -99;
        bool tfound = skipToNumber(c.text, n, &pos);
        if (tfound) pos += scanNumberText(c.text + pos, n - pos, &tv);
        EXPECT_EQ(tfound, c.found) << c.text;
        EXPECT_EQ(tv, c.found ? c.value : -99) << c.text;
    }
}

TEST(NumberScan, ComplexTextReadsSignsOnlyDirectlyBeforeDigits) {
    struct { const char* text; double re, im; } cases[] = {
        {"3-4i", 3, -4}, {"3 -4", 3, -4}, {"3 + 4i", 3, 4}, {"3 - 4i", 3, 4},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        double re = 0, im = 0;
        ASSERT_TRUE(skipToNumber(in) && readNumber(in, &re)) << c.text;
        // Continues where the first number ended: in "3-4i" the next character is the minus, which
        // gives -4.
        ASSERT_TRUE(skipToNumber(in) && readNumber(in, &im)) << c.text;
        EXPECT_EQ(re, c.re) << c.text;
        EXPECT_EQ(im, c.im) << c.text;
    }
}

TEST(NumberScan, SkipToValueStopsOnDigitsOnly) {
    // The sign in "-1" and the point in ".5" are passed over. A digit of 0, the null character and
    // not '0', marks texts without a value.
    const struct { const char* text; char digit; } cases[] = {
        {"T 1", '1'}, {"-1", '1'}, {"x1 0", '0'}, {".5", '5'}, {"TRUE", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        bool found = skipToValue(in);
        EXPECT_EQ(found, c.digit != 0) << c.text;
        if (found) {
            EXPECT_EQ(in.peek(), c.digit) << c.text;
        }

        size_t pos = 0;
        bool tfound = skipToValue(c.text, std::strlen(c.text), &pos);
        EXPECT_EQ(tfound, c.digit != 0) << c.text;
        if (tfound) {
            EXPECT_EQ(c.text[pos], c.digit) << c.text;
        }
    }
}

TEST(NumberScan, EndOfStreamSetsEofNotFailure) {
    std::istringstream in("label ");
    EXPECT_FALSE(skipToNumber(in));
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.bad());
}

}  // namespace
