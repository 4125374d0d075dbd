// The value of a one-dimensional complex array, and the complex leaf of n-dimensional arrays:
// a block of real parts and a separate block of imaginary parts, each of n doubles.
#pragma once
#include <cstdint>

#include "values/cData.h"

class cComplexArray : public cData {
public:
    // Two zero-filled blocks of n doubles (withStorage false: none yet). Null with status 34
    // when memory runs out.
    static cComplexArray* make(uint32_t n, bool withStorage, int32_t* status);

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_complexArray
#include "values/cDataOverrides.def"

    bool hasStorage() const override { return re_ && im_; }
    double realValue() const override { return re_ ? re_[0] : 0.0; }
    double imagValue() const override { return im_ ? im_[0] : 0.0; }
    double realAt(uint32_t i) const override { return re_[i]; }
    double imagAt(uint32_t i) const override { return im_[i]; }
    cData* elementValue(uint32_t) const override { return const_cast<cComplexArray*>(this); }
    double* realBlock() const override { return re_; }
    double* imagBlock() const override { return im_; }
    void* realBlockSlot() override { return &re_; }
    double** imagBlockSlot() override { return &im_; }

    void setReal(double x) override { re_[0] = x; }
    void setImag(double y) override { im_[0] = y; }
    void setRealAt(uint32_t i, const double* x) override { re_[i] = *x; }
    void setImagAt(uint32_t i, const double* y) override { im_[i] = *y; }
    void adoptRealBlock(double* block) override { re_ = block; }
    void adoptImagBlock(double* block) override { im_ = block; }

    void swapHalvesAlong(int32_t, int32_t, const uint32_t* dims) override { swapHalves(dims); }
    void swapHalvesAlongOf(const cData* other, int32_t, int32_t, const uint32_t* dims) override { swapHalvesOf(other, dims); }

    uint64_t storedSize(const uint32_t* dims) const override { return 16ull * (dims ? dims[0] : 0u); }

protected:
    ~cComplexArray() override;

private:
    cComplexArray() = default;
    void elementary(int f, const cData* other, const uint32_t* dims);
    void rounding(int kind, const cData* other, const uint32_t* dims, double step);

    double* re_ = nullptr;
    double* im_ = nullptr;
};
