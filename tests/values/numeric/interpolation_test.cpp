/*
 * Checks the spline and straight-line interpolation kernels against hand-worked values and against
 * each other. The fixture prepares both kinds of coefficients for one set of knots when it is
 * constructed, and its evaluation helpers then pass those blocks to the kernels. A test must
 * therefore look at the two statuses before it reads coefficients, because a refused table leaves
 * them null. Other tests call the kernels directly to control allocation failure, or to let the
 * result overwrite the input points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/heap.h"
#include "values/numeric/interpolation.h"
#include "values/runErrors.h"
#include "support/allocationSweep.h"

namespace {

// Prepared spline or slopes, freed with the fixture.
struct table {
    // Must not be copied: the implicit copy would share the four coefficient blocks, and each
    // destructor would free them.
    std::vector<double> x, y;
    double *b = nullptr, *c = nullptr, *d = nullptr, *s = nullptr;
    int32_t splineStatus = 0, slopeStatus = 0;
    table(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys)) {
        uint32_t n = static_cast<uint32_t>(x.size());
        // The kernels take y before x, the reverse of this constructor. The two calls have
        // separate statuses, so a refusal by one doesn't hide the other's.
        splineCoefficients(y.data(), x.data(), n, &b, &c, &d, &splineStatus);
        linearSlopes(y.data(), x.data(), n, &s, &slopeStatus);
    }
    ~table() {
        // Also runs for refused tables, where all four pointers are null.
        globalFree(b);
        globalFree(c);
        globalFree(d);
        globalFree(s);
    }
    uint32_t n() const { return static_cast<uint32_t>(x.size()); }
    std::vector<double> spline(std::vector<double> at) const {
        std::vector<double> r(at.size());
        splineEvaluate(y.data(), x.data(), n(), b, c, d, r.data(), at.data(), static_cast<uint32_t>(at.size()));
        return r;
    }
    std::vector<double> linear(std::vector<double> at) const {
        std::vector<double> r(at.size());
        linearEvaluate(y.data(), x.data(), n(), s, r.data(), at.data(), static_cast<uint32_t>(at.size()));
        return r;
    }
};

TEST(Interpolation, Bisection) {
    const double up[] = {1, 2, 3, 4, 5};
    const double down[] = {5, 4, 3, 2, 1};
    // A value on an inner knot belongs to the segment that starts there: 2 gives segment 1 in the
    // rising array and segment 3 in the falling one. Values outside the range get the nearest end
    // segment, so 9 gives 3 rising and 0 falling.
    const struct { double v; uint32_t up, down; } cases[] = {
        {0, 0, 3}, {1, 0, 3}, {2, 1, 3}, {2.5, 1, 2}, {4.9, 3, 0}, {5, 3, 0}, {9, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bisectAscending(c.v, up, 0, 4), c.up) << c.v;
        EXPECT_EQ(bisectDescending(c.v, down, 0, 4), c.down) << c.v;
    }
    EXPECT_EQ(bisectAscending(4.5, up, 1, 3), 2u);  // clamped to hi − 1
}

TEST(Interpolation, TwoPointSplineIsTheLine) {
    table t({1, 3}, {2, 6});
    ASSERT_EQ(t.splineStatus, 0);
    EXPECT_EQ(t.c[0], 0);
    EXPECT_EQ(t.d[0], 0);
    // The slope is (6 - 2) / (3 - 1) = 2, so x = 5, beyond the last knot, reads 2 + 2 * (5 - 1) =
    // 10.
    EXPECT_EQ(t.b[0], 2);
    EXPECT_EQ(t.spline({0, 2, 5}), (std::vector<double>{0, 4, 10}));
    EXPECT_EQ(t.linear({0, 2, 5}), (std::vector<double>{0, 4, 10}));
}

TEST(Interpolation, NaturalSplineIsSmoothAndPassesThroughKnots) {
    table t({0, 0.5, 2, 2.5, 4, 7}, {1, -1, 3, 2, 0, 5});
    ASSERT_EQ(t.splineStatus, 0);
    // Coefficients are per segment, one fewer than the knots, so index k + 1 is read only while it
    // is below segs.
    const uint32_t segs = t.n() - 1;
    EXPECT_EQ(t.c[0], 0);
    for (uint32_t k = 0; k < segs; ++k) {
        double h = t.x[k + 1] - t.x[k];
        double yEnd = t.y[k] + h * (t.b[k] + h * (t.c[k] + h * t.d[k]));
        EXPECT_NEAR(yEnd, t.y[k + 1], 1e-12) << k;
        double secondEnd = t.c[k] + 3 * t.d[k] * h;  // half the second derivative at the right end
        if (k + 1 < segs) {
            // The first derivative at the right end, b + 2ch + 3dh², must equal the next segment's
            // slope at its left end.
            EXPECT_NEAR(t.b[k] + h * (2 * t.c[k] + 3 * h * t.d[k]), t.b[k + 1], 1e-12) << k;
            EXPECT_NEAR(secondEnd, t.c[k + 1], 1e-12) << k;
        } else {
            // The natural end condition: curvature is zero at the last knot, as c[0] = 0 states
            // for the first.
            EXPECT_NEAR(secondEnd, 0, 1e-12);
        }
    }
    // Knots from either neighbouring segment: the hunt lands on one, bisection on the other.
    std::vector<double> knots = t.x;
    std::vector<double> values = t.spline(knots);
    for (uint32_t k = 0; k < t.n(); ++k) {
        EXPECT_NEAR(values[k], t.y[k], 1e-12);
        EXPECT_NEAR(t.spline({t.x[k]})[0], t.y[k], 1e-12);
    }
}

TEST(Interpolation, RepeatedOrUnorderedAbscissaeAreRefused) {
    // Covers equal neighbours at either end, a change of direction both ways, and NaN, which is
    // neither above nor below its neighbours.
    const std::vector<std::vector<double>> bad = {{1, 1, 2}, {1, 2, 2}, {1, 3, 2}, {3, 2, 2.5}, {1, NAN, 2}};
    int64_t live = heapLiveBlocks();
    for (const auto& x : bad) {
        table t(x, {0, 1, 2});
        EXPECT_EQ(t.splineStatus, errNotMonotonic);
        EXPECT_EQ(t.slopeStatus, errNotMonotonic);
        EXPECT_EQ(t.b, nullptr);
        EXPECT_EQ(t.c, nullptr);
        EXPECT_EQ(t.d, nullptr);
        EXPECT_EQ(t.s, nullptr);
    }
    EXPECT_EQ(heapLiveBlocks(), live);
}

TEST(Interpolation, OutOfMemoryLeavesNothing) {
    int64_t live = heapLiveBlocks();
    allocationSweep::sweep([](allocationSweep::cWindow& w) {
        double x[] = {1, 2, 3}, y[] = {1, 4, 9};
        // Starts the outputs non-null, so the null checks after a failure prove that the kernel
        // cleared them.
        double *b = x, *c = x, *d = x;
        int32_t status = 0;
        w.arm();
        splineCoefficients(y, x, 3, &b, &c, &d, &status);
        w.disarm();
        if (status != 0) {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(c, nullptr);
            EXPECT_EQ(d, nullptr);
        }
        globalFree(b);
        globalFree(c);
        globalFree(d);
        return status;
    });
    double x[] = {1, 2}, y[] = {1, 2};
    double* s = x;
    int32_t status = 0;
    // Only this call may meet the failing heap, so the limit is lifted before the expectations
    // run.
    heapFailAfter(0);
    linearSlopes(y, x, 2, &s, &status);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(heapLiveBlocks(), live);
}

TEST(Interpolation, DecreasingTableReadsLikeTheIncreasingOneBackwards) {
    table up({1, 2, 4, 5}, {3, -1, 2, 7});
    table down({5, 4, 2, 1}, {7, 2, -1, 3});
    std::vector<double> at = {0, 1, 1.5, 2, 3.3, 4, 4.5, 5, 6.25};
    std::vector<double> su = up.spline(at), sd = down.spline(at), lu = up.linear(at), ld = down.linear(at);
    for (size_t i = 0; i < at.size(); ++i) {
        // A tolerance is needed because the reversed table computes its coefficients in another
        // order and rounds differently.
        EXPECT_NEAR(su[i], sd[i], 1e-12) << at[i];
        EXPECT_NEAR(lu[i], ld[i], 1e-12) << at[i];
    }
    // Extrapolation with the end segments.
    EXPECT_DOUBLE_EQ(lu[0], 3 + (-4) * (0 - 1));
    EXPECT_DOUBLE_EQ(lu[8], 7 + 5 * (6.25 - 5));
    // Distance from x = 4, the left knot of the last segment. The cubic is continued from there,
    // not from the end knot at 5.
    double t = 6.25 - 4;
    EXPECT_DOUBLE_EQ(su[8], 2 + t * (up.b[2] + t * (up.c[2] + t * up.d[2])));
}

TEST(Interpolation, HuntFindsTheSameSegmentsAsBisection) {
    // Points in every order relative to the previous one: near, far, outside, NaN.
    std::vector<double> at = {0.5, 0.7, 1.2, 9.5, 3.1, 3.0, 2.9, -4, 11, 6.6, 6.4, 7.7, NAN, 2.2, 10, 0};
    for (bool increasing : {true, false}) {
        std::vector<double> x, y;
        for (int i = 0; i <= 10; ++i) {
            double xi = increasing ? i : 10 - i;
            x.push_back(xi);
            y.push_back(std::sin(xi));
        }
        table t(x, y);
        std::vector<double> many = t.spline(at), lin = t.linear(at);
        // One-point calls have no previous segment to start from, so they serve as the reference
        // for the many-point call. Exact equality can be asked because the same segment means the
        // same arithmetic. The point 2.2 after the NaN checks that the search recovers.
        for (size_t i = 0; i < at.size(); ++i) {
            double one = t.spline({at[i]})[0], oneLin = t.linear({at[i]})[0];
            if (std::isnan(at[i])) {
                EXPECT_TRUE(std::isnan(many[i]));
                continue;
            }
            EXPECT_EQ(many[i], one) << at[i] << (increasing ? " up" : " down");
            EXPECT_EQ(lin[i], oneLin) << at[i] << (increasing ? " up" : " down");
        }
    }
}

TEST(Interpolation, InPlaceEvaluation) {
    table t({0, 1, 2, 3}, {0, 1, 4, 9});
    std::vector<double> at = {0.5, 2.5, 1.5};
    // Computed first, since the next call overwrites the points with their results. It passes only
    // if each point is read before its slot is written.
    std::vector<double> expect = t.spline(at);
    splineEvaluate(t.y.data(), t.x.data(), 4, t.b, t.c, t.d, at.data(), at.data(), 3);
    EXPECT_EQ(at, expect);
}

}  // namespace
