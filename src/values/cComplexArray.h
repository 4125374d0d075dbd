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

    int32_t isReal(const uint32_t* dims) const override;
    int32_t isImaginary(const uint32_t* dims) const override;
    int32_t anyNegative(const uint32_t* dims) const override;
    int32_t anyNonPositive(const uint32_t* dims) const override;
    int32_t anyOutsideUnit(const uint32_t* dims) const override;
    int32_t anyUnitOrBeyond(const uint32_t* dims) const override;
    int32_t anyInsideOpenUnit(const uint32_t* dims) const override;
    int32_t anyInsideClosedUnit(const uint32_t* dims) const override;

    void setReal(double x) override { re_[0] = x; }
    void setImag(double y) override { im_[0] = y; }
    void setRealAt(uint32_t i, const double* x) override { re_[i] = *x; }
    void setImagAt(uint32_t i, const double* y) override { im_[i] = *y; }
    void fillReal(const uint32_t* dims, const double* x) override;
    void fillFrom(const uint32_t* dims, const cData* value) override;
    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override;
    void adoptRealBlock(double* block) override { re_ = block; }
    void adoptImagBlock(double* block) override { im_ = block; }
    void collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) override;

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) override;

    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) override;
    void release(const uint32_t* dims) override;
    void zero(const uint32_t* dims) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void divideByMissing(const cData* other, const uint32_t* dims) override;

    void addAssign(const cData* other, const uint32_t* dims) override;
    void add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void subAssign(const cData* other, const uint32_t* dims) override;
    void sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void mulAssign(const cData* other, const uint32_t* dims) override;
    void mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void divAssign(const cData* other, const uint32_t* dims) override;
    void div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void modAssign(const cData* other, const uint32_t* dims) override;
    void mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void powAssign(const cData* other, const uint32_t* dims) override;
    void pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

    void elementAdd(const cData* a, uint32_t j, const cData* b, uint32_t count) override;
    void elementSub(const cData* a, uint32_t j, const cData* b, uint32_t count) override;
    void elementMul(const cData* a, uint32_t j, const cData* b, uint32_t count) override;
    void elementDiv(const cData* a, uint32_t j, const cData* b, uint32_t count) override;
    void elementPow(const cData* a, uint32_t j, const cData* b, uint32_t count) override;

    void matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) override;
    void factorial(const uint32_t* dims, int32_t* status) override;
    void factorialOf(const cData* other, const uint32_t* dims, int32_t* status) override;
    void negate(const uint32_t* dims) override;
    void negateOf(const cData* other, const uint32_t* dims) override;
    void conj(const uint32_t* dims) override;
    void conjOf(const cData* other, const uint32_t* dims) override;

    int32_t isPositiveAt(uint32_t i) const override;
    int32_t isNonNegativeAt(uint32_t i) const override;
    int32_t isNegativeAt(uint32_t i) const override;
    int32_t isNonPositiveAt(uint32_t i) const override;
    int32_t isZeroAt(uint32_t i) const override;
    int32_t isNonZeroAt(uint32_t i) const override;

    int32_t greater(const cData* other) const override;
    int32_t greaterAt(const cData* other, uint32_t i) const override;
    int32_t greaterEqual(const cData* other) const override;
    int32_t greaterEqualAt(const cData* other, uint32_t i) const override;
    int32_t less(const cData* other) const override;
    int32_t lessAt(const cData* other, uint32_t i) const override;
    int32_t lessEqual(const cData* other) const override;
    int32_t lessEqualAt(const cData* other, uint32_t i) const override;
    int32_t equal(const cData* other) const override;
    int32_t equalAt(const cData* other, uint32_t i) const override;
    int32_t notEqual(const cData* other) const override;
    int32_t notEqualAt(const cData* other, uint32_t i) const override;
    int32_t contains(const cData* other, const uint32_t* dims) const override;

    uint32_t locate(const uint32_t* dims, const cData* x) const override;
    uint32_t locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const override;
    void sumInto(const uint32_t* dims, cData* result) const override;
    void productInto(const uint32_t* dims, cData* result) const override;

    void sign(const uint32_t* dims) override;
    void signOf(const cData* other, const uint32_t* dims) override;
    void round(const uint32_t* dims, double step) override;
    void roundOf(const cData* other, const uint32_t* dims, double step) override;
    void floor(const uint32_t* dims, double step) override;
    void floorOf(const cData* other, const uint32_t* dims, double step) override;
    void ceil(const uint32_t* dims, double step) override;
    void ceilOf(const cData* other, const uint32_t* dims, double step) override;
    void trunc(const uint32_t* dims, double step) override;
    void truncOf(const cData* other, const uint32_t* dims, double step) override;

#define CCA_ELEMENTARY(fn) \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CCA_ELEMENTARY(sqrt)
    CCA_ELEMENTARY(ln)
    CCA_ELEMENTARY(log10)
    CCA_ELEMENTARY(sin)
    CCA_ELEMENTARY(cos)
    CCA_ELEMENTARY(tan)
    CCA_ELEMENTARY(cot)
    CCA_ELEMENTARY(sec)
    CCA_ELEMENTARY(csc)
    CCA_ELEMENTARY(asin)
    CCA_ELEMENTARY(acos)
    CCA_ELEMENTARY(atan)
    CCA_ELEMENTARY(acot)
    CCA_ELEMENTARY(sinh)
    CCA_ELEMENTARY(cosh)
    CCA_ELEMENTARY(tanh)
    CCA_ELEMENTARY(coth)
    CCA_ELEMENTARY(sech)
    CCA_ELEMENTARY(csch)
    CCA_ELEMENTARY(asinh)
    CCA_ELEMENTARY(acosh)
    CCA_ELEMENTARY(atanh)
    CCA_ELEMENTARY(acoth)
    CCA_ELEMENTARY(exp)
    CCA_ELEMENTARY(rand)
    CCA_ELEMENTARY(gamma)
    CCA_ELEMENTARY(gammaLn)
#undef CCA_ELEMENTARY
    void atan2(const cData* other, const uint32_t* dims) override;
    void atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

    void linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void linInterpIndexed(const double* y, const double* x, uint32_t n, const double* slopes, const uint32_t* dims, int32_t* status) override;
    void linInterpIndexedOf(const double* y, const double* x, uint32_t n, const double* slopes, const cData* other, const uint32_t* dims, int32_t* status) override;
    void splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void splineInterpPrepared(const double* y, const double* x, uint32_t n, const double* b, const double* c, const double* d, const uint32_t* dims, int32_t* status) override;
    void splineInterpPreparedOf(const double* y, const double* x, uint32_t n, const double* b, const double* c, const double* d, const cData* other, const uint32_t* dims, int32_t* status) override;
    void poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) override;
    void polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) override;
    void tableIntegral(const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableIntegralOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableDerivative(const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableDerivativeOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) override;
    void swapHalves(const uint32_t* dims) override;
    void swapHalvesAlong(int32_t, int32_t, const uint32_t* dims) override { swapHalves(dims); }
    void swapHalvesOf(const cData* other, const uint32_t* dims) override;
    void swapHalvesAlongOf(const cData* other, int32_t, int32_t, const uint32_t* dims) override { swapHalvesOf(other, dims); }
    void fft(uint32_t count, const uint32_t* dims, int32_t direction, int32_t* status) override;
    void fftAlong(int32_t dim, uint32_t count, const uint32_t* dims, int32_t direction, int32_t* status) override;
    void linSolve(const cData* matrix, const cData* b, const uint32_t* dims, int32_t* status) override;
    void numToStr(cData* strings, const uint32_t* dims) const override;
    void minMax(const uint32_t* dims, double* lo, double* hi) const override;
    void minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo, double* hi) const override;

    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t* dims) const override { return 16ull * (dims ? dims[0] : 0u); }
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
    ~cComplexArray() override;

private:
    cComplexArray() = default;
    void elementary(int f, const cData* other, const uint32_t* dims);
    void rounding(int kind, const cData* other, const uint32_t* dims, double step);

    double* re_ = nullptr;
    double* im_ = nullptr;
};
