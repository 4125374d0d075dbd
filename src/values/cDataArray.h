// The value of a variable of two or more dimensions: a tree whose nodes hold one sub-array per
// index of their first dimension. Below the top the sub-arrays are again nodes until the last
// two dimensions, where they are the typed one-dimensional leaves (real, complex, Boolean or
// string arrays, made through the value factory). The top node can also keep flat tables that
// point at every leaf's storage, so whole-array algorithms reach all elements without a walk.
//
// Nearly every operation hands itself to each sub-array with the dimension vector advanced
// by one entry; the leaves do the work.
#pragma once
#include <cstdint>

#include "values/cData.h"

class cDataArray : public cData {
public:
    // A node with a zeroed table of count entries and no leaf tables. Null with status 34
    // when memory runs out; nothing when the status already stops work.
    static cDataArray* make(uint32_t count, int32_t* status);

    // Number of leaf-table entries for the shape: the product of all sizes but the last
    // (of all sizes for strings). Also kept as this node's leaf count. Status 34 when the
    // table would not fit a 32-bit size.
    uint32_t leafCount(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status);
    // Refills the existing leaf tables after sub-arrays were exchanged (same count).
    void refreshLeafTables(const uint32_t* dims);

    // The flat tables (null when not built) and their entry count.
    void** leafRealTable() const { return leafReal_; }
    double** leafImagTable() const { return leafImag_; }
    uint32_t leafTableCount() const { return leafCount_; }
    // Entries of the sub-array table (dims[0] when the node was made).
    uint32_t subArrayCount() const { return count_; }

    // The overrides marked d in this kind's column of cDataOps.def; those written here follow.
    // Most hand the operation to every sub-array, of another value its sub-array i
    // (cDataArrayDispatch.cpp); two operands of unequal shapes go through cDataArrayBinary.cpp,
    // the text and binary forms through cDataArrayText.cpp, the whole-array algorithms through
    // files named for them. The reads of the value as a whole give its very first element; the
    // transforms take the rank where other kinds take a count; destroy frees the tables and
    // every sub-array still held (release first to be exact about it).
#define CDATA_COLUMN CDATA_COLUMN_dataArray
#include "values/cDataOverrides.def"

    // structure and tables
    bool hasStorage() const override { return sub_ != nullptr; }
    cData* elementValue(uint32_t i) const override { return sub_ && i < count_ ? sub_[i] : nullptr; }
    cData** subArrayTable() const override { return sub_; }

    // Operand i of an operation: an array's sub-array i, a scalar itself, null stays null.
    static const cData* part(const cData* v, uint32_t i) {
        if (!v) return nullptr;
        const cData* s = v->elementValue(i);
        return s ? s : v;
    }
    static const uint32_t* next(const uint32_t* dims) { return dims ? dims + 1 : nullptr; }

protected:
    ~cDataArray() override;

private:
    cDataArray() = default;
    void freeLeafTables();
    void destroySubArrays();
    // The sub-arrays an operation of this node runs over: the table's entries, at most dims[0].
    uint32_t countFor(const uint32_t* dims) const {
        if (!sub_) return 0;
        return dims && dims[0] < count_ ? dims[0] : count_;
    }
    template <class F>
    void eachSub(uint32_t n, F f) const {
        for (uint32_t i = 0; i < n; ++i)
            if (sub_[i]) f(sub_[i], i);
    }
    using binaryFn = void (cData::*)(const cData*, const cData*, const uint32_t*, const uint32_t*);
    // Runs op over the sub-arrays both operands have; the extra sub-arrays of the longer one
    // get the rule for that side (cDataArrayBinary.cpp).
    void binary(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, binaryFn op,
                int aLonger, int bLonger);
    // and, or, xor with exactly one scalar operand.
    void logicWithScalar(const cData* scalar, const cData* v, const uint32_t* vDims, int which);
    void swapOwnHalves(uint32_t count);

    cData** sub_ = nullptr;      // one sub-array per index of the first dimension
    void** leafReal_ = nullptr;  // top node only: every leaf's block (strings: every string)
    double** leafImag_ = nullptr;  // top node only: every complex leaf's imaginary block
    uint32_t leafCount_ = 0;
    uint32_t count_ = 0;         // entries of sub_, kept so the node can always free its tree
};
