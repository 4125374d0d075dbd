// The program's input file and writeTextTo, across the array kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrayTestSupport.h"
#include "values/cComplexArray.h"
#include "values/numeric/inputReader.h"

namespace {
// An input source held in memory. lineText hands out a pointer into the stored strings together
// with a length, so the object has to outlive the reader that uses it.
class testLines : public cInputLines {
public:
    explicit testLines(std::vector<std::string> l) : lines(std::move(l)) {}
    int32_t lineCount() const override { return static_cast<int32_t>(lines.size()); }
    const char* lineText(int32_t line, int32_t* length) const override {
        *length = static_cast<int32_t>(lines[line].size());
        return lines[line].data();
    }
    std::vector<std::string> lines;
};
}  // namespace

TEST(arrayInput, ReadingStopsAtTheFirstMissingValue) {
    testLines text({"1 2", "x 3"});
    cInputReader in(&text);
    // Each reader is rewound to the start of its source before the first read.
    in.inputRewind();
    uint32_t d4[1] = {4};
    auto a = reals({9, 9, 9, 9});
    a->readInput(d4, &in);
    // The x is passed over and 3 is found behind it. Nothing is left for the fourth element, which
    // keeps its 9, and the end is noted in the reader.
    EXPECT_EQ(realsOf(a.get(), 4), (std::vector<double>{1, 2, 3, 9}));
    EXPECT_EQ(in.endOfInput, 1);

    // T is not taken as a value here. The digits 1, 0 and 7 fill three elements, with 7 stored as
    // 1, and the last two keep what they had.
    testLines digits({"T 1 0", "7"});
    cInputReader din(&digits);
    din.inputRewind();
    auto b = bools({0, 1, 1, 1, 1});
    uint32_t d5[1] = {5};
    b->readInput(d5, &din);
    EXPECT_EQ(bytesOf(b.get(), 5), (std::vector<int>{1, 0, 1, 1, 1}));

    // Numbers are taken in pairs, real before imaginary: 1 and 2 fill the first element, and 3
    // starts a second whose imaginary part is missing and stays 0.
    testLines pairs({"1 2 3"});
    cInputReader cin(&pairs);
    cin.inputRewind();
    int32_t st = 0;
    dataPtr c(cComplexArray::make(2, true, &st));
    uint32_t d2[1] = {2};
    c->readInput(d2, &cin);
    EXPECT_EQ(c->realAt(0), 1);
    EXPECT_EQ(c->imagAt(0), 2);
    EXPECT_EQ(c->realAt(1), 3);
    EXPECT_EQ(c->imagAt(1), 0);

    testLines words({"  alpha beta", "gamma"});
    cInputReader win(&words);
    win.inputRewind();
    auto s = stringArray(3);
    uint32_t d3[1] = {3};
    s->readInput(d3, &win);
    EXPECT_EQ(s->stringAt(0), "alpha");
    EXPECT_EQ(s->stringAt(1), "beta");
    EXPECT_EQ(s->stringAt(2), "gamma");
}

TEST(arrayFormat, WriteTextToAppliesTheOutputFormat) {
    auto target = oneString("x=");
    uint32_t d2[1] = {2};
    auto a = reals({1.5, 1e-20});
    // The text is appended, so "x=" stays in front. 1e-20 is smaller than the limit 1e-15 and is
    // written as zero; with a width of 0 a blank follows each number.
    a->writeTextTo(d2, target.get(), 3, 0, 0x1000, 1e-15);  // fixed, precision 3
    EXPECT_EQ(target->stringValue(), "x=1.500 0.000 ");
    auto b = reals({12345.678});
    uint32_t d1[1] = {1};
    auto t2 = oneString("");
    // "1.23e+04" has 8 characters, so two blanks fill the 10 columns, and no separating blank is
    // added after them.
    b->writeTextTo(d1, t2.get(), 2, 10, 0x0800 | 0x0002, 0);  // scientific, left in 10 columns
    EXPECT_EQ(t2->stringValue(), "1.23e+04  ");
    auto t3 = oneString("");
    bools({1, 0})->writeTextTo(d2, t3.get(), 4, 0, 0, 0);
    EXPECT_EQ(t3->stringValue(), "1 0 ");
}
