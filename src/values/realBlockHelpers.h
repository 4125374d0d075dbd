// Helpers shared by the files of cRealArray: element math under the math-error watch, sign and
// zero tests by the bits, masked blends, block allocation and the element maps.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/cRealArray.h"
#include "values/complexRules.h"
#include "values/numeric/mathCall.h"

namespace realBlock {
using cplx::hi;

inline double mPow(double a, double b) { return mathCall([=] { return std::pow(a, b); }); }
inline double mFmod(double a, double b) { return mathFmod(a, b); }
inline double mAtan2(double a, double b) { return mathCall([=] { return std::atan2(a, b); }); }
inline bool negByBits(double x) { return hi(x) > 0x80000000u; }
inline bool zeroByBits(double x) { return (hi(x) & 0x7fffffffu) == 0; }
// x[i] = s[i] where the mask selects i. Both sides are read unconditionally and blended by a
// bit mask, so the loop has no branch on the (often random) mask bytes and vectorises.
inline void selectInto(double* __restrict x, const double* __restrict s, const uint8_t* __restrict m, uint32_t n,
                bool onTrue) {
    const uint64_t flip = onTrue ? 0 : ~uint64_t(0);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t take = (uint64_t(0) - uint64_t(m[i] != 0)) ^ flip;
        const uint64_t a = std::bit_cast<uint64_t>(s[i]), b = std::bit_cast<uint64_t>(x[i]);
        x[i] = std::bit_cast<double>((a & take) | (b & ~take));
    }
}
inline void fillSelected(double* __restrict x, double v, const uint8_t* __restrict m, uint32_t n, bool onTrue) {
    const uint64_t flip = onTrue ? 0 : ~uint64_t(0);
    const uint64_t a = std::bit_cast<uint64_t>(v);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t take = (uint64_t(0) - uint64_t(m[i] != 0)) ^ flip;
        x[i] = std::bit_cast<double>((a & take) | (std::bit_cast<uint64_t>(x[i]) & ~take));
    }
}
inline double* allocDoubles(uint32_t n, bool zeroFill) {
    // A block always has room for one element, so element 0 can be read and written.
    return static_cast<double*>(globalAllocNumbers(sizeof(double) * std::max<size_t>(n, 1), zeroFill));
}
// A block of the first n (at least 1) doubles of s: see globalCopy for when it shares s's pages.
inline double* copyDoubles(const double* s, uint32_t n) {
    return static_cast<double*>(globalCopy(s, sizeof(double) * size_t(n)));
}
}  // namespace realBlock

template <typename F>
void cRealArray::mapInPlace(const uint32_t* dims, F f) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = f(block_[i]);
}

template <typename F>
void cRealArray::mapOf(const cData* other, const uint32_t* dims, F f) {
    cRealOperand o = realOperand(other);
    const uint32_t n = countOf(dims);
    if (o.block) {
        const double* s = o.block;
        for (uint32_t i = 0; i < n; ++i) block_[i] = f(s[i]);
    } else {
        for (uint32_t i = 0; i < n; ++i) block_[i] = f(o.at(i));
    }
}
