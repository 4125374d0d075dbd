/*
 * Checks the Boolean scalar: making it through the factory, storing and copying its byte, logic,
 * comparisons, parity and its text and binary forms. Null dimensions are passed throughout, and
 * element forms ignore their index. Most results are written into an object that already holds a
 * value, so what a call leaves unchanged matters as much as what it writes. Several steps reuse
 * one object and depend on the value left by the step before, so their order has to be kept.
 */
#include "values/cBool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "util/cTape.h"
#include "values/newData.h"
#include "values/runErrors.h"
#include "values/scalarTestSupport.h"

namespace {

TEST(CBool, FactoryReadsAndWrites) {
    int32_t status = 0;
    scalarPtr b(newData(cDataKind::boolean, nullptr, true, &status));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->boolValue(), 0);
    b->setTrue(nullptr);
    EXPECT_EQ(b->realValue(), 1.0);
    const uint8_t seven = 7;  // a write stores the byte it is given
    b->setBool(&seven);
    EXPECT_EQ(b->boolValue(), 7);
    // The copy keeps the raw 7 and does not reduce it to 1; index 5 is answered with the one value
    // there is.
    scalarPtr c(b->clone(nullptr, &status));
    EXPECT_EQ(c->boolAt(5), 7);
    EXPECT_TRUE(b->isPositiveAt(0));
    EXPECT_TRUE(b->isNonNegativeAt(0));
    EXPECT_FALSE(b->isNegativeAt(0));
    EXPECT_FALSE(b->isZeroAt(0));
    b->zero(nullptr);
    EXPECT_TRUE(b->isZeroAt(0));
    EXPECT_TRUE(b->isNonPositiveAt(0));
}

TEST(CBool, LogicAndComparisons) {
    auto t = boolOf(1), f = boolOf(0);
    auto b = boolOf(0);
    b->or_(t.get(), f.get(), nullptr, nullptr);
    EXPECT_EQ(b->boolValue(), 1);
    // b is 1 from the or above, and 1 xor 1 gives 0. The lines that follow build on each other in
    // the same way.
    b->xorAssign(t.get(), nullptr);
    EXPECT_EQ(b->boolValue(), 0);
    b->not_(nullptr);
    EXPECT_EQ(b->boolValue(), 1);
    b->andAssign(f.get(), nullptr);
    EXPECT_EQ(b->boolValue(), 0);
    b->notOf(f.get(), nullptr);
    EXPECT_EQ(b->boolValue(), 1);

    EXPECT_TRUE(t->greater(f.get()));
    EXPECT_FALSE(f->greaterEqual(t.get()));
    EXPECT_TRUE(f->lessAt(t.get(), 2));
    EXPECT_TRUE(t->contains(t.get(), nullptr));

    // Mask forms store a's comparison with b, whatever the operands' kind.
    auto nan = realOf(std::nan(""));
    // The temporaries made by realOf live until the end of the full statement, so their raw
    // pointers are good for the length of the call.
    b->lessMask(realOf(1).get(), realOf(2).get(), nullptr, nullptr);
    EXPECT_EQ(b->boolValue(), 1);
    // An unordered pair counts as equal here: NaN against 2 gives 1 for equal and 0 for not equal,
    // the opposite of the C++ operators.
    b->equalMask(nan.get(), realOf(2).get(), nullptr, nullptr);
    EXPECT_EQ(b->boolValue(), 1);
    b->notEqualMask(nan.get(), realOf(2).get(), nullptr, nullptr);
    EXPECT_EQ(b->boolValue(), 0);

    // The mask is 0 and onFalse selects such places, so the 1 of t is stored. In the next call
    // onTrue does not select a 0 mask, so b is not cleared and stays 1.
    b->assignMasked(t.get(), nullptr, f.get(), cMaskSelect::onFalse);
    EXPECT_EQ(b->boolValue(), 1);
    b->zeroMasked(nullptr, f.get(), cMaskSelect::onTrue);
    EXPECT_EQ(b->boolValue(), 1);
}

TEST(CBool, Parity) {
    struct parityCase {
        double y;
        int odd, even;
    };
    const parityCase cases[] = {
        {3.0, 1, 0}, {3.5, 0, 0}, {-3.0, 1, 0}, {0.0, 0, 1},
        {3e9, 0, 1},  // beyond 32 bits: the integer indefinite, which is even
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at 5, a value neither test can produce, so a result that was never written would
        // be noticed.
        auto b = boolOf(5);
        b->isOdd(realOf(c.y).get(), nullptr);
        EXPECT_EQ(b->boolValue(), c.odd) << c.y;
        b->isEven(realOf(c.y).get(), nullptr);
        EXPECT_EQ(b->boolValue(), c.even) << c.y;
    }
}

TEST(CBool, TextForms) {
    auto b = boolOf(0);
    // The 7 is stored as 1, unlike setBool, which keeps the byte as given.
    b->readText(nullptr, "flag 7");
    EXPECT_EQ(b->boolValue(), 1);
    b->readText(nullptr, "x0 then 0");  // the digit of a word does not count
    EXPECT_EQ(b->boolValue(), 0);
    b->setTrue(nullptr);
    // Text without a number leaves the value as it was.
    b->readText(nullptr, "none");
    EXPECT_EQ(b->boolValue(), 1);

    testString s("a 0 b 3");
    uint32_t pos = 0;
    b->readTextAt(nullptr, &s, &pos);
    EXPECT_EQ(b->boolValue(), 0);
    // The position moves to just behind the digit that was used: the 0 is at index 2, so the next
    // read starts at 3 and finds the 3 at index 6.
    EXPECT_EQ(pos, 3u);
    b->readTextAt(nullptr, &s, &pos);
    EXPECT_EQ(b->boolValue(), 1);
    EXPECT_EQ(pos, 7u);

    std::ostringstream out;
    boolOf(1)->writeText(nullptr, out, 0, 0);
    // With a width of 0 the letter is followed by a blank; with a width of 3 it is set to the
    // right and nothing follows. "T " and "  F" together make the expected text.
    boolOf(0)->writeText(nullptr, out, 3, 0);
    EXPECT_EQ(out.str(), "T   F");

    testString text("");
    boolOf(1)->writeTextTo(nullptr, &text, 6, 0, 0, 0);
    // Two columns, left-adjusted, give "0 ", which looks the same as the form with width 0 but
    // gets its blank from padding.
    boolOf(0)->writeTextTo(nullptr, &text, 6, 2, 0x2, 0);  // left-adjusted
    EXPECT_EQ(std::string(text.stringValue().data()), "1 0 ");
}

TEST(CBool, BinaryForm) {
    cTape tape;
    boolOf(1)->writeTape(nullptr, tape);
    boolOf(0)->writeTape(nullptr, tape);
    ASSERT_EQ(tape.position(), 2u);
    EXPECT_EQ(tape.buffer()[0], 1);
    EXPECT_EQ(tape.buffer()[1], 0);
    EXPECT_EQ(boolOf(0)->storedSize(nullptr), 1u);

    const uint8_t bytes[1] = {1};
    // This tape holds a single byte, so the first read uses it up and the second finds the end.
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(bytes), 1);
    auto b = boolOf(0);
    b->readTape(nullptr, in);
    EXPECT_EQ(b->boolValue(), 1);
    // Stores the 1 again, so that a second read which wrongly stored 0 would show.
    b->setBool(bytes + 0);
    b->readTape(nullptr, in);  // nothing left: unchanged
    EXPECT_EQ(b->boolValue(), 1);
}

}  // namespace
