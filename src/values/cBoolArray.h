// The value of a one-dimensional Boolean array, the Boolean leaf of n-dimensional arrays, and
// the result kind of element-wise comparisons and sign tests: one block of bytes, 0 or 1.
#pragma once
#include <cstdint>

#include "values/cData.h"

class cBoolArray : public cData {
public:
    static cBoolArray* make(uint32_t n, bool withStorage, int32_t* status);

    // Whether the block exists (after release it does not).
    bool hasStorage() const override { return block_ != nullptr; }
    uint8_t boolValue() const override { return block_ ? block_[0] : 0; }
    uint8_t boolAt(uint32_t i) const override { return block_[i]; }
    double realValue() const override { return block_ ? block_[0] : 0.0; }
    double realAt(uint32_t i) const override { return block_[i]; }
    void* storageAddress() const override { return block_; }
    cData* elementValue(uint32_t) const override { return const_cast<cBoolArray*>(this); }
    uint8_t* boolBlock() const override { return block_; }
    void* realBlockSlot() override { return &block_; }

    void setBool(const uint8_t* b) override { block_[0] = *b; }
    void setBoolAt(uint32_t i, const uint8_t* b) override { block_[i] = *b; }
    void fillFrom(const uint32_t* dims, const cData* value) override;
    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override { block_[i] = other->boolAt(j); }
    void setTrue(const uint32_t* dims) override;
    void collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) override;

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) override;

    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) override;
    void release(const uint32_t* dims) override;
    void zero(const uint32_t* dims) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;

    int32_t isPositiveAt(uint32_t i) const override { return block_[i]; }
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t i) const override { return !block_[i]; }
    int32_t isZeroAt(uint32_t i) const override { return !block_[i]; }
    int32_t isNonZeroAt(uint32_t i) const override { return block_[i] != 0; }
    void positiveMask(const cData* other, const uint32_t* dims) override;
    void nonNegativeMask(const cData* other, const uint32_t* dims) override;
    void negativeMask(const cData* other, const uint32_t* dims) override;
    void nonPositiveMask(const cData* other, const uint32_t* dims) override;
    void zeroMask(const cData* other, const uint32_t* dims) override;
    void nonZeroMask(const cData* other, const uint32_t* dims) override;

    int32_t greater(const cData* o) const override { return block_[0] > o->boolValue(); }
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
    void greaterMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void greaterEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void lessMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void lessEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void equalMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void notEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    int32_t contains(const cData* other, const uint32_t* dims) const override;

    void andAssign(const cData* other, const uint32_t* dims) override;
    void and_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void orAssign(const cData* other, const uint32_t* dims) override;
    void or_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void xorAssign(const cData* other, const uint32_t* dims) override;
    void xor_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void not_(const uint32_t* dims) override;
    void notOf(const cData* other, const uint32_t* dims) override;

    void maxInto(const uint32_t* dims, cData* result) const override;
    void minInto(const uint32_t* dims, cData* result) const override;
    uint32_t locate(const uint32_t* dims, const cData* x) const override;
    uint32_t locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const override;
    uint32_t locMax(const uint32_t* dims) const override;
    uint32_t locMin(const uint32_t* dims) const override;
    void sort(const uint32_t* dims) override;
    void sortOf(const cData* other, const uint32_t* dims) override;
    void isOdd(const cData* other, const uint32_t* dims) override;
    void isEven(const cData* other, const uint32_t* dims) override;

    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t* dims) const override { return dims ? dims[0] : 0u; }
    void readInput(const uint32_t* dims, cInputReader* input) override;
    void readData(const uint32_t* dims, cDataFile* file) override;
    void writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const override;
    void readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) override;
    void writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags, double tolerance) const override;
    void readInputAt(uint32_t i, cInputReader* input) override;
    void readDataAt(uint32_t i, cDataFile* file) override;
    void writeDataAt(uint32_t i, cDataFile* file, int32_t width, double tolerance) const override;
    void readTape(const uint32_t* dims, cTape& tape) override;
    void writeTape(const uint32_t* dims, cTape& tape) const override;
    bool readFile(const uint32_t* dims, cFileStream& stream) override;
    bool writeFile(const uint32_t* dims, cFileStream& stream) const override;

protected:
    ~cBoolArray() override;

private:
    cBoolArray() = default;
    enum class cmp { gt, ge, lt, le, eq, ne };
    void compareMask(cmp c, const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims);

    uint8_t* block_ = nullptr;
};
