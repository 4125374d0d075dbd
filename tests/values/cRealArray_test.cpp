/*
 * Pins the behaviour of real arrays: arithmetic with arrays and scalars, masked assignment,
 * searching, reductions, sorting, text, resizing and the binary form. Lengths travel in
 * one-element dimension arrays beside the data, and a null one marks a scalar operand. The
 * arithmetic cases form a table whose rows go through run, which picks the member function, and
 * are compared exactly. Tests that make allocation fail switch the failure on just before the call
 * and off right after it, because the setting outlasts the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "arrayTestSupport.h"
#include "platform/heap.h"
#include "util/cTape.h"
#include "values/runErrors.h"

namespace {
const double inf = std::numeric_limits<double>::infinity();
const double qnan = std::numeric_limits<double>::quiet_NaN();

enum class binOp { add, sub, mul, div, mod, pow, atan2 };

// r receives the result and a and b are the operands. da and db belong to a and b in that order,
// and either is null when its operand is a scalar.
void run(binOp op, cData* r, const cData* a, const cData* b, const uint32_t* da, const uint32_t* db) {
    switch (op) {
        case binOp::add: r->add(a, b, da, db); break;
        case binOp::sub: r->sub(a, b, da, db); break;
        case binOp::mul: r->mul(a, b, da, db); break;
        case binOp::div: r->div(a, b, da, db); break;
        case binOp::mod: r->mod(a, b, da, db); break;
        case binOp::pow: r->pow(a, b, da, db); break;
        case binOp::atan2: r->atan2Of(a, b, da, db); break;
    }
}

// An empty vector means a scalar, so a row of this table cannot describe an array of length zero.
struct binCase {
    const char* name;
    binOp op;
    std::vector<double> a;  // empty: scalar a = as
    double as;
    std::vector<double> b;
    double bs;
    // Its length also sets the length of the result array.
    std::vector<double> expected;  // on a fresh (zero) result
};

dataPtr fromVector(const std::vector<double>& xs) {
    int32_t st = 0;
    dataPtr d(cRealArray::make(static_cast<uint32_t>(xs.size()), true, &st));
    for (uint32_t i = 0; i < xs.size(); ++i) d->setRealAt(i, &xs[i]);
    return d;
}
}  // namespace

TEST(cRealArray, ThreeOperandArithmeticOverUnequalLengths) {
    // Taken from the library instead of written as a number, so the expectation follows whatever
    // pow gives for 0 to the power 0.
    const double p00 = std::pow(0.0, 0.0);
    // Past the end of the shorter operand the missing element counts as 0 in most rows: 1 and {1,
    // 2, 3} subtract to 0, -2, -3, dividing 2 by nothing gives infinity, and 3 to a missing
    // exponent gives 1. A product writes no tail at all, so its zeros are those the result started
    // with.
    const std::vector<binCase> cases = {
        {"add a longer", binOp::add, {1, 2, 3}, 0, {10}, 0, {11, 2, 3}},
        {"add b longer", binOp::add, {1}, 0, {1, 2, 3}, 0, {2, 2, 3}},
        {"sub b longer", binOp::sub, {1}, 0, {1, 2, 3}, 0, {0, -2, -3}},
        {"sub a longer", binOp::sub, {5, 6}, 0, {1}, 0, {4, 6}},
        {"mul tail unwritten", binOp::mul, {1, 2, 3}, 0, {2}, 0, {2, 0, 0}},
        {"div a longer", binOp::div, {1, 2}, 0, {2}, 0, {0.5, inf}},
        {"div b longer", binOp::div, {4}, 0, {2, 8}, 0, {2, 0}},
        {"mod", binOp::mod, {7, 8}, 0, {4}, 0, {3, 0}},
        {"pow a longer", binOp::pow, {2, 0, 3}, 0, {3}, 0, {8, p00, 1}},
        {"pow scalar zero base", binOp::pow, {}, 0, {1, 2}, 0, {0, 0}},
        {"pow scalar zero exponent", binOp::pow, {0, 5}, 0, {}, 0, {p00, 1}},
        {"pow scalar base", binOp::pow, {}, 2, {1, 3}, 0, {2, 8}},
        {"scalar minus array", binOp::sub, {}, 10, {1, 2}, 0, {9, 8}},
        {"array over scalar", binOp::div, {1, 2}, 0, {}, 4, {0.25, 0.5}},
        {"atan2 a longer", binOp::atan2, {1, 1, 0}, 0, {1}, 0, {std::atan2(1, 1), M_PI / 2, 0}},
        {"atan2 scalar zero", binOp::atan2, {}, 0, {1, 2}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        dataPtr a = c.a.empty() ? testScalar::real(c.as) : fromVector(c.a);
        dataPtr b = c.b.empty() ? testScalar::real(c.bs) : fromVector(c.b);
        uint32_t da[1] = {static_cast<uint32_t>(c.a.size())}, db[1] = {static_cast<uint32_t>(c.b.size())};
        // Starts as zeros, so an element the operation leaves alone reads 0 in the comparison.
        dataPtr r = fromVector(std::vector<double>(c.expected.size(), 0.0));
        run(c.op, r.get(), a.get(), b.get(), c.a.empty() ? nullptr : da, c.b.empty() ? nullptr : db);
        // Exact comparison works for infinity, but a NaN would never equal itself, so no row may
        // expect one.
        EXPECT_EQ(realsOf(r.get(), static_cast<uint32_t>(c.expected.size())), c.expected) << c.name;
    }
}

TEST(cRealArray, InPlaceArithmeticTakesAnArrayOrAScalar) {
    auto x = reals({1, 2, 3});
    uint32_t d[1] = {3};
    auto y = reals({10, 20, 30});
    // The steps build on each other: the sums 11, 22, 33 are doubled to 22, 44, 66, and then the
    // Booleans take 1 from the first and last.
    x->addAssign(y.get(), d);
    EXPECT_EQ(realsOf(x.get(), 3), (std::vector<double>{11, 22, 33}));
    auto two = testScalar::real(2);
    x->mulAssign(two.get(), d);
    EXPECT_EQ(realsOf(x.get(), 3), (std::vector<double>{22, 44, 66}));
    // A Boolean array operand reads as 0.0 and 1.0 element by element.
    auto m = bools({1, 0, 1});
    x->subAssign(m.get(), d);
    EXPECT_EQ(realsOf(x.get(), 3), (std::vector<double>{21, 44, 65}));
}

TEST(cRealArray, MaskedAssignmentAndZeroFollowTheSelector) {
    uint32_t d[1] = {4};
    auto mask = bools({1, 0, 1, 0});
    auto src = reals({10, 20, 30, 40});
    auto x = reals({1, 2, 3, 4});
    // The mask selects elements 0 and 2. With onFalse the same mask selects 1 and 3, which is
    // where the scalar 7 goes next.
    x->assignMasked(src.get(), d, mask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(realsOf(x.get(), 4), (std::vector<double>{10, 2, 30, 4}));
    auto seven = testScalar::real(7);
    x->assignMasked(seven.get(), d, mask.get(), cMaskSelect::onFalse);
    EXPECT_EQ(realsOf(x.get(), 4), (std::vector<double>{10, 7, 30, 7}));
    x->zeroMasked(d, mask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(realsOf(x.get(), 4), (std::vector<double>{0, 7, 0, 7}));
    // A mask without a Boolean block does nothing.
    auto scalarMask = testScalar::boolean(1);
    x->assignMasked(src.get(), d, scalarMask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(realsOf(x.get(), 4), (std::vector<double>{0, 7, 0, 7}));
    // Ranged: a scalar sets only the start element, and only where the mask selects it.
    x->assignRange(1, seven.get(), 3, mask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(x->realAt(1), 7);
    // Starts at element 2 of the target but at the beginning of the source, so 10 and 20 are
    // copied, not 30 and 40. A null mask leaves no element out.
    x->assignRange(2, src.get(), 2, nullptr, cMaskSelect::onTrue);
    EXPECT_EQ(realsOf(x.get(), 4), (std::vector<double>{0, 7, 10, 20}));
}

TEST(cRealArray, LocateAndIndicesOfTrue) {
    uint32_t d2[1] = {2};
    auto one = testScalar::real(1.0), zero = testScalar::real(0.0);
    // The second value is the next double above 1.0. It must not match, since comparison is exact,
    // and the answer for not found is the length, here 2.
    auto a = reals({0.5, 1.0000000000000002});
    EXPECT_EQ(a->locate(d2, one.get()), 2u);
    // Minus zero equals zero in the comparison, so element 1 is the match.
    auto b = reals({3, -0.0});
    // 99 is no possible index here, so a position that was never written would show.
    uint32_t where = 99;
    EXPECT_EQ(b->locateInto(d2, zero.get(), &where), 1u);
    EXPECT_EQ(where, 1u);

    uint32_t d4[1] = {4};
    auto idx = reals({9, 9, 9, 9});
    auto mask = bools({0, 1, 0, 1});
    // The array is overwritten from the front with the selected positions, and the dimension
    // shrinks from 4 to 2. Elements past the new length are no longer part of the result.
    idx->indicesOfTrue(d4, mask.get());
    EXPECT_EQ(d4[0], 2u);
    EXPECT_EQ(realsOf(idx.get(), 2), (std::vector<double>{1, 3}));
    uint32_t d3[1] = {3};
    auto none = bools({0, 0, 0});
    auto idx2 = reals({1, 2, 3});
    idx2->indicesOfTrue(d3, none.get());
    // With nothing selected the length becomes 0.
    EXPECT_EQ(d3[0], 0u);
}

TEST(cRealArray, ReductionsAndPositions) {
    uint32_t d[1] = {2};
    auto a = reals({1, 2});
    // The result's old value takes part: the maximum of 10, 1 and 2 stays 10, and the sum is 10 +
    // 1 + 2 = 13.
    auto r = testScalar::real(10);
    a->maxInto(d, r.get());
    EXPECT_EQ(r->realValue(), 10);
    a->sumInto(d, r.get());
    EXPECT_EQ(r->realValue(), 13);
    uint32_t d4[1] = {4};
    auto b = reals({3, 7, 7, 1});
    // 7 stands at positions 1 and 2, and the first one is reported.
    EXPECT_EQ(b->locMax(d4), 1u);
    EXPECT_EQ(b->locMin(d4), 3u);
    double lo = 0, hi = 0;
    b->minMax(d4, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 7);
}

TEST(cRealArray, SwapHalvesKeepsAnOddMiddle) {
    uint32_t d5[1] = {5}, d4[1] = {4};
    auto a = reals({1, 2, 3, 4, 5});
    a->swapHalves(d5);
    // Halves of 5 / 2 = 2 elements change places around the middle 3. With an even length there is
    // no middle and the halves simply swap.
    EXPECT_EQ(realsOf(a.get(), 5), (std::vector<double>{4, 5, 3, 1, 2}));
    auto b = reals({1, 2, 3, 4});
    b->swapHalves(d4);
    EXPECT_EQ(realsOf(b.get(), 4), (std::vector<double>{3, 4, 1, 2}));
    auto c = reals({0, 0, 0, 0, 0});
    auto src = reals({1, 2, 3, 4, 5});
    // The form that reads from another array must give the same order as the one in place.
    c->swapHalvesOf(src.get(), d5);
    EXPECT_EQ(realsOf(c.get(), 5), (std::vector<double>{4, 5, 3, 1, 2}));
}

TEST(cRealArray, SortPutsNanLastAndOrdersTheRest) {
    uint32_t d3[1] = {3};
    // Every ordering comparison with NaN is false, so a plain less-than sort would have no defined
    // place for it.
    auto a = reals({3, qnan, 1});
    a->sort(d3);
    EXPECT_EQ(a->realAt(0), 1);
    EXPECT_EQ(a->realAt(1), 3);
    EXPECT_TRUE(std::isnan(a->realAt(2)));

    // Large enough for the radix path: mixed signs, zeros, infinities, subnormals and NaN.
    std::mt19937_64 gen(7);
    // The generator has a fixed seed, so a failure can be repeated with the same data.
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<double> xs(20000);
    for (auto& x : xs) x = u(gen);
    xs[5] = qnan;
    xs[6] = -inf;
    xs[7] = inf;
    xs[8] = -0.0;
    xs[9] = 0.0;
    xs[10] = 4.9e-324;
    // A NaN with the sign bit set. Ordered by bit pattern alone it would land among the negative
    // numbers, but it belongs at the end with the other one.
    xs[11] = -qnan;
    dataPtr big = fromVector(xs);
    uint32_t dn[1] = {static_cast<uint32_t>(xs.size())};
    big->sort(dn);
    std::vector<double> want(xs);
    // NaN breaks the strict ordering std::sort requires, so the reference moves them to the back
    // and sorts just the rest.
    auto end = std::partition(want.begin(), want.end(), [](double x) { return !std::isnan(x); });
    std::sort(want.begin(), end);
    // Stops before the two NaN, which equal nothing and are tested separately. The two zeros
    // compare equal, so their order between themselves is not pinned.
    for (uint32_t i = 0; i + 2 < xs.size(); ++i) EXPECT_EQ(big->realAt(i), want[i]) << i;
    EXPECT_TRUE(std::isnan(big->realAt(dn[0] - 1)));
    EXPECT_TRUE(std::isnan(big->realAt(dn[0] - 2)));
}

TEST(cRealArray, DomainTestsAndMagnitude) {
    uint32_t d[1] = {1};
    // Minus zero is not below zero but does count as not positive.
    auto a = reals({-0.0});
    EXPECT_FALSE(a->anyNegative(d));
    EXPECT_TRUE(a->anyNonPositive(d));
    a->abs(d);
    // Looks at the sign bit because -0.0 == 0.0 would hold even if abs had changed nothing.
    EXPECT_FALSE(std::signbit(a->realAt(0)));
    auto n = reals({qnan});
    // NaN counts as outside the unit range and not as inside it, so a domain test reports it.
    EXPECT_TRUE(n->anyOutsideUnit(d));
    EXPECT_FALSE(n->anyInsideClosedUnit(d));
    // With length 0 there is nothing to find, though the block still holds the NaN.
    uint32_t d0[1] = {0};
    EXPECT_FALSE(n->anyOutsideUnit(d0));
}

TEST(cRealArray, FactorialGoesOnAfterAStatus) {
    uint32_t d[1] = {4};
    auto a = reals({5, -3, 171, 0});
    int32_t st = 0;
    a->factorial(d, &st);
    // -3 has no factorial and 171! is beyond the largest double, so both become 0, yet the last
    // element is still worked out: 0! = 1.
    EXPECT_EQ(realsOf(a.get(), 4), (std::vector<double>{120, 0, 0, 1}));
    EXPECT_EQ(st, errOverflow);  // the last status set wins
}

TEST(cRealArray, TextFormsReadNumbersAmongWords) {
    uint32_t d[1] = {3};
    // Filled with sevens so the last element shows that places without a number are set to 0. The
    // 1 in x1 belongs to a word and is skipped.
    auto a = reals({7, 7, 7});
    a->readText(d, "x1 = 1, then 2");
    EXPECT_EQ(realsOf(a.get(), 3), (std::vector<double>{1, 2, 0}));

    std::ostringstream os;
    auto b = reals({1.5, 1e-20, -2});
    // 1e-20 is within the tolerance of 1e-15 and prints as 0. With width 0 a blank follows each
    // number, the last included.
    b->writeText(d, os, 0, 1e-15);
    EXPECT_EQ(os.str(), "1.5 0 -2 ");
}

TEST(cRealArray, ResizeKeepsThePrefixAndFailsCleanly) {
    auto a = reals({1, 2, 3});
    uint32_t d3[1] = {3}, d5[1] = {5}, d1[1] = {1};
    int32_t st = 0;
    // The first dimension is the old length, the second the new one; added elements start at 0.
    a->resize(d3, d5, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(realsOf(a.get(), 5), (std::vector<double>{1, 2, 3, 0, 0}));
    heapFailAfter(0);
    uint32_t d9[1] = {9};
    a->resize(d5, d9, &st);
    heapFailAfter(-1);
    EXPECT_EQ(st, errMemory);
    // A failed growth leaves all five elements in place, so the old block may not be given up
    // before the new one is there.
    EXPECT_EQ(realsOf(a.get(), 5), (std::vector<double>{1, 2, 3, 0, 0}));
    st = 0;
    a->resize(d5, d1, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(a->realAt(0), 1);

    heapFailAfter(1);  // the object, then not its block
    int32_t st2 = 0;
    cData* c = a->clone(d3, &st2);
    heapFailAfter(-1);
    // A copy whose block could not be had is not handed out half made: the caller gets null and
    // the status.
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(st2, errMemory);
}

TEST(cRealArray, BinaryFormIsLittleEndianDoublesInOrder) {
    auto a = reals({1.0, -2.5});
    uint32_t d[1] = {2};
    EXPECT_EQ(a->storedSize(d), 16u);
    cTape tape(0);
    a->writeTape(d, tape);
    ASSERT_EQ(tape.position(), 16u);
    // Bytes are written out because a round trip alone would still pass if writing and reading
    // changed their layout together.
    const uint8_t want[16] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0x04, 0xc0};
    EXPECT_EQ(0, std::memcmp(tape.buffer(), want, 16));
    // Starts at zeros, so the values compared below can only have come from the tape.
    auto back = reals({0, 0});
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(tape.buffer()), 16);
    back->readTape(d, in);
    EXPECT_EQ(realsOf(back.get(), 2), (std::vector<double>{1.0, -2.5}));
}
