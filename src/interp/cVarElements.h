// Helpers shared by the statement, subscript and range operations of cVar: walking a value's
// sub-array tree to a leaf, element counts and the type rule of assignments.
#pragma once
#include <cstdint>

#include "interp/cVar.h"

namespace varel {
// The one-dimensional leaf that holds the element at pos[0..rank-1]: the value itself for rank
// 0 or 1, else the sub-array reached through the positions of dimensions 0 to rank - 2.
inline cData* leafOf(cData* root, const uint32_t* pos, int rank) {
    cData* node = root;
    for (int k = 0; k + 1 < rank && node; ++k) node = node->elementValue(pos[k]);
    return node;
}

// The product of the extents; UINT64_MAX where it would not fit (eight extents of 65536 would
// wrap to 0).
inline uint64_t elementCount(const uint32_t* dims, int rank) {
    uint64_t n = 1;
    bool over = false;
    for (int k = 0; k < rank; ++k) {
        const uint64_t d = dims ? dims[k] : 0;
        if (d == 0) return 0;
        if (n > UINT64_MAX / d) over = true;
        else n *= d;
    }
    return over ? UINT64_MAX : n;
}

inline bool isNumericType(int type) { return type >= typeInteger && type <= typeComplex; }

// Whether a variable of type t takes a value of type v: File, String and Boolean only their own
// type, the numeric family any numeric type, an untyped variable anything.
inline bool typeAccepts(int t, int v) {
    if (t <= 0) return true;
    if (t < typeInteger) return t == v;
    return v >= typeInteger;
}

// Whether two variables hold comparable types: numeric with numeric, others only their own.
inline bool typesCompatible(int a, int b) {
    if (isNumericType(a) || isNumericType(b)) return isNumericType(a) && isNumericType(b);
    return a == b;
}

inline bool isTemporary(const cVar* v) { return (v->flags & varOwnedBits) == 0; }

// Visits every element position of a shape in row-major order (the last position fastest);
// f(pos) is called with the current positions. Nothing for an empty shape.
template <class F>
void forEachPosition(const uint32_t* dims, int rank, F&& f) {
    uint32_t pos[8] = {};
    for (int k = 0; k < rank; ++k)
        if (dims[k] == 0) return;
    for (;;) {
        f(static_cast<const uint32_t*>(pos));
        int k = rank - 1;
        while (k >= 0) {
            if (++pos[k] < dims[k]) break;
            pos[k] = 0;
            --k;
        }
        if (k < 0) return;
    }
}

// Copies every element of src into dst, both of the same type and shape.
inline void copyElements(cData* dst, const cData* src, const uint32_t* dims, int rank) {
    if (rank == 0) {
        dst->assignFromElement(src, 0);
        return;
    }
    const uint32_t last = dims[rank - 1];
    forEachPosition(dims, rank - 1, [&](const uint32_t* pos) {
        cData* d = leafOf(dst, pos, rank);
        const cData* s = leafOf(const_cast<cData*>(src), pos, rank);
        if (!d || !s) return;
        for (uint32_t i = 0; i < last; ++i) d->setAtFromElement(i, s, i);
    });
}
}  // namespace varel
