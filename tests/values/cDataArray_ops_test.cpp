// Value operations over the tree: operands of unequal shapes, logic with a scalar, locating a
// value, and the text and binary forms with their separators.
#include <gtest/gtest.h>

#include <sstream>

#include "dataArrayFixture.h"
#include "util/cTape.h"

using dataArrayTest::array;

namespace {

// The receiver has the larger shape, 3 by 2. In the row b lacks, b counts as zero, so 5 and 6 pass
// through the sum unchanged.
TEST(cDataArrayOps, AddOfUnequalRowCountsCopiesTheLongerOperandsRows) {
    REQUIRE_LEAVES(typeNumeric);
    array a({3, 2}, typeNumeric), b({2, 2}, typeNumeric), r({3, 2}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6});
    b.fill({10, 20, 30, 40});
    r.value->add(a.value, b.value, a.d(), b.d());
    EXPECT_EQ(r.values(), (std::vector<double>{11, 22, 33, 44, 5, 6}));
    // b - a: the row only a has is 0 - a.
    r.value->sub(b.value, a.value, b.d(), a.d());
    EXPECT_EQ(r.values(), (std::vector<double>{9, 18, 27, 36, -5, -6}));
    // a / b: the extra row is a / 0; a ^ b: the extra row is a ^ 0 = 1.
    r.value->pow(a.value, b.value, a.d(), b.d());
    EXPECT_EQ(r.values()[4], 1.0);
    EXPECT_EQ(r.values()[5], 1.0);
}

TEST(cDataArrayOps, ScalarOperandServesEveryRow) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 3}, typeNumeric), r({2, 3}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6});
    int32_t status = 0;
    cData* two = newData(cDataKind::real, nullptr, true, &status);
    ASSERT_NE(two, nullptr);
    two->setReal(2.0);
    // The null dimension vector goes with the operand that has no shape; a.d() describes the other
    // one.
    r.value->mul(a.value, two, a.d(), nullptr);
    EXPECT_EQ(r.values(), (std::vector<double>{2, 4, 6, 8, 10, 12}));
    // Operand order counts: the first value is 2 - 1 = 1 and the last 2 - 6 = -4. addAssign then
    // works on these results, not on a.
    r.value->sub(two, a.value, nullptr, a.d());
    EXPECT_EQ(r.values(), (std::vector<double>{1, 0, -1, -2, -3, -4}));
    r.value->addAssign(two, r.d());
    EXPECT_EQ(r.values(), (std::vector<double>{3, 2, 1, 0, -1, -2}));
    two->destroy();
}

TEST(cDataArrayOps, ElementWiseOnRankThreeReachesEveryLeaf) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2, 2}, typeNumeric), b({2, 2, 2}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6, 7, 8});
    b.fill({8, 7, 6, 5, 4, 3, 2, 1});
    a.value->subAssign(b.value, a.d());
    EXPECT_EQ(a.values(), (std::vector<double>{-7, -5, -3, -1, 1, 3, 5, 7}));
    a.value->abs(a.d());
    EXPECT_EQ(a.values(), (std::vector<double>{7, 5, 3, 1, 1, 3, 5, 7}));
    EXPECT_FALSE(a.value->anyNegative(a.d()));
    // Entry 6 is the first value of the last leaf, [1][1][0], so anyNegative has to take in the
    // last leaf to find it.
    a.at(6) = -1;
    EXPECT_TRUE(a.value->anyNegative(a.d()));
    EXPECT_TRUE(a.value->isReal(a.d()));
}

TEST(cDataArrayOps, ComparisonMasksOfUnequalShapesCompareTheExtraRowWithZero) {
    REQUIRE_LEAVES(typeNumeric);
    REQUIRE_LEAVES(typeBool);
    array a({1, 2}, typeNumeric), b({2, 2}, typeNumeric), m({2, 2}, typeBool);
    a.fill({5, 5});
    b.fill({1, 9, -3, 0});
    // Row 0 compares 5 > 1 and 5 > 9; in row 1 a has no values, which gives 0 > -3 and 0 > 0. The
    // lessEqualMask result below is the exact complement.
    m.value->greaterMask(a.value, b.value, a.d(), b.d());
    EXPECT_EQ(m.bools(), (std::vector<int>{1, 0, 1, 0}));  // row 1: 0 > b
    m.value->lessEqualMask(a.value, b.value, a.d(), b.d());
    EXPECT_EQ(m.bools(), (std::vector<int>{0, 1, 0, 1}));  // row 1: 0 <= b
}

TEST(cDataArrayOps, LogicWithOneScalarOperand) {
    REQUIRE_LEAVES(typeBool);
    struct caseRow {
        const char* op;
        uint8_t scalar;
        std::vector<int> start;  // receiver before
        std::vector<int> expected;
    };
    // The operand v is 0, 1, 0, 1. Where the result copies or inverts v, the receiver starts with
    // values that differ from the expected ones once in each row, so a row left unwritten would
    // show.
    const caseRow cases[] = {
        {"and", 1, {1, 1, 1, 1}, {0, 1, 0, 1}},  // copies v
        {"and", 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"or", 1, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"or", 0, {1, 1, 1, 1}, {0, 1, 0, 1}},   // copies v
        {"xor", 1, {0, 0, 0, 0}, {1, 0, 1, 0}},  // not v
        {"xor", 0, {0, 0, 0, 0}, {0, 1, 0, 1}},
    };
    for (const caseRow& c : cases) {
        array v({2, 2}, typeBool), r({2, 2}, typeBool);
        for (uint32_t k = 0; k < 4; ++k) {
            v.boolRow(k / 2)[k % 2] = uint8_t(k % 2);
            r.boolRow(k / 2)[k % 2] = uint8_t(c.start[k]);
        }
        int32_t status = 0;
        const uint32_t one = 1;
        // s is an array of one element, but it goes into the operation with null dimensions and so
        // acts as a scalar.
        cData* s = newData(cDataKind::boolArray, &one, true, &status);
        s->setBool(&c.scalar);
        // "and" and "xor" take the scalar first and "or" takes it second, which covers both
        // operand positions. Converting op to std::string compares characters instead of
        // addresses.
        if (std::string(c.op) == "and") r.value->and_(s, v.value, nullptr, v.d());
        if (std::string(c.op) == "or") r.value->or_(v.value, s, v.d(), nullptr);
        if (std::string(c.op) == "xor") r.value->xor_(s, v.value, nullptr, v.d());
        EXPECT_EQ(r.bools(), c.expected) << c.op << " " << int(c.scalar);
        s->destroy();
    }
}

TEST(cDataArrayOps, StringOperationsReachEveryStringLeaf) {
    REQUIRE_LEAVES(typeString);
    REQUIRE_LEAVES(typeNumeric);
    array s({2, 2}, typeString), upper({2, 2}, typeString), lengths({2, 2}, typeNumeric);
    const char* texts[] = {"a", "bc", "def", ""};
    // Entry k goes to row k / 2, column k % 2, which puts "def" at row 1, column 0 and the empty
    // string last, with length 0.
    for (uint32_t k = 0; k < 4; ++k) s.value->elementValue(k / 2)->setStringAt(k % 2, cString(texts[k]));
    upper.value->strUpper(s.value, upper.d());
    lengths.value->strLength(s.value, lengths.d());
    EXPECT_EQ(upper.value->elementValue(1)->stringAt(0), "DEF");
    EXPECT_EQ(upper.value->elementValue(0)->stringAt(1), "BC");
    EXPECT_EQ(lengths.values(), (std::vector<double>{1, 2, 3, 0}));
    EXPECT_EQ(s.value->stringValue(), "a");  // the array as a whole reads its first element
}

TEST(cDataArrayOps, LocateGivesTheIndexVectorOrTheSizesWhenAbsent) {
    REQUIRE_LEAVES(typeNumeric);
    array a({3, 4}, typeNumeric);
    // The values 1 to 12 run row by row, so 7 is entry 6 = 1 * 4 + 2, at row 1, column 2.
    for (uint32_t k = 0; k < 12; ++k) a.at(k) = k + 1;
    int32_t status = 0;
    const uint32_t one = 1;
    cData* x = newData(cDataKind::realArray, &one, true, &status);
    x->setReal(7.0);
    // 99 is neither a valid index nor a size here, so an entry left unwritten would show.
    uint32_t index[2] = {99, 99};
    a.value->locateInto(a.d(), x, index);
    EXPECT_EQ(index[0], 1u);
    EXPECT_EQ(index[1], 2u);
    x->setReal(70.0);
    // 70 is absent, so the result is the sizes 3 and 4, each one past its last valid index; a
    // caller can tell from index[0] == 3 that nothing was found.
    a.value->locateInto(a.d(), x, index);
    EXPECT_EQ(index[0], 3u);
    EXPECT_EQ(index[1], 4u);
    x->destroy();
}

TEST(cDataArrayOps, WriteTextEndsEveryRowWithACarriageReturn) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2}, typeNumeric);
    a.fill({1, 2, 3, 4});
    std::ostringstream whole, row0, row1;
    a.value->writeText(a.d(), whole, 0, 0.0);
    // a.d() + 1 skips the row count, so the leaf sees only its own length. Building the expected
    // text from the rows' own output keeps number formatting out of this test.
    a.value->elementValue(0)->writeText(a.d() + 1, row0, 0, 0.0);
    a.value->elementValue(1)->writeText(a.d() + 1, row1, 0, 0.0);
    EXPECT_FALSE(row0.str().empty());
    EXPECT_EQ(whole.str(), row0.str() + "\r" + row1.str() + "\r");
}

TEST(cDataArrayOps, WriteTextToPutsOneBlankAfterEveryRow) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 1}, typeNumeric);
    a.fill({1, 2});
    int32_t status = 0;
    cData* text = newData(cDataKind::string, nullptr, true, &status);
    cData* row0 = newData(cDataKind::string, nullptr, true, &status);
    cData* row1 = newData(cDataKind::string, nullptr, true, &status);
    ASSERT_NE(row1, nullptr);
    a.value->writeTextTo(a.d(), text, 6, 0, 0, 0.0);
    a.value->elementValue(0)->writeTextTo(a.d() + 1, row0, 6, 0, 0, 0.0);
    a.value->elementValue(1)->writeTextTo(a.d() + 1, row1, 6, 0, 0, 0.0);
    EXPECT_FALSE(row0->stringValue().isNull());
    cString expected = row0->stringValue();
    expected.append(' ').append(row1->stringValue()).append(' ');
    EXPECT_EQ(text->stringValue(), expected);
    // A target without a string of its own is left alone.
    cData* number = newData(cDataKind::real, nullptr, true, &status);
    a.value->writeTextTo(a.d(), number, 6, 0, 0, 0.0);
    // The shared empty string must still be null, so the text did not land there.
    EXPECT_TRUE(cData::sharedEmptyString().isNull());
    for (cData* v : {text, row0, row1, number}) v->destroy();
}

TEST(cDataArrayOps, TapeFormIsTheLeavesInOrder) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2, 3}, typeNumeric), b({2, 2, 3}, typeNumeric);
    for (uint32_t k = 0; k < 12; ++k) a.at(k) = k * 1.5;
    // 2 * 2 * 3 doubles of 8 bytes make 96 bytes, with nothing added for shape or rows; the reader
    // has to supply the same dimensions.
    EXPECT_EQ(a.value->storedSize(a.d()), 96u);
    cTape tape(0);
    a.value->writeTape(a.d(), tape);
    ASSERT_EQ(tape.status(), 0);
    EXPECT_EQ(tape.position(), 96u);
    cTape back = cTape::cTapeOnBuffer(static_cast<const void*>(tape.buffer()), tape.position());
    b.value->readTape(b.d(), back);
    EXPECT_EQ(back.status(), 0);
    EXPECT_EQ(b.values(), a.values());
}

}  // namespace
