// The common paths of the hottest operations, shared by their handlers and the dispatch loop:
// pushes of variables and constants, and + - * /, assignments, compound assignments and
// comparisons of defined real scalars, which need none of the general operand checks. Each
// path that can decline returns false having changed nothing; the general handler then runs.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/opcodes.h"
#include "interp/vmPlan.h"
#include "values/cReal.h"
#include "values/cRealArray.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

// The hot paths below are small and run inside the dispatch loop, which is too large for the
// compiler's own inlining limits: they are always inlined.
#define CAV_HOT inline __attribute__((always_inline))

namespace vm {
// The value of a defined real scalar, else null. Two of them pass all the general operand checks
// and give a real scalar, so the common case is done on their doubles without those checks.
CAV_HOT cReal* realOf(const cVar* v) {
    // The type and the rank lie side by side: both are compared at once.
    static_assert(offsetof(cVar, rank) == offsetof(cVar, type) + 1);
    constexpr uint8_t scalarBytes[2] = {uint8_t(typeNumeric), 0};
    if (!v) return nullptr;
    uint16_t shape, scalar;
    std::memcpy(&shape, &v->type, sizeof shape);
    std::memcpy(&scalar, scalarBytes, sizeof scalar);
    return shape == scalar ? cReal::of(v->data) : nullptr;
}

// std::isfinite from the double's bits, for the steps of loops: it reads no constants, whose
// loads (two a test) would crowd the loop's own, which bound its speed.
CAV_HOT bool finiteBits(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    constexpr uint64_t exponent = uint64_t(0x7ff) << 52;
    return (bits & exponent) != exponent;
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

// The clock's part of a marker that found no markers left while the slice goes on (see
// markerSlice): the first marker of a slice starts its clock, the others read it now and then and
// end the slice past its deadline. (native: the run is nested in native code.)
void markerClock(cExecutor& x, bool native);

// A line or loop marker while the slice has markers left before its next clock reading and no
// kept warning waits: nothing to do but count it. False leaves the marker to its handler. (No
// markers are left while no slice runs, the slice is over or a kept warning waits to stop the
// run: see markerSlice, cExecutor::recordKeptWarning and the top of the dispatch loop.)
CAV_HOT bool markerFast(cExecutor& x) {
    // The count less one tested at once, as the decrement sets the flags.
    const int32_t left = x.markersToClock - 1;
    if (left < 0) return false;
    x.markersToClock = left;
    return true;
}

// OUTER_ENTER: the variables of the running module's main program become the current table;
// false, with nothing changed, when there is none.
inline bool mainVariables(cExecutor& x) {
    const cExFunction* main = x.currentModule ? x.currentModule->mainFunction() : nullptr;
    if (!main) return false;
    x.frameVariables = main->vars;
    x.frameVarCount = main->varCount;
    return true;
}

// OUTER_LEAVE: the running frame's own table is current again.
inline void ownVariables(cExecutor& x) {
    x.frameVariables = x.currentFrame->vars;
    x.frameVarCount = x.currentFrame->varCount;
}

// A pooled real scalar temporary, else a new one (null with 34 set when memory runs out).
inline cVar* realTemp(cExecutor& x) {
    cExStack* s = x.valueStack;
    if (s && s->realTop >= 0) return s->realPool[s->realTop--];
    return x.scalarTemp(typeNumeric);
}

// Stores v in a real scalar variable's value. (Always inline: the dispatch loop is past the
// compiler's own inlining limits, and a call here cost the spills around it.)
CAV_HOT void setRealValue(cVar* r, double v) {
    if (cReal* d = cReal::of(r->data)) d->set(v);
    else r->data->setReal(v);
}

// va op vb for ADD, SUB, MUL, DIV or MOD (the remainder as the value operations give it).
CAV_HOT double realArithmetic(int op, double va, double vb) {
    switch (op) {
    case opADD: return va + vb;
    case opSUB: return va - vb;
    case opMUL: return va * vb;
    case opMOD: return mathFmod(va, vb);
    default: return va / vb;
    }
}

// a op b of the two real scalars on the stack top (values ra and rb) for ADD, SUB, MUL or DIV: in
// place on a temporary a, else into a pooled temporary that takes a's place.
inline void scalarArithmetic(cExecutor& x, int op, cVar* a, const cReal* ra, const cReal* rb) {
    cExStack* s = x.valueStack;
    x.errorVarName = nullptr;
    const double va = ra->value(), vb = rb->value();
    const double v = realArithmetic(op, va, vb);
    if ((a->flags & varOwnedBits) != 0) {
        cVar* r = realTemp(x);
        if (!r) {
            s->pop();
            return;
        }
        setRealValue(r, v);
        s->items[s->top - 1] = r;   // a is owned: nothing to give back
    } else {
        static_cast<cReal*>(a->data)->set(v);
    }
    s->pop();
    // A finite result raised no flag worth a look; the others raised overflow, division by zero
    // or invalid.
    if (!std::isfinite(v) && !isStopping(x.errorCode)) x.checkFpuStatus();
}

// The arithmetic handler's common path: ADD, SUB, MUL, DIV and MOD (op) of two real scalars.
inline bool arithmeticFast(cExecutor& x, int op) {
    cExStack* s = x.valueStack;
    if (isStopping(x.errorCode) || s->top < 1) return false;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    const cReal* rb = realOf(b);
    const cReal* ra = rb ? realOf(a) : nullptr;
    if (!ra) return false;
    // '*' of two VECTOR or MATRIX variables is the matrix product, whatever their shape.
    if (op == opMUL && a->kind == varLinear && b->kind == varLinear) return false;
    scalarArithmetic(x, op, a, ra, rb);
    return true;
}

// A local of a recursion copy that its call has not yet assigned (slot, v), whose last call left a
// value block kept for it (cExFunction::keptValues): the local takes that block back as a real
// scalar of the kind given, as the general assignment of a real temporary of that kind leaves it
// with the temporary's own block. Null, with nothing changed, when no block waits or the local is
// no undefined real scalar.
CAV_HOT cReal* keptReal(cExecutor& x, int slot, cVar* v, int8_t kind) {
    cExFunction* f = x.currentFrame;
    if (!f->keptValues || x.frameVariables != f->vars || !f->keptValues[slot] || v->data || v->rank != 0 ||
        v->dims || (v->type > 0 && v->type != typeNumeric))
        return nullptr;
    cReal* r = static_cast<cReal*>(f->keptValues[slot]);
    f->keptValues[slot] = nullptr;
    v->data = r;
    v->kind = kind;
    v->type = typeNumeric;
    v->entryPoint = nullptr;
    return r;
}

// keptReal for the assignment of `value`, a real scalar, to v, with the kind the general path gives
// v: a temporary's own, which then goes back to its pool where the general path would empty and
// destroy it; a variable's, a constant's made computed. Out of line: it runs once per call of a
// copy, and inline it would cost the loop's registers.
__attribute__((noinline)) inline cReal* keptForValue(cExecutor& x, int slot, cVar* v, const cVar* value) {
    int8_t kind = value->kind;
    if ((value->flags & varOwnedBits) == 0) {
        if (!isPlainRealTemp(value)) return nullptr;
    } else {
        if (value->entryPoint) return nullptr;
        if (kind == varConstant) kind = varComputed;
    }
    return keptReal(x, slot, v, kind);
}

// keptReal for a step that assigns to v what the stored operations would assign through a
// temporary of the pool (a new one when it is empty), out of line as keptForValue.
__attribute__((noinline)) inline cReal* keptForStep(cExecutor& x, int slot, cVar* v) {
    const cExStack* st = x.valueStack;
    if (st->realTop >= 0 && !isPlainRealTemp(st->realPool[st->realTop])) return nullptr;
    return keptReal(x, slot, v, varComputed);
}

// name = value of a real scalar into a defined real scalar variable (slot), or into a local that
// takes its kept block back (keptReal).
inline bool assignFast(cExecutor& x, int slot) {
    if (isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[slot];
    cVar* value = x.valueStack->peek();
    const cReal* from = realOf(value);
    cReal* to = from && v != value ? realOf(v) : nullptr;
    if (!to && !(from && !v->data && (to = keptForValue(x, slot, v, value)))) return false;
    x.errorVarName = nullptr;
    to->set(from->value());
    v->flags |= varChanged;
    x.valueStack->pop();
    return true;
}

// name += value (-=, *=, /=; op) of a real scalar into a defined real scalar variable (slot), in
// place.
inline bool compoundAssignFast(cExecutor& x, int op, int slot) {
    if (isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount) return false;
    cVar* v = x.frameVariables[slot];
    cVar* value = x.valueStack->peek();
    const cReal* from = realOf(value);
    cReal* to = from ? realOf(v) : nullptr;
    if (!to) return false;
    if (op == opMUL_ASSIGN && v->kind == varLinear && value->kind == varLinear) return false;
    x.errorVarName = nullptr;
    const double a = to->value(), b = from->value();
    double r = 0;
    switch (op) {
    case opADD_ASSIGN: r = a + b; break;
    case opSUB_ASSIGN: r = a - b; break;
    case opMUL_ASSIGN: r = a * b; break;
    default: r = a / b; break;
    }
    to->set(r);
    v->flags |= varChanged;
    x.valueStack->pop();
    if (!std::isfinite(r) && !isStopping(x.errorCode)) x.checkFpuStatus();
    return true;
}

// The comparison op (GT to NE) of two reals: 1 true, 0 false.
CAV_HOT int32_t realComparison(int op, double a, double b) {
    switch (op) {
    case opGT: return realOrder::gt(a, b);
    case opLT: return realOrder::lt(a, b);
    case opGE: return realOrder::ge(a, b);
    case opLE: return realOrder::le(a, b);
    case opEQ: return realOrder::eq(a, b);
    default: return realOrder::ne(a, b);
    }
}

// A comparison (op) of two real scalars followed at once by a conditional jump (next; the test of
// every loop and IF): gives the jump's answer without the Boolean temporary in between, 1 to jump
// and 0 not, the operands popped; -1 leaves both operations to the general path. Nothing lies
// between the two operations for a debugger to stop at.
inline int compareAndBranch(cExecutor& x, int op, const cExOp& next) {
    cExStack* s = x.valueStack;
    if (isStopping(x.errorCode) || s->top < 1) return -1;
    if (next.opcode != opJUMP_IF_TRUE && next.opcode != opJUMP_IF_FALSE) return -1;
    cVar* b = s->items[s->top];
    cVar* a = s->items[s->top - 1];
    const cReal* rb = realOf(b);
    const cReal* ra = rb ? realOf(a) : nullptr;
    if (!ra) return -1;
    x.errorVarName = nullptr;
    const int32_t answer = realComparison(op, ra->value(), rb->value());
    s->top -= 2;
    s->recycle(a);
    s->recycle(b);
    return (answer != 0) == (next.opcode == opJUMP_IF_TRUE) ? 1 : 0;
}

// The position (0-based) a real scalar subscript names in an extent of n, when it is a whole
// number inside it; -1 otherwise (the general path then reports or grows).
inline int64_t wholePosition(double value, int32_t firstIndex, uint32_t n) {
    const double p = value - double(firstIndex);
    if (!(p >= 0 && p < double(n))) return -1;
    // Inside the extent the difference is exact, so it is whole exactly when the value is.
    const int64_t whole = int64_t(p);
    return double(whole) == p ? whole : -1;
}

// The element of the defined real vector v that the real subscript names, when it is a whole
// number inside v's extent; else null (the general path then reports or grows).
CAV_HOT double* realElement(const cExecutor& x, const cVar* v, double subscript) {
    if (!v || v->type != typeNumeric || v->rank != 1 || !v->dims) return nullptr;
    cRealArray* elements = cRealArray::of(v->data);
    if (!elements || !elements->block()) return nullptr;
    const int64_t p = wholePosition(subscript, x.firstIndex, v->dims[0]);
    return p < 0 ? nullptr : elements->block() + p;
}

// The same with the subscript a variable, which must be a real scalar.
CAV_HOT double* realElement(const cExecutor& x, const cVar* v, const cVar* subscript) {
    const cReal* r = realOf(subscript);
    return r ? realElement(x, v, r->value()) : nullptr;
}

// MAKE_INDEX 1 followed at once by PUSH_ELEMENT (next) of a real vector, the subscript inside
// its extent: the element goes into a pooled temporary in the subscript's place without the
// index stack. False, having changed nothing, leaves both to the general path.
inline bool readOneElement(cExecutor& x, int count, const cExOp& next) {
    cExStack* s = x.valueStack;
    cIndexStack* is = x.indexStack;
    if (isStopping(x.errorCode) || count != 1 || s->top < 0 || !is ||
        is->top >= is->capacity || s->realTop < 0)
        return false;
    if (next.opcode != opPUSH_ELEMENT || next.operand < 0 || next.operand >= x.frameVarCount) return false;
    cVar* sub = s->items[s->top];
    const double* element = realElement(x, x.frameVariables[next.operand], sub);
    if (!element) return false;
    x.errorVarName = nullptr;
    cVar* r = s->realPool[s->realTop--];
    setRealValue(r, *element);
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
    if (isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount || !is || is->top < 0 ||
        s->top < 0)
        return false;
    cIndexEntry& e = is->entries[is->top];
    cVar* v = x.frameVariables[slot];
    cVar* value = s->items[s->top];
    if (e.count != 1 || v == value) return false;
    const cReal* from = realOf(value);
    double* element = from ? realElement(x, v, e.subscripts[0]) : nullptr;
    if (!element) return false;
    x.errorVarName = nullptr;
    *element = from->value();
    v->flags |= varChanged;
    s->pop();
    --is->top;
    releaseIndexEntry(&e, s);
    return true;
}

// name[index] += value (-=, *=, /=: ADD_ASSIGN_ELEMENT to DIV_ASSIGN_ELEMENT, op) of a real scalar
// into an element of a defined real vector (slot) at one whole-number subscript inside its extent,
// the subscript list on the index stack: done in place, value and list released, as the general
// path does through a copy of the element. False, having changed nothing, leaves it to that path.
inline bool compoundElementFast(cExecutor& x, int op, int slot) {
    cExStack* s = x.valueStack;
    cIndexStack* is = x.indexStack;
    if (isStopping(x.errorCode) || slot < 0 || slot >= x.frameVarCount || !is || is->top < 0 ||
        s->top < 0)
        return false;
    cIndexEntry& e = is->entries[is->top];
    cVar* v = x.frameVariables[slot];
    cVar* value = s->items[s->top];
    if (e.count != 1 || v == value) return false;
    const cReal* from = realOf(value);
    double* element = from ? realElement(x, v, e.subscripts[0]) : nullptr;
    if (!element) return false;
    const double r = realArithmetic(op - opADD_ASSIGN_ELEMENT + opADD, *element, from->value());
    *element = r;
    v->flags |= varChanged;
    s->pop();
    if (!std::isfinite(r) && !isStopping(x.errorCode)) x.checkFpuStatus();
    --is->top;
    releaseIndexEntry(&e, s);
    return true;
}

// The translated steps (vmPlan.h). Each does the whole sequence its step covers, as the stored
// operations would one by one, and is true; or changes nothing and is false, and the stored
// operation at the step's place runs. The frame's slots were checked when the chunk was
// translated. The dispatch loop runs steps only while no error or warning is pending, so they do
// not look at it.

// Whether the chunk's plan was made for this setting.
CAV_HOT bool planFits(const cExPlan* p, const cExecutor& x, const cExOpArray* chunk, const cExOpList* list) {
    return p && p->variables == x.frameVarCount && p->module == x.currentModule && p->labels == list->labels &&
           p->count == chunk->count;
}

// The chunk's steps when one of its two plans was made for this setting (inline: a function's
// loop over a main-program variable switches between them twice a round), else translated anew.
CAV_HOT const cExStep* planSteps(cExecutor& x, cExOpArray* chunk, const cExOpList* list) {
    const cExPlan* p = chunk->plan;
    if (planFits(p, x, chunk, list)) return p->steps;
    if (p && planFits(p->other, x, chunk, list)) return p->other->steps;
    return translateChunk(x, chunk, list);
}

// The steps of the chunk a call or a return goes on in, the frame's own variables current. A
// chunk's first translation never changes once made, and one that fitted this frame's own
// variables, labels and chunk fits again as long as the module is the same: a recursion entering
// and leaving its copies is spared the whole check. (Only the common paths of calls and returns
// come here, and never in a plain executor.)
CAV_HOT const cExStep* frameSteps(cExecutor& x, cExOpArray* chunk, cExOpList* list) {
    const cExPlan* p = chunk->plan;
    if (p && p == list->ownPlan && p->module == x.currentModule) return p->steps;
    const cExStep* steps = planSteps(x, chunk, list);
    if (steps && chunk->plan && steps == chunk->plan->steps) list->ownPlan = chunk->plan;
    return steps;
}

// The second operand as a variable: a constant of the module or a slot of the frame.
CAV_HOT const cVar* sourceVar(const cExecutor& x, const cExStep& s) {
    return s.constant ? s.constant : x.frameVariables[s.slot];
}

// The second operand's value when it is a real scalar: from the step for a real constant, else
// from its variable (*var, for the matrix-product test). Constant: whether a real constant is the
// operand to lay straight on (a FOR loop's step and limit).
template <bool Constant = false>
CAV_HOT bool sourceReal(const cExecutor& x, const cExStep& s, double* value, const cVar** var = nullptr) {
    const bool constant = s.has(stepRealConstant);
    if (Constant ? __builtin_expect(constant, 1) : constant) {
        *value = s.number;
        return true;
    }
    // Past a real constant a constant is no real scalar and declines: the variable is the path
    // laid straight on.
    const cVar* v = __builtin_expect(s.constant == nullptr, 1) ? x.frameVariables[s.slot] : s.constant;
    const cReal* r = realOf(v);
    if (!r) return false;
    *value = r->value();
    if (var) *var = v;
    return true;
}

// '*' of two VECTOR or MATRIX variables is the matrix product, whatever their shape; a real
// constant (bv null) is neither.
CAV_HOT bool matrixProduct(int op, const cVar* av, const cVar* bv) {
    return op == opMUL && bv && av->kind == varLinear && bv->kind == varLinear;
}

// Steps inside a loop hold the doubles of their operands from one round to the next (cExHeld):
// once a step has found them real scalars, only steps and the loop's common paths run until the
// executor's typedEpoch moves on, and those change a real scalar's double in place and nothing
// else of it. A step holding for this epoch needs no checks. Finding them again is out of line:
// it runs once per epoch, and inline it would cost the loop's registers.
#define CAV_FIND inline __attribute__((noinline))

// The epoch after `epoch`, with the main program's variables current (mainVariables) or the
// frame's own.
CAV_HOT uint64_t nextEpoch(uint64_t epoch, bool mainVariables) {
    return ((epoch | 1) + 1) | (mainVariables ? 1 : 0);
}

// What step s holds (its record follows it), or null when it holds nothing for this epoch.
CAV_HOT const cExHeld* heldOperands(const cExecutor& x, const cExStep& s) {
    const cExHeld* h = reinterpret_cast<const cExHeld*>(&s + 1);
    return h->epoch == x.typedEpoch ? h : nullptr;
}

// Step s holds a, b and c for this epoch.
CAV_HOT cExHeld* holdOperands(const cExecutor& x, const cExStep& s, const double* a, const double* b, double* c) {
    cExHeld* h = reinterpret_cast<cExHeld*>(uintptr_t(&s + 1));
    *h = {x.typedEpoch, a, b, c};
    return h;
}

// The second operand's double when it is a real scalar (*var as sourceReal gives it).
CAV_HOT const double* sourceAddress(const cExecutor& x, const cExStep& s, const cVar** var = nullptr) {
    if (s.has(stepRealConstant)) return &s.number;
    if (s.constant) return nullptr;
    const cVar* v = x.frameVariables[s.slot];
    cReal* r = realOf(v);
    if (!r) return nullptr;
    if (var) *var = v;
    return r->address();
}

// The double of the real scalar variable in `slot` of the frame, else null.
CAV_HOT double* slotAddress(const cExecutor& x, int slot) {
    cReal* r = realOf(x.frameVariables[slot]);
    return r ? r->address() : nullptr;
}

// The operands of stepVarOpToVar (a, b and c) and stepVarOp (a and b) held, or null.
template <int Op, bool Assigned>
CAV_FIND cExHeld* findArithmetic(const cExecutor& x, const cExStep& s) {
    const cVar* av = x.frameVariables[s.a];
    cReal* ra = realOf(av);
    const cVar* bv = nullptr;
    const double* b = ra ? sourceAddress(x, s, &bv) : nullptr;
    if (!b || matrixProduct(Op, av, bv)) return nullptr;
    double* c = nullptr;
    if (Assigned && !(c = s.c == s.a ? ra->address() : slotAddress(x, s.c))) return nullptr;
    return holdOperands(x, s, ra->address(), b, c);
}

// The operands of stepTest (a and b) held, or null.
CAV_FIND cExHeld* findTest(const cExecutor& x, const cExStep& t) {
    double* a = slotAddress(x, t.a);
    const double* b = a ? sourceAddress(x, t) : nullptr;
    return b ? holdOperands(x, t, a, b, nullptr) : nullptr;
}

// The operands of a FOR step s (its step as b, its counter as c) held, with the limit of the test
// t it lands on as a (t null: stepForEnd); or null.
CAV_FIND cExHeld* findFor(const cExecutor& x, const cExStep& s, const cExStep* t) {
    const double* limit = t ? sourceAddress(x, *t) : nullptr;
    double* counter = !t || limit ? slotAddress(x, s.c) : nullptr;
    const double* step = counter ? sourceAddress(x, s) : nullptr;
    return step ? holdOperands(x, s, limit, step, counter) : nullptr;
}

// The operands of stepElementRead (the subscript a, the offset b when it has one) held, or null.
CAV_FIND cExHeld* findElementRead(const cExecutor& x, const cExStep& s) {
    double* a = slotAddress(x, s.a);
    const double* b = a && s.length == 5 ? sourceAddress(x, s) : a;
    return b ? holdOperands(x, s, a, b, nullptr) : nullptr;
}

// stepVarOpToVar's first round of an epoch inside a loop, out of line: it finds the operands,
// assigns and marks the variable changed, and holds the operands only once it has assigned. The
// rounds that hold them need not mark it again, nor clear errorVarName again: only viewers and
// handlers clear the mark or name a variable, and neither runs before the epoch ends.
template <int Op>
CAV_FIND bool firstVarOpToVar(cExecutor& x, const cExStep& s) {
    cExHeld* h = findArithmetic<Op, true>(x, s);
    if (!h) return false;
    const double v = realArithmetic(Op, *h->a, *h->b);
    if (!std::isfinite(v)) {
        h->epoch = 0;   // not assigned: the next round marks it
        return false;
    }
    x.errorVarName = nullptr;
    *h->c = v;
    x.frameVariables[s.c]->flags |= varChanged;
    return true;
}

// Room on the stack for the two values that the stored operations of stepVarOpToVar, stepTest and
// the FOR steps push: without it they report the overflow.
CAV_HOT bool stepRoomForTwo(const cExecutor& x) { return x.valueStack->top + 2 <= x.valueStack->capacity; }

// stepVarOpToVar: `c = a Op b` of real scalars into a defined real scalar, on the doubles. A result
// that is not finite is left to the stored operations (its flags are looked at before the
// assignment). With stepRoomForTwo, a step inside a loop goes by its held operands (InLoop) and
// another finds them (Once).
template <int Op>
CAV_HOT bool stepVarOpToVarInLoop(cExecutor& x, const cExStep& s) {
    const cExHeld* h = heldOperands(x, s);
    if (!h) return firstVarOpToVar<Op>(x, s);
    const double v = realArithmetic(Op, *h->a, *h->b);
    if (!finiteBits(v)) return false;
    *h->c = v;
    return true;
}

template <int Op>
CAV_HOT bool stepVarOpToVarOnce(cExecutor& x, const cExStep& s) {
    const cVar* av = x.frameVariables[s.a];
    cVar* cv = x.frameVariables[s.c];
    cReal* ra = realOf(av);
    double vb;
    const cVar* bv = nullptr;
    if (!ra || !sourceReal(x, s, &vb, &bv) || matrixProduct(Op, av, bv)) return false;
    cReal* rc = cv == av ? ra : realOf(cv);
    if (!rc && cv->data) return false;
    const double v = realArithmetic(Op, ra->value(), vb);
    if (!std::isfinite(v)) return false;
    if (!rc && !(rc = keptForStep(x, s.c, cv))) return false;
    x.errorVarName = nullptr;
    rc->set(v);
    cv->flags |= varChanged;
    return true;
}

// stepOperandArith: the stack top Op b, both real scalars: in place on a temporary top, else into
// a pooled temporary in its place.
template <int Op>
CAV_HOT bool stepOperandArithFast(cExecutor& x, const cExStep& s) {
    cExStack* st = x.valueStack;
    if (st->top < 0 || st->top >= st->capacity) return false;
    cVar* a = st->items[st->top];
    const cReal* ra = realOf(a);
    double vb;
    const cVar* bv = nullptr;
    if (!ra || !sourceReal(x, s, &vb, &bv) || matrixProduct(Op, a, bv)) return false;
    const bool owned = (a->flags & varOwnedBits) != 0;
    if (owned && st->realTop < 0) return false;
    x.errorVarName = nullptr;
    const double v = realArithmetic(Op, ra->value(), vb);
    if (owned) {
        cVar* r = st->realPool[st->realTop--];
        setRealValue(r, v);
        st->items[st->top] = r;
    } else {
        const_cast<cReal*>(ra)->set(v);
    }
    if (!std::isfinite(v)) x.checkFpuStatus();
    return true;
}

// stepVarOp: a Op b of real scalars pushed in a pooled temporary, as the operations would leave it.
template <int Op>
CAV_HOT bool stepVarOpFast(cExecutor& x, const cExStep& s) {
    cExStack* st = x.valueStack;
    if (st->top + 2 > st->capacity || st->realTop < 0) return false;
    double va, vb;
    if (s.has(stepInLoop)) {
        const cExHeld* h = heldOperands(x, s);
        if (!h) h = findArithmetic<Op, false>(x, s);
        if (!h) return false;
        va = *h->a;
        vb = *h->b;
    } else {
        const cVar* av = x.frameVariables[s.a];
        const cReal* ra = realOf(av);
        const cVar* bv = nullptr;
        if (!ra || !sourceReal(x, s, &vb, &bv) || matrixProduct(Op, av, bv)) return false;
        va = ra->value();
    }
    x.errorVarName = nullptr;
    const double v = realArithmetic(Op, va, vb);
    cVar* r = st->realPool[st->realTop--];
    setRealValue(r, v);
    st->items[++st->top] = r;
    if (!std::isfinite(v)) x.checkFpuStatus();
    return true;
}

// The answer of test t (comparison op) on a against b: 1 when its conditional jump goes, else 0.
CAV_HOT int testJumps(int op, const cExStep& t, double a, double b) {
    return (realComparison(op, a, b) != 0) == t.has(stepJumpIfTrue) ? 1 : 0;
}

// stepTest: slot a against b (Cmp, a comparison; the step's own when 0) whose conditional jump
// goes when the answer is stepJumpIfTrue: 1 when it jumps, 0 when not, -1 to leave it to the
// stored operations. The stack has room for two (stepRoomForTwo).
template <int Cmp = 0>
CAV_HOT int stepTestFast(cExecutor& x, const cExStep& t) {
    double va, vb;
    if (t.has(stepInLoop)) {
        const cExHeld* h = heldOperands(x, t);
        if (!h) h = findTest(x, t);
        if (!h) return -1;
        va = *h->a;
        vb = *h->b;
    } else {
        const cReal* ra = realOf(x.frameVariables[t.a]);
        if (!ra || !sourceReal(x, t, &vb)) return -1;
        va = ra->value();
    }
    x.errorVarName = nullptr;
    return testJumps(Cmp ? Cmp : t.op, t, va, vb);
}

// The FOR step of s on its counter's double (+= or -= step; StepOp, else the step's own). First:
// not a round that holds its operands, which has cleared errorVarName and marked the counter
// changed already (as with stepVarOpToVar). False when the counter is no longer finite: only then
// may the step have raised an error.
template <bool First, int StepOp = 0>
CAV_HOT bool stepCounter(cExecutor& x, const cExStep& s, double* counter, double step) {
    if (First) x.errorVarName = nullptr;
    const double r = (StepOp ? StepOp : s.op) == opADD_ASSIGN ? *counter + step : *counter - step;
    *counter = r;
    if (First) x.frameVariables[s.c]->flags |= varChanged;
    if (__builtin_expect(finiteBits(r), 1)) return true;
    x.checkFpuStatus();
    return false;
}

// stepForEnd's first round of an epoch inside a loop, out of line (see firstVarOpToVar).
CAV_FIND bool firstForEnd(cExecutor& x, const cExStep& s) {
    const cExHeld* h = findFor(x, s, nullptr);
    if (!h) return false;
    stepCounter<true>(x, s, h->c, *h->b);
    return true;
}

// stepForEnd after its marker: the FOR step (+= or -= b into slot c) on the doubles. False having
// changed nothing.
CAV_HOT bool stepForFast(cExecutor& x, const cExStep& s) {
    if (x.valueStack->top >= x.valueStack->capacity) return false;
    if (s.has(stepInLoop)) {
        const cExHeld* h = heldOperands(x, s);
        if (!h) return firstForEnd(x, s);
        stepCounter<false>(x, s, h->c, *h->b);
        return true;
    }
    cReal* r = realOf(x.frameVariables[s.c]);
    double step;
    if (!r || !sourceReal<true>(x, s, &step)) return false;
    stepCounter<true>(x, s, r->address(), step);
    return true;
}

// Where tightRounds leaves the loop.
enum : int { tightAtBody = 1, tightAtStep = 2 };

// The counter after the FOR step against the limit: 1 when the loop ends, else 0; plus
// forStepNotFinite when the step left the counter not finite (see stepCounter).
constexpr int forStepNotFinite = 2;
template <bool Up>
CAV_HOT int loopEnds(double counter, double limit, bool finite) {
    return (Up ? realOrder::gt(counter, limit) : realOrder::lt(counter, limit)) | (finite ? 0 : forStepNotFinite);
}

// stepForUp's and stepForDown's first round of an epoch, out of line (see firstVarOpToVar).
template <bool Up>
CAV_FIND int firstForTest(cExecutor& x, const cExStep& s) {
    const cExHeld* h = findFor(x, s, stepsOn(&s, s.toTest));
    if (!h) return -1;
    const bool finite = stepCounter<true, Up ? opADD_ASSIGN : opSUB_ASSIGN>(x, s, h->c, *h->b);
    return loopEnds<Up>(*h->c, *h->a, finite);
}

// stepForUp (Up) and stepForDown after the marker: the FOR step on the doubles, with the loop
// test it lands on (toTest): 1 when the loop ends, 0 when it goes on, plus forStepNotFinite when
// the counter is not finite (an error may be set); -1 having changed nothing. The test's operands
// are looked at first, so it cannot decline after the step; the stack has room for the test's two
// values (stepRoomForTwo). (Its jump back makes it a step inside a loop.) The round that holds
// its operands reads the limit before a counter that is not finite has its flags looked at, so
// that no operand's place need be kept across that call.
template <bool Up>
CAV_HOT int stepForTestFast(cExecutor& x, const cExStep& s) {
    const cExHeld* h = heldOperands(x, s);
    if (!h) return firstForTest<Up>(x, s);
    const double r = Up ? *h->c + *h->b : *h->c - *h->b;
    *h->c = r;
    const double limit = *h->a;   // after the step: the limit may be the counter itself
    if (__builtin_expect(finiteBits(r), 1)) return loopEnds<Up>(r, limit, true);
    x.checkFpuStatus();
    return loopEnds<Up>(r, limit, false);
}

// std::isfinite by a comparison of the magnitude: the double stays in its register, where the
// bits' test (finiteBits) would move it through a general one, a delay on every round of a chain
// of sums.
CAV_HOT bool finiteMagnitude(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }

// Where tightRounds takes an operand of the body from: its variable's double (the one it
// assigns), the counter's, or a double that the rounds do not change.
enum : int { fromAssigned, fromCounter, fromFixed };

// Whole rounds of a FOR loop whose body is `c = c Op b`, the counter and c kept in registers; see
// tightRounds.
template <int Op, bool Up, int From>
CAV_FIND int tightRoundsOf(cExecutor& x, const cExHeld& f, const cExHeld& body) {
    double counter = *f.c, value = *body.c;
    const double step = *f.b, limit = *f.a, fixed = From == fromFixed ? *body.b : 0;
    int32_t markers = x.markersToClock;
    int at = tightAtStep;
    for (;;) {
        const double b = From == fromAssigned ? value : From == fromCounter ? counter : fixed;
        const double v = realArithmetic(Op, value, b);
        if (!finiteMagnitude(v)) {
            at = tightAtBody;
            break;
        }
        value = v;
        // The next round's marker and step, when they let it go on.
        const double r = Up ? counter + step : counter - step;
        if (markers <= 0 || !finiteMagnitude(r) || (Up ? realOrder::gt(r, limit) : realOrder::lt(r, limit))) break;
        --markers;
        counter = r;
    }
    *body.c = value;
    *f.c = counter;
    x.markersToClock = markers;
    return at;
}

// The body of a FOR loop of one statement `c = a Op b` (stepForUpOne, stepForDownOne) after its
// step went on, and the whole rounds after it while their markers, steps and assignments need
// nothing but the doubles: each the same as the steps would make it. tightAtBody leaves the body
// to be taken again (its value is not finite), tightAtStep the next round's FOR step; 0 when it
// takes none (the body's operands are not held for this epoch, or a round would change what it
// holds fixed: the counter, step or limit assigned, a that is not c).
template <bool Up>
CAV_FIND int tightRounds(cExecutor& x, const cExStep& s, const cExStep& body) {
    const cExHeld* f = heldOperands(x, s);
    const cExHeld* h = heldOperands(x, body);
    if (!f || !h || h->a != h->c || h->c == f->c || h->c == f->a || h->c == f->b || f->a == f->c || f->b == f->c)
        return 0;
    const int from = h->b == h->c ? fromAssigned : h->b == f->c ? fromCounter : fromFixed;
#define CAV_TIGHT(k)                                                                                 \
    case k:                                                                                          \
        return from == fromAssigned  ? tightRoundsOf<opADD + k, Up, fromAssigned>(x, *f, *h)        \
               : from == fromCounter ? tightRoundsOf<opADD + k, Up, fromCounter>(x, *f, *h)          \
                                     : tightRoundsOf<opADD + k, Up, fromFixed>(x, *f, *h);
    switch (body.form - stepVarOpToVar) {
        CAV_TIGHT(0)
        CAV_TIGHT(1)
        CAV_TIGHT(2)
        CAV_TIGHT(3)
    default: return 0;
    }
#undef CAV_TIGHT
}

// stepElementRead: element a (+ or - b) of the real vector in slot c, inside its extent, pushed in
// a pooled temporary without the index stack.
CAV_HOT bool stepElementReadFast(cExecutor& x, const cExStep& s) {
    cExStack* st = x.valueStack;
    const cIndexStack* is = x.indexStack;
    if (st->top + 2 > st->capacity || st->realTop < 0 || !is || is->top >= is->capacity) return false;
    double subscript, b = 0;
    if (s.has(stepInLoop)) {
        const cExHeld* h = heldOperands(x, s);
        if (!h) h = findElementRead(x, s);
        if (!h) return false;
        subscript = *h->a;
        b = *h->b;
    } else {
        const cReal* ri = realOf(x.frameVariables[s.a]);
        if (!ri) return false;
        subscript = ri->value();
        if (s.length == 5 && !sourceReal(x, s, &b)) return false;
    }
    // A sum that is not finite is no position: the stored operations report it.
    if (s.length == 5) subscript = s.op == opADD ? subscript + b : subscript - b;
    const double* element = realElement(x, x.frameVariables[s.c], subscript);
    if (!element) return false;
    x.errorVarName = nullptr;
    cVar* r = st->realPool[st->realTop--];
    setRealValue(r, *element);
    st->items[++st->top] = r;
    return true;
}

#undef CAV_FIND

// stepIndexOne: the pushed value straight into a subscript list of one.
CAV_HOT bool stepIndexOneFast(cExecutor& x, const cExStep& s) {
    const cExStack* st = x.valueStack;
    cIndexStack* is = x.indexStack;
    if (st->top >= st->capacity || !is || is->top >= is->capacity) return false;
    cVar* v = const_cast<cVar*>(sourceVar(x, s));
    cIndexEntry& e = is->entries[++is->top];
    e.count = 1;
    e.allScalar = v && v->rank == 0 ? 1 : 0;
    e.subscripts[0] = v;
    for (int j = 1; j < 8; ++j) e.subscripts[j] = nullptr;
    return true;
}
}  // namespace vm

#undef CAV_HOT
