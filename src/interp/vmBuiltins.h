// Helpers shared by the built-in function opcodes: the stack replace step, argument refusals
// with the argument's name, and the collection of floating-point trouble after the work.
#pragma once
#include <cstdint>

#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace vmb {
inline bool stopped(const cExecutor& x) { return isStopping(x.errorCode); }

// Sets the error naming the argument (null: no name); always false, for `return refuse(...)`.
inline bool refuse(cExecutor& x, int32_t code, const cVar* v) {
    x.errorCode = code;
    x.errorVarName = v ? v->messageName() : nullptr;
    return false;
}

// The result r takes the place of the entry `depth` below the top; a temporary there goes back
// to its pool or is destroyed.
inline void replaceAt(cExStack* s, int32_t depth, cVar* r) {
    if (s->top - depth < 0) {
        s->recycle(r);
        return;
    }
    cVar*& slot = s->items[s->top - depth];
    cVar* old = slot;
    slot = r;
    if (old != r) s->recycle(old);
}

// Releases a result that is not on the stack (null and owned variables are ignored).
inline void discard(cExecutor& x, cVar* r) {
    if (r) x.valueStack->recycle(r);
}

inline uint64_t elementCount(const cVar* v) { return varel::elementCount(v->dims, v->rank); }

// The math library's code (when asked) and then the processor's flags, unless an error stops.
inline void collectFloatErrors(cExecutor& x, bool math, bool fpu) {
    if (math && mathErrorCode != 0 && !stopped(x)) x.errorCode = mathErrorCode;
    if (fpu && !stopped(x)) x.checkFpuStatus();
}

// A new variable of the kind, type and sizes; null with 34 (or the status it met) on failure.
inline cVar* newVariable(cExecutor& x, int8_t kind, int8_t type, int8_t rank, const uint32_t* sizes) {
    cVar* r = new cVar(kind, type, rank, sizes, &x.errorCode);
    if (!r) {
        x.errorCode = errMemory;
        return nullptr;
    }
    if (stopped(x) || !r->data) {
        delete r;
        if (!stopped(x)) x.errorCode = errMemory;
        return nullptr;
    }
    return r;
}

// A real scalar temporary holding v, or null with the error set.
inline cVar* realScalar(cExecutor& x, double v) {
    cVar* r = x.scalarTemp(typeNumeric);
    if (r) r->data->setReal(v);
    return r;
}
}  // namespace vmb
