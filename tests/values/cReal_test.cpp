/*
 * Checks how a real scalar behaves as a value, from creation and comparison to rounding,
 * arithmetic, masks and random numbers. Many tests run a table of inputs against results written
 * out by hand, with signed zeros, denormals, NaN and infinities among them. Several of these
 * results differ from ordinary double behaviour, so the tables must not be adjusted to match what
 * the plain C++ operators give. In-place methods overwrite the value they read, so tests that run
 * several of them on one input set it again in between.
 */
#include "values/cReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/newData.h"
#include "values/randomGenerator.h"
#include "values/runErrors.h"
#include "values/scalarTestSupport.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
// The negative number closest to zero: the sign bit and the lowest mantissa bit are set, so its
// upper half is the same as that of -0.0.
const double tinyNegative = -std::numeric_limits<double>::denorm_min();

TEST(CReal, MadeByTheFactoryAndCloned) {
    int32_t status = 0;
    scalarPtr r(newData(cDataKind::real, nullptr, true, &status));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->realValue(), 0.0);
    r->setReal(2.5);
    // A clone carries the value over, while newLike gives a value of the same kind that starts at
    // 0.
    scalarPtr c(r->clone(nullptr, &status));
    EXPECT_EQ(c->realValue(), 2.5);
    EXPECT_EQ(*static_cast<double*>(c->storageAddress()), 2.5);
    scalarPtr fresh(r->newLike(nullptr, &status));
    EXPECT_EQ(fresh->realValue(), 0.0);
    EXPECT_EQ(status, 0);

    // From here the next allocation fails. The clone must come back null with errMemory and the
    // source must keep its 2.5. The call with -1 ends the forced failure and has to follow at
    // once, or later allocations would be hit as well.
    heapFailAfter(0);
    EXPECT_EQ(r->clone(nullptr, &status), nullptr);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    EXPECT_EQ(r->realValue(), 2.5);
}

// The interpreter's hot paths take a value for a real scalar only when of() says so: every real,
// however made, and nothing of another kind.
TEST(CReal, OfKnowsRealsFromEveryOtherKind) {
    int32_t status = 0;
    scalarPtr made = realOf(1.5);
    scalarPtr fresh(newData(cDataKind::real, nullptr, true, &status));
    scalarPtr copy(made->clone(nullptr, &status));
    for (cData* r : {made.get(), fresh.get(), copy.get()}) EXPECT_EQ(cReal::of(r), r);
    // One dimension vector serves scalar and array kinds alike, so the loop needs no case for each
    // kind.
    const uint32_t two[1] = {2};
    for (cDataKind kind : {cDataKind::boolean, cDataKind::complex, cDataKind::string, cDataKind::realArray,
                           cDataKind::boolArray, cDataKind::complexArray, cDataKind::stringArray}) {
        scalarPtr other(newData(kind, two, true, &status));
        ASSERT_NE(other, nullptr) << int(kind);
        EXPECT_EQ(cReal::of(other.get()), nullptr) << int(kind);
    }
    EXPECT_EQ(cReal::of(nullptr), nullptr);
    EXPECT_EQ(status, 0);
}

TEST(CReal, SignTestsByUpperBits) {
    struct signCase {
        double x;
        int positive, nonNegative, negative, nonPositive, zero;
    };
    // The expected values follow from the upper half of the double. For 0.0 it is all zeros. For
    // -0.0 only the sign bit is set, which makes it negative and not zero. The smallest positive
    // denormal has its single bit in the lower half, so its upper half looks like 0.0 and it
    // counts as zero.
    const signCase cases[] = {
        {1.5, 1, 1, 0, 0, 0},
        {-1.5, 0, 0, 1, 1, 0},
        {0.0, 0, 1, 0, 1, 1},
        {-0.0, 0, 0, 1, 1, 0},            // -0.0 is negative, not zero
        {tinyNegative, 0, 0, 1, 1, 0},
        {std::numeric_limits<double>::denorm_min(), 0, 1, 0, 1, 1},  // too small for the upper bits
    };
    for (const auto& c : cases) {
        auto r = realOf(c.x);
        // Any nonzero result counts as true, so each one is reduced to 0 or 1 before it is
        // compared with the table.
        EXPECT_EQ(r->isPositiveAt(0) != 0, c.positive) << c.x;
        EXPECT_EQ(r->isNonNegativeAt(0) != 0, c.nonNegative) << c.x;
        EXPECT_EQ(r->isNegativeAt(0) != 0, c.negative) << c.x;
        EXPECT_EQ(r->isNonPositiveAt(0) != 0, c.nonPositive) << c.x;
        EXPECT_EQ(r->isZeroAt(0) != 0, c.zero) << c.x;
        EXPECT_EQ(r->isNonZeroAt(0) != 0, !c.zero) << c.x;
    }
}

// A NaN on either side makes >, >= and = true and <, <= and <> false; infinities and signed
// zeros order as numbers.
TEST(CReal, ComparisonsWithNaNAndInfinities) {
    struct orderCase {
        double a, b;
        int gt, ge, lt, le, eq, ne;
    };
    const orderCase cases[] = {
        {1, 2, 0, 0, 1, 1, 0, 1},
        {2, 1, 1, 1, 0, 0, 0, 1},
        {2, 2, 0, 1, 0, 1, 1, 0},
        {0.0, -0.0, 0, 1, 0, 1, 1, 0},
        {inf, 1e308, 1, 1, 0, 0, 0, 1},
        {-inf, -inf, 0, 1, 0, 1, 1, 0},
        {nan, 1, 1, 1, 0, 0, 1, 0},
        {1, nan, 1, 1, 0, 0, 1, 0},
        {nan, nan, 1, 1, 0, 0, 1, 0},
        {nan, inf, 1, 1, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // Here the result itself is compared, so the functions must give exactly 0 or 1.
        EXPECT_EQ(realOrder::gt(c.a, c.b), c.gt) << c.a << " " << c.b;
        EXPECT_EQ(realOrder::ge(c.a, c.b), c.ge) << c.a << " " << c.b;
        EXPECT_EQ(realOrder::lt(c.a, c.b), c.lt) << c.a << " " << c.b;
        EXPECT_EQ(realOrder::le(c.a, c.b), c.le) << c.a << " " << c.b;
        EXPECT_EQ(realOrder::eq(c.a, c.b), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(realOrder::ne(c.a, c.b), c.ne) << c.a << " " << c.b;
    }
}

TEST(CReal, AbsSignPhase) {
    struct partCase {
        double x, abs, sign, phase;
    };
    // The tiny negative number is handled like -0.0: abs and sign hand it back unchanged, sign bit
    // included, and its phase is 0 and not pi.
    const partCase cases[] = {
        {-2.0, 2.0, -1.0, std::numbers::pi},
        {3.0, 3.0, 1.0, 0.0},
        {0.0, 0.0, 0.0, 0.0},
        {-0.0, -0.0, -0.0, 0.0},  // -0.0 stays, and has no phase
        {tinyNegative, tinyNegative, tinyNegative, 0.0},
    };
    for (const auto& c : cases) {
        auto r = realOf(c.x);
        r->abs(nullptr);
        // Bit patterns are compared because -0.0 == 0.0 holds for doubles, so a plain comparison
        // would miss a lost sign bit.
        EXPECT_EQ(std::bit_cast<uint64_t>(r->realValue()), std::bit_cast<uint64_t>(c.abs)) << c.x;
        // abs has replaced the input, so it is put back here, and again before phase.
        r->setReal(c.x);
        r->sign(nullptr);
        EXPECT_EQ(std::bit_cast<uint64_t>(r->realValue()), std::bit_cast<uint64_t>(c.sign)) << c.x;
        r->setReal(c.x);
        r->phase(nullptr);
        EXPECT_EQ(r->realValue(), c.phase) << c.x;
    }
    auto r = realOf(5.0);
    // The sign of NaN is expected to be -1, not NaN.
    r->signOf(realOf(nan).get(), nullptr);
    EXPECT_EQ(r->realValue(), -1.0);
    r->signOf(realOf(0.0).get(), nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(r->realValue()), 0u);  // a zero's sign is that zero, whatever r held
    r->signOf(realOf(7.0).get(), nullptr);
    EXPECT_EQ(r->realValue(), 1.0);
}

TEST(CReal, ComparisonsWithNaN) {
    // With NaN on either side >, >= and == (and membership) hold; <, <= and != do not.
    for (auto [a, b] : {std::pair{nan, 1.0}, std::pair{1.0, nan}, std::pair{nan, nan}}) {
        auto x = realOf(a), y = realOf(b);
        EXPECT_TRUE(x->greater(y.get()));
        EXPECT_TRUE(x->greaterEqual(y.get()));
        EXPECT_TRUE(x->equal(y.get()));
        EXPECT_TRUE(x->contains(y.get(), nullptr));
        EXPECT_FALSE(x->less(y.get()));
        EXPECT_FALSE(x->lessEqual(y.get()));
        EXPECT_FALSE(x->notEqual(y.get()));
        // A scalar has one value and answers for any index, so element 3 compares just as element
        // 0 does.
        EXPECT_TRUE(x->greaterAt(y.get(), 3));
        EXPECT_FALSE(x->notEqualAt(y.get(), 3));
    }
    auto one = realOf(1.0), two = realOf(2.0);
    EXPECT_FALSE(one->greater(two.get()));
    EXPECT_FALSE(one->equal(two.get()));
    EXPECT_TRUE(one->notEqual(two.get()));
    EXPECT_TRUE(one->lessEqual(two.get()));
    EXPECT_TRUE(one->lessAt(two.get(), 0));
}

TEST(CReal, Factorial) {
    struct factCase {
        double x, result;
        int32_t status;
    };
    // Results up to 20! are compared exactly. 20! is about 2^61 but divisible by 2^18, so it fits
    // the 53-bit mantissa without rounding. 171! is about 1.24e309, above the largest double, so
    // it must report overflow. Each failing input stores 0 along with its status.
    const factCase cases[] = {
        {0.0, 1.0, 0},
        {-0.0, 1.0, 0},
        {1.0, 1.0, 0},
        {12.0, 479001600.0, 0},
        {13.0, 6227020800.0, 0},
        {20.0, 2432902008176640000.0, 0},
        {171.0, 0.0, errOverflow},
        {-3.0, 0.0, errNumeric},
        {inf, 0.0, errOverflow},
    };
    for (const auto& c : cases) {
        auto r = realOf(c.x);
        int32_t status = 0;
        r->factorial(nullptr, &status);
        EXPECT_EQ(r->realValue(), c.result) << c.x;
        EXPECT_EQ(status, c.status) << c.x;
    }
    auto r = realOf(0.0);
    int32_t status = 0;
    r->factorialOf(realOf(170.0).get(), nullptr, &status);
    // The tolerance is absolute but tiny beside the value: 1e293 against 7.26e306 is a relative
    // error of about 1.4e-14.
    EXPECT_NEAR(r->realValue(), 7.257415615307994e306, 1e293);
    // Non-integers are accepted and follow the gamma function: 0.5! is gamma(1.5), which is
    // sqrt(pi) / 2.
    r->factorialOf(realOf(0.5).get(), nullptr, &status);
    EXPECT_NEAR(r->realValue(), std::sqrt(std::numbers::pi) / 2, 1e-14);
    EXPECT_EQ(status, 0);
}

TEST(CReal, RoundingToAStep) {
    struct roundCase {
        // A pointer to a member of the base class, so that one loop can drive round, trunc, floor
        // and ceil.
        void (cData::*op)(const uint32_t*, double);
        double x, step, result;
    };
    // Halves round towards plus infinity, as floor(x / step + 0.5) * step does: 2.5 gives 3 but
    // -2.5 gives -2, and 7.5 with step 5 gives floor(2.0) * 5 = 10. trunc goes towards zero
    // instead: -17 / 5 is -3.4, cut to -3, which gives -15.
    const roundCase cases[] = {
        {&cData::round, 2.5, 1, 3},    {&cData::round, -2.5, 1, -2}, {&cData::round, 7, 5, 5},
        {&cData::round, 7.5, 5, 10},   {&cData::trunc, -2.7, 1, -2}, {&cData::floor, -2.5, 1, -3},
        {&cData::ceil, 2.1, 1, 3},     {&cData::floor, 17, 5, 15},   {&cData::ceil, 11, 5, 15},
        {&cData::trunc, -17, 5, -15},  {&cData::round, 0.26, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        auto r = realOf(c.x);
        (r.get()->*c.op)(nullptr, c.step);
        EXPECT_DOUBLE_EQ(r->realValue(), c.result) << c.x << " step " << c.step;
    }
    auto r = realOf(0);
    // -7.5 / 5 is -1.5, a half again, so it goes up to -1 and gives -5.
    r->roundOf(realOf(-7.5).get(), nullptr, 5);
    EXPECT_EQ(r->realValue(), -5.0);
    r->round(nullptr, 0);  // a zero step is not trapped
    EXPECT_TRUE(std::isnan(r->realValue()));
}

TEST(CReal, ArithmeticAndFunctions) {
    auto r = realOf(7);
    r->modAssign(realOf(3).get(), nullptr);
    EXPECT_EQ(r->realValue(), 1.0);
    // The operands come from the two arguments, so the 1 held by the target plays no part.
    r->pow(realOf(2).get(), realOf(10).get(), nullptr, nullptr);
    EXPECT_EQ(r->realValue(), 1024.0);
    // Division by zero gives infinity as in IEEE arithmetic, and the call has no status through
    // which to report it.
    r->div(realOf(1).get(), realOf(0).get(), nullptr, nullptr);
    EXPECT_EQ(r->realValue(), inf);
    r->add(boolOf(1).get(), realOf(2).get(), nullptr, nullptr);  // a Boolean reads as 1.0
    EXPECT_EQ(r->realValue(), 3.0);
    r->negateOf(realOf(4).get(), nullptr);
    EXPECT_EQ(r->realValue(), -4.0);

    r->asinOf(realOf(0.5).get(), nullptr);
    EXPECT_NEAR(r->realValue(), std::numbers::pi / 6, 1e-15);
    // The first argument is y and the second x. The point (-1, 1) lies in the second quadrant,
    // hence 3 pi / 4; swapped arguments would give -pi / 4.
    r->atan2Of(realOf(1).get(), realOf(-1).get(), nullptr, nullptr);
    EXPECT_NEAR(r->realValue(), 3 * std::numbers::pi / 4, 1e-15);
    // Computed as atan(1 / x), a negative zero would give -pi / 2. The expected result is the
    // positive angle.
    r->setReal(-0.0);
    r->acot(nullptr);
    EXPECT_EQ(r->realValue(), std::numbers::pi / 2);
    r->acotOf(realOf(-1).get(), nullptr);
    EXPECT_NEAR(r->realValue(), -std::numbers::pi / 4, 1e-15);  // a negative angle for negative x

    testComplex z(3, 4), w(-2, 0), zero(0, 0);
    r->absOf(&z, nullptr);
    EXPECT_EQ(r->realValue(), 5.0);
    r->abs2Of(&z, nullptr);
    EXPECT_EQ(r->realValue(), 25.0);
    // A negative real part with zero imaginary part: the magnitude drops the sign, and the phase
    // below turns it into pi.
    r->absOf(&w, nullptr);
    EXPECT_EQ(r->realValue(), 2.0);
    r->phaseOf(&w, nullptr);
    EXPECT_EQ(r->realValue(), std::numbers::pi);
    r->phaseOf(&zero, nullptr);
    EXPECT_EQ(r->realValue(), 0.0);  // the angle of 0 + 0i, whatever r held
    r->assignImagPart(&z, nullptr);
    EXPECT_EQ(r->realValue(), 4.0);
}

TEST(CReal, DomainTests) {
    // The last four fields differ only at the edges of -1 to 1: outside means |x| > 1,
    // unitOrBeyond |x| >= 1, openUnit |x| < 1 and closedUnit |x| <= 1. So -1.0 sets unitOrBeyond
    // and closedUnit but neither of the others.
    struct domainCase {
        double x;
        int negative, nonPositive, outside, unitOrBeyond, openUnit, closedUnit;
    };
    // -0.0 counts as negative here too. NaN counts as outside the unit interval and as neither
    // negative nor nonpositive.
    const domainCase cases[] = {
        {0.5, 0, 0, 0, 0, 1, 1},  {-1.0, 1, 1, 0, 1, 0, 1}, {2.0, 0, 0, 1, 1, 0, 0},
        {-0.0, 1, 1, 0, 0, 1, 1}, {nan, 0, 0, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = realOf(c.x);
        EXPECT_EQ(r->anyNegative(nullptr) != 0, c.negative) << c.x;
        EXPECT_EQ(r->anyNonPositive(nullptr) != 0, c.nonPositive) << c.x;
        EXPECT_EQ(r->anyOutsideUnit(nullptr) != 0, c.outside) << c.x;
        EXPECT_EQ(r->anyUnitOrBeyond(nullptr) != 0, c.unitOrBeyond) << c.x;
        EXPECT_EQ(r->anyInsideOpenUnit(nullptr) != 0, c.openUnit) << c.x;
        EXPECT_EQ(r->anyInsideClosedUnit(nullptr) != 0, c.closedUnit) << c.x;
    }
}

TEST(CReal, MasksAndRandom) {
    auto r = realOf(1);
    auto seven = realOf(7);
    // With onTrue a mask of 0 selects nothing and the target stays. With onFalse the same mask
    // selects the element.
    r->assignMasked(seven.get(), nullptr, boolOf(0).get(), cMaskSelect::onTrue);
    EXPECT_EQ(r->realValue(), 1.0);
    r->assignMasked(seven.get(), nullptr, boolOf(0).get(), cMaskSelect::onFalse);
    EXPECT_EQ(r->realValue(), 7.0);
    r->zeroMasked(nullptr, boolOf(0).get(), cMaskSelect::onTrue);
    EXPECT_EQ(r->realValue(), 7.0);
    r->zeroMasked(nullptr, boolOf(1).get(), cMaskSelect::onTrue);
    EXPECT_EQ(r->realValue(), 0.0);

    // The generator from its initial state: s = 22695478, r = bits 16 to 30 = 346.
    randomSeed(1);
    // The target supplies the upper limit and then receives the number. 32767 is also the largest
    // 15-bit number, so the 346 comes through unscaled. With a limit of 0 the result can only be
    // 0.
    r->setReal(32767);
    r->rand(nullptr);
    EXPECT_EQ(r->realValue(), 346.0);
    r->randOf(realOf(0).get(), nullptr);
    EXPECT_EQ(r->realValue(), 0.0);
}

}  // namespace
