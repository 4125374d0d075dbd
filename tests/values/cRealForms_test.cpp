/*
 * Pins how a single real value is printed, parsed, searched for in strings and stored on a tape or
 * in a file. The dimension arguments are null throughout, since a scalar has none. Readers work
 * through their source in order, by a position the caller keeps or by the tape's or file's own,
 * and a read that finds too little leaves the value as it was. The file test closes its output
 * before opening the same path for reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cReal.h"
#include "values/runErrors.h"
#include "values/scalarTestSupport.h"

namespace {

std::string printed(double x, int32_t width, double tolerance) {
    std::ostringstream out;
    realOf(x)->writeText(nullptr, out, width, tolerance);
    return out.str();
}

TEST(CRealText, PrintRules) {
    struct printCase {
        double x;
        int32_t width;
        double tolerance;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Besides the noted rules, a tolerance of exactly 0.9 still applies, so 0.5 prints as 0; NaN
    // loses its sign, and six significant digits are kept.
    const printCase cases[] = {
        {1e-20, 0, 1e-15, "0 "},          // inside the zero tolerance
        {1e-20, 0, 1.0, "1e-20 "},        // the rule is off above 0.9
        {-1e-15, 0, 1e-15, "-1e-15 "},    // the bounds are exclusive
        {0.5, 0, 0.9, "0 "},
        {2.5, 6, 0, "   2.5"},            // a width gives no blank
        {-inf, 0, 0, "-inf "},
        {-std::numeric_limits<double>::quiet_NaN(), 0, 0, "nan "},
        {123456789.0, 0, 0, "1.23457e+08 "},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.x, c.width, c.tolerance), c.text) << c.x;

    testString s("x=");
    realOf(3.14159)->writeTextTo(nullptr, &s, 3, 0, 0, 0.0);
    // Appends to the text already there. The two blanks in the result have different sources: one
    // follows 3.14 because its width is 0, the other pads 0.000 to six characters.
    realOf(1e-30)->writeTextTo(nullptr, &s, 3, 6, 0x1000, 1e-20);  // fixed, width 6
    EXPECT_EQ(std::string(s.stringValue().data()), "x=3.14  0.000");
}

TEST(CRealText, ReadingText) {
    auto r = realOf(9);
    // Sign and exponent belong to the number: -12.5e1 is -125.
    r->readText(nullptr, "value: -12.5e1 and more");
    EXPECT_EQ(r->realValue(), -125.0);
    // Text without a number keeps the old value, unlike strToNum further down, which gives 0.
    r->readText(nullptr, "no number here");
    EXPECT_EQ(r->realValue(), -125.0);
    r->readText(nullptr, "x2 is a word, 7 is not");
    EXPECT_EQ(r->realValue(), 7.0);

    testString s("1.5 2.5");
    // Carries the reading place from call to call: 3 after the first number, then 7 once the blank
    // and the second number are consumed.
    uint32_t pos = 0;
    r->readTextAt(nullptr, &s, &pos);
    EXPECT_EQ(r->realValue(), 1.5);
    EXPECT_EQ(pos, 3u);
    r->readTextAt(nullptr, &s, &pos);
    EXPECT_EQ(r->realValue(), 2.5);
    EXPECT_EQ(pos, 7u);
    r->readTextAt(nullptr, &s, &pos);  // at the end: nothing read, nothing moved
    EXPECT_EQ(pos, 7u);

    testString number(" 42abc"), words("abc");
    r->strToNum(&number, nullptr);
    EXPECT_EQ(r->realValue(), 42.0);
    r->strToNum(&words, nullptr);
    EXPECT_EQ(r->realValue(), 0.0);
    // The leading blank counts, which makes six characters.
    r->strLength(&number, nullptr);
    EXPECT_EQ(r->realValue(), 6.0);
    testString hay("abcabc"), pat("ca"), missing("x"), start("ab");
    r->strPos(&hay, &pat, nullptr, nullptr);
    EXPECT_EQ(r->realValue(), 2.0);
    // Not found is -1, because 0 is a real position, as the match at the start shows.
    r->strPos(&hay, &missing, nullptr, nullptr);
    EXPECT_EQ(r->realValue(), -1.0);
    r->strPos(&hay, &start, nullptr, nullptr);
    EXPECT_EQ(r->realValue(), 0.0);

    testString out("");
    realOf(1e5)->numToStr(&out, nullptr);
    EXPECT_EQ(std::string(out.stringValue().data()), "100000");
    // The earlier text is replaced, not added to.
    realOf(1.5e-7)->numToStr(&out, nullptr);
    EXPECT_EQ(std::string(out.stringValue().data()), "1.5E-07");
}

TEST(CRealBinary, TapeBytesArePinned) {
    cTape tape;
    realOf(1.5)->writeTape(nullptr, tape);
    realOf(-2.0)->writeTape(nullptr, tape);
    ASSERT_EQ(tape.position(), 16u);
    // Literal bytes catch a change of layout that a write followed by a read would miss.
    const std::vector<uint8_t> expect = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0};
    EXPECT_EQ(std::vector<uint8_t>(tape.buffer(), tape.buffer() + 16), expect);
    EXPECT_EQ(realOf(0)->storedSize(nullptr), 8u);

    // Twelve bytes hold one whole value and half of another, so the second read must fail partway.
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(expect.data()), 12);
    auto r = realOf(0);
    r->readTape(nullptr, in);
    EXPECT_EQ(r->realValue(), 1.5);
    r->readTape(nullptr, in);  // only 4 bytes left: the value stays
    EXPECT_EQ(r->realValue(), 1.5);
    EXPECT_NE(in.status(), 0);
}

TEST(CRealBinary, FileForm) {
    const std::string path = ::testing::TempDir() + "creal_file_form.bin";
    {
        cFileStream f(path.c_str(), 'w');
        EXPECT_TRUE(realOf(0.1)->writeFile(nullptr, f));
        EXPECT_TRUE(f.close());
    }
    auto r = realOf(0);
    {
        cFileStream f(path.c_str(), 'r');
        EXPECT_TRUE(r->readFile(nullptr, f));
        EXPECT_EQ(r->realValue(), 0.1);
        // The file holds a single value, which the first read used up.
        EXPECT_FALSE(r->readFile(nullptr, f));  // short read sets the status
        EXPECT_EQ(r->realValue(), 0.1);
        EXPECT_FALSE(realOf(3)->writeFile(nullptr, f));  // a set status does nothing
        f.close();
    }
    // Comes after both blocks, when neither stream is open any more.
    std::remove(path.c_str());
}

}  // namespace
