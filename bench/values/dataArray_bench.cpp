// Multi-dimensional arrays: element-wise arithmetic over the tree, sums along each dimension
// and the inverse of a matrix.
#include <benchmark/benchmark.h>

#include <vector>

#include "values/cDataArray.h"
#include "values/newData.h"

namespace {

// Times addition, summing along a dimension and matrix inversion on arrays whose numbers lie in
// leaf rows of doubles. A benchArray keeps a value together with its dimensions, because the
// operations take both, and destroys the value when it goes out of scope. Its constructor builds
// the leaf tables before filling the rows, since the rows are reached through them. Each array
// starts from the same seed, so arrays of equal shape hold equal numbers.
struct benchArray {
    std::vector<uint32_t> dims;
    cDataArray* value = nullptr;
    explicit benchArray(std::vector<uint32_t> d) : dims(std::move(d)) {
        int32_t status = 0;
        value = static_cast<cDataArray*>(newData(cDataKind::dataArray, dims.data(), true, &status));
        value->buildLeafTables(dims.data(), int32_t(dims.size()), typeNumeric, &status);
        uint32_t seed = 12345;
        for (uint32_t j = 0; j < value->leafTableCount(); ++j) {
            auto* row = static_cast<double*>(value->leafRealTable()[j]);
            for (uint32_t k = 0; k < dims.back(); ++k) {
                seed = seed * 1103515245u + 12345u;
                // The shift leaves 24 bits, so the quotient lies from 0 up to 1, and entries with
                // k == j gain 4. The first seed becomes 3554416254, which gives 0.828 and, on the
                // diagonal, 4.828.
                row[k] = double(seed >> 8) / double(1u << 24) + (k == j ? 4.0 : 0.0);
            }
        }
    }
    ~benchArray() { value->destroy(); }
};

void addArrays(benchmark::State& state, std::vector<uint32_t> dims) {
    benchArray a(dims), b(dims), r(dims);
    for (auto _ : state) {
        r.value->add(a.value, b.value, a.dims.data(), b.dims.data());
        benchmark::ClobberMemory();
    }
    // Counted in 64 bits. Both shapes below have 10^6 elements, so their times show the effect of
    // the shape alone.
    uint64_t n = 1;
    for (uint32_t d : dims) n *= d;
    state.SetItemsProcessed(int64_t(state.iterations() * n));
}

void BM_AddMatrix1000(benchmark::State& state) { addArrays(state, {1000, 1000}); }
void BM_AddArray100Cubed(benchmark::State& state) { addArrays(state, {100, 100, 100}); }
BENCHMARK(BM_AddMatrix1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddArray100Cubed)->Unit(benchmark::kMillisecond);

void sumAlong(benchmark::State& state, std::vector<uint32_t> dims) {
    benchArray a(dims);
    const int32_t dim = int32_t(state.range(0));
    std::vector<uint32_t> destDims = dims;
    // dim counts from 1. Summing 100 x 100 x 100 along 2 removes the middle entry and leaves 100 x
    // 100.
    destDims.erase(destDims.begin() + (dim - 1));
    int32_t status = 0;
    // A matrix leaves one dimension, which calls for a plain real array; with more left, the
    // result is a tree again.
    cData* dest = destDims.size() == 1 ? newData(cDataKind::realArray, destDims.data(), true, &status)
                                       : newData(cDataKind::dataArray, destDims.data(), true, &status);
    dest->buildLeafTables(destDims.data(), int32_t(destDims.size()), typeNumeric, &status);
    for (auto _ : state) {
        a.value->sumAlong(int32_t(dims.size()), dims.data(), dest, destDims.data(), dim, &status);
        benchmark::ClobberMemory();
    }
    dest->destroy();
}

void BM_SumAlongMatrix1000(benchmark::State& state) { sumAlong(state, {1000, 1000}); }
void BM_SumAlongArray100Cubed(benchmark::State& state) { sumAlong(state, {100, 100, 100}); }
// The range must end at the number of dimensions, as a larger dim would erase past the end of
// destDims.
BENCHMARK(BM_SumAlongMatrix1000)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumAlongArray100Cubed)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_InvertMatrix300(benchmark::State& state) {
    benchArray a({300, 300}), r({300, 300});
    for (auto _ : state) {
        int32_t status = 0;
        // The inverse goes into a second matrix of the same size, with the status back at 0 for
        // each round.
        r.value->invertOf(a.value, a.dims.data(), &status);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InvertMatrix300)->Unit(benchmark::kMillisecond);

}  // namespace
