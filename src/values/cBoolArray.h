// The value of a one-dimensional Boolean array, the Boolean leaf of n-dimensional arrays, and
// the result kind of element-wise comparisons and sign tests: one block of bytes, 0 or 1.
#pragma once
#include <cstdint>

#include "values/cData.h"

// Indexed accessors read block_ with neither a null test nor a bounds test, so the caller must
// ensure that storage exists and the index is in range. Sign tests and comparisons work on the raw
// bytes: a true stored as 2 would not equal a true stored as 1, so code filling the block must
// keep to 0 and 1.
class cBoolArray : public cData {
public:
    static cBoolArray* make(uint32_t n, bool withStorage, int32_t* status);

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_boolArray
#include "values/cDataOverrides.def"

    // Whether the block exists (after release it does not).
    bool hasStorage() const override { return block_ != nullptr; }
    // Gives 0 once the block is gone, as realValue does; boolAt and realAt have no such guard.
    uint8_t boolValue() const override { return block_ ? block_[0] : 0; }
    uint8_t boolAt(uint32_t i) const override { return block_[i]; }
    double realValue() const override { return block_ ? block_[0] : 0.0; }
    double realAt(uint32_t i) const override { return block_[i]; }
    void* storageAddress() const override { return block_; }
    // The index is ignored and the array itself is returned, with const cast away; no new object
    // is made for the caller to release.
    cData* elementValue(uint32_t) const override { return const_cast<cBoolArray*>(this); }
    uint8_t* boolBlock() const override { return block_; }
    // Hands out the address of the pointer, not of the bytes. Despite the name, the slot holds a
    // uint8_t*, and writing through it replaces block_.
    void* realBlockSlot() override { return &block_; }

    void setBool(const uint8_t* b) override { block_[0] = *b; }
    void setBoolAt(uint32_t i, const uint8_t* b) override { block_[i] = *b; }
    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override { block_[i] = other->boolAt(j); }

    int32_t isPositiveAt(uint32_t i) const override { return block_[i]; }
    // Bytes are unsigned, so no element can be negative: this test and isNegativeAt are constants
    // and never touch the block.
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t i) const override { return !block_[i]; }
    int32_t isZeroAt(uint32_t i) const override { return !block_[i]; }
    int32_t isNonZeroAt(uint32_t i) const override { return block_[i] != 0; }

    int32_t greater(const cData* o) const override { return block_[0] > o->boolValue(); }
    // False orders below true, so this holds for 1 against 0 and fails for 1 against 1.
    int32_t greaterAt(const cData* o, uint32_t i) const override { return block_[i] > o->boolAt(i); }
    int32_t greaterEqual(const cData* o) const override { return block_[0] >= o->boolValue(); }
    int32_t greaterEqualAt(const cData* o, uint32_t i) const override { return block_[i] >= o->boolAt(i); }
    int32_t less(const cData* o) const override { return block_[0] < o->boolValue(); }
    int32_t lessAt(const cData* o, uint32_t i) const override { return block_[i] < o->boolAt(i); }
    int32_t lessEqual(const cData* o) const override { return block_[0] <= o->boolValue(); }
    int32_t lessEqualAt(const cData* o, uint32_t i) const override { return block_[i] <= o->boolAt(i); }
    int32_t equal(const cData* o) const override { return block_[0] == o->boolValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return block_[i] == o->boolAt(i); }
    int32_t notEqual(const cData* o) const override { return block_[0] != o->boolValue(); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return block_[i] != o->boolAt(i); }

    // One byte per element, taken from the first dimension; null dims count as nothing stored.
    uint64_t storedSize(const uint32_t* dims) const override { return dims ? dims[0] : 0u; }

protected:
    ~cBoolArray() override;

private:
    cBoolArray() = default;
    enum class cmp { gt, ge, lt, le, eq, ne };
    void compareMask(cmp c, const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims);

    uint8_t* block_ = nullptr;
};
