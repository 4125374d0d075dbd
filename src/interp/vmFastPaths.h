// The common paths of the hottest operations, shared by their handlers and the dispatch loop:
// pushes of variables and constants, and + - * /, assignments, compound assignments and
// comparisons of defined real scalars, which need none of the general operand checks. Each
// path that can decline returns false having changed nothing; the general handler then runs.
#pragma once
#include <cmath>

#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/opcodes.h"
#include "values/runErrors.h"

namespace vm {
// Two defined real scalars: the general operand checks all pass and the result is a real
// scalar, so the common case is done without them.
inline bool realScalars(const cVar* a, const cVar* b) {
    return a && b && a->rank == 0 && b->rank == 0 && a->type == typeNumeric && b->type == typeNumeric && a->data &&
           b->data;
}

inline void pushSlot(cExecutor& x) {
    if (x.operand < 0 || x.operand >= x.frameVarCount) {
        x.errorCode = errInternal;
        return;
    }
    x.push(x.frameVariables[x.operand]);
}

inline void pushPoolConstant(cExecutor& x) {
    cExModule* m = x.currentModule;
    if (!m || x.operand < 0 || x.operand >= m->constantCount) {
        x.errorCode = errInternal;
        return;
    }
    x.push(m->constants[x.operand]);
}

// Pushes v when the stack has room; false (nothing done) when the general path must report.
inline bool pushFast(cExecutor& x, cVar* v) {
    cExStack* s = x.valueStack;
    if (!s || s->top >= s->capacity) return false;
    s->items[++s->top] = v;
    return true;
}

// Ends the slice at a jump that may have gone back (every 1024th, see vmStatements.cpp) as a loop
// marker does, so that loaded code looping with no marker on its path still looks at the clock
// and the break request. The cursor stands after the jump.
int32_t jumpSlice(cExecutor& x, int32_t* status);

// A line or loop marker while the slice has markers left before its next clock reading and no
// kept warning waits: nothing to do but count it. False leaves the marker to its handler.
inline bool markerFast(cExecutor& x) {
    if (x.markersToClock <= 0 || x.sliceDeadline == 0 || x.sliceOver || (x.keptWarning != 0 && x.showErrors == 1))
        return false;
    --x.markersToClock;
    return true;
}

// A pooled real scalar temporary, else a new one (null with 34 set when memory runs out).
inline cVar* realTemp(cExecutor& x) {
    cExStack* s = x.valueStack;
    if (s && s->realTop >= 0) return s->realPool[s->realTop--];
    return x.scalarTemp(typeNumeric);
}

// a op b of the two real scalars on the stack top for ADD, SUB, MUL or DIV: in place on a
// temporary a, else into a pooled temporary that takes a's place.
inline void scalarArithmetic(cExecutor& x, int op, cVar* a, cVar* b) {
    cExStack* s = x.valueStack;
    x.errorVarName = nullptr;
    cVar* r = nullptr;
    if ((a->flags & varOwnedBits) != 0) {
        r = realTemp(x);
        if (!r) {
            s->pop();
            return;
        }
    }
    const double va = a->data->realValue(), vb = b->data->realValue();
    double v = 0;
    switch (op) {
    case opADD: v = va + vb; break;
    case opSUB: v = va - vb; break;
    case opMUL: v = va * vb; break;
    default: v = va / vb; break;
    }
    if (r) {
        r->data->setReal(v);
        s->items[s->top - 1] = r;   // a is owned: nothing to give back
    } else {
        a->data->setReal(v);
    }
    s->pop();
    // A finite result raised no flag worth a look; the others raised overflow, division by zero
    // or invalid.
    if (!std::isfinite(v) && !isStopping(x.errorCode)) x.checkFpuStatus();
}

// The arithmetic handler's common path: ADD, SUB, MUL and DIV (op) of two real scalars.
inline bool arithmeticFast(cExecutor& x, int op) {
    cExStack* s = x.valueStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || s->top < 1) return false;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    if (!realScalars(a, b)) return false;
    // '*' of two VECTOR or MATRIX variables is the matrix product, whatever their shape.
    if (op == opMUL && a->kind == varLinear && b->kind == varLinear) return false;
    scalarArithmetic(x, op, a, b);
    return true;
}

// name = value of a real scalar into a defined real scalar variable (slot).
inline bool assignFast(cExecutor& x, int slot) {
    if (x.generalPathsOnly || isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[slot];
    cVar* value = x.valueStack->peek();
    if (v == value || !realScalars(v, value)) return false;
    x.errorVarName = nullptr;
    v->data->assignFromElement(value->data, 0);
    v->flags |= varChanged;
    x.valueStack->pop();
    return true;
}

// name += value (-=, *=, /=; op) of a real scalar into a defined real scalar variable (slot), in
// place.
inline bool compoundAssignFast(cExecutor& x, int op, int slot) {
    if (x.generalPathsOnly || isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[slot];
    cVar* value = x.valueStack->peek();
    if (!realScalars(v, value)) return false;
    if (op == opMUL_ASSIGN && v->kind == varLinear && value->kind == varLinear) return false;
    x.errorVarName = nullptr;
    cData* d = v->data;
    switch (op) {
    case opADD_ASSIGN: d->addAssign(value->data, v->dims); break;
    case opSUB_ASSIGN: d->subAssign(value->data, v->dims); break;
    case opMUL_ASSIGN: d->mulAssign(value->data, v->dims); break;
    default: d->divAssign(value->data, v->dims); break;
    }
    v->flags |= varChanged;
    x.valueStack->pop();
    if (!std::isfinite(d->realValue()) && !isStopping(x.errorCode)) x.checkFpuStatus();
    return true;
}

// A comparison (op) of two real scalars followed at once by a conditional jump (next; the test of
// every loop and IF): gives the jump's answer without the Boolean temporary in between, 1 to jump
// and 0 not, the operands popped; -1 leaves both operations to the general path. Nothing lies
// between the two operations for a debugger to stop at.
inline int compareAndBranch(cExecutor& x, int op, const cExOp& next) {
    cExStack* s = x.valueStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || s->top < 1) return -1;
    if (next.opcode != opJUMP_IF_TRUE && next.opcode != opJUMP_IF_FALSE) return -1;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    if (!realScalars(a, b)) return -1;
    x.errorVarName = nullptr;
    int32_t answer = 0;
    switch (op) {
    case opGT: answer = a->data->greater(b->data); break;
    case opLT: answer = a->data->less(b->data); break;
    case opGE: answer = a->data->greaterEqual(b->data); break;
    case opLE: answer = a->data->lessEqual(b->data); break;
    case opEQ: answer = a->data->equal(b->data); break;
    default: answer = a->data->notEqual(b->data); break;
    }
    s->top -= 2;
    s->recycle(a);
    s->recycle(b);
    return (answer != 0) == (next.opcode == opJUMP_IF_TRUE) ? 1 : 0;
}

// The position (0-based) a real scalar subscript names in an extent of n, when it is a whole
// number inside it; -1 otherwise (the general path then reports or grows).
inline int64_t wholePosition(const cVar* sub, int32_t firstIndex, uint32_t n) {
    if (!sub || sub->rank != 0 || sub->type != typeNumeric || !sub->data) return -1;
    const double value = sub->data->realValue();
    if (std::floor(value) != value) return -1;
    const double p = value - double(firstIndex);
    if (!(p >= 0 && p < double(n))) return -1;
    return int64_t(p);
}

// MAKE_INDEX 1 followed at once by PUSH_ELEMENT (next) of a real vector, the subscript inside
// its extent: the element goes into a pooled temporary in the subscript's place without the
// index stack. False, having changed nothing, leaves both to the general path.
inline bool readOneElement(cExecutor& x, int count, const cExOp& next) {
    cExStack* s = x.valueStack;
    cIndexStack* is = x.indexStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || count != 1 || s->top < 0 || !is ||
        is->top >= is->capacity || s->realTop < 0)
        return false;
    if (next.opcode != opPUSH_ELEMENT || next.operand < 0 || next.operand >= x.frameVarCount) return false;
    const cVar* v = x.frameVariables[next.operand];
    cVar* sub = s->items[s->top];
    if (!v || v->type != typeNumeric || v->rank != 1 || !v->data || !v->dims) return false;
    const int64_t p = wholePosition(sub, x.firstIndex, v->dims[0]);
    if (p < 0) return false;
    x.errorVarName = nullptr;
    cVar* r = s->realPool[s->realTop--];
    r->data->assignFromElement(v->data, uint32_t(p));
    s->items[s->top] = r;
    s->recycle(sub);
    return true;
}

// ASSIGN_ELEMENT of a real scalar into a defined real vector (slot) at one whole-number subscript
// inside its extent, the subscript list on the index stack: stored in place, value and list
// released. False, having changed nothing, leaves the store to the general path.
inline bool storeOneElement(cExecutor& x, int slot) {
    cExStack* s = x.valueStack;
    cIndexStack* is = x.indexStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount || !is || is->top < 0 ||
        s->top < 0)
        return false;
    cIndexEntry& e = is->entries[is->top];
    cVar* v = x.frameVariables[slot];
    cVar* value = s->items[s->top];
    if (e.count != 1 || !v || v == value || v->type != typeNumeric || v->rank != 1 || !v->data || !v->dims || !value ||
        value->rank != 0 || value->type != typeNumeric || !value->data)
        return false;
    const int64_t p = wholePosition(e.subscripts[0], x.firstIndex, v->dims[0]);
    if (p < 0) return false;
    x.errorVarName = nullptr;
    v->data->setAtFromElement(uint32_t(p), value->data, 0);
    v->flags |= varChanged;
    s->pop();
    --is->top;
    releaseIndexEntry(&e, s);
    return true;
}
}  // namespace vm
