// The value of a complex scalar variable: a real part and an imaginary part, next to each other.
// It never changes its own kind; real and Boolean operands read with imaginary part 0.
#pragma once
#include <cstdint>
#include <string>

#include "values/cData.h"

class cComplex : public cData {
public:
    static cComplex* make(int32_t* status);

    double realValue() const override { return z_[0]; }
    double realAt(uint32_t) const override { return z_[0]; }
    double imagValue() const override { return z_[1]; }
    double imagAt(uint32_t) const override { return z_[1]; }
    void* storageAddress() const override { return const_cast<double*>(z_); }
    cData* elementValue(uint32_t) const override { return const_cast<cComplex*>(this); }

    int32_t isReal(const uint32_t* dims) const override;
    int32_t isImaginary(const uint32_t* dims) const override;
    int32_t anyNegative(const uint32_t* dims) const override;
    int32_t anyNonPositive(const uint32_t* dims) const override;
    int32_t anyOutsideUnit(const uint32_t* dims) const override;
    int32_t anyUnitOrBeyond(const uint32_t* dims) const override;
    int32_t anyInsideOpenUnit(const uint32_t* dims) const override;
    int32_t anyInsideClosedUnit(const uint32_t* dims) const override;

    void setReal(double x) override { z_[0] = x; }
    void setImag(double y) override { z_[1] = y; }
    void fillReal(const uint32_t*, const double* x) override { z_[0] = *x; }
    void setRealAt(uint32_t, const double* x) override { z_[0] = *x; }
    void setImagAt(uint32_t, const double* y) override { z_[1] = *y; }
    void assignFromElement(const cData* other, uint32_t j) override;
    void zero(const uint32_t*) override { z_[0] = z_[1] = 0.0; }

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;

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

    void matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) override;
    void factorial(const uint32_t* dims, int32_t* status) override;
    void factorialOf(const cData* other, const uint32_t* dims, int32_t* status) override;
    void negate(const uint32_t*) override { z_[0] = -z_[0]; z_[1] = -z_[1]; }
    void negateOf(const cData* other, const uint32_t* dims) override;
    void conj(const uint32_t*) override { z_[1] = -z_[1]; }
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
    int32_t contains(const cData* other, const uint32_t*) const override { return equal(other); }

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

#define CCX_ELEMENTARY(fn) \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CCX_ELEMENTARY(sqrt)
    CCX_ELEMENTARY(ln)
    CCX_ELEMENTARY(log10)
    CCX_ELEMENTARY(sin)
    CCX_ELEMENTARY(cos)
    CCX_ELEMENTARY(tan)
    CCX_ELEMENTARY(cot)
    CCX_ELEMENTARY(sec)
    CCX_ELEMENTARY(csc)
    CCX_ELEMENTARY(asin)
    CCX_ELEMENTARY(acos)
    CCX_ELEMENTARY(atan)
    CCX_ELEMENTARY(acot)
    CCX_ELEMENTARY(sinh)
    CCX_ELEMENTARY(cosh)
    CCX_ELEMENTARY(tanh)
    CCX_ELEMENTARY(coth)
    CCX_ELEMENTARY(sech)
    CCX_ELEMENTARY(csch)
    CCX_ELEMENTARY(asinh)
    CCX_ELEMENTARY(acosh)
    CCX_ELEMENTARY(atanh)
    CCX_ELEMENTARY(acoth)
    CCX_ELEMENTARY(exp)
    CCX_ELEMENTARY(rand)
    CCX_ELEMENTARY(gamma)
    CCX_ELEMENTARY(gammaLn)
#undef CCX_ELEMENTARY
    void atan2(const cData* other, const uint32_t* dims) override;
    void atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

    void linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims, int32_t* status) override;
    void poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) override;
    void polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) override;
    void det(const cData* matrix, const uint32_t* dims, int32_t* status) override;
    void trace(const cData* matrix, const uint32_t* dims) override;
    void numToStr(cData* strings, const uint32_t* dims) const override;
    void minMax(const uint32_t* dims, double* lo, double* hi) const override;
    void minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo, double* hi) const override;

    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t*) const override { return 16; }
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

private:
    cComplex() = default;
    void elementary(int f, bool ofForm, const cData* other);

    double z_[2] = {0.0, 0.0};
};

// The print form of one complex number: field width on the real part, then "+" or "-", the
// magnitude of the imaginary part and "i"; one blank after it with width 0, else blanks up to
// 2·width characters. Parts below a tolerance under 0.9 print as 0.
void writeComplexField(std::ostream& out, double x, double y, int32_t width, double tolerance);
// The same text without the blanks after it, formatted with the flags and precision of format.
std::string complexPrintText(const std::ostream& format, double x, double y, int32_t width, double tolerance);
// "%G + %Gi"
cString complexToText(double x, double y);
