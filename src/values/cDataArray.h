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

    // structure and tables
    bool hasStorage() const override { return sub_ != nullptr; }
    cData* elementValue(uint32_t i) const override { return sub_ && i < count_ ? sub_[i] : nullptr; }
    cData** subArrayTable() const override { return sub_; }
    void setSubArray(uint32_t i, cData* value) override;
    void buildTree(const uint32_t* dims, int32_t rank, int32_t type, void** realTable, double** imagTable,
                   uint32_t* counter, int32_t* status) override;
    void buildLeafTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) override;
    void rebuildLeafTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) override;
    void collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) override;
    void releaseImagLeafTable() override;
    void promoteImagLeafTable() override;

    // reading the value as a whole: the very first element
    cString& stringValue() const override;
    uint8_t boolValue() const override;
    double realValue() const override;
    double imagValue() const override;

    // creation, copying, reshaping, release
    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    cData* cloneWithTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) const override;
    void resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) override;
    void resizeWithTables(const uint32_t* oldDims, const uint32_t* newDims, int32_t rank, int32_t type,
                          int32_t* status) override;
    void release(const uint32_t* dims) override;
    void zero(const uint32_t* dims) override;
    void leavesToComplex(const uint32_t* dims, int32_t rank, int32_t* status) override;
    void leavesToRealPart(const uint32_t* dims, int32_t rank, int32_t* status) override;
    void leavesToImagPart(const uint32_t* dims, int32_t rank, int32_t* status) override;

    // in place: the same arguments to every sub-array
    void negate(const uint32_t* dims) override;
    void not_(const uint32_t* dims) override;
    void abs(const uint32_t* dims) override;
    void abs2(const uint32_t* dims) override;
    void phase(const uint32_t* dims) override;
    void conj(const uint32_t* dims) override;
    void sign(const uint32_t* dims) override;
    void round(const uint32_t* dims, double step) override;
    void floor(const uint32_t* dims, double step) override;
    void ceil(const uint32_t* dims, double step) override;
    void trunc(const uint32_t* dims, double step) override;
    void setTrue(const uint32_t* dims) override;
    void compact(const uint32_t* dims) override;
    void factorial(const uint32_t* dims, int32_t* status) override;
    void fillReal(const uint32_t* dims, const double* x) override;
    void fillFrom(const uint32_t* dims, const cData* value) override;
    void besselJ(int32_t order, const uint32_t* dims) override;
    void besselY(int32_t order, const uint32_t* dims) override;
    void reservedSpecialA(int32_t order, const uint32_t* dims) override;
    void reservedSpecialB(int32_t order, const uint32_t* dims) override;

    // of another value: other's sub-array i to sub-array i
    void assignImagPart(const cData* other, const uint32_t* dims) override;
    void addAssign(const cData* other, const uint32_t* dims) override;
    void subAssign(const cData* other, const uint32_t* dims) override;
    void mulAssign(const cData* other, const uint32_t* dims) override;
    void divAssign(const cData* other, const uint32_t* dims) override;
    void modAssign(const cData* other, const uint32_t* dims) override;
    void powAssign(const cData* other, const uint32_t* dims) override;
    void negateOf(const cData* other, const uint32_t* dims) override;
    void factorialOf(const cData* other, const uint32_t* dims, int32_t* status) override;
    void andAssign(const cData* other, const uint32_t* dims) override;
    void orAssign(const cData* other, const uint32_t* dims) override;
    void xorAssign(const cData* other, const uint32_t* dims) override;
    void notOf(const cData* other, const uint32_t* dims) override;
    void absOf(const cData* other, const uint32_t* dims) override;
    void abs2Of(const cData* other, const uint32_t* dims) override;
    void phaseOf(const cData* other, const uint32_t* dims) override;
    void conjOf(const cData* other, const uint32_t* dims) override;
    void signOf(const cData* other, const uint32_t* dims) override;
    void roundOf(const cData* other, const uint32_t* dims, double step) override;
    void floorOf(const cData* other, const uint32_t* dims, double step) override;
    void ceilOf(const cData* other, const uint32_t* dims, double step) override;
    void truncOf(const cData* other, const uint32_t* dims, double step) override;
    void besselJOf(int32_t order, const cData* other, const uint32_t* dims) override;
    void besselYOf(int32_t order, const cData* other, const uint32_t* dims) override;
    void reservedSpecialAOf(int32_t order, const cData* other, const uint32_t* dims) override;
    void reservedSpecialBOf(int32_t order, const cData* other, const uint32_t* dims) override;
    void packComplexOf(const cData* complex, const uint32_t* dims) override;
    void unpackComplexInto(cData* complex, const uint32_t* dims) const override;
    void strLength(const cData* strings, const uint32_t* dims) override;
    void strUpper(const cData* source, const uint32_t* dims) override;
    void strLower(const cData* source, const uint32_t* dims) override;
    void strToNum(const cData* strings, const uint32_t* dims) override;
    void numToStr(cData* strings, const uint32_t* dims) const override;
    void isOdd(const cData* other, const uint32_t* dims) override;
    void isEven(const cData* other, const uint32_t* dims) override;
    void divideByMissing(const cData* other, const uint32_t* dims) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void positiveMask(const cData* other, const uint32_t* dims) override;
    void nonNegativeMask(const cData* other, const uint32_t* dims) override;
    void negativeMask(const cData* other, const uint32_t* dims) override;
    void nonPositiveMask(const cData* other, const uint32_t* dims) override;
    void zeroMask(const cData* other, const uint32_t* dims) override;
    void nonZeroMask(const cData* other, const uint32_t* dims) override;
    void atan2(const cData* other, const uint32_t* dims) override;

#define CDA_ELEMENTARY(fn) \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CDA_ELEMENTARY(sqrt)
    CDA_ELEMENTARY(ln)
    CDA_ELEMENTARY(log10)
    CDA_ELEMENTARY(sin)
    CDA_ELEMENTARY(cos)
    CDA_ELEMENTARY(tan)
    CDA_ELEMENTARY(cot)
    CDA_ELEMENTARY(sec)
    CDA_ELEMENTARY(csc)
    CDA_ELEMENTARY(asin)
    CDA_ELEMENTARY(acos)
    CDA_ELEMENTARY(atan)
    CDA_ELEMENTARY(acot)
    CDA_ELEMENTARY(sinh)
    CDA_ELEMENTARY(cosh)
    CDA_ELEMENTARY(tanh)
    CDA_ELEMENTARY(coth)
    CDA_ELEMENTARY(sech)
    CDA_ELEMENTARY(csch)
    CDA_ELEMENTARY(asinh)
    CDA_ELEMENTARY(acosh)
    CDA_ELEMENTARY(atanh)
    CDA_ELEMENTARY(acoth)
    CDA_ELEMENTARY(exp)
    CDA_ELEMENTARY(rand)
    CDA_ELEMENTARY(erf)
    CDA_ELEMENTARY(gamma)
    CDA_ELEMENTARY(gammaLn)
#undef CDA_ELEMENTARY

    // domain tests
    int32_t isReal(const uint32_t* dims) const override;
    int32_t isImaginary(const uint32_t* dims) const override;
    int32_t anyNegative(const uint32_t* dims) const override;
    int32_t anyNonPositive(const uint32_t* dims) const override;
    int32_t anyOutsideUnit(const uint32_t* dims) const override;
    int32_t anyUnitOrBeyond(const uint32_t* dims) const override;
    int32_t anyInsideOpenUnit(const uint32_t* dims) const override;
    int32_t anyInsideClosedUnit(const uint32_t* dims) const override;
    int32_t contains(const cData* other, const uint32_t* dims) const override;

    // accumulation into one scalar
    void maxInto(const uint32_t* dims, cData* result) const override;
    void minInto(const uint32_t* dims, cData* result) const override;
    void sumInto(const uint32_t* dims, cData* result) const override;
    void productInto(const uint32_t* dims, cData* result) const override;

    // outer tables and the matrix product
    void elementAdd(const cData* a, uint32_t count, const cData* b, uint32_t n) override;
    void elementSub(const cData* a, uint32_t count, const cData* b, uint32_t n) override;
    void elementMul(const cData* a, uint32_t count, const cData* b, uint32_t n) override;
    void elementDiv(const cData* a, uint32_t count, const cData* b, uint32_t n) override;
    void elementPow(const cData* a, uint32_t count, const cData* b, uint32_t n) override;
    void matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) override;

    // two operands of possibly unequal shapes (cDataArrayBinary.cpp)
    void add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void sub(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void mul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void div(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void mod(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void pow(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void greaterMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void greaterEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void lessMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void lessEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void equalMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void notEqualMask(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void and_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void or_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void xor_(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

    // strings of several operands
    void strPos(const cData* strings, const cData* patterns, const uint32_t* dims,
                const uint32_t* patternDims) override;
    void strSub(const cData* source, const cData* start, const cData* length, const uint32_t* dims,
                const uint32_t* startDims, const uint32_t* lengthDims) override;
    void strIns(const cData* position, const cData* text, const uint32_t* dims, const uint32_t* positionDims,
                const uint32_t* textDims) override;
    void strDel(const cData* position, const cData* count, const uint32_t* dims, const uint32_t* positionDims,
                const uint32_t* countDims) override;

    // call-back kernels: shared tables, other's sub-array i for the of-other forms
    void functionDerivative(cUserFunction* f, const uint32_t* dims, int32_t* status) override;
    void functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t* dims, int32_t* status) override;
    void functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t* dims, double tolerance,
                                  int32_t* status) override;
    void functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper, const uint32_t* dims,
                                    double tolerance, int32_t* status) override;
    void poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) override;
    void polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) override;
    void linInterpIndexed(const double* y, const double* x, uint32_t n, const double* slopes, const uint32_t* dims,
                          int32_t* status) override;
    void linInterpIndexedOf(const double* y, const double* x, uint32_t n, const double* slopes, const cData* other,
                            const uint32_t* dims, int32_t* status) override;
    void splineInterpPrepared(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                              const double* d, const uint32_t* dims, int32_t* status) override;
    void splineInterpPreparedOf(const double* y, const double* x, uint32_t n, const double* b, const double* c,
                                const double* d, const cData* other, const uint32_t* dims, int32_t* status) override;

    // text and binary forms (cDataArrayText.cpp)
    uint32_t locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t* dims) const override;
    void readInput(const uint32_t* dims, cInputReader* input) override;
    void readData(const uint32_t* dims, cDataFile* file) override;
    void writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const override;
    void readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) override;
    void writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                     double tolerance) const override;
    void readInputLine(const uint32_t* dims, cInputReader* input) override;
    void readDataLine(const uint32_t* dims, cDataFile* file) override;
    void readTape(const uint32_t* dims, cTape& tape) override;
    void writeTape(const uint32_t* dims, cTape& tape) const override;
    bool readFile(const uint32_t* dims, cFileStream& stream) override;
    bool writeFile(const uint32_t* dims, cFileStream& stream) const override;

    // whole-array algorithms (files named for them)
    void sumAlong(int32_t rank, const uint32_t* dims, cData* dest, const uint32_t* destDims, int32_t dim,
                  int32_t* status) const override;
    void productAlong(int32_t rank, const uint32_t* dims, cData* dest, const uint32_t* destDims, int32_t dim,
                      int32_t* status) const override;
    void swapHalves(const uint32_t* dims) override;
    // The transforms take the rank where other kinds take a count.
    void fft(uint32_t rank, const uint32_t* dims, int32_t direction, int32_t* status) override;
    void fftAlong(int32_t dim, uint32_t rank, const uint32_t* dims, int32_t direction, int32_t* status) override;
    void swapHalvesAlong(int32_t dim, int32_t level, const uint32_t* dims) override;
    void swapHalvesOf(const cData* other, const uint32_t* dims) override;
    void swapHalvesAlongOf(const cData* other, int32_t dim, int32_t level, const uint32_t* dims) override;
    void invert(const uint32_t* dims, int32_t* status) override;
    void invertOf(const cData* other, const uint32_t* dims, int32_t* status) override;
    void setIdentity(const uint32_t* dims) override;
    void svd(const cData* other, const uint32_t* dims, int32_t* status) override;
    void linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                     int32_t* status) override;
    void splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                        int32_t* status) override;
    void functionRoot(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionRootOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance,
                        int32_t* status) override;
    void minMax(const uint32_t* dims, double* lo, double* hi) const override;
    void minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                       double* hi) const override;
    void fromBitmap(const zBitmap* bitmap, int32_t* status) override;
    void doubleIntegral(const uint32_t* dims, const cData* field, const uint32_t* fieldDims, double distance,
                        double wavelength, const cData* xs, const cData* ys, const cData* xOut, const cData* yOut,
                        int32_t* status) override;

    // Frees the tables and every sub-array still held (release first to be exact about it).
    void destroy() override;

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
