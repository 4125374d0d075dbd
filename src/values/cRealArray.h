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

    bool hasStorage() const override { return block_ != nullptr; }
    double realValue() const override { return block_[0]; }
    double realAt(uint32_t i) const override { return block_[i]; }
    void* storageAddress() const override { return block_; }
    cData* elementValue(uint32_t) const override { return const_cast<cRealArray*>(this); }
    double* realBlock() const override { return block_; }
    void* realBlockSlot() override { return &block_; }

    int32_t isReal(const uint32_t*) const override { return 1; }
    int32_t anyNegative(const uint32_t* dims) const override;
    int32_t anyNonPositive(const uint32_t* dims) const override;
    int32_t anyOutsideUnit(const uint32_t* dims) const override;
    int32_t anyUnitOrBeyond(const uint32_t* dims) const override;
    int32_t anyInsideOpenUnit(const uint32_t* dims) const override;
    int32_t anyInsideClosedUnit(const uint32_t* dims) const override;

    void setReal(double x) override { block_[0] = x; }
    void fillReal(const uint32_t* dims, const double* x) override;
    void setRealAt(uint32_t i, const double* x) override { block_[i] = *x; }
    void adoptRealBlock(double* block) override { block_ = block; }
    void fillFrom(const uint32_t* dims, const cData* value) override;
    void collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) override;

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) override;

    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void assignImagPart(const cData* other, const uint32_t* dims) override;
    void assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) override;
    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override { block_[i] = other->realAt(j); }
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

    void maxInto(const uint32_t* dims, cData* result) const override;
    void minInto(const uint32_t* dims, cData* result) const override;
    void indicesOfTrue(uint32_t* dims, const cData* mask) override;
    uint32_t locate(const uint32_t* dims, const cData* x) const override;
    uint32_t locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const override;
    uint32_t locMax(const uint32_t* dims) const override;
    uint32_t locMin(const uint32_t* dims) const override;
    void sort(const uint32_t* dims) override;
    void sortOf(const cData* other, const uint32_t* dims) override;
    void sumInto(const uint32_t* dims, cData* result) const override;
    void productInto(const uint32_t* dims, cData* result) const override;

    void abs(const uint32_t* dims) override;
    void absOf(const cData* other, const uint32_t* dims) override;
    void abs2(const uint32_t* dims) override;
    void abs2Of(const cData* other, const uint32_t* dims) override;
    void phase(const uint32_t* dims) override;
    void phaseOf(const cData* other, const uint32_t* dims) override;
    void conjOf(const cData* other, const uint32_t* dims) override;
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

#define CRA_ELEMENTARY(fn) \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CRA_ELEMENTARY(sqrt)
    CRA_ELEMENTARY(ln)
    CRA_ELEMENTARY(log10)
    CRA_ELEMENTARY(sin)
    CRA_ELEMENTARY(cos)
    CRA_ELEMENTARY(tan)
    CRA_ELEMENTARY(cot)
    CRA_ELEMENTARY(sec)
    CRA_ELEMENTARY(csc)
    CRA_ELEMENTARY(asin)
    CRA_ELEMENTARY(acos)
    CRA_ELEMENTARY(atan)
    CRA_ELEMENTARY(acot)
    CRA_ELEMENTARY(sinh)
    CRA_ELEMENTARY(cosh)
    CRA_ELEMENTARY(tanh)
    CRA_ELEMENTARY(coth)
    CRA_ELEMENTARY(sech)
    CRA_ELEMENTARY(csch)
    CRA_ELEMENTARY(asinh)
    CRA_ELEMENTARY(acosh)
    CRA_ELEMENTARY(atanh)
    CRA_ELEMENTARY(acoth)
    CRA_ELEMENTARY(exp)
    CRA_ELEMENTARY(rand)
#undef CRA_ELEMENTARY
    void atan2(const cData* other, const uint32_t* dims) override;
    void atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

#define CRA_SPECIAL(fn) \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CRA_SPECIAL(erf)
    CRA_SPECIAL(gamma)
    CRA_SPECIAL(gammaLn)
#undef CRA_SPECIAL
#define CRA_ORDERED(fn) \
    void fn(int32_t order, const uint32_t* dims) override; \
    void fn##Of(int32_t order, const cData* other, const uint32_t* dims) override;
    CRA_ORDERED(besselJ)
    CRA_ORDERED(besselY)
#undef CRA_ORDERED

    void linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void linInterpIndexed(const double* y, const double* x, uint32_t n, const double* slopes, const uint32_t* dims, int32_t* status) override;
    void linInterpIndexedOf(const double* y, const double* x, uint32_t n, const double* slopes, const cData* other, const uint32_t* dims, int32_t* status) override;
    void splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void splineInterpPrepared(const double* y, const double* x, uint32_t n, const double* b, const double* c, const double* d, const uint32_t* dims, int32_t* status) override;
    void splineInterpPreparedOf(const double* y, const double* x, uint32_t n, const double* b, const double* c, const double* d, const cData* other, const uint32_t* dims, int32_t* status) override;
    void fitLine(const cData* x, const cData* y, const cData* weights, const uint32_t* dims) override;
    void fitPoly(int32_t kind, const cData* x, const cData* y, const cData* weights, const uint32_t* dims, int32_t degree, int32_t* status) override;
    void fitBasis(const cData* basis, const cData* y, const cData* weights, const uint32_t* basisDims, int32_t* status) override;
    void functionRoot(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionRootOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance, int32_t* status) override;
    void tableIntegral(const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableIntegralOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) override;
    void functionIntegral(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionIntegralOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper, const uint32_t* dims, double tolerance, int32_t* status) override;
    void tableDerivative(const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableDerivativeOf(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) override;
    void functionDerivative(cUserFunction* f, const uint32_t* dims, int32_t* status) override;
    void functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t* dims, int32_t* status) override;
    void linSolve(const cData* matrix, const cData* b, const uint32_t* dims, int32_t* status) override;
    void linSolveSvd(const cData* matrix, const cData* b, const uint32_t* matrixDims, int32_t* status) override;
    void poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) override;
    void polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) override;
    void swapHalves(const uint32_t* dims) override;
    void swapHalvesAlong(int32_t dim, int32_t level, const uint32_t* dims) override { swapHalves(dims); }
    void swapHalvesOf(const cData* other, const uint32_t* dims) override;
    void swapHalvesAlongOf(const cData* other, int32_t dim, int32_t level, const uint32_t* dims) override {
        swapHalvesOf(other, dims);
    }
    void packComplexOf(const cData* complex, const uint32_t* dims) override;
    void unpackComplexInto(cData* complex, const uint32_t* dims) const override;

    void strLength(const cData* strings, const uint32_t* dims) override;
    void strPos(const cData* strings, const cData* patterns, const uint32_t* dims, const uint32_t* patternDims) override;
    void strToNum(const cData* strings, const uint32_t* dims) override;
    void numToStr(cData* strings, const uint32_t* dims) const override;
    void minMax(const uint32_t* dims, double* lo, double* hi) const override;
    void minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo, double* hi) const override;

    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t* dims) const override { return 8ull * countOfDims(dims); }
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
    ~cRealArray() override;

private:
    cRealArray() = default;
    static uint32_t countOfDims(const uint32_t* dims) { return dims ? dims[0] : 0u; }
    template <typename F> void mapInPlace(const uint32_t* dims, F f);
    template <typename F> void mapOf(const cData* other, const uint32_t* dims, F f);

    double* block_ = nullptr;
};
