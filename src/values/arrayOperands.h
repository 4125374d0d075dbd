// Reading the operands of array operations: a null dimension vector marks a scalar operand;
// an array operand is read through its real block, its Boolean bytes (0.0 or 1.0) or, for a
// kind with neither, its scalar value.
#pragma once
#include <cstdint>

#include "values/cData.h"

inline uint32_t countOf(const uint32_t* dims) { return dims ? dims[0] : 0u; }

struct cRealOperand {
    const double* block = nullptr;
    const uint8_t* bytes = nullptr;
    double scalar = 0.0;

    double at(uint32_t i) const { return block ? block[i] : (bytes ? static_cast<double>(bytes[i]) : scalar); }
    bool isArray() const { return block || bytes; }
};

inline cRealOperand realOperand(const cData* d, bool asScalar = false) {
    cRealOperand r;
    if (!d) return r;
    if (!asScalar) {
        r.block = d->realBlock();
        if (!r.block) r.bytes = d->boolBlock();
    }
    if (!r.block && !r.bytes) r.scalar = d->realValue();
    return r;
}

// The mask bytes of a masked operation, or null when the mask has no Boolean block.
inline const uint8_t* maskBytes(const cData* mask) { return mask ? mask->boolBlock() : nullptr; }
inline bool maskSelects(const uint8_t* m, uint32_t i, cMaskSelect sel) {
    return (m[i] != 0) == (sel == cMaskSelect::onTrue);
}
