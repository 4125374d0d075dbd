// Element-wise add and multiply of 10^6-element complex arrays (split real and imaginary
// blocks), three-operand and in place.
#include <benchmark/benchmark.h>

#include <random>

#include "values/cComplexArray.h"

namespace {
// Times complex arithmetic on arrays filled from fixed seeds, both into a separate result array
// and back into the left operand. The throughput counts a complex element as two 8-byte reals.
// Every array made here is owned by its benchmark and released with destroy after the timed loop.
constexpr uint32_t count = 1000000;

cComplexArray* randomComplexes(uint64_t seed) {
    int32_t st = 0;
    cComplexArray* a = cComplexArray::make(count, true, &st);
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    for (uint32_t i = 0; i < count; ++i) {
        // The real part is drawn before the imaginary one, so a seed fixes both.
        double x = u(gen), y = u(gen);
        a->setRealAt(i, &x);
        a->setImagAt(i, &y);
    }
    return a;
}

// multiply is known at compile time, so choosing the operation costs nothing inside the timed
// loop. The two plain functions below give each form its own name in the report.
template <bool multiply>
void complexThreeOperand(benchmark::State& state) {
    uint32_t d[1] = {count};
    cComplexArray* a = randomComplexes(1);
    cComplexArray* b = randomComplexes(2);
    cComplexArray* r = randomComplexes(3);
    for (auto _ : state) {
        if (multiply) r->mul(a, b, d, d);
        else r->add(a, b, d, d);
        benchmark::ClobberMemory();
    }
    // Two operands read and one result written, 16 bytes each, make 48 per element.
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 48);
    a->destroy();
    b->destroy();
    r->destroy();
}
void complexAdd(benchmark::State& state) { complexThreeOperand<false>(state); }
void complexMul(benchmark::State& state) { complexThreeOperand<true>(state); }
BENCHMARK(complexAdd);
BENCHMARK(complexMul);

void complexMulAssign(benchmark::State& state) {
    uint32_t d[1] = {count};
    cComplexArray* a = randomComplexes(1);
    cComplexArray* b = randomComplexes(2);
    for (auto _ : state) {
        a->mulAssign(b, d);
        benchmark::ClobberMemory();
    }
    // Also 48: a counts twice, once read and once written back.
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 48);
    a->destroy();
    b->destroy();
}
BENCHMARK(complexMulAssign);
}  // namespace

namespace {
void complexDivAssign(benchmark::State& state) {
    uint32_t d[1] = {count};
    cComplexArray* a = randomComplexes(1);
    cComplexArray* b = randomComplexes(2);
    for (auto _ : state) {
        a->divAssign(b, d);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 48);
    a->destroy();
    b->destroy();
}
BENCHMARK(complexDivAssign);
}  // namespace
