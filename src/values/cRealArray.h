// The value of a one-dimensional real array, and the real leaf of n-dimensional arrays: one
// global-heap block of doubles whose count the owner's dimension vector gives.
#pragma once
#include <cstdint>
#include <typeinfo>

#include "values/cData.h"

class cRealArray : public cData {
public:
    // A zero-filled block of n doubles (withStorage false: no block yet). Null with status 34
    // when memory runs out.
    static cRealArray* make(uint32_t n, bool withStorage, int32_t* status);
    // d when it is a real array value, else null: hot paths then reach the block without a
    // virtual call.
    static cRealArray* of(cData* d) {
        return d && &typeid(*d) == &typeid(cRealArray) ? static_cast<cRealArray*>(d) : nullptr;
    }
    double* block() const { return block_; }

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_realArray
#include "values/cDataOverrides.def"

    bool hasStorage() const override { return block_ != nullptr; }
    double realValue() const override { return block_[0]; }
    double realAt(uint32_t i) const override { return block_[i]; }
    void* storageAddress() const override { return block_; }
    cData* elementValue(uint32_t) const override { return const_cast<cRealArray*>(this); }
    double* realBlock() const override { return block_; }
    void* realBlockSlot() override { return &block_; }

    int32_t isReal(const uint32_t*) const override { return 1; }

    void setReal(double x) override { block_[0] = x; }
    void setRealAt(uint32_t i, const double* x) override { block_[i] = *x; }
    void adoptRealBlock(double* block) override { block_ = block; }

    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override { block_[i] = other->realAt(j); }

    void swapHalvesAlong(int32_t dim, int32_t level, const uint32_t* dims) override { swapHalves(dims); }
    void swapHalvesAlongOf(const cData* other, int32_t dim, int32_t level, const uint32_t* dims) override {
        swapHalvesOf(other, dims);
    }

    uint64_t storedSize(const uint32_t* dims) const override { return 8ull * countOfDims(dims); }

protected:
    ~cRealArray() override;

private:
    cRealArray() = default;
    static uint32_t countOfDims(const uint32_t* dims) { return dims ? dims[0] : 0u; }
    template <typename F> void mapInPlace(const uint32_t* dims, F f);
    template <typename F> void mapOf(const cData* other, const uint32_t* dims, F f);

    double* block_ = nullptr;
};
