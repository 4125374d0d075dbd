/*
 * Checks in-place fast Fourier transforms against answers found by other means: short cases worked
 * by hand, the defining sum in long double, a round trip and a signal of one frequency. Neither
 * direction divides by n, so a forward and a backward pass together multiply the data by n. The
 * multi-dimensional tests lay tables of row pointers over one contiguous array: the transform
 * works through the pointers, while the reference sum and the comparisons use the flat data
 * underneath.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "platform/heap.h"
#include "values/numeric/fft.h"
#include "values/runErrors.h"

namespace {

using cplx = std::complex<long double>;

// The generator starts from a given seed, so two signals of the same length and seed are equal
// element by element. Tests rely on this to give two algorithms identical input.
struct signal {
    std::vector<double> re, im;
    explicit signal(size_t n, unsigned seed = 1) : re(n), im(n) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> d(-1, 1);
        for (size_t i = 0; i < n; ++i) re[i] = d(gen), im[i] = d(gen);
    }
};

// Reference: the sum itself, in extended precision, along one axis of a row-major array.
void naiveAlong(std::vector<double>& re, std::vector<double>& im, const std::vector<uint32_t>& dims, size_t axis,
                int dir) {
    // The stride is the product of the extents after the axis. For dims {4, 2, 8} and axis 1 it is
    // 8, with n = 2 and total = 64, so lines start at 0..7, 16..23 and so on.
    size_t n = dims[axis], stride = 1, total = 1;
    for (size_t k = axis + 1; k < dims.size(); ++k) stride *= dims[k];
    for (uint32_t d : dims) total *= d;
    std::vector<cplx> root(n), line(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    // One turn of n roots is enough, because the factor for the pair (j, k) depends only on j·k
    // modulo n.
    for (size_t k = 0; k < n; ++k) root[k] = std::polar(1.0L, dir * 2 * pi * k / n);
    for (size_t base = 0; base < total; ++base) {
        if ((base / stride) % n != 0) continue;  // first element of each line
        // Results collect in a separate line buffer, since each output needs all n inputs; writing
        // straight back would spoil the inputs of the next k.
        for (size_t k = 0; k < n; ++k) {
            cplx s = 0;
            for (size_t j = 0; j < n; ++j)
                s += cplx(re[base + j * stride], im[base + j * stride]) * root[(j * k) % n];
            line[k] = s;
        }
        for (size_t k = 0; k < n; ++k) {
            re[base + k * stride] = static_cast<double>(line[k].real());
            im[base + k * stride] = static_cast<double>(line[k].imag());
        }
    }
}

double maxDiff(const std::vector<double>& a, const std::vector<double>& b) {
    double m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

TEST(Fft, SmallTransformsInBothDirections) {
    // (0, 1, 0, 0) goes to (1, i, −1, −i) forward and (1, −i, −1, i) backward, up to the
    // twiddle recurrence's rounding (about 1e-19).
    for (int dir : {1, -1}) {
        double re[4] = {0, 1, 0, 0}, im[4] = {0, 0, 0, 0};
        fftRadix2(4, re, im, dir);
        const double wantRe[4] = {1, 0, -1, 0}, wantIm[4] = {0, 1.0 * dir, 0, -1.0 * dir};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(re[k], wantRe[k], 1e-18) << dir << " " << k;
            EXPECT_NEAR(im[k], wantIm[k], 1e-18) << dir << " " << k;
        }
    }
    // A length that is no power of two (refused by the callers) leaves the data alone.
    std::vector<double> six(6, 1.0), sixIm(6, 0.0);
    fftRadix2(6, six.data(), sixIm.data(), 1);
    EXPECT_EQ(six, std::vector<double>(6, 1.0));

    double re[2] = {3, 5}, im[2] = {1, -2};
    // (3 + i) + (5 − 2i) = 8 − i and (3 + i) − (5 − 2i) = −2 + 3i. Small integers make the sums
    // exact, hence the tests for equality.
    fftRadix2(2, re, im, 1);
    EXPECT_EQ(re[0], 8);
    EXPECT_EQ(re[1], -2);
    EXPECT_EQ(im[0], -1);
    EXPECT_EQ(im[1], 3);
}

TEST(Fft, MatchesTheSumAcrossTheCachedAndRunStages) {
    for (uint32_t n : {8u, 64u, 1024u, 2048u}) {
        for (int dir : {1, -1}) {
            signal s(n, n);
            std::vector<double> re = s.re, im = s.im;
            fftRadix2(n, re.data(), im.data(), dir);
            naiveAlong(s.re, s.im, {n}, 0, dir);
            // For random input the outputs grow about as √n and the rounding error with the
            // log2(n) stages. At n = 1024 the bound is 1e-14 · 32 · 10 = 3.2e-12.
            double scale = std::sqrt(static_cast<double>(n));
            EXPECT_LT(maxDiff(re, s.re), 1e-14 * scale * std::log2(n)) << n << " " << dir;
            EXPECT_LT(maxDiff(im, s.im), 1e-14 * scale * std::log2(n)) << n << " " << dir;
        }
    }
}

TEST(Fft, ForwardThenBackwardGivesNTimesTheInput) {
    for (uint32_t n : {2u, 16u, 4096u, 1u << 16}) {
        signal s(n, 7);
        std::vector<double> re = s.re, im = s.im;
        fftRadix2(n, re.data(), im.data(), 1);
        fftRadix2(n, re.data(), im.data(), -1);
        // Removes the factor n left by the two passes. Each n is a power of two, so the division
        // adds no rounding of its own.
        for (uint32_t i = 0; i < n; ++i) re[i] /= n, im[i] /= n;
        EXPECT_LT(maxDiff(re, s.re), 1e-15 * std::log2(n) * 4) << n;
        EXPECT_LT(maxDiff(im, s.im), 1e-15 * std::log2(n) * 4) << n;
    }
}

TEST(Fft, OneFrequencyLandsInOneBin) {
    // exp(−2πi·f·j/n) transformed with direction +1 is n at bin f and 0 elsewhere: a wrong
    // permutation or factor anywhere shows at once, for lengths where the naive sum is too slow.
    for (uint32_t n : {1u << 10, 1u << 12, 1u << 17}) {
        const uint32_t f = n / 3 + 5;
        std::vector<double> re(n), im(n);
        const long double pi = 3.141592653589793238462643383279502884L;
        for (uint32_t j = 0; j < n; ++j) {
            // The product needs 64 bits: at n = 131072, f is 43695 and f·j reaches about 5.7e9,
            // beyond uint32_t. Reducing it modulo n first keeps the angle within one turn, where
            // cos and sin lose no digits to a large argument.
            long double a = -2 * pi * ((static_cast<uint64_t>(f) * j) % n) / n;
            re[j] = static_cast<double>(std::cos(a));
            im[j] = static_cast<double>(std::sin(a));
        }
        fftRadix2(n, re.data(), im.data(), 1);
        // Largest magnitude outside bin f, so a single stray value fails the test even when the
        // peak itself is right.
        double off = 0;
        for (uint32_t k = 0; k < n; ++k)
            if (k != f) off = std::max(off, std::hypot(re[k], im[k]));
        EXPECT_NEAR(re[f], n, 1e-9 * n) << n;
        EXPECT_NEAR(im[f], 0, 1e-9 * n) << n;
        EXPECT_LT(off, 1e-11 * n) << n;
    }
}

// A row-major array seen through leaf tables, as the multi-dimensional arrays hold it.
struct leafArray {
    std::vector<uint32_t> dims;
    std::vector<double> re, im;
    std::vector<double*> reRows, imRows;
    // dims must be set before total() runs in the body. The row tables point into re and im, so
    // these vectors must not be resized afterwards, and a copied leafArray would still point at
    // the source's data.
    leafArray(std::vector<uint32_t> d, unsigned seed) : dims(std::move(d)) {
        signal s(total(), seed);
        re = s.re;
        im = s.im;
        for (uint32_t k = 0; k < count(); ++k) {
            reRows.push_back(re.data() + k * dims.back());
            imRows.push_back(im.data() + k * dims.back());
        }
    }
    size_t total() const {
        size_t t = 1;
        for (uint32_t d : dims) t *= d;
        return t;
    }
    // Number of leaves, each as long as the last dimension: {4, 2, 8} gives 64 / 8 = 8 rows of 8.
    uint32_t count() const { return static_cast<uint32_t>(total() / dims.back()); }
    int32_t rank() const { return static_cast<int32_t>(dims.size()); }
    void along(int32_t p, int dir, int32_t* status) {
        fftAlongDimension(p, reRows.data(), imRows.data(), count(), dims.data(), rank(), dir, status);
    }
};

TEST(Fft, EachDimensionMatchesTheSumAlongIt) {
    // Dimensions count from 1 here, but naiveAlong takes an axis from 0, hence p − 1 below.
    // Dimension 3 lies inside the leaves, while 1 and 2 run across them.
    for (int32_t p = 1; p <= 3; ++p) {
        leafArray a({4, 2, 8}, 3);
        std::vector<double> re = a.re, im = a.im;
        int32_t status = 0;
        a.along(p, -1, &status);
        EXPECT_EQ(status, 0);
        naiveAlong(re, im, a.dims, p - 1, -1);
        EXPECT_LT(maxDiff(a.re, re), 1e-14) << p;
        EXPECT_LT(maxDiff(a.im, im), 1e-14) << p;
    }
}

TEST(Fft, AllDimensionsIsEachDimensionInTurn) {
    // The same seed gives both arrays the same start, and the results must then agree bit for bit,
    // not just within a tolerance.
    leafArray one({4, 8}, 5), all({4, 8}, 5);
    int32_t status = 0;
    one.along(1, 1, &status);
    one.along(2, 1, &status);
    fftAllDimensions(all.reRows.data(), all.imRows.data(), all.count(), all.dims.data(), 2, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(one.re, all.re);
    EXPECT_EQ(one.im, all.im);
}

TEST(Fft, NoLeafBufferLeavesTheDataUnchanged) {
    leafArray a({4, 2, 8}, 9);
    std::vector<double> re = a.re, im = a.im;
    int32_t status = 0;
    // The copies for comparison are made before this call and the setting goes back to -1 right
    // after the transform, so nothing but the transform runs under it.
    heapFailAfter(0);
    fftAllDimensions(a.reRows.data(), a.imRows.data(), a.count(), a.dims.data(), 3, 1, &status);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    EXPECT_EQ(a.re, re);  // stopped at dimension 1, before the leaves' own transform
    EXPECT_EQ(a.im, im);
}

}  // namespace
