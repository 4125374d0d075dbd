// MATRIX multiply and LINSOL as the interpreter calls them (the value operations matMul and
// linSolve on matrices built by the value factory), each beside what Octave and numpy call for
// the same work: dgemm and dgesv of OpenBLAS on plain arrays, in the same run. Every run checks
// its result and fails when the work was not done.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "values/cDataArray.h"
#include "values/cRealArray.h"
#include "values/newData.h"
#include "values/numeric/blas.h"

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                       const int* ldb, int* info);

namespace {

double entry(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24) - 0.5;
}

// A matrix value of rows x cols with pseudo-random entries (a heavier diagonal when square).
struct matrixValue {
    uint32_t dims[2];
    cDataArray* value = nullptr;
    matrixValue(uint32_t rows, uint32_t cols, uint32_t seed) : dims{rows, cols} {
        int32_t status = 0;
        value = static_cast<cDataArray*>(newData(cDataKind::dataArray, dims, true, &status));
        value->buildLeafTables(dims, 2, typeNumeric, &status);
        for (uint32_t i = 0; i < rows; ++i)
            for (uint32_t j = 0; j < cols; ++j) row(i)[j] = entry(seed) + (i == j && rows == cols ? 2.0 : 0.0);
    }
    ~matrixValue() { value->destroy(); }
    double* row(uint32_t i) const { return static_cast<double*>(value->leafRealTable()[i]); }
    std::vector<double> packed() const {
        std::vector<double> out;
        for (uint32_t i = 0; i < dims[0]; ++i) out.insert(out.end(), row(i), row(i) + dims[1]);
        return out;
    }
};

// Largest difference between a computed product (row i of c given by rowOf) and sums formed
// here in extended precision, over a sample of entries, relative to the largest |a|·|b| sum.
template <class RowOf>
double productError(const matrixValue& a, const matrixValue& b, RowOf rowOf) {
    const uint32_t m = a.dims[0], k = a.dims[1], n = b.dims[1];
    double worst = 0;
    for (uint32_t i = 0; i < m; i += 1 + m / 7)
        for (uint32_t j = 0; j < n; j += 1 + n / 7) {
            long double s = 0, mag = 0;
            for (uint32_t q = 0; q < k; ++q) {
                s += (long double)a.row(i)[q] * b.row(q)[j];
                mag += std::fabs((long double)a.row(i)[q] * b.row(q)[j]);
            }
            worst = std::max(worst, double(std::fabs(rowOf(i)[j] - s) / mag));
        }
    return worst;
}

void checkProduct(benchmark::State& state, double error) {
    state.counters["error"] = error;
    if (!(error < 1e-13)) state.SkipWithError("the product is wrong");
}

// A * B of two MATRIX values, m x k times k x n.
void matrixMultiply(benchmark::State& state) {
    const auto m = uint32_t(state.range(0)), k = uint32_t(state.range(1)), n = uint32_t(state.range(2));
    matrixValue a(m, k, 1), b(k, n, 2), c(m, n, 3);
    for (auto _ : state) {
        c.value->matMul(a.value, b.value, a.dims, b.dims, 2);
        benchmark::ClobberMemory();
    }
    checkProduct(state, productError(a, b, [&](uint32_t i) { return c.row(i); }));
    state.SetItemsProcessed(int64_t(state.iterations()) * m * k * n);
}

// The reference: dgemm on contiguous row-major arrays.
void dgemmReference(benchmark::State& state) {
    const auto m = uint32_t(state.range(0)), k = uint32_t(state.range(1)), n = uint32_t(state.range(2));
    matrixValue a(m, k, 1), b(k, n, 2);
    std::vector<double> pa = a.packed(), pb = b.packed(), pc(size_t(m) * n);
    blasReady();
    for (auto _ : state) {
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, int(m), int(n), int(k), 1.0, pa.data(), int(k), pb.data(),
                    int(n), 0.0, pc.data(), int(n));
        benchmark::ClobberMemory();
    }
    checkProduct(state, productError(a, b, [&](uint32_t i) { return pc.data() + size_t(i) * n; }));
    state.SetItemsProcessed(int64_t(state.iterations()) * m * k * n);
}

void productShapes(benchmark::internal::Benchmark* b) {
    for (int s : {100, 200, 400, 600, 800}) b->Args({s, s, s});
    b->Args({600, 300, 900});
    b->Args({1000, 50, 1000});
    b->Args({37, 601, 413});
}

// The right side of the solve checks: b = A·x for a known x.
std::vector<double> knownSolution(uint32_t n) {
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i) x[i] = std::sin(double(i)) + 0.01 * i;
    return x;
}

std::vector<double> rightSide(const matrixValue& a, const std::vector<double>& x) {
    const uint32_t n = a.dims[0];
    std::vector<double> b(n);
    for (uint32_t i = 0; i < n; ++i) {
        long double s = 0;
        for (uint32_t j = 0; j < n; ++j) s += (long double)a.row(i)[j] * x[j];
        b[i] = double(s);
    }
    return b;
}

void checkSolution(benchmark::State& state, const double* got, const std::vector<double>& x) {
    double worst = 0;
    for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(got[i] - x[i]) / (1 + std::fabs(x[i])));
    state.counters["error"] = worst;
    if (!(worst < 1e-10)) state.SkipWithError("the solution is wrong");
}

// LINSOL(A, b) of an n x n MATRIX value and a VECTOR.
void linSolve(benchmark::State& state) {
    const auto n = uint32_t(state.range(0));
    matrixValue a(n, n, 4);
    const std::vector<double> x = knownSolution(n), b = rightSide(a, x);
    int32_t status = 0;
    cRealArray* bv = cRealArray::make(n, true, &status);
    cRealArray* out = cRealArray::make(n, true, &status);
    std::memcpy(bv->block(), b.data(), n * sizeof(double));
    for (auto _ : state) {
        status = 0;
        out->linSolve(a.value, bv, a.dims, &status);
        benchmark::ClobberMemory();
    }
    if (status != 0) state.SkipWithError("the solve failed");
    checkSolution(state, out->block(), x);
    bv->destroy();
    out->destroy();
}

// The reference: dgesv (LU in double precision with partial pivoting, then the substitution)
// on a contiguous copy, as Octave's A \ b and numpy's solve run it; the copy is part of it, as
// dgesv overwrites its matrix.
void dgesvReference(benchmark::State& state) {
    const auto n = int(state.range(0));
    matrixValue a(uint32_t(n), uint32_t(n), 4);
    const std::vector<double> x = knownSolution(uint32_t(n)), b = rightSide(a, x);
    // Column-major for LAPACK: the transpose of the row-major rows.
    std::vector<double> colMajor(size_t(n) * size_t(n)), work, sol;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) colMajor[size_t(j) * n + i] = a.row(uint32_t(i))[j];
    std::vector<int> ipiv(static_cast<size_t>(n));
    blasReady();
    int info = 0;
    for (auto _ : state) {
        work = colMajor;
        sol = b;
        const int one = 1;
        dgesv_(&n, &one, work.data(), &n, ipiv.data(), sol.data(), &n, &info);
        benchmark::ClobberMemory();
    }
    if (info != 0) state.SkipWithError("dgesv failed");
    checkSolution(state, sol.data(), x);
}

}  // namespace

BENCHMARK(matrixMultiply)->Apply(productShapes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(dgemmReference)->Apply(productShapes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(linSolve)->Arg(128)->Arg(200)->Arg(400)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(dgesvReference)->Arg(128)->Arg(200)->Arg(400)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
