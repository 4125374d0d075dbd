/*
 * Sorts doubles in place, numbers ascending and NaN last. NaN are partitioned off first, because
 * std::sort's < cannot order them and the integer keys assume there are none. A large remainder
 * then goes through a byte-wise radix sort on those keys; a small one, or a failed allocation,
 * goes through std::sort.
 */
#include "values/sortReals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/heap.h"

namespace {

constexpr size_t radixThreshold = 4096;
constexpr int digitBits = 8;
constexpr int passes = 8;  // 8 x 8 bits cover 64
constexpr uint32_t buckets = 1u << digitBits;

// Bit pattern whose unsigned order is the numeric order of the (non-NaN) double.
inline uint64_t orderedKey(double d) {
    uint64_t u = std::bit_cast<uint64_t>(d);
    // Negative values are inverted so that larger magnitudes sort lower, and positive ones get the
    // top bit so that they sort above: −1.0 becomes 0x400fffffffffffff, 1.0 becomes
    // 0xbff0000000000000.
    return (u & 0x8000000000000000ull) ? ~u : (u | 0x8000000000000000ull);
}
inline double fromKey(uint64_t k) {
    return std::bit_cast<double>((k & 0x8000000000000000ull) ? (k & 0x7fffffffffffffffull) : ~k);
}

bool radixSort(double* a, size_t n) {
    auto* keys = static_cast<uint64_t*>(globalAlloc(2 * n * sizeof(uint64_t), false));
    if (!keys) return false;
    uint64_t* src = keys;
    uint64_t* dst = keys + n;
    static thread_local uint32_t count[passes][buckets];
    std::memset(count, 0, sizeof count);
    for (size_t i = 0; i < n; ++i) {
        uint64_t k = orderedKey(a[i]);
        src[i] = k;
        // All digits are counted in one scan; the passes only reorder the keys, so the counts stay
        // valid.
        for (int p = 0; p < passes; ++p) ++count[p][(k >> (p * digitBits)) & (buckets - 1)];
    }
    for (int p = 0; p < passes; ++p) {
        uint32_t* c = count[p];
        // A digit that every key shares moves nothing.
        if (c[(src[0] >> (p * digitBits)) & (buckets - 1)] == n) continue;
        uint32_t sum = 0;
        for (uint32_t b = 0; b < buckets; ++b) {
            uint32_t t = c[b];
            c[b] = sum;
            sum += t;
        }
        const int shift = p * digitBits;
        for (size_t i = 0; i < n; ++i) {
            uint64_t k = src[i];
            // Keys with equal digits keep their order, which the later passes on higher digits
            // rely on.
            dst[c[(k >> shift) & (buckets - 1)]++] = k;
        }
        std::swap(src, dst);
    }
    for (size_t i = 0; i < n; ++i) a[i] = fromKey(src[i]);
    globalFree(keys);
    return true;
}

}  // namespace

void sortRealsNanLast(double* a, size_t n) {
    if (n < 2) return;
    double* end = std::partition(a, a + n, [](double d) { return !std::isnan(d); });
    size_t m = static_cast<size_t>(end - a);
    if (m < 2) return;
    // The radix counts are 32-bit; beyond that the comparison sort serves.
    if (m >= radixThreshold && m <= UINT32_MAX && radixSort(a, m)) return;
    std::sort(a, end);
}
