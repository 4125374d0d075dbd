// Complex FFT of 2^16 and 2^20 points, forward then backward so the data stay bounded.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "values/numeric/fft.h"

namespace {

void fftComplex(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    std::vector<double> re(n), im(n);
    for (uint32_t i = 0; i < n; ++i) {
        re[i] = std::sin(0.001 * i);
        im[i] = std::cos(0.003 * i);
    }
    int32_t dir = 1;
    for (auto _ : state) {
        fftRadix2(n, re.data(), im.data(), dir);
        dir = -dir;
        const double scale = 1.0 / n;  // exact: n is a power of two
        for (uint32_t i = 0; dir == 1 && i < n; ++i) re[i] *= scale, im[i] *= scale;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

// Along the first dimension of a 256 × 256 array held as leaves (the across-leaves path), forward
// then backward with the scale of the 256 points, so the data stay bounded.
void fftAcrossRows(benchmark::State& state) {
    const uint32_t rows = 256, len = 256;
    std::vector<double> re(rows * len), im(rows * len);
    for (uint32_t i = 0; i < rows * len; ++i) {
        re[i] = std::sin(0.001 * i);
        im[i] = std::cos(0.003 * i);
    }
    std::vector<double*> reRows(rows), imRows(rows);
    for (uint32_t r = 0; r < rows; ++r) reRows[r] = re.data() + r * len, imRows[r] = im.data() + r * len;
    const uint32_t dims[2] = {rows, len};
    int32_t dir = 1, status = 0;
    for (auto _ : state) {
        fftAlongDimension(1, reRows.data(), imRows.data(), rows, dims, 2, dir, &status);
        dir = -dir;
        const double scale = 1.0 / rows;  // exact: a power of two
        for (uint32_t i = 0; dir == 1 && i < rows * len; ++i) re[i] *= scale, im[i] *= scale;
        benchmark::ClobberMemory();
    }
    if (status != 0 || !std::isfinite(re[0]) || !std::isfinite(im[rows * len - 1]))
        state.SkipWithError("the transform failed or left numbers that are not finite");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows * len);
}

}  // namespace

BENCHMARK(fftComplex)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(fftAcrossRows)->Unit(benchmark::kMillisecond);
