/*
 * Checks the Boolean array through its storage, comparison masks, three-operand logic, sorting,
 * reductions, parity and its text and binary forms. Operands come from the list helpers or a
 * scalar; in the mask and logic calls the result goes into an array made beforehand, whose own
 * length decides how many elements are filled. An operand's dimensions are passed beside it, and
 * null dimensions go with a scalar. The last test ties the masks to the element-by-element
 * comparisons, so the two ways of comparing cannot drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "arrayTestSupport.h"
#include "util/cTape.h"
#include "values/cReal.h"

#include <limits>

TEST(cBoolArray, HasStorageOnlyWhileTheBlockExists) {
    auto a = bools({1, 0});
    uint32_t d[1] = {2};
    EXPECT_TRUE(a->hasStorage());
    // Releasing frees the block but not the object, which can still be asked for its value and
    // then answers 0.
    a->release(d);
    EXPECT_FALSE(a->hasStorage());
    EXPECT_EQ(a->boolValue(), 0);
}

TEST(cBoolArray, ComparisonMasksCountMissingElementsAsZero) {
    auto a = reals({1, 0});
    auto b = reals({0, 0, -1, 0});
    uint32_t da[1] = {2}, db[1] = {4};
    auto r = bools({0, 0, 0, 0});
    // The shorter a counts as 1, 0, 0, 0. At index 2 this compares 0 > -1 and gives 1, although a
    // has no such element.
    r->greaterMask(a.get(), b.get(), da, db);
    EXPECT_EQ(bytesOf(r.get(), 4), (std::vector<int>{1, 0, 1, 0}));
    // With the operands exchanged their dimensions must change places too; here the shorter array
    // is on the right.
    r->lessEqualMask(b.get(), a.get(), db, da);
    EXPECT_EQ(bytesOf(r.get(), 4), (std::vector<int>{1, 1, 1, 1}));
    r->equalMask(a.get(), b.get(), da, db);
    EXPECT_EQ(bytesOf(r.get(), 4), (std::vector<int>{0, 1, 0, 1}));
    // A scalar is compared with every element.
    auto two = testScalar::real(2);
    auto c = reals({1, 2, 3});
    uint32_t dc[1] = {3};
    auto r3 = bools({0, 0, 0});
    r3->lessMask(c.get(), two.get(), dc, nullptr);
    EXPECT_EQ(bytesOf(r3.get(), 3), (std::vector<int>{1, 0, 0}));
    // The same relation seen from the other side: 2 > x instead of x < 2. The scalar is now on the
    // left, so the null dimensions move with it and the mask stays the same.
    r3->greaterMask(two.get(), c.get(), nullptr, dc);
    EXPECT_EQ(bytesOf(r3.get(), 3), (std::vector<int>{1, 0, 0}));
}

TEST(cBoolArray, ThreeOperandLogicTable) {
    struct logicCase {
        const char* name;
        int op;  // 0 and, 1 or, 2 xor
        // For 0 or 1 the first operand is a scalar of that value and the list a stays empty.
        int scalar;  // -1: both arrays
        std::vector<int> a, b, want;
    };
    // The target has three elements. With a scalar, places beyond the end of b are expected to be
    // 0 even where the operation on a padded 0 would give 1, as in true or {0, 0}, which gives 1,
    // 1, 0. With two arrays the shorter one counts as 0 beyond its end, so {1} xor {1, 1, 0} gives
    // 0, 1, 0.
    const std::vector<logicCase> cases = {
        {"true and array", 0, 1, {}, {1, 0, 1}, {1, 0, 1}},
        {"false and array", 0, 0, {}, {1, 0, 1}, {0, 0, 0}},
        {"false xor array", 2, 0, {}, {1, 0}, {1, 0, 0}},
        {"true xor array", 2, 1, {}, {1, 0}, {0, 1, 0}},
        {"true or array", 1, 1, {}, {0, 0}, {1, 1, 0}},
        {"or unequal", 1, -1, {1, 0, 0}, {0, 1}, {1, 1, 0}},
        {"and unequal", 0, -1, {1, 1, 1}, {1, 0}, {1, 0, 0}},
        {"xor unequal", 2, -1, {1}, {1, 1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        int32_t st = 0;
        dataPtr r(cBoolArray::make(3, true, &st));
        dataPtr b(cBoolArray::make(static_cast<uint32_t>(c.b.size()), true, &st));
        for (uint32_t i = 0; i < c.b.size(); ++i) {
            uint8_t v = static_cast<uint8_t>(c.b[i]);
            b->setBoolAt(i, &v);
        }
        uint32_t db[1] = {static_cast<uint32_t>(c.b.size())};
        dataPtr a;
        uint32_t da[1] = {static_cast<uint32_t>(c.a.size())};
        if (c.scalar >= 0) {
            a = testScalar::boolean(static_cast<uint8_t>(c.scalar));
        } else {
            a.reset(cBoolArray::make(da[0], true, &st));
            for (uint32_t i = 0; i < c.a.size(); ++i) {
                uint8_t v = static_cast<uint8_t>(c.a[i]);
                a->setBoolAt(i, &v);
            }
        }
        // Null dimensions go with a scalar operand.
        const uint32_t* pa = c.scalar >= 0 ? nullptr : da;
        if (c.op == 0) r->and_(a.get(), b.get(), pa, db);
        if (c.op == 1) r->or_(a.get(), b.get(), pa, db);
        if (c.op == 2) r->xor_(a.get(), b.get(), pa, db);
        EXPECT_EQ(bytesOf(r.get(), 3), c.want) << c.name;
    }
}

TEST(cBoolArray, SortPositionsAndReductions) {
    uint32_t d4[1] = {4}, d3[1] = {3}, d2[1] = {2};
    auto a = bools({1, 0, 1, 0});
    a->sort(d4);
    EXPECT_EQ(bytesOf(a.get(), 4), (std::vector<int>{0, 0, 1, 1}));
    // Positions count from 0. With no 1 in the array, the largest value is 0 and position 0 is
    // given.
    EXPECT_EQ(bools({0, 0, 1})->locMax(d3), 2u);
    EXPECT_EQ(bools({0, 0})->locMax(d2), 0u);
    EXPECT_EQ(bools({1, 1, 0})->locMin(d3), 2u);
    auto r = testScalar::boolean(0);
    // Over Booleans the maximum asks whether some element is true and the minimum whether each one
    // is. r holds 1 when minInto starts, so the 0 must come from the array.
    bools({0, 1, 0})->maxInto(d3, r.get());
    EXPECT_EQ(r->boolValue(), 1);
    bools({1, 0, 1})->minInto(d3, r.get());
    EXPECT_EQ(r->boolValue(), 0);
    auto odd = bools({0, 0, 0, 0});
    auto xs = reals({3.0, 3.5, 3e9, -5});
    // 3.5 is neither odd nor even, so the two masks are not each other's opposite. The sign does
    // not matter: -5 is odd.
    odd->isOdd(xs.get(), d4);
    EXPECT_EQ(bytesOf(odd.get(), 4), (std::vector<int>{1, 0, 0, 1}));
    odd->isEven(xs.get(), d4);
    EXPECT_EQ(bytesOf(odd.get(), 4), (std::vector<int>{0, 0, 1, 0}));
}

TEST(cBoolArray, TextAndBinaryForms) {
    uint32_t d2[1] = {2}, d4[1] = {4};
    std::ostringstream os;
    bools({1, 0})->writeText(d2, os, 0, 0);
    EXPECT_EQ(os.str(), "T F ");
    auto a = bools({1, 1, 1, 1});
    // Three numbers for four elements: 7 becomes 1, and the last element turns from 1 to 0. This
    // differs from readInput, which leaves elements alone once the input has run out.
    a->readText(d4, "1, 0 and 7");
    EXPECT_EQ(bytesOf(a.get(), 4), (std::vector<int>{1, 0, 1, 0}));
    cTape tape(0);
    // The dimensions passed in decide how much is written, not the array's own length: two of the
    // three elements, one byte each.
    bools({1, 0, 1})->writeTape(d2, tape);
    ASSERT_EQ(tape.position(), 2u);
    EXPECT_EQ(tape.buffer()[0], 1);
    EXPECT_EQ(tape.buffer()[1], 0);
}

TEST(cBoolArray, MasksOfARealScalarAndArrayFollowTheElementForms) {
    int32_t st = 0;
    dataPtr two(cReal::make(2.0, &st));
    // The NaN makes the masks and the element forms show whether they treat unordered values
    // alike.
    auto xs = reals({1, 2, 3, std::numeric_limits<double>::quiet_NaN()});
    uint32_t d[1] = {4};
    using maskOp = void (cData::*)(const cData*, const cData*, const uint32_t*, const uint32_t*);
    using testOp = int32_t (cData::*)(const cData*, uint32_t) const;
    // Pairs each mask operation with the element comparison that defines its result, so no
    // expected values need to be written down.
    const std::pair<maskOp, testOp> ops[] = {
        {&cData::greaterMask, &cData::greaterAt}, {&cData::greaterEqualMask, &cData::greaterEqualAt},
        {&cData::lessMask, &cData::lessAt},       {&cData::lessEqualMask, &cData::lessEqualAt},
        {&cData::equalMask, &cData::equalAt},     {&cData::notEqualMask, &cData::notEqualAt},
    };
    for (const auto& [mask, test] : ops) {
        auto r = bools({0, 0, 0, 0});
        ((*r).*mask)(two.get(), xs.get(), nullptr, d);
        // The element form may return any nonzero number for true, so it is brought to 1 or 0
        // before it is compared with the stored byte.
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(r->boolAt(i), ((*two).*test)(xs.get(), i) ? 1 : 0) << i;
        ((*r).*mask)(xs.get(), two.get(), d, nullptr);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(r->boolAt(i), ((*xs).*test)(two.get(), i) ? 1 : 0) << i;
    }
}
