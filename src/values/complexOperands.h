// Reading the operands of complex-array operations: a scalar (its real and imaginary value), a
// real array (no imaginary block: imaginary parts 0), a Boolean array (bytes as 0.0 and 1.0) or
// a complex array (both blocks).
#pragma once
#include <cstdint>

#include "values/cData.h"
#include "values/complexRules.h"

struct cComplexOperand {
    const double* re = nullptr;
    const double* im = nullptr;
    const uint8_t* bytes = nullptr;
    cplx::num scalar;
    bool array = false;

    double reAt(uint32_t i) const { return re ? re[i] : (bytes ? static_cast<double>(bytes[i]) : scalar.re); }
    double imAt(uint32_t i) const { return array ? (im ? im[i] : 0.0) : scalar.im; }
    cplx::num at(uint32_t i) const { return {reAt(i), imAt(i)}; }
};

inline cComplexOperand complexOperand(const cData* d, bool asScalar = false) {
    cComplexOperand o;
    if (!d) return o;
    if (!asScalar) {
        o.re = d->realBlock();
        o.im = o.re ? d->imagBlock() : nullptr;
        if (!o.re) o.bytes = d->boolBlock();
        o.array = o.re || o.bytes;
    }
    if (!o.array) o.scalar = {d->realValue(), d->imagValue()};
    return o;
}
