// A 1,000-point natural spline: preparation, and evaluation at 1,000 sorted and scattered points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/heap.h"
#include "values/numeric/interpolation.h"

namespace {

// Times spline preparation alone and together with evaluation over one table built before the
// loop. Each pass receives three new coefficient arrays from splineCoefficients and must release
// them with globalFree, so the timings include the freeing.
constexpr uint32_t points = 1000;

struct table {
    std::vector<double> x, y, at, out;
    table() : x(points), y(points), at(points), out(points) {
        for (uint32_t i = 0; i < points; ++i) {
            // The knots stay strictly increasing: 0.3 * sin changes by less than 0.3 between
            // neighbours, so each step is more than 0.7.
            x[i] = i + 0.3 * std::sin(i);
            y[i] = std::cos(0.05 * i);
            // 7919 and 1000 share no factor, so each of 0 to 999 comes up once: i = 1 gives 919.5,
            // i = 2 gives 838.5.
            at[i] = (i * 7919u % points) + 0.5;  // scattered over the table
        }
    }
};

void splinePrepare(benchmark::State& state) {
    table t;
    for (auto _ : state) {
        double *b, *c, *d;
        int32_t status = 0;
        splineCoefficients(t.y.data(), t.x.data(), points, &b, &c, &d, &status);
        benchmark::DoNotOptimize(c);
        globalFree(b);
        globalFree(c);
        globalFree(d);
    }
}

void splinePrepareAndEvaluate(benchmark::State& state) {
    table t;
    // Argument 0 replaces the scattered points with ascending ones; argument 1 keeps them as the
    // table made them.
    if (state.range(0) == 0)
        for (uint32_t i = 0; i < points; ++i) t.at[i] = i + 0.5;  // sorted: the hunt path
    for (auto _ : state) {
        double *b, *c, *d;
        int32_t status = 0;
        splineCoefficients(t.y.data(), t.x.data(), points, &b, &c, &d, &status);
        splineEvaluate(t.y.data(), t.x.data(), points, b, c, d, t.out.data(), t.at.data(), points);
        benchmark::DoNotOptimize(t.out.data());
        globalFree(b);
        globalFree(c);
        globalFree(d);
    }
}

}  // namespace

BENCHMARK(splinePrepare);
BENCHMARK(splinePrepareAndEvaluate)->Arg(0)->Arg(1);
