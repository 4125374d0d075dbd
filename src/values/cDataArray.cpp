// The tree of a multi-dimensional array: building it by type code, its leaf tables, copying,
// reshaping, release and the conversions between real and complex leaves.
#include "values/cDataArray.h"

#include <algorithm>
#include <cstring>

#include "platform/heap.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace {

// A count of 0 still gets one entry, so null means failure alone and sub_[0] can be read in an
// empty node. The tree code tests entries before use and relies on fresh ones being null.
template <class T>
T* allocTable(uint32_t count) {
    return static_cast<T*>(globalAlloc(size_t(count ? count : 1) * sizeof(T), true));
}

// The leaf kind of a type code; false for codes that build no leaves.
bool leafKindOf(int32_t type, cDataKind* kind) {
    switch (type) {
    case typeString: *kind = cDataKind::stringArray; return true;
    case typeBool: *kind = cDataKind::boolArray; return true;
    case typeNumeric: *kind = cDataKind::realArray; return true;
    case typeComplex: *kind = cDataKind::complexArray; return true;
    default: return false;
    }
}

}  // namespace

// Returns a node whose entries are still empty, or null with *status set. A status that is already
// stopping is passed on unchanged.
cDataArray* cDataArray::make(uint32_t count, int32_t* status) {
    if (isStopping(*status)) return nullptr;
    auto* node = new cDataArray;
    if (!node) {
        *status = errMemory;
        return nullptr;
    }
    node->sub_ = allocTable<cData*>(count);
    if (!node->sub_) {
        // destroy() works on this half-made node because destroySubArrays returns at once when
        // sub_ is null.
        node->destroy();
        *status = errMemory;
        return nullptr;
    }
    node->count_ = count;
    return node;
}

// The node owns its sub-arrays, but of the leaf tables it owns just the tables: the blocks they
// point to belong to the leaves.
cDataArray::~cDataArray() {
    destroySubArrays();
    freeLeafTables();
}

void cDataArray::destroy() { delete this; }

void cDataArray::destroySubArrays() {
    if (!sub_) return;
    for (uint32_t i = 0; i < count_; ++i)
        if (sub_[i]) sub_[i]->destroy();
    globalFree(sub_);
    sub_ = nullptr;
}

void cDataArray::freeLeafTables() {
    globalFree(leafReal_);
    globalFree(leafImag_);
    leafReal_ = nullptr;
    leafImag_ = nullptr;
}

// Does not destroy the entry it replaces, and stores nothing when the index is out of range. The
// caller stays responsible for the old entry, or for a value that was not stored.
void cDataArray::setSubArray(uint32_t i, cData* value) {
    if (sub_ && i < count_) sub_[i] = value;
}

// Scalar reads go down through entry 0 of each level, so an array answers with its first element.
// A missing entry gives the empty default.
cString& cDataArray::stringValue() const { return sub_ && sub_[0] ? sub_[0]->stringValue() : sharedEmptyString(); }
uint8_t cDataArray::boolValue() const { return sub_ && sub_[0] ? sub_[0]->boolValue() : 0; }
double cDataArray::realValue() const { return sub_ && sub_[0] ? sub_[0]->realValue() : 0.0; }
double cDataArray::imagValue() const { return sub_ && sub_[0] ? sub_[0]->imagValue() : 0.0; }

// ---- leaf tables ----

uint32_t cDataArray::leafCount(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) {
    // The tables hold four-byte entries in the stored limits; the count stays within what a
    // 32-bit size could describe, whatever the pointer width here.
    constexpr uint64_t limit = 0xFFFFFFFFull / 4;
    uint64_t count = 1;
    // Strings get one table entry per element, other types one per innermost row. For dimensions
    // 2, 3, 4 that is 24 entries for strings and 6 for numbers.
    const int32_t n = type == typeString ? rank : rank - 1;
    for (int32_t i = 0; i < n; ++i) {
        // Dividing first tests the product before it is formed. For 65536 by 16384 the limit
        // divided by 16384 is 65535, so the second step is refused. A zero dimension skips the
        // division and makes the count 0.
        if (dims[i] != 0 && count > limit / dims[i]) {
            *status = errMemory;
            break;
        }
        count *= dims[i];
    }
    leafCount_ = uint32_t(count);
    return leafCount_;
}

// Makes new leaves as well as new tables, so old element values are lost; rebuildLeafTables keeps
// the tree and redoes the tables alone.
void cDataArray::buildLeafTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) {
    if (isStopping(*status) || rank < 2) return;
    freeLeafTables();
    const uint32_t count = leafCount(dims, rank, type, status);
    if (isStopping(*status)) return;
    leafReal_ = allocTable<void*>(count);
    if (type == typeComplex) leafImag_ = allocTable<double*>(count);
    if (!leafReal_ || (type == typeComplex && !leafImag_)) {
        // Drops both tables, so a complex array is never left with one of the pair.
        freeLeafTables();
        *status = errMemory;
        return;
    }
    // One counter runs through the whole recursion, giving successive leaves successive table
    // slots.
    uint32_t counter = 0;
    buildTree(dims, rank, type, leafReal_, leafImag_, &counter, status);
}

// Each level uses dims[0] and passes on dims + 1. For dimensions 2, 3, 4 the root makes two nodes
// of three entries, and each of those, at rank 2, makes three leaves of length 4.
void cDataArray::buildTree(const uint32_t* dims, int32_t rank, int32_t type, void** realTable,
                           double** imagTable, uint32_t* counter, int32_t* status) {
    if (isStopping(*status) || rank < 2 || !sub_) return;
    const uint32_t n = std::min(dims[0], count_);
    if (rank > 2) {
        for (uint32_t i = 0; i < n; ++i) {
            if (sub_[i]) sub_[i]->destroy();
            // The result overwrites the destroyed entry even when it is null, so no freed pointer
            // remains in the tree.
            sub_[i] = make(dims[1], status);
            if (!sub_[i]) return;
            sub_[i]->buildTree(dims + 1, rank - 1, type, realTable, imagTable, counter, status);
            if (isStopping(*status)) return;
        }
        return;
    }
    cDataKind kind;
    if (!leafKindOf(type, &kind)) return;
    for (uint32_t i = 0; i < n; ++i) {
        if (sub_[i]) sub_[i]->destroy();
        sub_[i] = newData(kind, dims + 1, true, status);
        // A leaf object can exist without its block, and that counts as a memory failure too. Such
        // a leaf stays in the tree and goes when the tree is destroyed.
        if (!sub_[i] || !sub_[i]->hasStorage()) {
            if (!isStopping(*status)) *status = errMemory;
            return;
        }
        if (realTable) sub_[i]->collectLeaves(dims + 1, realTable, imagTable, counter);
    }
}

// The virtual call carries the shared counter down the tree until the leaves enter their own
// blocks.
void cDataArray::collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->collectLeaves(dims + 1, realTable, imagTable, counter); });
}

void cDataArray::rebuildLeafTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) {
    if (isStopping(*status) || rank < 2) return;
    const uint32_t count = leafCount(dims, rank, type, status);
    if (isStopping(*status)) return;
    // For typeImaginary the existing real table is kept and just the imaginary one is replaced; a
    // real table is made if there was none.
    if (type == typeImaginary) {
        globalFree(leafImag_);
        leafImag_ = allocTable<double*>(count);
        if (!leafReal_) leafReal_ = allocTable<void*>(count);
    } else {
        freeLeafTables();
        leafReal_ = allocTable<void*>(count);
        if (type == typeComplex) leafImag_ = allocTable<double*>(count);
    }
    const bool wantImag = type == typeImaginary || type == typeComplex;
    if (!leafReal_ || (wantImag && !leafImag_)) {
        freeLeafTables();
        *status = errMemory;
        return;
    }
    uint32_t counter = 0;
    // Fills both tables, so a real table that was kept is brought up to date as well.
    collectLeaves(dims, leafReal_, leafImag_, &counter);
}

// Refills the tables in place without allocating, so the leaf count must be the same as when they
// were made.
void cDataArray::refreshLeafTables(const uint32_t* dims) {
    if (!leafReal_) return;
    uint32_t counter = 0;
    collectLeaves(dims, leafReal_, leafImag_, &counter);
}

void cDataArray::releaseImagLeafTable() {
    globalFree(leafImag_);
    leafImag_ = nullptr;
}

// Hands the imaginary table over as the real one, matching leavesToImagPart, where the imaginary
// blocks become real blocks. Clearing leafImag_ keeps freeLeafTables from freeing the same table
// twice.
void cDataArray::promoteImagLeafTable() {
    globalFree(leafReal_);
    leafReal_ = reinterpret_cast<void**>(leafImag_);
    leafImag_ = nullptr;
}

// ---- creation, copying, reshaping ----

cData* cDataArray::newLike(const uint32_t* dims, int32_t* status) const {
    // Builds the same tree with the extents in dims, which may differ from this node's own, as
    // when resize adds entries. Empty entries stay empty, and the new node gets no leaf tables.
    cDataArray* node = make(dims[0], status);
    if (!node) return nullptr;
    const uint32_t n = countFor(dims);
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub_[i]) continue;
        node->sub_[i] = sub_[i]->newLike(dims + 1, status);
        if (!node->sub_[i]) {
            if (!isStopping(*status)) *status = errMemory;
            // Destroying the partial node also ends the sub-arrays made so far; the empty entries
            // are skipped.
            node->destroy();
            return nullptr;
        }
    }
    return node;
}

// The copy has no leaf tables, since this node's tables point into its own leaves. cloneWithTables
// adds tables for the copy.
cData* cDataArray::clone(const uint32_t* dims, int32_t* status) const {
    cDataArray* node = make(dims[0], status);
    if (!node) return nullptr;
    const uint32_t n = countFor(dims);
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub_[i]) continue;
        node->sub_[i] = sub_[i]->clone(dims + 1, status);
        if (!node->sub_[i]) {
            if (!isStopping(*status)) *status = errMemory;
            node->destroy();
            return nullptr;
        }
    }
    return node;
}

cData* cDataArray::cloneWithTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) const {
    cData* copy = clone(dims, status);
    if (!copy) return nullptr;
    copy->rebuildLeafTables(dims, rank, type, status);
    if (isStopping(*status)) {
        copy->destroy();
        return nullptr;
    }
    return copy;
}

void cDataArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    if (isStopping(*status)) return;
    // The first entry serves as the pattern for added ones, so a node without it cannot be
    // resized.
    if (!sub_ || count_ == 0 || !sub_[0]) {
        *status = errCompilerInternal;
        return;
    }
    const uint32_t oldCount = std::min(oldDims[0], count_);
    const uint32_t newCount = newDims[0];
    const uint32_t n = std::min(oldCount, newCount);
    bool failed = false;
    if (oldCount != newCount) {
        auto** table = allocTable<cData*>(newCount);
        if (!table) {
            *status = errMemory;
            return;
        }
        // Shrinking from 5 to 3 releases entries 3 and 4 here, using the old dimensions because
        // they still have the old shape.
        for (uint32_t i = newCount; i < oldCount; ++i) {
            sub_[i]->release(oldDims + 1);
            sub_[i]->destroy();
        }
        for (uint32_t i = 0; i < n; ++i) table[i] = sub_[i];
        // Entries beyond the old dimension are not carried into the new table, so they must end
        // here.
        for (uint32_t i = oldCount; i < count_; ++i)
            if (sub_[i]) sub_[i]->destroy();
        globalFree(sub_);
        sub_ = table;
        count_ = newCount;
        for (uint32_t i = oldCount; i < newCount && !failed; ++i) {
            // Growing from 2 to 4 makes entries 2 and 3 directly in the new shape, which is why
            // the loop below covers just the first n.
            sub_[i] = sub_[0]->newLike(newDims + 1, status);
            failed = sub_[i] == nullptr;
        }
    }
    // Runs from the last entry to the first; testing j >= 1 keeps the unsigned counter from
    // wrapping below 0.
    for (uint32_t j = n; j >= 1 && !failed; --j) {
        sub_[j - 1]->resize(oldDims + 1, newDims + 1, status);
        failed = *status == errMemory;
    }
    // The release leaves sub_ null and count_ 0, so a later resize of this node ends with
    // errCompilerInternal.
    if (failed) {
        // A tree of mixed shapes would be read with the new dimension vector: drop it whole.
        release(newDims);
        *status = errMemory;
    }
}

void cDataArray::resizeWithTables(const uint32_t* oldDims, const uint32_t* newDims, int32_t rank, int32_t type,
                                  int32_t* status) {
    if (isStopping(*status)) return;
    resize(oldDims, newDims, status);
    // Resizing can replace leaf blocks, so the old table pointers cannot be kept: they are rebuilt
    // on success and dropped on failure.
    if (!isStopping(*status))
        rebuildLeafTables(newDims, rank, type, status);
    else
        freeLeafTables();
}

// Empties the node but keeps the object itself, unlike destroy. Null dims is allowed; the
// sub-arrays are then destroyed without a release first. The leaf tables are not touched.
void cDataArray::release(const uint32_t* dims) {
    if (!sub_) return;
    for (uint32_t i = 0; i < count_; ++i) {
        if (!sub_[i]) continue;
        // Entries past the vector's count can only be empty; release what the vector covers.
        if (dims && i < dims[0]) sub_[i]->release(dims + 1);
        sub_[i]->destroy();
    }
    globalFree(sub_);
    sub_ = nullptr;
    count_ = 0;
}

void cDataArray::zero(const uint32_t* dims) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->zero(dims + 1); });
}

// ---- real and complex leaves ----

void cDataArray::leavesToComplex(const uint32_t* dims, int32_t rank, int32_t* status) {
    if (isStopping(*status) || rank < 2 || !sub_) return;
    const uint32_t n = countFor(dims);
    if (rank > 2) {
        for (uint32_t i = 0; i < n && !isStopping(*status); ++i)
            if (sub_[i]) sub_[i]->leavesToComplex(dims + 1, rank - 1, status);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        cData* old = sub_[i];
        // Leaves that are already complex are passed over, so a conversion that stopped halfway
        // can be run again.
        if (!old || old->imagBlock() || !old->realBlock()) continue;
        cData* leaf = newData(cDataKind::complexArray, dims + 1, false, status);
        if (!leaf) {
            if (!isStopping(*status)) *status = errMemory;
            return;
        }
        // The imaginary block comes first: until the adoption below succeeds the old leaf
        // alone owns its block, so a failure here frees nothing twice.
        auto* imag = static_cast<double*>(globalAlloc(size_t(dims[1] ? dims[1] : 1) * sizeof(double), true));
        if (!imag) {
            leaf->destroy();
            *status = errMemory;
            return;
        }
        leaf->adoptImagBlock(imag);
        leaf->adoptRealBlock(old->realBlock());
        // The real block moves to the new leaf without copying. The old leaf must let go of it
        // before destroy(), or the block would be freed while the new leaf uses it.
        old->adoptRealBlock(nullptr);
        old->destroy();
        sub_[i] = leaf;
    }
}

namespace {
enum class partKept { real, imag };
}

// Changes the entries of sub in place. Above rank 2 it goes back through the public methods, one
// dimension shorter; at rank 2 it swaps each complex leaf for a real one. The leaf tables are left
// to the caller.
static void leavesToPart(cData** sub, uint32_t n, const uint32_t* dims, int32_t rank, int32_t* status, partKept kept) {
    for (uint32_t i = 0; i < n; ++i) {
        cData* old = sub[i];
        if (!old) continue;
        if (rank > 2) {
            if (kept == partKept::real)
                old->leavesToRealPart(dims + 1, rank - 1, status);
            else
                old->leavesToImagPart(dims + 1, rank - 1, status);
            if (isStopping(*status)) return;
            continue;
        }
        if (!old->imagBlock()) continue;  // already a real leaf
        cData* leaf = newData(cDataKind::realArray, dims + 1, false, status);
        if (!leaf) {
            if (!isStopping(*status)) *status = errMemory;
            return;
        }
        if (kept == partKept::real) {
            leaf->adoptRealBlock(old->realBlock());
            old->adoptRealBlock(nullptr);
        } else {
            // The imaginary block becomes the new leaf's real block, and the old real block goes
            // with the old leaf.
            leaf->adoptRealBlock(old->imagBlock());
            old->adoptImagBlock(nullptr);
        }
        old->destroy();
        sub[i] = leaf;
    }
}

void cDataArray::leavesToRealPart(const uint32_t* dims, int32_t rank, int32_t* status) {
    if (isStopping(*status) || rank < 2 || !sub_) return;
    leavesToPart(sub_, countFor(dims), dims, rank, status, partKept::real);
}

void cDataArray::leavesToImagPart(const uint32_t* dims, int32_t rank, int32_t* status) {
    // A rank below 2 has no leaves under this node, so nothing is converted.
    if (isStopping(*status) || rank < 2 || !sub_) return;
    leavesToPart(sub_, countFor(dims), dims, rank, status, partKept::imag);
}
