// Solving and inverting dense systems through the extended-precision LU kernels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "values/numeric/linearAlgebra.h"

namespace {

// Times solving, inverting and taking the determinant of dense systems filled with repeatable
// pseudo-random numbers. Each benchmark builds its matrices before the timed loop and passes the
// kernels an array of row pointers into one contiguous block. The results go through
// DoNotOptimize, so the calls cannot be dropped as unused.
struct denseMatrix {
    std::vector<double> data;
    std::vector<double*> rows;
    // The row pointers point into data, so data must not be resized afterwards. Widening to size_t
    // comes before the multiplication, which keeps n * n from wrapping in 32 bits.
    explicit denseMatrix(uint32_t n) : data(size_t(n) * n), rows(n) {
        uint32_t s = 12345;
        for (uint32_t i = 0; i < n; ++i) {
            rows[i] = data.data() + size_t(i) * n;
            for (uint32_t j = 0; j < n; ++j) {
                s = s * 1664525u + 1013904223u;
                // The top 24 bits divided by 2^24 lie in [0, 1), and the shift makes that [-0.5,
                // 0.5).
                rows[i][j] = double(s >> 8) / double(1u << 24) - 0.5;
            }
        }
    }
};

void solve(benchmark::State& state) {
    const auto n = uint32_t(state.range(0));
    denseMatrix a(n);
    std::vector<double> b(n);
    for (auto _ : state) {
        // Refilled in every pass so each solve starts from the same right-hand side, the cycle -3
        // to 3.
        for (uint32_t i = 0; i < n; ++i) b[i] = double(i % 7) - 3.0;
        int32_t status = 0;
        linSolveReal(a.rows.data(), b.data(), n, &status);
        benchmark::DoNotOptimize(b.data());
    }
}

void invert(benchmark::State& state) {
    const auto n = uint32_t(state.range(0));
    denseMatrix a(n), r(n);
    for (auto _ : state) {
        int32_t status = 0;
        invertReal(a.rows.data(), r.rows.data(), n, &status);
        benchmark::DoNotOptimize(r.data.data());
    }
}

void determinant(benchmark::State& state) {
    const auto n = uint32_t(state.range(0));
    denseMatrix a(n);
    for (auto _ : state) {
        double det = 0;
        int32_t status = 0;
        determinantReal(a.rows.data(), &det, n, &status);
        benchmark::DoNotOptimize(det);
    }
}

}  // namespace

BENCHMARK(solve)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(invert)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(determinant)->Arg(500)->Unit(benchmark::kMillisecond);
