/*
 * Checks a scalar complex value: elementary functions, powers, factorial, comparisons, rounding,
 * interpolation, and its text and byte forms. A scalar has no shape, so the dimension arguments
 * are null. Calculations overwrite the value they are called on, which is why the tests keep
 * building new inputs; starting values such as 7+7i show that both old parts get replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "arrayTestSupport.h"
#include "util/cTape.h"
#include "values/cComplex.h"
#include "values/runErrors.h"

namespace {
dataPtr cx(double x, double y) {
    int32_t st = 0;
    dataPtr z(cComplex::make(&st));
    z->setReal(x);
    z->setImag(y);
    return z;
}
const double inf = std::numeric_limits<double>::infinity();

class stringStandIn : public cData {
public:
    cString& stringValue() const override { return s; }
    void setString(const cString& v) override { s = v; }
    mutable cString s;
};
}  // namespace

TEST(cComplex, RealAndComplexRoutesOfElementaryFunctions) {
    // An imaginary part of exactly 0 takes the real route and gives exactly 0+2i. With 1e-300 the
    // real part of the root is about 2.5e-301, tiny but above zero.
    auto z = cx(-4, 0);
    z->sqrt(nullptr);
    EXPECT_EQ(z->realValue(), 0);
    EXPECT_EQ(z->imagValue(), 2);
    z = cx(-4, 1e-300);
    z->sqrt(nullptr);
    EXPECT_GT(z->realValue(), 0);  // the complex route
    EXPECT_NEAR(z->imagValue(), 2, 1e-15);
    z = cx(0, 0);
    z->ln(nullptr);
    EXPECT_EQ(z->realValue(), -inf);
    EXPECT_EQ(z->imagValue(), 0);
    z = cx(-1, 0);
    z->ln(nullptr);
    EXPECT_NEAR(z->realValue(), 0, 1e-300);
    EXPECT_DOUBLE_EQ(z->imagValue(), std::numbers::pi);
    z = cx(0, 0);
    z->acot(nullptr);
    EXPECT_DOUBLE_EQ(z->realValue(), std::numbers::pi / 2);
    z = cx(7, 7);
    auto one = testScalar::real(1);
    z->cotOf(one.get(), nullptr);
    EXPECT_DOUBLE_EQ(z->realValue(), 1 / std::tan(1.0));
    EXPECT_EQ(z->imagValue(), 0);
    z = cx(0.5, 0);
    z->acosh(nullptr);
    EXPECT_NEAR(z->realValue(), 0, 1e-15);
    EXPECT_NEAR(std::fabs(z->imagValue()), std::acos(0.5), 1e-15);
    z = cx(1, 0);
    z->atanh(nullptr);
    EXPECT_EQ(z->realValue(), inf);
    z = cx(0.5, 0);
    z->acoth(nullptr);
    EXPECT_NE(z->imagValue(), 0);  // outside the real domain: complex route
}

TEST(cComplex, PowerRoutesAndArithmetic) {
    auto z = cx(-8, 0);
    auto third = testScalar::real(1.0 / 3.0);
    // The principal root is 2(cos 60° + i sin 60°) = 1 + 1.732i, not the real root -2. The whole
    // exponent 2 below must give exactly 64, with no rounding left in the imaginary part.
    z->powAssign(third.get(), nullptr);
    EXPECT_NEAR(z->realValue(), 1, 1e-12);
    EXPECT_NEAR(z->imagValue(), std::sqrt(3.0), 1e-12);
    z = cx(-8, 0);
    auto two = testScalar::real(2);
    z->powAssign(two.get(), nullptr);
    EXPECT_EQ(z->realValue(), 64);
    EXPECT_EQ(z->imagValue(), 0);
    // Smith's rule: (1 + 2i) / (3 + 4i) = 0.44 + 0.08i
    auto a = cx(1, 2), b = cx(3, 4);
    auto r = cx(0, 0);
    r->div(a.get(), b.get(), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(r->realValue(), 0.44);
    EXPECT_DOUBLE_EQ(r->imagValue(), 0.08);
    r->mul(a.get(), b.get(), nullptr, nullptr);
    EXPECT_EQ(r->realValue(), -5);
    EXPECT_EQ(r->imagValue(), 10);
}

TEST(cComplex, FactorialTable) {
    struct row { double x, y, wantX, wantY; int32_t status; };
    // 170! is the last factorial a double can hold, so 171 overflows; it and the negative input
    // give 0 with an error status. A fraction or a nonzero imaginary part leaves the value as it
    // was, with status 0.
    const row rows[] = {
        {5, 0, 120, 0, 0}, {0, 0, 1, 0, 0}, {171, 0, 0, 0, errOverflow}, {-3, 0, 0, 0, errNumeric},
        {2.5, 0, 2.5, 0, 0}, {5, 1, 5, 1, 0},
    };
    for (const auto& c : rows) {
        auto z = cx(c.x, c.y);
        int32_t st = 0;
        z->factorial(nullptr, &st);
        EXPECT_EQ(z->realValue(), c.wantX) << c.x;
        EXPECT_EQ(z->imagValue(), c.wantY) << c.x;
        EXPECT_EQ(st, c.status) << c.x;
    }
    auto z = cx(7, 7), five = cx(5, 0);
    int32_t st = 0;
    z->factorialOf(five.get(), nullptr, &st);
    EXPECT_EQ(z->realValue(), 120);
    EXPECT_EQ(z->imagValue(), 0);
}

TEST(cComplex, ComparisonsAndSignTests) {
    auto a = cx(1, 5), b = cx(2, 1);
    // The strict tests need only one part to satisfy them: 5 > 1 makes greater true and 1 < 2
    // makes less true. The inclusive tests need both parts, so a value can be greater and less at
    // once without being greaterEqual or lessEqual.
    EXPECT_TRUE(a->greater(b.get()));
    EXPECT_TRUE(a->less(b.get()));
    EXPECT_FALSE(a->greaterEqual(b.get()));
    EXPECT_FALSE(a->lessEqual(b.get()));
    EXPECT_FALSE(a->equal(b.get()));
    EXPECT_TRUE(a->notEqual(b.get()));
    // Negative zero counts as zero in the sign tests, but isReal looks at its sign: 3-0i is not
    // real while 3+0i is.
    auto nz = cx(-0.0, -0.0);
    EXPECT_TRUE(nz->isNonNegativeAt(0));
    EXPECT_FALSE(nz->isNegativeAt(0));
    EXPECT_TRUE(cx(-0.0, 0)->isZeroAt(0));
    EXPECT_FALSE(cx(3, -0.0)->isReal(nullptr));
    EXPECT_TRUE(cx(3, 0)->isReal(nullptr));
}

TEST(cComplex, SignRoundingAndPolynomials) {
    auto z = cx(7, 7), zero = cx(0, 0);
    z->signOf(zero.get(), nullptr);
    EXPECT_EQ(z->realValue(), 0);
    EXPECT_EQ(z->imagValue(), 0);
    z = cx(0, -3);
    z->sign(nullptr);
    EXPECT_EQ(z->imagValue(), -1);
    z = cx(3, 4);
    z->sign(nullptr);
    EXPECT_DOUBLE_EQ(z->realValue(), 0.6);
    EXPECT_DOUBLE_EQ(z->imagValue(), 0.8);
    z = cx(2.5, -2.5);
    // Halves go upwards, as in floor(x + 0.5): 2.5 gives 3 and -2.5 gives -2.
    z->round(nullptr, 1.0);
    EXPECT_EQ(z->realValue(), 3);
    EXPECT_EQ(z->imagValue(), -2);
    // An empty coefficient vector gives the coefficient operand's first value.
    auto c = reals({4, 5});
    uint32_t none[1] = {0};
    z->poly(c.get(), none, nullptr);
    EXPECT_EQ(z->realValue(), 4);
    // 1 + 2t at t = i
    uint32_t two[1] = {2};
    auto c2 = reals({1, 2});
    z = cx(0, 1);
    z->poly(c2.get(), two, nullptr);
    EXPECT_EQ(z->realValue(), 1);
    EXPECT_EQ(z->imagValue(), 2);
}

TEST(cComplex, LinearInterpolationTakesEachPartAsAnAbscissa) {
    const double x[] = {0, 1, 2, 3}, y[] = {0, 10, 20, 40};
    auto z = cx(1.5, 2.5);
    int32_t st = 0;
    // 1.5 lies halfway between 1 and 2, giving 10 + 0.5 * 10 = 15; 2.5 gives 20 + 0.5 * 20 = 30.
    z->linInterp(y, x, 4, nullptr, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(z->realValue(), 15);
    EXPECT_EQ(z->imagValue(), 30);
    const double bad[] = {0, 1, 1, 3};
    // The repeated abscissa 1 is refused, and the value keeps the earlier 15.
    z->linInterp(y, bad, 4, nullptr, &st);
    EXPECT_EQ(st, errNotMonotonic);
    EXPECT_EQ(z->realValue(), 15);
}

TEST(cComplex, TextForms) {
    struct row { const char* text; double x, y; };
    // A minus counts only when it touches its digits: "3 - 4i" reads as +4, "3 -4" as -4. With no
    // second number the old imaginary 9 stays.
    const row rows[] = {{"3 - 4i", 3, 4}, {"3-4i", 3, -4}, {"3 -4", 3, -4}, {"3 + 4i", 3, 4}, {"6", 6, 9}};
    for (const auto& r : rows) {
        auto z = cx(9, 9);
        z->readText(nullptr, r.text);
        EXPECT_EQ(z->realValue(), r.x) << r.text;
        EXPECT_EQ(z->imagValue(), r.y) << r.text;
    }
    std::ostringstream os;
    cx(3, -4)->writeText(nullptr, os, 0, 1e-15);
    EXPECT_EQ(os.str(), "3-4i ");
    os.str("");
    cx(1e-12, 1)->writeText(nullptr, os, 0, 1e-9);
    EXPECT_EQ(os.str(), "0+1i ");
    os.str("");
    cx(1, 2)->writeText(nullptr, os, 4, 0);
    EXPECT_EQ(os.str(), "   1+2i ");
    stringStandIn s;
    cx(1, -2)->numToStr(&s, nullptr);
    EXPECT_EQ(s.s, "1 + -2i");
    cx(1.5, 0)->numToStr(&s, nullptr);
    EXPECT_EQ(s.s, "1.5 + 0i");
}

TEST(cComplex, BinaryFormIsRealThenImaginary) {
    cTape tape(0);
    cx(1.0, -2.5)->writeTape(nullptr, tape);
    ASSERT_EQ(tape.position(), 16u);
    // These are little-endian IEEE doubles, low byte first: 1.0 has the high bytes 3f f0 and -2.5
    // has c0 04.
    const uint8_t want[16] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0x04, 0xc0};
    EXPECT_EQ(0, std::memcmp(tape.buffer(), want, 16));
}
