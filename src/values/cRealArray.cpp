// cRealArray: a block of doubles; its life cycle, domain tests, writes, assignment, strings and ranges.
#include "values/cRealArray.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/heap.h"
#include "values/arrayOperands.h"
#include "values/complexRules.h"
#include "values/elementText.h"
#include "platform/numberText.h"
#include "values/numeric/mathCall.h"
#include "values/realRules.h"
#include "values/runErrors.h"
#include "values/realBlockHelpers.h"
#include "values/sortReals.h"

using cplx::fn;
using cplx::hi;
using cplx::roundKind;

using namespace realBlock;


// The object is made first and its block second, so a caller gets either a finished array or null.
// status is written on failure alone, so its earlier value survives success. With withStorage
// false, n is not used and block_ stays null until someone fills it, as clone does.
cRealArray* cRealArray::make(uint32_t n, bool withStorage, int32_t* status) {
    auto* a = new cRealArray;
    if (!a) {
        if (status) *status = errMemory;
        return nullptr;
    }
    if (withStorage) {
        a->block_ = allocDoubles(n, true);
        if (!a->block_) {
            a->destroy();
            if (status) *status = errMemory;
            return nullptr;
        }
    }
    return a;
}

// The array owns block_, so pointers handed out by block(), realBlock() or collectLeaves end with
// it.
cRealArray::~cRealArray() { globalFree(block_); }

// ---- domain tests ----

int32_t cRealArray::anyNegative(const uint32_t* dims) const {
    // The scan stops at the first hit; an empty array gives 0, here and in the five tests below.
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (negByBits(block_[i])) return 1;
    return 0;
}
// Uses the same signedHi test as isNonPositiveAt, so the two agree on what counts as not positive.
int32_t cRealArray::anyNonPositive(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (cplx::signedHi(block_[i]) <= 0) return 1;
    return 0;
}
// The range test is negated as a whole so that NaN, which fails both comparisons, counts as
// outside. The ends -1.0 and 1.0 count as inside.
int32_t cRealArray::anyOutsideUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!(block_[i] >= -1.0 && block_[i] <= 1.0)) return 1;
    return 0;
}
// As above with the ends excluded: 1.0 itself gives 1, and so does NaN.
int32_t cRealArray::anyUnitOrBeyond(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!(block_[i] > -1.0 && block_[i] < 1.0)) return 1;
    return 0;
}
// This is not the opposite of anyUnitOrBeyond: for {0.5, 2.0} both give 1. NaN does not count as
// inside.
int32_t cRealArray::anyInsideOpenUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] > -1.0 && block_[i] < 1.0) return 1;
    return 0;
}
// The ends count here: {1.0} gives 1, where anyInsideOpenUnit gives 0.
int32_t cRealArray::anyInsideClosedUnit(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (block_[i] >= -1.0 && block_[i] <= 1.0) return 1;
    return 0;
}

// ---- writes ----

void cRealArray::fillReal(const uint32_t* dims, const double* x) { std::fill_n(block_, countOf(dims), *x); }

void cRealArray::fillFrom(const uint32_t* dims, const cData* value) {
    std::fill_n(block_, countOf(dims), value->realValue());
}

// A one-dimensional array is a single leaf, so it takes one slot and moves the shared counter on
// by one. The table borrows the block: a later resize or release makes the entry stale.
void cRealArray::collectLeaves(const uint32_t*, void** realTable, double**, uint32_t* counter) {
    realTable[(*counter)++] = block_;
}

// ---- life cycle ----

cData* cRealArray::newLike(const uint32_t* dims, int32_t* status) const {
    // Only the element count carries over; the new elements are zero, which the arithmetic relies
    // on where it leaves elements unwritten.
    return make(countOf(dims), true, status);
}

// The shell is made without storage so that the block is allocated once. An empty array, or one
// with no block, takes the allocDoubles path, so its clone still owns a block.
cData* cRealArray::clone(const uint32_t* dims, int32_t* status) const {
    const uint32_t n = countOf(dims);
    cRealArray* a = make(0, false, status);
    if (!a) return nullptr;
    a->block_ = n && block_ ? copyDoubles(block_, n) : allocDoubles(n, true);
    if (!a->block_) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    return a;
}

// Equal counts return at once, even when there is no block yet. A new count of 0 still asks for
// one double, so the array keeps a real block.
void cRealArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    const uint32_t oldN = countOf(oldDims), newN = countOf(newDims);
    if (oldN == newN) return;
    if (!block_) {
        block_ = allocDoubles(newN, true);
        if (!block_ && status) *status = errMemory;
        return;
    }
    // The global heap grows in place with zero fill, or moves the block; either way the
    // common prefix is kept and the old block stays when no memory is left.
    auto* grown = static_cast<double*>(globalReAlloc(block_, sizeof(double) * std::max<size_t>(newN, 1)));
    if (!grown) {
        if (status) *status = errMemory;
        return;
    }
    block_ = grown;
    // Growing from 3 to 5 zeroes elements 3 and 4; shrinking has nothing to clear.
    if (newN > oldN) std::fill(block_ + oldN, block_ + newN, 0.0);
}

// ---- assignment ----

void cRealArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    // The source is a block of doubles, a block of bytes or one scalar, and each shape has its own
    // loop below.
    cRealOperand src = realOperand(other);
    if (!mask) {
        if (src.block) {
            // Assigning an array to itself needs no copy, and memmove allows for a source that
            // overlaps.
            if (src.block != block_) std::memmove(block_, src.block, sizeof(double) * n);
        } else if (src.bytes) {
            for (uint32_t i = 0; i < n; ++i) block_[i] = src.bytes[i];
        } else {
            std::fill_n(block_, n, src.scalar);
        }
        return;
    }
    const uint8_t* m = maskBytes(mask);
    // A mask that yields no bytes selects nothing; it is not treated like an absent mask, which
    // selects everything.
    if (!m) return;
    double* x = block_;
    const bool onTrue = sel == cMaskSelect::onTrue;
    if (src.block) {
        if (src.block != x) selectInto(x, src.block, m, n, onTrue);
    } else if (src.bytes) {
        // Any nonzero mask byte is true. With mask {1, 0, 2}, onTrue writes elements 0 and 2, and
        // the other choice writes element 1.
        for (uint32_t i = 0; i < n; ++i)
            if ((m[i] != 0) == onTrue) x[i] = src.bytes[i];
    } else {
        const double v = src.scalar;
        fillSelected(x, v, m, n, onTrue);
    }
}

// Follows the mask rules of assignMasked with 0.0 as the source. The block must exist, unlike in
// zero.
void cRealArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    if (!mask) {
        std::fill_n(block_, n, 0.0);
        return;
    }
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    fillSelected(block_, 0.0, m, n, sel == cMaskSelect::onTrue);
}

// When other has no imaginary block, the elements here stay as they were.
void cRealArray::assignImagPart(const cData* other, const uint32_t* dims) {
    if (const double* im = other->imagBlock()) std::memmove(block_, im, sizeof(double) * countOf(dims));
}

void cRealArray::assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) {
    cRealOperand src = realOperand(other);
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    // A scalar source writes the one element at start, whatever count says.
    if (!src.isArray()) {
        if (!mask || maskSelects(m, start, sel)) block_[start] = src.scalar;
        return;
    }
    // The mask is indexed by target position and the source from 0. With start 2 and count 3,
    // elements 2 to 4 take source elements 0 to 2 under mask bytes 2 to 4.
    for (uint32_t k = 0; k < count; ++k)
        if (!mask || maskSelects(m, start + k, sel)) block_[start + k] = src.at(k);
}

// The object lives on without storage. Clearing block_ keeps the destructor from freeing the block
// again and lets resize allocate a new one.
void cRealArray::release(const uint32_t*) {
    globalFree(block_);
    block_ = nullptr;
}

void cRealArray::zero(const uint32_t* dims) {
    if (block_) std::fill_n(block_, countOf(dims), 0.0);
}

// A missing divisor acts as 0, by IEEE rules: 3 gives infinity, -3 gives minus infinity, and 0
// gives NaN.
void cRealArray::divideByMissing(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    const double zeroDivisor = 0.0;
    for (uint32_t i = 0; i < n; ++i) block_[i] = other->realAt(i) / zeroDivisor;
}

// ---- strings ----

void cRealArray::strLength(const cData* strings, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) block_[i] = static_cast<double>(strings->stringAt(i).length());
}

// Null patternDims means one pattern for all strings. Otherwise strings and patterns are paired up
// to the shorter count, and later elements keep their values. Positions count from 0, so -1 can
// stand for "not found".
void cRealArray::strPos(const cData* strings, const cData* patterns, const uint32_t* dims, const uint32_t* patternDims) {
    uint32_t n = countOf(dims);
    if (patternDims) n = std::min(n, countOf(patternDims));
    for (uint32_t i = 0; i < n; ++i) {
        const cString& pat = patternDims ? patterns->stringAt(i) : patterns->stringValue();
        size_t k = strings->stringAt(i).index(pat);
        block_[i] = k == cString::npos ? -1.0 : static_cast<double>(k);
    }
}

// There is no status here: what numberFromText returns becomes the element.
void cRealArray::strToNum(const cData* strings, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const cString& s = strings->stringAt(i);
        block_[i] = numberFromText(s.data(), s.length());
    }
}

// Here this array is the source, and strings must already have room for the count.
void cRealArray::numToStr(cData* strings, const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strings->setStringAt(i, realToG(block_[i]));
}

// ---- ranges ----

void cRealArray::minMax(const uint32_t* dims, double* lo, double* hi) const {
    const uint32_t n = countOf(dims);
    // An empty array leaves lo and hi untouched, so the caller must set them beforehand.
    if (n == 0) return;
    *lo = *hi = block_[0];
    for (uint32_t i = 1; i < n; ++i) {
        if (block_[i] < *lo) *lo = block_[i];
        if (block_[i] > *hi) *hi = block_[i];
    }
}

// Each element is the centre of an interval of the given width: 10 with width 4 spans 8 to 12, and
// lo and hi take the outermost ends.
void cRealArray::minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                               double* hi) const {
    const uint32_t n = countOf(dims), nw = countOf(widthDims);
    cRealOperand w = realOperand(widths, !widthDims);
    for (uint32_t i = 0; i < n; ++i) {
        // A single width serves all elements when widthDims is null; elements past the end of a
        // width array count as having width 0.
        const double wi = widthDims ? (i < nw ? w.at(i) : 0.0) : w.scalar;
        const double a = block_[i] - wi * 0.5, b = a + wi;
        // Element 0 sets both ends, so what lo and hi held before does not matter unless the array
        // is empty.
        if (i == 0 || a < *lo) *lo = a;
        if (i == 0 || b > *hi) *hi = b;
    }
}
