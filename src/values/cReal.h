// The value of a real scalar variable: one double. The numeric rules here (sign tests by the
// upper 32 bits, comparisons where NaN makes >, >= and == true, rounding, factorial, the
// elementary functions, the print form) are the rules of every real element in the system.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include "values/cData.h"

// Comparisons of two reals: an unordered pair (a NaN on either side) makes >, >= and ==
// true and <, <= and != false. Each is the negation of an ordered comparison, which a NaN makes
// false: one comparison of the processor instead of a test for NaN and a second one.
namespace realOrder {
inline int32_t gt(double a, double b) { return !(a <= b); }
inline int32_t ge(double a, double b) { return !(a < b); }
inline int32_t lt(double a, double b) { return a < b; }
inline int32_t le(double a, double b) { return a <= b; }
inline int32_t eq(double a, double b) { return !std::islessgreater(a, b); }
inline int32_t ne(double a, double b) { return std::islessgreater(a, b); }
}  // namespace realOrder

class cReal : public cData {
public:
    // A new real holding x; null with status 34 when memory runs out.
    static cReal* make(double x, int32_t* status);

    double value() const { return x_; }
    void set(double x) { x_ = x; }
    // Where the double lies, for the interpreter to keep while the value stays its variable's.
    double* address() { return &x_; }
    // d when it is a real scalar value, else null: hot paths then work on the double without a
    // virtual call. A value's first word is its table of virtual functions (under the C++ ABI of
    // the compilers this builds with), the same for every real and another for every other kind:
    // it is compared with a real's, read once, which is one load and no type identity to fetch on
    // the hottest check of the interpreter. (Before that word is read the answer is null, which
    // only sends the caller down its general path; the values tests ask of() of every kind.)
    // Always inline: the dispatch loop is past the compiler's own inlining limits, and this check
    // made a call of its own there.
    __attribute__((always_inline)) static cReal* of(cData* d) {
        if (!d) return nullptr;
        const void* word;
        std::memcpy(&word, static_cast<const void*>(d), sizeof word);
        return word == realWord ? static_cast<cReal*>(d) : nullptr;
    }

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_real
#include "values/cDataOverrides.def"

    // reads
    double realValue() const override { return x_; }
    double realAt(uint32_t) const override { return x_; }
    void* storageAddress() const override { return const_cast<double*>(&x_); }
    cData* elementValue(uint32_t) const override { return const_cast<cReal*>(this); }

    // domain tests
    int32_t isReal(const uint32_t*) const override { return 1; }

    // writes
    void setReal(double x) override { x_ = x; }
    void fillReal(const uint32_t*, const double* x) override { x_ = *x; }
    void setRealAt(uint32_t, const double* x) override { x_ = *x; }
    void assignImagPart(const cData* other, const uint32_t*) override { x_ = other->imagValue(); }
    void assignFromElement(const cData* other, uint32_t j) override { x_ = other->realAt(j); }
    void zero(const uint32_t*) override { x_ = 0.0; }

    // products and unary
    void negate(const uint32_t*) override { x_ = -x_; }
    void negateOf(const cData* other, const uint32_t*) override { x_ = -other->realValue(); }

    // comparisons
    int32_t contains(const cData* other, const uint32_t*) const override { return equal(other); }

    // reductions
    void maxInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void minInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void sumInto(const uint32_t*, cData* result) const override { result->setReal(x_); }
    void productInto(const uint32_t*, cData* result) const override { result->setReal(x_); }

    // magnitude, parts and rounding
    void conjOf(const cData* other, const uint32_t*) override { x_ = other->realValue(); }

    // ranges
    void minMax(const uint32_t*, double* lo, double* hi) const override { *lo = *hi = x_; }

    // text and binary forms
    uint64_t storedSize(const uint32_t*) const override { return 8; }

protected:
    ~cReal() override = default;

private:
    explicit cReal(double x) : x_(x) {}
    static const void* firstWord();
    // Hidden: the code is built position independent, and a symbol that may be interposed is read
    // through its address in a table first, an instruction and a register more on every check.
    __attribute__((visibility("hidden"))) static const void* const realWord;
    double x_ = 0.0;
};
