// Matrix routines over the rows of a two-dimensional array: inverse, identity and the
// singular value decomposition. The rows' blocks are gathered into tables for the kernels.
#include <cstring>

#include "platform/heap.h"
#include "values/cDataArray.h"
#include "values/numeric/linearAlgebra.h"
#include "values/numeric/svd.h"
#include "values/runErrors.h"

namespace {

// Tables of the real and imaginary row blocks of a matrix value, freed with the object.
// A real matrix asked for imaginary rows gets rows of zeros.
class rowTables {
public:
    rowTables(const cData* m, uint32_t rows, uint32_t columns, bool wantImag, int32_t* status) {
        re_ = static_cast<double**>(globalAlloc(size_t(rows ? rows : 1) * sizeof(double*), true));
        if (wantImag) im_ = static_cast<double**>(globalAlloc(size_t(rows ? rows : 1) * sizeof(double*), true));
        if (!re_ || (wantImag && !im_)) {
            *status = errMemory;
            return;
        }
        for (uint32_t i = 0; i < rows; ++i) {
            const cData* row = m->elementValue(i);
            re_[i] = row ? row->realBlock() : nullptr;
            // A missing row or a row without a real block ends the build with ok_ still false; the
            // destructor then frees what was allocated so far.
            if (!re_[i]) {
                *status = errInternal;
                return;
            }
            if (!wantImag) continue;
            im_[i] = row->imagBlock();
            if (!im_[i]) {
                // One row of zeros is made on first need and shared by all rows without an
                // imaginary block, so it serves for reading, not as separate storage for each row.
                if (!zeros_) zeros_ = static_cast<double*>(globalAlloc(size_t(columns ? columns : 1) * sizeof(double), true));
                if (!zeros_) {
                    *status = errMemory;
                    return;
                }
                im_[i] = zeros_;
            }
        }
        // Set last: a constructor cannot return a failure, so callers test ok() before they use
        // the tables.
        ok_ = true;
    }
    ~rowTables() {
        globalFree(re_);
        globalFree(im_);
        globalFree(zeros_);
    }
    // A copy would free the same tables twice.
    rowTables(const rowTables&) = delete;
    rowTables& operator=(const rowTables&) = delete;
    bool ok() const { return ok_; }
    double* const* re() const { return re_; }
    double* const* im() const { return im_; }

private:
    // The tables are owned here; the row blocks they point to stay with the matrix.
    double** re_ = nullptr;
    double** im_ = nullptr;
    double* zeros_ = nullptr;
    bool ok_ = false;
};

void invertRows(cData* target, const cData* source, uint32_t n, int32_t* status) {
    const cData* row0 = target->elementValue(0);
    // The target's first row decides between the real and the complex kernel; a real source then
    // supplies zeros as its imaginary part.
    const bool complex = row0 && row0->imagBlock();
    rowTables to(target, n, n, complex, status);
    if (!to.ok()) return;
    if (source == target) {
        if (complex)
            invertComplex(to.re(), to.im(), to.re(), to.im(), n, status);
        else
            invertReal(to.re(), to.re(), n, status);
        return;
    }
    rowTables from(source, n, n, complex, status);
    if (!from.ok()) return;
    if (complex)
        invertComplex(from.re(), from.im(), to.re(), to.im(), n, status);
    else
        invertReal(from.re(), to.re(), n, status);
}

}  // namespace

void cDataArray::invert(const uint32_t* dims, int32_t* status) {
    if (isStopping(*status) || !sub_ || dims[0] == 0) return;
    invertRows(this, this, dims[0], status);
}

void cDataArray::invertOf(const cData* other, const uint32_t* dims, int32_t* status) {
    if (isStopping(*status) || !sub_ || !other || dims[0] == 0) return;
    invertRows(this, other, dims[0], status);
}

// Writes the ones of the diagonal and nothing else, so the other elements must be zero beforehand.
// A 3 by 2 array gets ones at (0,0) and (1,1).
void cDataArray::setIdentity(const uint32_t* dims) {
    static const double one = 1.0;
    const uint32_t n = countFor(dims);
    for (uint32_t i = 0; i < n && i < dims[1]; ++i)
        if (sub_[i]) sub_[i]->setRealAt(i, &one);
}

void cDataArray::svd(const cData* other, const uint32_t* dims, int32_t* status) {
    if (isStopping(*status) || !sub_ || !other) return;
    // R rows of C columns: U (m rows), V (C rows), then the singular values.
    const uint32_t rows = countFor(dims);
    const uint32_t columns = dims[1];
    // The sum is formed in 64 bits so that a huge column count cannot wrap round. Passing the test
    // guarantees that m is at least 1.
    if (rows < uint64_t(columns) + 2) {
        *status = errDimension;
        return;
    }
    // With 8 rows of 3 columns m is 4: rows 0 to 3 take U, rows 4 to 6 take V and row 7 the
    // singular values.
    const uint32_t m = rows - columns - 1;
    rowTables all(this, rows, columns, false, status);
    if (!all.ok()) return;
    for (uint32_t i = 0; i < m; ++i) {
        const cData* src = other->elementValue(i);
        const double* block = src ? src->realBlock() : nullptr;
        if (!block) {
            *status = errInternal;
            return;
        }
        // The kernel is given the first m rows of this array as its input, so the source is copied
        // there and is not handed to the kernel itself.
        std::memcpy(all.re()[i], block, size_t(columns) * sizeof(double));
    }
    svdDecompose(all.re(), m, columns, all.re()[rows - 1], all.re() + m, status);
}
