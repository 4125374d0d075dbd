/*
 * Drives root finding, Simpson integration and numerical differentiation with C++ lambdas placed
 * behind the evaluator interface. The wrapper logs the size of each batch of points, so the tests
 * can check not only results but also how many evaluations were made and that none follows a
 * failure. Status travels through one int32_t that the wrapper writes only when it fails, so tests
 * set it to 0 before they expect a fresh outcome.
 */
#include "values/numeric/functionCalculus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/heap.h"
#include "values/runErrors.h"
#include "values/cUserFunction.h"

namespace {

// A C++ function behind the evaluator interface; records the batch sizes it was asked for
// and can fail on a chosen call.
struct cppFunction : cUserFunction {
    std::function<double(double)> fn;
    std::vector<uint32_t> batches;
    // Index of the failing call, counted from 0. The default -1 equals no vector size, so no call
    // fails.
    int failOnCall = -1;
    int32_t failStatus = errUserBreak;

    explicit cppFunction(std::function<double(double)> f) : fn(std::move(f)) {}
    void evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) override {
        // The size before the push is the index of this call. A failing call is logged too but
        // leaves y unwritten, and since the test is for equality, a later call would succeed
        // again.
        if (int(batches.size()) == failOnCall) {
            batches.push_back(n);
            *status = failStatus;
            return;
        }
        batches.push_back(n);
        for (uint32_t i = 0; i < n; ++i) y[i] = fn(x[i]);
    }
};

TEST(FunctionCalculus, Roots) {
    cppFunction f([](double x) { return x * x - 2; });
    int32_t status = 0;
    double r = functionRootKernel(f, 1.0, 1e-10, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(r, 1.4142135623731, 1e-12);
    EXPECT_EQ(f.batches.front(), 2u);  // both bracket ends in one call

    // x² + 1 has no real root, so widening the bracket can find no change of sign and the search
    // has to give up.
    cppFunction none([](double x) { return x * x + 1; });
    status = 0;
    functionRootKernel(none, 0.0, 1e-6, &status);
    EXPECT_EQ(status, errNotConverging);

    // A tolerance below 1e-15 is raised to it; a root right at the start is found.
    cppFunction line([](double x) { return 3 * x - 1.5; });
    status = 0;
    EXPECT_NEAR(functionRootKernel(line, 0.5, 0.0, &status), 0.5, 1e-15);
    EXPECT_EQ(status, 0);

    // A bracket on the far side, found by widening.
    cppFunction far([](double x) { return std::exp(x) - 1000; });
    status = 0;
    EXPECT_NEAR(functionRootKernel(far, 0.0, 1e-12, &status), std::log(1000.0), 1e-11);
    EXPECT_EQ(status, 0);
}

TEST(FunctionCalculus, EvaluationFailureStopsAtOnce) {
    // Failures are placed at the first, second and fourth call. A log of exactly call + 1 entries
    // shows that the search made no further evaluation after the failure.
    for (int call : {0, 1, 3}) {
        cppFunction f([](double x) { return x * x - 2; });
        f.failOnCall = call;
        int32_t status = 0;
        EXPECT_EQ(functionRootKernel(f, 1.0, 1e-10, &status), 0.0);
        EXPECT_EQ(status, errUserBreak);
        EXPECT_EQ(int(f.batches.size()), call + 1);
    }
    cppFunction g([](double x) { return std::exp(x); });
    // Call 0 takes the starting points and call 1 the first refinement, so the failure hits the
    // second refinement and the estimate before it is returned.
    g.failOnCall = 2;
    g.failStatus = errUndefined;
    // In all the integrals here fl enters as the integrand's value at the lower limit, exp(0) = 1
    // in this case, and a run that gets its evaluations leaves the value at the upper limit in it.
    // Adjoining intervals can thus share an end point.
    double fl = 1.0;
    int32_t status = 0;
    double s = simpsonIntegral(g, 0, 1, &fl, 1e-12, &status);
    EXPECT_EQ(status, errUndefined);
    EXPECT_NEAR(s, std::exp(1.0) - 1, 1e-3);  // the estimate of the first refinement
    EXPECT_EQ(fl, std::exp(1.0));

    cppFunction h([](double x) { return std::sin(x); });
    h.failOnCall = 0;
    status = 0;
    EXPECT_EQ(riddersDerivative(h, 0.3, &status), 0.0);
    EXPECT_EQ(status, errUserBreak);
}

TEST(FunctionCalculus, SimpsonIntegrals) {
    cppFunction one([](double) { return 1.0; });
    double fl = 1.0;
    int32_t status = 0;
    EXPECT_EQ(simpsonIntegral(one, 0, 1, &fl, 1e-6, &status), 1.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(one.batches, (std::vector<uint32_t>{2, 2}));  // first refinement meets the test

    cppFunction ex([](double x) { return std::exp(x); });
    fl = 1.0;
    double s = simpsonIntegral(ex, 0, 1, &fl, 1e-10, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(s, std::exp(1.0) - 1, 1e-9);
    EXPECT_EQ(fl, std::exp(1.0));
    // Larger refinements are split into several calls of at most 256 points.
    for (uint32_t n : ex.batches) EXPECT_LE(n, 256u);

    // A function that never settles: 16 refinements, then status 3 with the last estimate.
    cppFunction wild([](double x) { return std::sin(1e6 * x) * 1e3; });
    fl = 0.0;
    status = 0;
    s = simpsonIntegral(wild, 0, 1, &fl, 1e-15, &status);
    EXPECT_EQ(status, errNotConverging);
    EXPECT_TRUE(std::isfinite(s));
    uint64_t points = 0;
    for (uint32_t n : wild.batches) points += n;
    // Refinement k adds 2^k new points, and 2 + 4 + … + 65536 = 131070. With the 2 starting points
    // that makes 131072, so no point is evaluated twice.
    EXPECT_EQ(points, 2u + (uint64_t(2) << 16) - 2);
}

TEST(FunctionCalculus, Derivatives) {
    struct derivCase {
        std::function<double(double)> f;
        double x, expect;
    };
    // At -200 the cube has slope 3 · 40000 = 120000, which tests the step size far from 0. No
    // expected slope is 0, so the purely relative tolerance works.
    const derivCase cases[] = {
        {[](double x) { return std::sin(x); }, 0.0, 1.0},
        {[](double x) { return std::exp(x); }, 1.0, std::exp(1.0)},
        {[](double x) { return x * x * x; }, -200.0, 120000.0},
        {[](double x) { return std::log(x); }, 2.0, 0.5},
    };
    for (const auto& c : cases) {
        cppFunction f(c.f);
        int32_t status = 0;
        double d = riddersDerivative(f, c.x, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(d, c.expect, 1e-7 * std::fabs(c.expect)) << c.x;
        // Points come in pairs, both in a single call.
        for (uint32_t n : f.batches) EXPECT_EQ(n, 2u);
    }
    // A function that is no number anywhere never settles.
    cppFunction nan([](double) { return std::nan(""); });
    int32_t status = 0;
    riddersDerivative(nan, 1.0, &status);
    EXPECT_EQ(status, errNotConverging);
}

TEST(FunctionCalculus, OutOfMemory) {
    cppFunction f([](double x) { return x; });
    double fl = 0;
    int32_t status = 0;
    heapFailAfter(0);
    EXPECT_EQ(simpsonIntegral(f, 0, 1, &fl, 1e-6, &status), 0.0);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    // Reset so that the second errMemory can only come from riddersDerivative.
    status = 0;
    heapFailAfter(0);
    EXPECT_EQ(riddersDerivative(f, 1, &status), 0.0);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    // Memory is obtained before the first evaluation, so a user function is not run when the work
    // cannot go ahead.
    EXPECT_TRUE(f.batches.empty());
}

}  // namespace
