// Sums and products of a multi-dimensional array along one dimension, over its leaf tables.
// The destination has one dimension less; a negative dimension works on complex values.
#include <algorithm>

#include "values/cDataArray.h"
#include "values/runErrors.h"

namespace {

// Gives the destination one shape for reduceAlong: a table of rows, or a single row when the
// tables are null, both reached through rowRe and rowIm.
struct destRows {
    double* const* re = nullptr;
    double* const* im = nullptr;
    double* singleRe = nullptr;  // a one-dimensional destination is one row
    double* singleIm = nullptr;
    uint32_t count = 0;
    double* rowRe(uint32_t u) const { return re ? re[u] : singleRe; }
    double* rowIm(uint32_t u) const { return im ? im[u] : singleIm; }
};

// The destination's rows: false when they cannot be reached.
bool findDestRows(cData* dest, int32_t rank, bool complex, destRows* rows) {
    // rank is the source's: a two-dimensional source leaves a one-dimensional destination, which
    // is reached through its own blocks.
    if (rank == 2) {
        rows->singleRe = dest->realBlock();
        rows->singleIm = dest->imagBlock();
        rows->count = 1;
        return rows->singleRe && (!complex || rows->singleIm);
    }
    auto* node = dynamic_cast<cDataArray*>(dest);
    if (!node || !node->leafRealTable()) return false;
    rows->re = reinterpret_cast<double* const*>(node->leafRealTable());
    rows->im = node->leafImagTable();
    rows->count = node->leafTableCount();
    return !complex || rows->im;
}

// A rule supplies the neutral start value and the step that takes in one more element, so an empty
// dimension sums to 0 and multiplies to 1.
struct sumRule {
    static constexpr double start = 0.0;
    static void real(double& acc, double x) { acc += x; }
    static void complex(double& ar, double& ai, double xr, double xi) {
        ar += xr;
        ai += xi;
    }
};

struct productRule {
    static constexpr double start = 1.0;
    static void real(double& acc, double x) { acc *= x; }
    static void complex(double& ar, double& ai, double xr, double xi) {
        // The new real part waits in r because the imaginary part still needs the old ar. From
        // 1+2i times 3+4i come r = 3 - 8 = -5 and ai = 4 + 6 = 10.
        const double r = ar * xr - ai * xi;
        ai = ar * xi + ai * xr;
        ar = r;
    }
};

template <class Rule>
void reduceAlong(const cDataArray& src, int32_t rank, const uint32_t* s, cData* dest, int32_t dim, int32_t* status) {
    if (isStopping(*status)) return;
    const bool complex = dim < 0;
    const int32_t d = complex ? -dim : dim;
    auto* const* leafRe = reinterpret_cast<double* const*>(src.leafRealTable());
    double* const* leafIm = src.leafImagTable();
    if (!leafRe || (complex && !leafIm)) {
        *status = errInternal;
        return;
    }
    // An unsuitable rank or dimension leaves the destination and the status as they are.
    if (rank < 2 || d < 1 || d > rank) return;
    destRows rows;
    if (!findDestRows(dest, rank, complex, &rows)) {
        *status = errInternal;
        return;
    }
    const uint32_t leaves = src.leafTableCount();
    const uint32_t last = s[rank - 1];

    if (d == rank) {
        // One source leaf per destination element, in order.
        const uint32_t rowLength = s[rank - 2];
        // leaf runs on across the destination rows. For a 2 by 3 by 4 source reduced along
        // dimension 3, rowLength is 3: row 0 takes leaves 0 to 2 and row 1 leaves 3 to 5.
        uint32_t leaf = 0;
        for (uint32_t u = 0; u < rows.count; ++u) {
            double* re = rows.rowRe(u);
            double* im = complex ? rows.rowIm(u) : nullptr;
            for (uint32_t k = 0; k < rowLength && leaf < leaves; ++k, ++leaf) {
                const double* xr = leafRe[leaf];
                double ar = Rule::start;
                if (complex) {
                    const double* xi = leafIm[leaf];
                    double ai = 0.0;
                    for (uint32_t j = 0; j < last; ++j) Rule::complex(ar, ai, xr[j], xi[j]);
                    im[k] = ai;
                } else {
                    for (uint32_t j = 0; j < last; ++j) Rule::real(ar, xr[j]);
                }
                re[k] = ar;
            }
        }
        return;
    }

    // Destination row u combines, element by element, the source leaves start, start + stride,
    // ... below the end of the current block of leaves.
    uint64_t stride = 1;
    // The stride is the number of leaves between neighbours along dimension d: the product of the
    // sizes after d except the last, which lies within a leaf. A 2 by 3 by 4 source has stride 3
    // and block 6 for d = 1, stride 1 and block 3 for d = 2.
    for (int32_t i = d; i <= rank - 2; ++i) stride *= s[i];
    const uint64_t block = stride * s[d - 1];
    uint64_t start = 0;
    uint64_t blockEnd = block;
    for (uint32_t u = 0; u < rows.count; ++u) {
        double* re = rows.rowRe(u);
        double* im = complex ? rows.rowIm(u) : nullptr;
        std::fill(re, re + last, Rule::start);
        if (complex) std::fill(im, im + last, 0.0);
        for (uint64_t leaf = start; leaf < blockEnd && leaf < leaves; leaf += stride) {
            const double* xr = leafRe[leaf];
            if (complex) {
                const double* xi = leafIm[leaf];
                for (uint32_t k = 0; k < last; ++k) Rule::complex(re[k], im[k], xr[k], xi[k]);
            } else {
                for (uint32_t k = 0; k < last; ++k) Rule::real(re[k], xr[k]);
            }
        }
        // After stride rows the block is used up and start jumps to the next one; until then each
        // row begins one leaf further on. In the example with d = 1, rows 0, 1 and 2 combine
        // leaves 0 and 3, 1 and 4, 2 and 5.
        if ((u + 1) % stride == 0) {
            start = blockEnd;
            blockEnd += block;
        } else {
            ++start;
        }
    }
}

}  // namespace

void cDataArray::sumAlong(int32_t rank, const uint32_t* dims, cData* dest, const uint32_t*, int32_t dim,
                          int32_t* status) const {
    reduceAlong<sumRule>(*this, rank, dims, dest, dim, status);
}

void cDataArray::productAlong(int32_t rank, const uint32_t* dims, cData* dest, const uint32_t*, int32_t dim,
                              int32_t* status) const {
    reduceAlong<productRule>(*this, rank, dims, dest, dim, status);
}
