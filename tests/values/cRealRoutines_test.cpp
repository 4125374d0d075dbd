/*
 * Tests the numerical routines of a real scalar, which is itself the target that receives each
 * result. The interpolation and polynomial calls without the Of suffix read their argument from
 * the target's old value and overwrite it, so a case may depend on what the call before left
 * there; the Of forms take the argument separately. Status is passed by address and carried from
 * call to call, so one check for 0 can cover a run of calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "values/cReal.h"
#include "values/runErrors.h"
#include "values/scalarTestSupport.h"

namespace {

TEST(CRealRoutines, LinearAndSplineInterpolation) {
    const double x[3] = {0, 1, 3}, y[3] = {0, 10, 30};
    auto r = realOf(2);
    int32_t status = 0;
    // The target's own 2 is the point looked up. It lies between the knots 1 and 3, so the result
    // is 10 + (2 - 1) * (30 - 10) / (3 - 1) = 20.
    r->linInterp(y, x, 3, nullptr, &status);
    EXPECT_EQ(r->realValue(), 20.0);
    r->linInterpOf(y, x, 3, realOf(-1).get(), nullptr, &status);  // extrapolated from the first segment
    EXPECT_EQ(r->realValue(), -10.0);
    // A strictly decreasing x is accepted too, and the same knots reversed give the same 20.
    const double xd[3] = {3, 1, 0};
    const double yd[3] = {30, 10, 0};
    r->linInterpOf(yd, xd, 3, realOf(2).get(), nullptr, &status);
    EXPECT_EQ(r->realValue(), 20.0);
    EXPECT_EQ(status, 0);

    // The repeated 2 makes x not strictly monotonic. The call must then set the status and leave
    // the target at its 5.
    const double bad[3] = {0, 2, 2};
    r->setReal(5);
    r->linInterp(y, bad, 3, nullptr, &status);
    EXPECT_EQ(status, errNotMonotonic);
    EXPECT_EQ(r->realValue(), 5.0);

    // Cleared so that the later check shows the error raised by splineInterp and not the one
    // linInterp left.
    status = 0;
    r->splineInterpOf(y, x, 3, realOf(2).get(), nullptr, &status);  // a line stays a line
    EXPECT_NEAR(r->realValue(), 20.0, 1e-13);
    r->setReal(5);
    r->splineInterp(y, bad, 3, nullptr, &status);
    EXPECT_EQ(status, errNotMonotonic);
    EXPECT_EQ(r->realValue(), 5.0);
}

TEST(CRealRoutines, Polynomials) {
    const uint32_t three = 3, none = 0;
    testRow c({1, 2, 3});  // 1 + 2t + 3t²
    auto r = realOf(2);
    r->poly(&c, &three, nullptr);
    EXPECT_EQ(r->realValue(), 17.0);
    r->polyOf(&c, &three, realOf(-1).get(), nullptr);
    EXPECT_EQ(r->realValue(), 2.0);
    r->polyOf(&c, &none, realOf(5).get(), nullptr);  // no coefficients: unchanged
    EXPECT_EQ(r->realValue(), 2.0);
    // With a null count the scalar is the single coefficient, so the polynomial is the constant 4
    // whatever the target held.
    r->poly(realOf(4).get(), nullptr, nullptr);  // a scalar coefficient
    EXPECT_EQ(r->realValue(), 4.0);
}

TEST(CRealRoutines, TablesAndProgramFunctions) {
    testRow y({-1, 1}), x({0, 2});
    const uint32_t two = 2;
    auto r = realOf(0);
    int32_t status = 0;
    // The line through (0, -1) and (2, 1) crosses zero at x = 1.
    r->tableRoot(&y, &x, &two, &status);
    EXPECT_EQ(r->realValue(), 1.0);
    // Null limits take the whole table: the triangles of area -0.5 and +0.5 cancel. From 1 to 2
    // only the positive one remains.
    r->tableDefiniteIntegral(&y, &x, &two, nullptr, nullptr, &status);
    EXPECT_EQ(r->realValue(), 0.0);
    r->tableDefiniteIntegral(&y, &x, &two, realOf(1).get(), realOf(2).get(), &status);
    EXPECT_DOUBLE_EQ(r->realValue(), 0.5);
    EXPECT_EQ(status, 0);

    testFunction square([](double v) { return v * v - 2; });
    r->setReal(1);
    r->functionRoot(&square, nullptr, 1e-10, &status);
    EXPECT_NEAR(r->realValue(), std::sqrt(2.0), 1e-10);
    r->functionDerivativeOf(&square, realOf(3).get(), nullptr, &status);
    EXPECT_NEAR(r->realValue(), 6.0, 1e-8);
    r->setReal(0);
    r->functionDefiniteIntegral(&square, realOf(3).get(), nullptr, 1e-10, &status);
    EXPECT_NEAR(r->realValue(), 3.0, 1e-9);  // 9 - 6
    // The limits are now explicit and reversed, 3 down to 0, so the sign flips.
    r->functionDefiniteIntegralOf(&square, realOf(3).get(), realOf(0).get(), nullptr, 1e-10, &status);
    EXPECT_NEAR(r->realValue(), -3.0, 1e-9);
    EXPECT_EQ(status, 0);

    // When the function cannot be evaluated at the lower limit nothing more happens.
    square.failWith = errUndefined;
    r->setReal(8);
    r->functionDefiniteIntegral(&square, realOf(3).get(), nullptr, 1e-10, &status);
    EXPECT_EQ(status, errUndefined);
    EXPECT_EQ(r->realValue(), 8.0);
}

TEST(CRealRoutines, DeterminantAndTrace) {
    testMatrixValue m{{2, 1, 0, 0}, {1, 3, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 4}};
    const uint32_t dims[2] = {4, 4};
    auto r = realOf(9);
    int32_t status = 0;
    r->det(&m, dims, &status);
    EXPECT_DOUBLE_EQ(r->realValue(), 20.0);
    // The diagonal still sums to 2 + 3 + 1 + 4 = 10, which also shows that det did not leave its
    // elimination steps in m.
    r->trace(&m, dims);
    EXPECT_EQ(r->realValue(), 10.0);
    EXPECT_EQ(status, 0);

    // Two equal rows make the determinant 0, and this is reported as an error besides being
    // stored.
    testMatrixValue same{{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    r->det(&same, dims, &status);
    EXPECT_EQ(r->realValue(), 0.0);
    EXPECT_EQ(status, errSingular);

    // An empty matrix counts as singular.
    const uint32_t empty[2] = {0, 0};
    status = 0;
    r->det(&m, empty, &status);
    EXPECT_EQ(status, errSingular);
}

TEST(CRealRoutines, DotProductAndRanges) {
    testRow a({1, 2, 3}), b({4, 5, 6});
    const uint32_t three = 3;
    auto r = realOf(0);
    r->matMul(&a, &b, &three, &three, 1);
    EXPECT_EQ(r->realValue(), 32.0);

    double lo = 0, hi = 0;
    // The 4 is the full width, half of it on each side: 10 - 2 and 10 + 2.
    realOf(10)->minMaxWidened(nullptr, realOf(4).get(), nullptr, &lo, &hi);
    EXPECT_EQ(lo, 8.0);
    EXPECT_EQ(hi, 12.0);
    realOf(3)->minMax(nullptr, &lo, &hi);
    EXPECT_EQ(lo, 3.0);
    EXPECT_EQ(hi, 3.0);
}

}  // namespace
