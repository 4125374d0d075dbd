/*
 * Checks the reading of decimal numbers from a counted piece of text and from a stream. The table
 * tests run each text through the code and compare the value, how much was consumed and what was
 * left alone. The stream tests then read on from the same stream, so a character taken too many
 * shows up as missing from the rest. A small stream buffer that refuses to put characters back
 * forces the reader to return them by seeking.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/numberText.h"

namespace {

struct textCase {
    const char* text;
    size_t used;   // 0: no number
    double value;
};

TEST(NumberText, LongestValidPrefix) {
    const textCase cases[] = {
        {"12", 2, 12},        {"  -3.5x", 6, -3.5},   {"+.5", 3, 0.5},     {"1.", 2, 1},
        {"1e5", 3, 1e5},      {"1e", 1, 1},           {"1e+", 1, 1},       {"1E-3z", 4, 1e-3},
        {"2e+x", 1, 2},       {"1.2.3", 3, 1.2},      {"0x1A", 1, 0},      {"-", 0, 0},
        {".", 0, 0},          {"e5", 0, 0},           {"", 0, 0},          {"inf", 0, 0},
        {"nan", 0, 0},        {"1,5", 1, 1},          {"0.1", 3, 0.1},     {"\t\n7", 3, 7},
        {"1e400", 5, HUGE_VAL}, {"-1e400", 6, -HUGE_VAL}, {"1e-400", 6, 0},
        {"4.9406564584124654e-324", 23, 4.9406564584124654e-324},
    };
    for (const auto& c : cases) {
        // No case has the value -99, so finding it afterwards proves that a failed scan did not
        // write to its output.
        double v = -99;
        size_t used = scanNumberText(c.text, std::char_traits<char>::length(c.text), &v);
        EXPECT_EQ(used, c.used) << c.text;
        if (c.used) EXPECT_EQ(v, c.value) << c.text;
        else EXPECT_EQ(v, -99) << c.text;  // untouched
        // Here a failure can't be told from a real zero: "-" and "0x1A" both give 0, though only
        // the second starts with a number.
        EXPECT_EQ(numberFromText(c.text, std::char_traits<char>::length(c.text)), c.used ? c.value : 0.0);
    }
}

TEST(NumberText, ConversionIsCorrectlyRoundedAndLeavesNoFlags) {
    const double sum = 0.1 + 0.2;
    // The flags are sticky, so one raised by any of the three scans below would still be set at
    // the check.
    std::feclearexcept(FE_ALL_EXCEPT);
    double v;
    scanNumberText("1e400", 5, &v);
    scanNumberText("1e-400", 6, &v);
    scanNumberText("0.30000000000000004", 19, &v);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
    // 0.1 + 0.2 is the double just above 0.3, so a scan that dropped the last digits would give
    // 0.3 and fail here.
    EXPECT_EQ(v, sum);
    long double lv;
    EXPECT_EQ(scanNumberTextLong("0.1", 3, &lv), 3u);
    // Where long double is wider than double, a value rounded to double on the way would differ
    // from 0.1L.
    EXPECT_EQ(lv, 0.1L);
    // Only the length given is read, whatever follows in memory.
    EXPECT_EQ(scanNumberText("12345", 2, &v), 2u);
    EXPECT_EQ(v, 12);
}

TEST(NumberText, StreamReadLeavesTheRestUnread) {
    struct streamCase {
        const char* text;
        bool found;
        double value;
        const char* rest;
    };
    const streamCase cases[] = {
        {" 1e5 x", true, 1e5, " x"},   {"1e+x", true, 1, "e+x"}, {"1.5e-3a", true, 0.0015, "a"},
        {"-x", false, 0, "-x"},        {"1.2.3", true, 1.2, ".3"}, {"7", true, 7, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        double v = -99;
        EXPECT_EQ(readNumber(in, &v), c.found) << c.text;
        EXPECT_EQ(v, c.found ? c.value : -99) << c.text;
        in.clear();
        // These iterators take raw characters from the buffer without skipping white space, so the
        // blank in " x" is kept.
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    std::istringstream atEnd("42");
    double v;
    EXPECT_TRUE(readNumber(atEnd, &v));
    EXPECT_TRUE(atEnd.eof());
    EXPECT_FALSE(atEnd.fail());
}

// A stream buffer that holds one character at a time and cannot put back past it, but can seek.
class oneCharBuffer : public std::streambuf {
public:
    explicit oneCharBuffer(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override {
        if (next_ >= text_.size()) return traits_type::eof();
        current_ = text_[next_++];
        // The get area starts at its own read position, which leaves no room for a put-back.
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        if (dir != std::ios_base::cur) return pos_type(off_type(-1));
        // next_ counts characters already fetched, so one fetched but unread is taken off. In
        // "1e+x" with x waiting, next_ is 4 and here is 3; an offset of -2 leads to index 1, the
        // 'e'.
        off_type here = static_cast<off_type>(next_) - (egptr() - gptr());
        next_ = static_cast<size_t>(here + off);
        // Dropping the get area makes the next read call underflow, which fetches from the new
        // next_.
        setg(nullptr, nullptr, nullptr);
        return pos_type(next_);
    }

private:
    std::string text_;
    size_t next_ = 0;
    char current_ = 0;
};

TEST(NumberText, ExponentWithoutDigitsIsGivenBackWhereTheBufferCannotPutBack) {
    oneCharBuffer buffer("1e+x");
    std::istream in(&buffer);
    double v = 0;
    ASSERT_TRUE(readNumber(in, &v));
    EXPECT_EQ(v, 1);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, "e+x");
}

TEST(NumberText, LongDigitRunsAreReadWhole) {
    std::string digits(300, '1');  // longer than the reader's first buffer
    std::istringstream in(digits + " z");
    double v;
    ASSERT_TRUE(readNumber(in, &v));
    EXPECT_EQ(v, numberFromText(digits.data(), digits.size()));
    // 300 ones are about 1.11e299, so the error is checked as a ratio.
    EXPECT_NEAR(v / 1.111111111111111e299, 1.0, 1e-15);
}

}  // namespace
