// The value of a real scalar variable: one double. The numeric rules here (sign tests by the
// upper 32 bits, comparisons where NaN makes >, >= and == true, rounding, factorial, the
// elementary functions, the print form) are the rules of every real element in the system.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include "values/cData.h"

// Comparisons of two reals: an unordered pair (a NaN on either side) makes >, >= and ==
// true and <, <= and != false.
namespace realOrder {
inline int32_t gt(double a, double b) { return std::isunordered(a, b) || a > b; }
inline int32_t ge(double a, double b) { return std::isunordered(a, b) || a >= b; }
inline int32_t lt(double a, double b) { return a < b; }
inline int32_t le(double a, double b) { return a <= b; }
inline int32_t eq(double a, double b) { return std::isunordered(a, b) || a == b; }
inline int32_t ne(double a, double b) { return !std::isunordered(a, b) && a != b; }
}  // namespace realOrder

class cReal : public cData {
public:
    // A new real holding x; null with status 34 when memory runs out.
    static cReal* make(double x, int32_t* status);

    double value() const { return x_; }
    void set(double x) { x_ = x; }
    // d when it is a real scalar value, else null: hot paths then work on the double without a
    // virtual call. A value's first word is its table of virtual functions (under the C++ ABI of
    // the compilers this builds with), the same for every real and another for every other kind:
    // it is compared with a real's, read once, which is one load and no type identity to fetch on
    // the hottest check of the interpreter. (Before that word is read the answer is null, which
    // only sends the caller down its general path; the values tests ask of() of every kind.)
    static cReal* of(cData* d) {
        if (!d) return nullptr;
        const void* word;
        std::memcpy(&word, static_cast<const void*>(d), sizeof word);
        return word == realWord ? static_cast<cReal*>(d) : nullptr;
    }

    // reads
    double realValue() const override { return x_; }
    double realAt(uint32_t) const override { return x_; }
    void* storageAddress() const override { return const_cast<double*>(&x_); }
    cData* elementValue(uint32_t) const override { return const_cast<cReal*>(this); }

    // domain tests
    int32_t isReal(const uint32_t*) const override { return 1; }
    int32_t anyNegative(const uint32_t* dims) const override;
    int32_t anyNonPositive(const uint32_t* dims) const override;
    int32_t anyOutsideUnit(const uint32_t* dims) const override;
    int32_t anyUnitOrBeyond(const uint32_t* dims) const override;
    int32_t anyInsideOpenUnit(const uint32_t* dims) const override;
    int32_t anyInsideClosedUnit(const uint32_t* dims) const override;

    // writes
    void setReal(double x) override { x_ = x; }
    void fillReal(const uint32_t*, const double* x) override { x_ = *x; }
    void setRealAt(uint32_t, const double* x) override { x_ = *x; }
    void assignImagPart(const cData* other, const uint32_t*) override { x_ = other->imagValue(); }
    void assignFromElement(const cData* other, uint32_t j) override { x_ = other->realAt(j); }
    void zero(const uint32_t*) override { x_ = 0.0; }

    // life cycle and masks
    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;

    // arithmetic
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

    // products and unary
    void matMul(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims, int32_t side) override;
    void factorial(const uint32_t* dims, int32_t* status) override;
    void factorialOf(const cData* other, const uint32_t* dims, int32_t* status) override;
    void negate(const uint32_t*) override { x_ = -x_; }
    void negateOf(const cData* other, const uint32_t*) override { x_ = -other->realValue(); }

    // sign tests
    int32_t isPositiveAt(uint32_t i) const override;
    int32_t isNonNegativeAt(uint32_t i) const override;
    int32_t isNegativeAt(uint32_t i) const override;
    int32_t isNonPositiveAt(uint32_t i) const override;
    int32_t isZeroAt(uint32_t i) const override;
    int32_t isNonZeroAt(uint32_t i) const override;

    // comparisons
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

    // reductions
    void maxInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void minInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void sumInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void productInto(const uint32_t*, cData* result) const override { result->setReal(x_); }

    // magnitude, parts and rounding
    void abs(const uint32_t* dims) override;
    void absOf(const cData* other, const uint32_t* dims) override;
    void abs2(const uint32_t* dims) override;
    void abs2Of(const cData* other, const uint32_t* dims) override;
    void phase(const uint32_t* dims) override;
    void phaseOf(const cData* other, const uint32_t* dims) override;
    void conjOf(const cData* other, const uint32_t*) override { x_ = other->realValue(); }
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

    // elementary functions
#define CREAL_ELEMENTARY(fn)                  \
    void fn(const uint32_t* dims) override; \
    void fn##Of(const cData* other, const uint32_t* dims) override;
    CREAL_ELEMENTARY(sqrt)
    CREAL_ELEMENTARY(ln)
    CREAL_ELEMENTARY(log10)
    CREAL_ELEMENTARY(sin)
    CREAL_ELEMENTARY(cos)
    CREAL_ELEMENTARY(tan)
    CREAL_ELEMENTARY(cot)
    CREAL_ELEMENTARY(sec)
    CREAL_ELEMENTARY(csc)
    CREAL_ELEMENTARY(asin)
    CREAL_ELEMENTARY(acos)
    CREAL_ELEMENTARY(atan)
    CREAL_ELEMENTARY(acot)
    CREAL_ELEMENTARY(sinh)
    CREAL_ELEMENTARY(cosh)
    CREAL_ELEMENTARY(tanh)
    CREAL_ELEMENTARY(coth)
    CREAL_ELEMENTARY(sech)
    CREAL_ELEMENTARY(csch)
    CREAL_ELEMENTARY(asinh)
    CREAL_ELEMENTARY(acosh)
    CREAL_ELEMENTARY(atanh)
    CREAL_ELEMENTARY(acoth)
    CREAL_ELEMENTARY(exp)
    CREAL_ELEMENTARY(rand)
    CREAL_ELEMENTARY(erf)
    CREAL_ELEMENTARY(gamma)
    CREAL_ELEMENTARY(gammaLn)
#undef CREAL_ELEMENTARY
    void atan2(const cData* other, const uint32_t* dims) override;
    void atan2Of(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void besselJ(int32_t order, const uint32_t* dims) override;
    void besselJOf(int32_t order, const cData* other, const uint32_t* dims) override;
    void besselY(int32_t order, const uint32_t* dims) override;
    void besselYOf(int32_t order, const cData* other, const uint32_t* dims) override;

    // interpolation and polynomials
    void linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                     int32_t* status) override;
    void splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) override;
    void splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                        int32_t* status) override;
    void poly(const cData* c, const uint32_t* cDims, const uint32_t* dims) override;
    void polyOf(const cData* c, const uint32_t* cDims, const cData* other, const uint32_t* dims) override;

    // roots, integrals and derivatives
    void tableRoot(const cData* y, const cData* x, const uint32_t* dims, int32_t* status) override;
    void tableDefiniteIntegral(const cData* y, const cData* x, const uint32_t* dims, const cData* lower,
                               const cData* upper, int32_t* status) override;
    void functionRoot(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) override;
    void functionRootOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance,
                        int32_t* status) override;
    void functionDefiniteIntegral(cUserFunction* f, const cData* upper, const uint32_t* dims, double tolerance,
                                  int32_t* status) override;
    void functionDefiniteIntegralOf(cUserFunction* f, const cData* lower, const cData* upper, const uint32_t* dims,
                                    double tolerance, int32_t* status) override;
    void functionDerivative(cUserFunction* f, const uint32_t* dims, int32_t* status) override;
    void functionDerivativeOf(cUserFunction* f, const cData* other, const uint32_t* dims, int32_t* status) override;

    // matrices
    void det(const cData* matrix, const uint32_t* dims, int32_t* status) override;
    void trace(const cData* matrix, const uint32_t* dims) override;

    // strings
    void strLength(const cData* strings, const uint32_t* dims) override;
    void strPos(const cData* strings, const cData* patterns, const uint32_t* dims, const uint32_t* patternDims) override;
    void strToNum(const cData* strings, const uint32_t* dims) override;
    void numToStr(cData* strings, const uint32_t* dims) const override;

    // ranges
    void minMax(const uint32_t*, double* lo, double* hi) const override { *lo = *hi = x_; }
    void minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                       double* hi) const override;

    // text and binary forms
    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t*) const override { return 8; }
    void readInput(const uint32_t* dims, cInputReader* input) override;
    void readData(const uint32_t* dims, cDataFile* file) override;
    void writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const override;
    void readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) override;
    void writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                     double tolerance) const override;
    void readInputAt(uint32_t i, cInputReader* input) override;
    void readDataAt(uint32_t i, cDataFile* file) override;
    void writeDataAt(uint32_t i, cDataFile* file, int32_t width, double tolerance) const override;
    void readTape(const uint32_t* dims, cTape& tape) override;
    void writeTape(const uint32_t* dims, cTape& tape) const override;
    bool readFile(const uint32_t* dims, cFileStream& stream) override;
    bool writeFile(const uint32_t* dims, cFileStream& stream) const override;

protected:
    ~cReal() override = default;

private:
    explicit cReal(double x) : x_(x) {}
    static const void* firstWord();
    static const void* const realWord;
    double x_ = 0.0;
};
