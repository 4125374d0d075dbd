#include "values/numeric/fft.h"

#include <algorithm>
#include <cstring>

#include "platform/heap.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {

constexpr long double piL = 3.141592653589793238462643383279502884L;

struct stageRotation {
    long double wpr, wpi;
};

// The two sines of every stage (half-spans 2^0 .. 2^31) in both directions, made once per process.
const stageRotation& rotationOf(int32_t direction, uint32_t h) {
    struct rotations {
        stageRotation forward[32], backward[32];
        rotations() {
            for (int k = 0; k < 32; ++k) {
                for (int32_t s : {1, -1}) {
                    long double theta = s * piL / static_cast<long double>(1ull << k);
                    long double wtemp = mathSinl(theta / 2);
                    (s > 0 ? forward : backward)[k] = {-2 * wtemp * wtemp, mathSinl(theta)};
                }
            }
        }
    };
    static const rotations table;
    const int k = __builtin_ctz(h);
    return direction > 0 ? table.forward[k] : table.backward[k];
}

// Twiddle factors of the stage with half-span h by the trigonometric recurrence
// w ← w + w·(wpr + i·wpi), wpr = −2·sin²(θ/2), wpi = sin θ, θ = s·π/h (the angle halves from
// stage to stage, exactly, so each stage needs its own two sines only). Extended precision keeps
// the recurrence's drift far below a double's rounding.
class twiddleSequence {
public:
    twiddleSequence(int32_t direction, uint32_t h) {
        const stageRotation& r = rotationOf(direction, h);
        wpr_ = r.wpr;
        wpi_ = r.wpi;
    }
    double re() const { return static_cast<double>(wr_); }
    double im() const { return static_cast<double>(wi_); }
    void next() {
        long double t = wr_;
        wr_ = (wr_ * wpr_ - wi_ * wpi_) + wr_;
        wi_ = (wi_ * wpr_ + t * wpi_) + wi_;
    }

private:
    long double wr_ = 1, wi_ = 0, wpr_, wpi_;
};

// x[j] = x[i] − w·x[j], x[i] = x[i] + w·x[j] for count consecutive pairs.
inline void butterflyRun(double* __restrict ri, double* __restrict ii, double* __restrict rj,
                         double* __restrict ij, uint32_t count, const double* wr, const double* wi) {
    for (uint32_t k = 0; k < count; ++k) {
        double tr = wr[k] * rj[k] - wi[k] * ij[k];
        double ti = wr[k] * ij[k] + wi[k] * rj[k];
        rj[k] = ri[k] - tr;
        ij[k] = ii[k] - ti;
        ri[k] += tr;
        ii[k] += ti;
    }
}

// The same with one twiddle factor for every pair.
inline void butterflyRow(double* __restrict ri, double* __restrict ii, double* __restrict rj,
                         double* __restrict ij, uint32_t count, double wr, double wi) {
    for (uint32_t k = 0; k < count; ++k) {
        double tr = wr * rj[k] - wi * ij[k];
        double ti = wr * ij[k] + wi * rj[k];
        rj[k] = ri[k] - tr;
        ij[k] = ii[k] - ti;
        ri[k] += tr;
        ii[k] += ti;
    }
}

inline void butterfly(double& ri, double& ii, double& rj, double& ij, double wr, double wi) {
    double tr = wr * rj - wi * ij;
    double ti = wr * ij + wi * rj;
    rj = ri - tr;
    ij = ii - ti;
    ri += tr;
    ii += ti;
}

inline void fourPointRows(double* __restrict r0, double* __restrict r1, double* __restrict r2,
                          double* __restrict r3, double* __restrict i0, double* __restrict i1,
                          double* __restrict i2, double* __restrict i3, const double* __restrict aRe,
                          const double* __restrict aIm, const double* __restrict bRe,
                          const double* __restrict bIm, const double* __restrict cRe,
                          const double* __restrict cIm, uint32_t count) {
    for (uint32_t m = 0; m < count; ++m) {
        double x0r = r0[m], x1r = r1[m], x2r = r2[m], x3r = r3[m];
        double x0i = i0[m], x1i = i1[m], x2i = i2[m], x3i = i3[m];
        butterfly(x0r, x0i, x1r, x1i, aRe[m], aIm[m]);
        butterfly(x2r, x2i, x3r, x3i, aRe[m], aIm[m]);
        butterfly(x0r, x0i, x2r, x2i, bRe[m], bIm[m]);
        butterfly(x1r, x1i, x3r, x3i, cRe[m], cIm[m]);
        r0[m] = x0r, r1[m] = x1r, r2[m] = x2r, r3[m] = x3r;
        i0[m] = x0i, i1[m] = x1i, i2[m] = x2i, i3[m] = x3i;
    }
}

// Stages h and 2h together on count offsets m of one block of 4h: elements m, m + h, m + 2h and
// m + 3h take stage h's butterflies (factor a[m]) and then stage 2h's (b[m] for m, c[m] for m + h).
inline void fourPointRun(double* re, double* im, uint32_t h, const double* aRe, const double* aIm,
                         const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                         uint32_t count) {
    fourPointRows(re, re + h, re + 2 * h, re + 3 * h, im, im + h, im + 2 * h, im + 3 * h, aRe, aIm, bRe, bIm,
                  cRe, cIm, count);
}

// Stages h = 1 and h = 2 over groups of four (factor entries 0, and 1 and 2), where the general
// loop would run one or two pairs at a time.
void firstTwoStages(double* __restrict re, double* __restrict im, uint32_t n, const double* tRe,
                    const double* tIm) {
    const double a = tRe[0], ai = tIm[0], b0 = tRe[1], b0i = tIm[1], b1 = tRe[2], b1i = tIm[2];
    for (uint32_t k = 0; k < n; k += 4) {
        double r0 = re[k], r1 = re[k + 1], r2 = re[k + 2], r3 = re[k + 3];
        double i0 = im[k], i1 = im[k + 1], i2 = im[k + 2], i3 = im[k + 3];
        butterfly(r0, i0, r1, i1, a, ai);
        butterfly(r2, i2, r3, i3, a, ai);
        butterfly(r0, i0, r2, i2, b0, b0i);
        butterfly(r1, i1, r3, i3, b1, b1i);
        re[k] = r0, re[k + 1] = r1, re[k + 2] = r2, re[k + 3] = r3;
        im[k] = i0, im[k + 1] = i1, im[k + 2] = i2, im[k + 3] = i3;
    }
}

// Bit-reversal permutation: j runs through the bit-reversed indexes of i = 1 .. n − 2.
template <typename Swap>
void bitReversal(uint32_t n, Swap swap) {
    uint32_t j = n / 2;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        if (i < j) swap(i, j);
        uint32_t m = n / 2;
        while (m != 0 && m <= j) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

uint32_t reverseBits(uint32_t x, uint32_t bits) {
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
    x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
    x = (x >> 16) | (x << 16);
    return bits ? x >> (32 - bits) : 0;
}

// The same permutation for long arrays, tile by tile. With an index split into high, middle and
// low parts of q, k − 2q and q bits, the reversal maps the tile of middle part b (2^q rows of 2^q
// consecutive elements, rows 2^(k−q) apart) onto the tile of reversed b, transposed and with
// the row and column numbers reversed. Rows a power of two apart fall into the same cache sets,
// so element-wise exchanges between two tiles miss nearly every time; instead each tile is read
// and written whole, row by row, through two small buffers.
void tiledBitReversal(uint32_t k, double* re, double* im) {
    constexpr uint32_t q = 4, side = 1u << q;
    const uint32_t midBits = k - 2 * q;
    const size_t rowStride = size_t(1) << (k - q);
    const size_t rowBytes = side * sizeof(double);
    uint32_t rev[side];
    for (uint32_t c = 0; c < side; ++c) rev[c] = reverseBits(c, q);
    double saved[side * side], mirrored[side * side];
    for (uint32_t b = 0; b < (1u << midBits); ++b) {
        const uint32_t rb = reverseBits(b, midBits);
        if (rb < b) continue;  // that pair of tiles was exchanged from the other side
        for (double* x : {re, im}) {
            double* tile = x + (size_t(b) << q);
            double* other = x + (size_t(rb) << q);
            for (uint32_t a = 0; a < side; ++a) std::memcpy(saved + a * side, tile + a * rowStride, rowBytes);
            if (rb == b) {
                for (uint32_t a = 0; a < side; ++a) {
                    double* row = tile + a * rowStride;
                    for (uint32_t c = 0; c < side; ++c) row[c] = saved[rev[c] * side + rev[a]];
                }
                continue;
            }
            for (uint32_t r = 0; r < side; ++r) {
                const double* row = other + r * rowStride;
                for (uint32_t c = 0; c < side; ++c) mirrored[rev[c] * side + rev[r]] = row[c];
            }
            for (uint32_t a = 0; a < side; ++a) std::memcpy(tile + a * rowStride, mirrored + a * side, rowBytes);
            for (uint32_t r = 0; r < side; ++r) {
                double* row = other + r * rowStride;
                for (uint32_t c = 0; c < side; ++c) row[c] = saved[rev[c] * side + rev[r]];
            }
        }
    }
}

// Stages whose blocks (2h elements) fit this size run block by block while the block is in the
// cache; their twiddle factors are made once into a table on the stack.
constexpr uint32_t cacheBlock = 1024;
// Twiddle factors of the larger stages are made in runs of this many and applied to every block.
constexpr uint32_t twiddleRun = 256;

// One stage with half-span h >= cacheBlock: each run of factors goes over every block while it
// is at hand.
void largeStage(double* re, double* im, uint32_t n, uint32_t h, int32_t direction) {
    double runRe[twiddleRun], runIm[twiddleRun];
    twiddleSequence w(direction, h);
    for (uint32_t m0 = 0; m0 < h; m0 += twiddleRun) {
        uint32_t count = std::min(twiddleRun, h - m0);
        for (uint32_t m = 0; m < count; ++m, w.next()) {
            runRe[m] = w.re();
            runIm[m] = w.im();
        }
        for (uint32_t b = m0; b < n; b += 2 * h)
            butterflyRun(re + b, im + b, re + b + h, im + b + h, count, runRe, runIm);
    }
}

// Stages h and 2h in one pass over memory, for arrays too long for the cache: the four elements
// m, m + h, m + 2h, m + 3h of each block of 4h take both stages' butterflies at once. Stage 2h's
// factors for offsets m + h are its factors for m turned by a quarter (multiplied by s·i, which
// is exact), so both recurrences run over the offsets 0 .. h − 1 side by side.
void twoLargeStages(double* re, double* im, uint32_t n, uint32_t h, int32_t direction) {
    double aRe[twiddleRun], aIm[twiddleRun], bRe[twiddleRun], bIm[twiddleRun], cRe[twiddleRun], cIm[twiddleRun];
    twiddleSequence first(direction, h), second(direction, 2 * h);
    const double s = direction;
    for (uint32_t m0 = 0; m0 < h; m0 += twiddleRun) {
        const uint32_t count = std::min(twiddleRun, h - m0);
        for (uint32_t m = 0; m < count; ++m, first.next(), second.next()) {
            aRe[m] = first.re();
            aIm[m] = first.im();
            bRe[m] = second.re();
            bIm[m] = second.im();
            cRe[m] = -s * bIm[m];
            cIm[m] = s * bRe[m];
        }
        for (uint32_t blk = m0; blk < n; blk += 4 * h)
            fourPointRun(re + blk, im + blk, h, aRe, aIm, bRe, bIm, cRe, cIm, count);
    }
}

// Factors of the stages that run block by block: stage h's are entries h − 1 .. 2h − 2.
struct blockFactors {
    double re[cacheBlock], im[cacheBlock];
    uint32_t block;  // min(n, cacheBlock)
    blockFactors(uint32_t n, int32_t direction) : block(std::min(n, cacheBlock)) {
        for (uint32_t h = 1; h < block; h *= 2) {
            twiddleSequence w(direction, h);
            for (uint32_t m = 0; m < h; ++m, w.next()) {
                re[h - 1 + m] = w.re();
                im[h - 1 + m] = w.im();
            }
        }
    }
};

void transform(uint32_t n, double* re, double* im, int32_t direction, const blockFactors& table) {
    const uint32_t k = static_cast<uint32_t>(__builtin_ctz(n));
    if (k >= 10) {  // beyond the first-level cache
        tiledBitReversal(k, re, im);
    } else {
        bitReversal(n, [=](uint32_t i, uint32_t j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        });
    }

    const uint32_t inBlock = table.block;
    for (uint32_t start = 0; start < n; start += inBlock) {
        double* r = re + start;
        double* i = im + start;
        uint32_t h = 1;
        if (inBlock >= 4) {
            firstTwoStages(r, i, inBlock, table.re, table.im);
            h = 4;
        }
        for (; h < inBlock; h *= 2)
            for (uint32_t b = 0; b < inBlock; b += 2 * h)
                butterflyRun(r + b, i + b, r + b + h, i + b + h, h, table.re + h - 1, table.im + h - 1);
    }

    // Larger stages, two at a time: each pass over memory does stages h and 2h.
    uint32_t h = inBlock;
    for (; 4 * h <= n; h *= 4) twoLargeStages(re, im, n, h, direction);
    if (h < n) largeStage(re, im, n, h, direction);
}

bool isPowerOfTwo(uint32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

}  // namespace

void fftRadix2(uint32_t n, double* re, double* im, int32_t direction) {
    // Callers refuse other lengths; they would make the stages run past the end of the arrays.
    if (!isPowerOfTwo(n)) return;
    const blockFactors table(n, direction);
    transform(n, re, im, direction, table);
}

void fftAcrossLeaves(uint32_t count, uint32_t m, uint32_t b, uint32_t leafLength, double* const* reLeaves,
                     double* const* imLeaves, int32_t direction, int32_t* status) {
    if (!isPowerOfTwo(m) || b == 0 || count % (static_cast<uint64_t>(m) * b) != 0) return;
    double* buffer = static_cast<double*>(globalAlloc(static_cast<size_t>(leafLength) * sizeof(double), false));
    if (!buffer) {
        *status = errMemory;
        return;
    }
    const size_t bytes = static_cast<size_t>(leafLength) * sizeof(double);
    const uint32_t blockLeaves = m * b;
    const uint32_t blocks = count / blockLeaves;
    auto leaf = [=](uint32_t block, uint32_t group, uint32_t q) { return block * blockLeaves + group * b + q; };
    auto exchange = [&](double* x, double* y) {
        std::memcpy(buffer, x, bytes);
        std::memcpy(x, y, bytes);
        std::memcpy(y, buffer, bytes);
    };

    bitReversal(m, [&](uint32_t g1, uint32_t g2) {
        for (uint32_t r = 0; r < blocks; ++r)
            for (uint32_t q = 0; q < b; ++q) {
                uint32_t a = leaf(r, g1, q), c = leaf(r, g2, q);
                exchange(reLeaves[a], reLeaves[c]);
                exchange(imLeaves[a], imLeaves[c]);
            }
    });

    for (uint32_t h = 1; h < m; h *= 2) {
        twiddleSequence w(direction, h);
        for (uint32_t g0 = 0; g0 < h; ++g0, w.next()) {
            const double wr = w.re(), wi = w.im();
            for (uint32_t g = g0; g < m; g += 2 * h)
                for (uint32_t r = 0; r < blocks; ++r)
                    for (uint32_t q = 0; q < b; ++q) {
                        uint32_t a = leaf(r, g, q), c = leaf(r, g + h, q);
                        butterflyRow(reLeaves[a], imLeaves[a], reLeaves[c], imLeaves[c], leafLength, wr, wi);
                    }
        }
    }
    globalFree(buffer);
}

void fftAlongDimension(int32_t p, double* const* reLeaves, double* const* imLeaves, uint32_t count,
                       const uint32_t* dims, int32_t rank, int32_t direction, int32_t* status) {
    if (p < 1 || p > rank) return;
    const uint32_t leafLength = dims[rank - 1];
    if (p == rank) {
        // Every leaf takes the same factors: make them once.
        if (!isPowerOfTwo(leafLength)) return;
        const blockFactors table(leafLength, direction);
        for (uint32_t k = 0; k < count; ++k) transform(leafLength, reLeaves[k], imLeaves[k], direction, table);
        return;
    }
    uint32_t b = 1;
    for (int32_t k = p; k < rank - 1; ++k) b *= dims[k];
    fftAcrossLeaves(count, dims[p - 1], b, leafLength, reLeaves, imLeaves, direction, status);
}

void fftAllDimensions(double* const* reLeaves, double* const* imLeaves, uint32_t count, const uint32_t* dims,
                      int32_t rank, int32_t direction, int32_t* status) {
    for (int32_t p = 1; p <= rank; ++p) {
        int32_t step = 0;
        fftAlongDimension(p, reLeaves, imLeaves, count, dims, rank, direction, &step);
        if (step) {
            *status = step;
            return;
        }
    }
}
