// Element-wise arithmetic, masked assignment, sorting and SIN of one-dimensional arrays of 10^6
// elements: these loops should run near memory bandwidth (SIN near the library's own loop).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "values/cBoolArray.h"
#include "values/cRealArray.h"

namespace {
// Times single operations on arrays of random reals, with the arrays made before each timed loop
// and destroyed by hand after it. Fixed seeds give the same data each time, so benchmarks that use
// the same seed work on the same operands. The length travels beside the arrays as the one-element
// dimension list d. ClobberMemory after each operation makes the compiler treat the results in
// memory as needed, so the work cannot be dropped.
constexpr uint32_t count = 1000000;

// Makes an array of n values from -1000 up to 1000. The caller owns it and must call destroy.
cRealArray* randomReals(uint32_t n, uint64_t seed) {
    int32_t st = 0;
    cRealArray* a = cRealArray::make(n, true, &st);
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    for (uint32_t i = 0; i < n; ++i) {
        double x = u(gen);
        a->setRealAt(i, &x);
    }
    return a;
}

void realAdd(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* a = randomReals(count, 1);
    cRealArray* b = randomReals(count, 2);
    // The result array is filled too, although add overwrites it, so its memory has been written
    // to before timing starts.
    cRealArray* r = randomReals(count, 3);
    for (auto _ : state) {
        r->add(a, b, d, d);
        benchmark::ClobberMemory();
    }
    // Each element costs two reads and one write of 8 bytes, hence 24; a pass over 10^6 elements
    // counts as 24 MB. The cast comes first so that the product is formed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 24);
    a->destroy();
    b->destroy();
    r->destroy();
}
BENCHMARK(realAdd);

void realMul(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* a = randomReals(count, 1);
    cRealArray* b = randomReals(count, 2);
    cRealArray* r = randomReals(count, 3);
    for (auto _ : state) {
        r->mul(a, b, d, d);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 24);
    a->destroy();
    b->destroy();
    r->destroy();
}
BENCHMARK(realMul);

void realAddAssign(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* a = randomReals(count, 1);
    cRealArray* b = randomReals(count, 2);
    for (auto _ : state) {
        a->addAssign(b, d);
        benchmark::ClobberMemory();
    }
    // Still 24 bytes, since a is both read and written. Its values drift by b each round, which
    // stays far from overflow.
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 24);
    a->destroy();
    b->destroy();
}
BENCHMARK(realAddAssign);

void realMaskedAssign(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* a = randomReals(count, 1);
    cRealArray* b = randomReals(count, 2);
    int32_t st = 0;
    cBoolArray* mask = cBoolArray::make(count, true, &st);
    std::mt19937 gen(4);
    for (uint32_t i = 0; i < count; ++i) {
        // The lowest random bit makes about half the entries true in no regular pattern, so a
        // branch on the mask would be hard to predict.
        uint8_t v = gen() & 1;
        mask->setBoolAt(i, &v);
    }
    for (auto _ : state) {
        a->assignMasked(b, d, mask, cMaskSelect::onTrue);
        benchmark::ClobberMemory();
    }
    // 24 bytes for the reals, as in the addition, and one for the mask entry.
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 25);
    a->destroy();
    b->destroy();
    mask->destroy();
}
BENCHMARK(realMaskedAssign);

void realSort(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* src = randomReals(count, 5);
    cRealArray* a = randomReals(count, 6);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting leaves a in order, so it is refilled from src before each round with the clock
        // stopped; otherwise later rounds would sort sorted data.
        a->assignMasked(src, d, nullptr, cMaskSelect::onTrue);
        state.ResumeTiming();
        a->sort(d);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    src->destroy();
    a->destroy();
}
BENCHMARK(realSort)->Unit(benchmark::kMillisecond);

// SIN of an array against the plain library loop it should come near.
void realSin(benchmark::State& state) {
    uint32_t d[1] = {count};
    cRealArray* a = randomReals(count, 1);
    cRealArray* r = randomReals(count, 2);
    for (auto _ : state) {
        r->sinOf(a, d);
        benchmark::ClobberMemory();
    }
    a->destroy();
    r->destroy();
}
BENCHMARK(realSin)->Unit(benchmark::kMillisecond);

// Seed 1 gives the same inputs as realSin, so the two times can be compared directly. The loop
// works on the raw blocks, whose pointers are used only until destroy.
void plainSinLoop(benchmark::State& state) {
    cRealArray* a = randomReals(count, 1);
    cRealArray* r = randomReals(count, 2);
    const double* x = a->realBlock();
    double* y = r->realBlock();
    for (auto _ : state) {
        for (uint32_t i = 0; i < count; ++i) y[i] = std::sin(x[i]);
        benchmark::ClobberMemory();
    }
    a->destroy();
    r->destroy();
}
BENCHMARK(plainSinLoop)->Unit(benchmark::kMillisecond);
}  // namespace
