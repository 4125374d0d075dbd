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

// After a jump from (from, after): every 1024th jump that may have gone back ends the slice as a
// loop marker does, so that loaded code looping with no marker on its path still looks at the
// clock and the break request.
int32_t afterJump(cExecutor& x, int32_t* status, const cExOpArray* from, int16_t after);

inline void jumpToLabel(cExecutor& x) {
    if (!x.cursor->jumpTo(x.operand)) x.errorCode = errInternal;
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

// The arithmetic handler's common path: ADD, SUB, MUL and DIV of two real scalars.
inline bool arithmeticFast(cExecutor& x) {
    cExStack* s = x.valueStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || s->top < 1) return false;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    if (!realScalars(a, b)) return false;
    // '*' of two VECTOR or MATRIX variables is the matrix product, whatever their shape.
    if (x.opcode == opMUL && a->kind == varLinear && b->kind == varLinear) return false;
    scalarArithmetic(x, x.opcode, a, b);
    return true;
}

// name = value of a real scalar into a defined real scalar variable.
inline bool assignFast(cExecutor& x) {
    if (x.generalPathsOnly || isStopping(x.errorCode) || x.operand < 0 || x.operand >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[x.operand];
    cVar* value = x.valueStack->peek();
    if (v == value || !realScalars(v, value)) return false;
    x.errorVarName = nullptr;
    v->data->assignFromElement(value->data, 0);
    v->flags |= varChanged;
    x.valueStack->pop();
    return true;
}

// name += value (-=, *=, /=) of a real scalar into a defined real scalar variable, in place.
inline bool compoundAssignFast(cExecutor& x) {
    if (x.generalPathsOnly || isStopping(x.errorCode) || x.operand < 0 || x.operand >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[x.operand];
    cVar* value = x.valueStack->peek();
    if (!realScalars(v, value)) return false;
    if (x.opcode == opMUL_ASSIGN && v->kind == varLinear && value->kind == varLinear) return false;
    x.errorVarName = nullptr;
    cData* d = v->data;
    switch (x.opcode) {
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

// A comparison of two real scalars followed at once by a conditional jump (the test of every
// loop and IF): the jump is taken on the comparison's answer without the Boolean temporary in
// between. Nothing lies between the two operations for a debugger to stop at. The cursor moves
// past the jump as its fetch would have.
inline bool compareAndBranch(cExecutor& x) {
    cExStack* s = x.valueStack;
    cExOpList* c = x.cursor;
    if (x.generalPathsOnly || isStopping(x.errorCode) || s->top < 1 || c->index >= c->current->count) return false;
    const cExOp next = c->current->data()[c->index];
    if (next.opcode != opJUMP_IF_TRUE && next.opcode != opJUMP_IF_FALSE) return false;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    if (!realScalars(a, b)) return false;
    x.errorVarName = nullptr;
    int32_t answer = 0;
    switch (x.opcode) {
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
    ++c->index;
    x.opcode = next.opcode;
    x.operand = next.operand;
    if ((answer != 0) == (next.opcode == opJUMP_IF_TRUE) && !c->jumpTo(next.operand)) x.errorCode = errInternal;
    return true;
}
// MAKE_INDEX of one whole-number real subscript followed at once by PUSH_ELEMENT of a real
// vector, inside its extent: the element goes into a pooled temporary in the subscript's place
// without the index stack. Every other case (an error among them) takes the general path.
inline bool readOneElement(cExecutor& x) {
    cExStack* s = x.valueStack;
    cExOpList* c = x.cursor;
    cIndexStack* is = x.indexStack;
    if (x.generalPathsOnly || isStopping(x.errorCode) || x.operand != 1 || s->top < 0 || !is ||
        is->top >= is->capacity || s->realTop < 0 || c->index >= c->current->count)
        return false;
    const cExOp next = c->current->data()[c->index];
    if (next.opcode != opPUSH_ELEMENT || next.operand < 0 || next.operand >= x.frameVarCount) return false;
    const cVar* v = x.frameVariables[next.operand];
    cVar* sub = s->items[s->top];
    if (!v || v->type != typeNumeric || v->rank != 1 || !v->data || !v->dims || !sub || sub->rank != 0 ||
        sub->type != typeNumeric || !sub->data)
        return false;
    const double value = sub->data->realValue();
    if (std::floor(value) != value) return false;
    const double p = value - double(x.firstIndex);
    if (p < 0 || p >= double(v->dims[0])) return false;
    x.errorVarName = nullptr;
    cVar* r = s->realPool[s->realTop--];
    r->data->assignFromElement(v->data, uint32_t(p));
    s->items[s->top] = r;
    s->recycle(sub);
    ++c->index;
    x.opcode = next.opcode;
    x.operand = next.operand;
    return true;
}
}  // namespace vm
