/*
 * Checks root finding, integration and differentiation of tables given as ordinates y over
 * abscissae x. Most expected values come from straight lines, which the spline reproduces exactly;
 * one test rebuilds the integral from the spline coefficients themselves. The rest covers
 * decreasing tables, clipped limits, single-point tables, repeated abscissae and a failing heap.
 * The kernels take y before x and report errors through a status that the tests reset themselves.
 */
#include "values/numeric/tableCalculus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/heap.h"
#include "values/numeric/interpolation.h"
#include "values/runErrors.h"

namespace {

// One table with its expected root and status; the failing cases also expect a returned root of 0.
struct rootCase {
    const char* name;
    std::vector<double> y, x;
    double root;
    int32_t status;
};

TEST(TableCalculus, Roots) {
    const rootCase cases[] = {
        {"line", {-1, 1}, {0, 2}, 1.0, 0},
        {"zero at the start", {0, 5}, {3, 4}, 3.0, 0},
        {"negative zero at the start", {-0.0, 5}, {3, 4}, 3.0, 0},
        {"tiny value at a knot", {2, 1e-16, -1}, {0, 1, 2}, 1.0, 0},
        {"no sign change", {1, 2, 3}, {0, 1, 2}, 0.0, errNotConverging},
        {"decreasing abscissae", {-1, 1}, {4, 2}, 3.0, 0},
        {"abscissae not monotonic", {-1, 1, 2}, {0, 0, 1}, 0.0, errNotMonotonic},
    };
    for (const auto& c : cases) {
        // A fresh status for each case keeps an error from one table out of the next.
        int32_t status = 0;
        double r = tableRootKernel(c.y.data(), c.x.data(), uint32_t(c.y.size()), &status);
        EXPECT_NEAR(r, c.root, 1e-15) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    // A curved table: the root of the spline through x² − 2 lies near √2.
    std::vector<double> x, y;
    // The 31 points run from 0 to 3, and the sign changes once, between 1.4 (-0.04) and 1.5
    // (0.25). The spline only approximates the parabola, hence the looser tolerance.
    for (int i = 0; i <= 30; ++i) {
        x.push_back(0.1 * i);
        y.push_back(x.back() * x.back() - 2);
    }
    int32_t status = 0;
    EXPECT_NEAR(tableRootKernel(y.data(), x.data(), 31, &status), std::sqrt(2.0), 1e-4);
    EXPECT_EQ(status, 0);
}

TEST(TableCalculus, IntegralsOfLinearDataAreExact) {
    // The natural spline of a straight line is the line: ∫(2x + 1) = x² + x.
    std::vector<double> x = {0, 1, 2, 3}, y = {1, 3, 5, 7};
    int32_t status = 0;
    EXPECT_DOUBLE_EQ(tableIntegralWhole(y.data(), x.data(), 4, &status), 12.0);
    // x² + x is 8.75 at 2.5 and 0.75 at 0.5, so the integral is 8.
    EXPECT_DOUBLE_EQ(tableIntegralBetween(y.data(), x.data(), 4, 0.5, 2.5, &status), 8.75 - 0.75);
    // Limits against the table's direction negate; limits outside it are clipped.
    EXPECT_DOUBLE_EQ(tableIntegralBetween(y.data(), x.data(), 4, 2.5, 0.5, &status), -8.0);
    EXPECT_DOUBLE_EQ(tableIntegralBetween(y.data(), x.data(), 4, -10, 10, &status), 12.0);
    // Both limits lie past the last abscissa, so clipping leaves an interval of no width.
    EXPECT_EQ(tableIntegralBetween(y.data(), x.data(), 4, 5, 6, &status), 0.0);
    EXPECT_EQ(status, 0);

    std::vector<double> derivative(4);
    tableDerivativeKernel(y.data(), x.data(), derivative.data(), 4, &status);
    for (double d : derivative) EXPECT_DOUBLE_EQ(d, 2.0);

    // In place: the running integral overwrites the ordinates it reads.
    tableIntegralKernel(y.data(), x.data(), y.data(), 4, &status);
    // These are x² + x at 0, 1, 2 and 3. From here y no longer holds the ordinates.
    EXPECT_EQ(y, (std::vector<double>{0, 2, 6, 12}));

    // A decreasing table integrates from x[0] towards x[n-1].
    std::vector<double> xd = {3, 2, 1, 0}, yd = {7, 5, 3, 1};
    EXPECT_DOUBLE_EQ(tableIntegralWhole(yd.data(), xd.data(), 4, &status), -12.0);
    // The sign follows the limits, not the table: going down from 2.5 to 0.5 gives 0.75 - 8.75 =
    // -8 here as well.
    EXPECT_DOUBLE_EQ(tableIntegralBetween(yd.data(), xd.data(), 4, 2.5, 0.5, &status), -8.0);
    EXPECT_DOUBLE_EQ(tableIntegralBetween(yd.data(), xd.data(), 4, 0.5, 2.5, &status), 8.0);
    EXPECT_EQ(status, 0);
}

TEST(TableCalculus, IntegralWithinOneSegmentFollowsTheSpline) {
    const double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 4, 9};
    double *b, *c, *d;
    int32_t status = 0;
    // The three coefficient arrays are allocated by the call and belong to the caller, who frees
    // them with globalFree.
    splineCoefficients(y, x, 4, &b, &c, &d, &status);
    ASSERT_EQ(status, 0);
    // The antiderivative of y + b·t + c·t² + d·t³ in nested form. The first segment starts at x =
    // 0, so t is x itself. It reads the arrays by reference and must not be called once they are
    // freed.
    auto prim = [&](double t) { return t * (y[0] + t * (b[0] / 2 + t * (c[0] / 3 + t * d[0] / 4))); };
    const double expect = prim(0.75) - prim(0.5);
    const double wholeFirst = prim(1.0);
    globalFree(b);
    globalFree(c);
    globalFree(d);
    double r = tableIntegralBetween(y, x, 4, 0.5, 0.75, &status);
    EXPECT_DOUBLE_EQ(r, expect);
    // Guards against an answer that takes the whole first segment instead of the part between the
    // limits.
    EXPECT_NE(r, wholeFirst);
    // Across segments: pieces of the first and last segment plus the whole middle ones.
    double across = tableIntegralBetween(y, x, 4, 0.5, 2.5, &status);
    double parts = tableIntegralBetween(y, x, 4, 0.5, 1, &status) +
                   tableIntegralBetween(y, x, 4, 1, 2, &status) +
                   tableIntegralBetween(y, x, 4, 2, 2.5, &status);
    EXPECT_NEAR(across, parts, 1e-14);
    EXPECT_EQ(status, 0);
}

TEST(TableCalculus, SmallAndBadTables) {
    // The 9 in out shows that the kernel really wrote the 0; it is put back before the derivative
    // call for the same reason.
    double one[1] = {4}, xs[1] = {1}, out[1] = {9};
    int32_t status = 0;
    tableIntegralKernel(one, xs, out, 1, &status);
    EXPECT_EQ(out[0], 0.0);
    out[0] = 9;
    tableDerivativeKernel(one, xs, out, 1, &status);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(tableIntegralWhole(one, xs, 1, &status), 0.0);
    EXPECT_EQ(status, 0);

    const double x[3] = {1, 1, 2}, y[3] = {1, 2, 3};
    double dest[3] = {7, 7, 7};
    tableIntegralKernel(y, x, dest, 3, &status);
    EXPECT_EQ(status, errNotMonotonic);
    // A rejected table must leave the destination as it was.
    EXPECT_EQ(dest[0], 7.0);
    status = 0;
    // The heap now refuses requests. The empty table gives 0, and the three-point table gives 0
    // with errMemory. The setting outlasts the calls, so -1 has to undo it before other tests run.
    heapFailAfter(0);
    EXPECT_EQ(tableIntegralWhole(y, xs, 0, &status), 0.0);
    const double x2[3] = {0, 1, 2};
    EXPECT_EQ(tableIntegralWhole(y, x2, 3, &status), 0.0);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
}

}  // namespace
