#include "values/numeric/denseProduct.h"

#include <cblas.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "values/numeric/blas.h"

namespace {

constexpr uint64_t kBlasWork = 32 * 32 * 32;

// The stride in doubles when every row lies at one distance from the one before (as rows
// allocated one after the other usually do), else 0.
size_t commonStride(const double* const* rows, uint32_t count, uint32_t width) {
    if (count < 2) return width ? width : 1;
    const auto first = reinterpret_cast<uintptr_t>(rows[0]);
    const auto second = reinterpret_cast<uintptr_t>(rows[1]);
    if (second <= first || (second - first) % sizeof(double)) return 0;
    const uintptr_t step = second - first;
    if (step / sizeof(double) < width || step / sizeof(double) > INT_MAX) return 0;
    for (uint32_t i = 2; i < count; ++i)
        if (reinterpret_cast<uintptr_t>(rows[i]) != first + uintptr_t(i) * step) return 0;
    return step / sizeof(double);
}

// A matrix as the BLAS takes it: the rows themselves when they share a stride, else a packed
// copy in the scratch block at `room` (gathered from the rows for inputs; scattered back by the
// caller for the output).
struct strided {
    double* base = nullptr;
    size_t stride = 0;
    bool packed = false;
    // Doubles the packed form needs, 0 when the rows can be taken as they are.
    size_t need(const double* const* rows, uint32_t count, uint32_t width) {
        stride = commonStride(rows, count, width);
        if (stride) base = const_cast<double*>(rows[0]);
        return stride ? 0 : size_t(count) * width;
    }
    void pack(const double* const* rows, uint32_t count, uint32_t width, double* room, bool gather) {
        if (stride) return;
        packed = true;
        stride = width;
        base = room;
        if (gather)
            for (uint32_t i = 0; i < count; ++i) std::memcpy(room + size_t(i) * width, rows[i], width * sizeof(double));
    }
};

}  // namespace

bool denseProductWanted(uint32_t m, uint32_t k, uint32_t n) {
    return uint64_t(m) * k * n >= kBlasWork && m <= INT_MAX && k <= INT_MAX && n <= INT_MAX;
}

bool multiplyRealRows(const double* const* a, const double* const* b, double* const* c, uint32_t m,
                      uint32_t k, uint32_t n) {
    if (!denseProductWanted(m, k, n)) return false;
    // Rows freed and taken again often come back in descending order. When c's rows lie at one
    // stride that way, the product is formed in reverse row order (rows of a and c alike), so
    // that c is written in place rather than through a copy.
    const double** reversed = nullptr;
    struct release {
        const double** p;
        ~release() { std::free(p); }
    } hold{nullptr};
    if (m > 1 && !commonStride(c, m, n)) {
        hold.p = reversed = static_cast<const double**>(std::malloc(sizeof(double*) * size_t(m) * 2));
        if (reversed) {
            for (uint32_t i = 0; i < m; ++i) {
                reversed[i] = a[m - 1 - i];
                reversed[m + i] = c[m - 1 - i];
            }
            if (commonStride(reversed + m, m, n)) {
                a = reversed;
                c = const_cast<double* const*>(reversed + m);
            }
        }
    }
    strided A, B, C;
    const size_t na = A.need(a, m, k), nb = B.need(b, k, n), nc = C.need(c, m, n);
    scratchDoubles room(na + nb + nc);
    if (!room.data()) return false;
    A.pack(a, m, k, room.data(), true);
    B.pack(b, k, n, room.data() + na, true);
    C.pack(c, m, n, room.data() + na + nb, false);
    blasReady();
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, int(m), int(n), int(k), 1.0, A.base, int(A.stride), B.base,
                int(B.stride), 0.0, C.base, int(C.stride));
    if (C.packed)
        for (uint32_t i = 0; i < m; ++i) std::memcpy(c[i], C.base + size_t(i) * n, n * sizeof(double));
    return true;
}
