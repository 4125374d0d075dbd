// Operator opcodes 64-102: arithmetic, concatenation, outer operations, compound assignments
// (also into subscripted elements), comparisons, CASE labels, IN, logic and ranges. Operands
// are checked and the result variable chosen by the executor's resultFor* operations; the work
// is done by the value operations, in place on a temporary first operand where possible.
#include <cmath>
#include <new>

#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
// Handlers here return vmGoOn even after a failure, so an error travels only in x.errorCode. That
// is why this test is repeated after calls that take or set that code, and why the stack has to be
// left balanced on the failing paths too.
bool stopped(const cExecutor& x) { return isStopping(x.errorCode); }

// The result r takes the place of the entry `depth` below the top; the entry it replaces goes
// back to its pool or is destroyed when it is a temporary.
void replaceAt(cExStack* s, int32_t depth, cVar* r) {
    // The slot is held by reference and overwritten before the old entry is recycled. Anything
    // that still reads the old operand must therefore run before this call, since recycling may
    // destroy it. With top at 5, depth 0 is items[5] and depth 1 is items[4].
    cVar*& slot = s->items[s->top - depth];
    cVar* old = slot;
    slot = r;
    s->recycle(old);
}

// An error already stopping the program is kept: the flags are looked at only when nothing else
// has been reported.
void fpuCheck(cExecutor& x) {
    if (!stopped(x)) x.checkFpuStatus();
}

// Sums, differences, products, quotients, remainders and powers raise overflow, division by zero
// or invalid only when their result is not finite: a finite real scalar result needs no look at
// the flags, which costs more than the arithmetic itself.
void fpuCheckResult(cExecutor& x, const cVar* v) {
    // Null entries, arrays, complex values and non-finite scalars fall through to the flag check.
    // A result of 2.5 returns here, while an infinite one from a division by zero goes on to
    // fpuCheck.
    if (v && v->rank == 0 && (v->type == typeNumeric || v->type == typeInteger) && v->data &&
        std::isfinite(v->data->realValue()))
        return;
    fpuCheck(x);
}

cVar* slotVariable(cExecutor& x) {
    // Valid slots run from 0 to frameVarCount - 1. Callers must test for null before using the
    // variable, as errInternal is then already set.
    if (x.operand < 0 || x.operand >= x.frameVarCount) {
        x.errorCode = errInternal;
        return nullptr;
    }
    return x.frameVariables[x.operand];
}

void popIndexEntry(cExecutor& x) {
    cIndexStack* is = x.indexStack;
    if (!is || is->top < 0) return;
    // The address is taken from the old top while top is lowered in the same expression, so the
    // entry is off the index stack by the time it is released. An absent or empty stack is left
    // alone.
    releaseIndexEntry(&is->entries[is->top--], x.valueStack);
}

enum class Arith { add, sub, mul, div, mod, pow };

// The first operand is also the destination, so a single shape is enough: a must already have the
// shape and type of the result. The resultFor* operations signal this case by returning null.
void inPlace(Arith op, cData* a, const cData* b, const uint32_t* dims) {
    switch (op) {
    case Arith::add: a->addAssign(b, dims); break;
    case Arith::sub: a->subAssign(b, dims); break;
    case Arith::mul: a->mulAssign(b, dims); break;
    case Arith::div: a->divAssign(b, dims); break;
    case Arith::mod: a->modAssign(b, dims); break;
    case Arith::pow: a->powAssign(b, dims); break;
    }
}

// Writes into a separate result and leaves both operands untouched, hence the two shapes. The
// operands must stay alive until this returns, so replaceAt comes after it.
void fresh(Arith op, cData* r, const cData* a, const cData* b, const uint32_t* ad, const uint32_t* bd) {
    switch (op) {
    case Arith::add: r->add(a, b, ad, bd); break;
    case Arith::sub: r->sub(a, b, ad, bd); break;
    case Arith::mul: r->mul(a, b, ad, bd); break;
    case Arith::div: r->div(a, b, ad, bd); break;
    case Arith::mod: r->mod(a, b, ad, bd); break;
    case Arith::pow: r->pow(a, b, ad, bd); break;
    }
}

// A failed binary operation: its result (if any) goes, b is popped, a stays in place of both.
void failBinary(cExecutor& x, cVar* r) {
    // The stack ends one entry lower, exactly as after a success, so the code that follows finds
    // the depth it expects.
    x.valueStack->recycle(r);
    x.valueStack->pop();
}

// a * b of two VECTOR or MATRIX values.
void matrixProduct(cExecutor& x, cVar* a, cVar* b) {
    cVar* r = x.resultForMatrixProduct(a, b);
    // Unlike the elementwise operators, a missing result does not mean "work in place" here. The
    // product reads the elements of a repeatedly while writing, so it needs its own variable.
    if (stopped(x) || !r) { failBinary(x, r); return; }
    r->data->matMul(a->data, b->data, a->dims, b->dims, a->rank);
    replaceAt(x.valueStack, 1, r);
    x.valueStack->pop();
    fpuCheck(x);
}

// Whether a ^ b must go complex: a real base with a negative element, and an exponent that is
// an array or not a whole number.
bool powerGoesComplex(const cVar* a, const cVar* b) {
    if (a->type != typeNumeric || b->type == typeComplex) return false;
    // Only the real numeric type gets this far. (-8) ^ 0.5 goes complex because floor(0.5) is 0,
    // not 0.5; (-2) ^ 3 stays real because floor(3) is 3. An array exponent goes complex even if
    // its elements are all whole.
    if (!a->data->anyNegative(a->dims)) return false;
    const double e = b->data->realValue();
    return b->rank > 0 || std::floor(e) != e;
}

void arithmeticOp(cExecutor& x, Arith op) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    // Both operands must be varLinear for a matrix product; a scalar or ordinary array on either
    // side takes the elementwise path below.
    if (op == Arith::mul && a && b && a->kind == varLinear && b->kind == varLinear) {
        matrixProduct(x, a, b);
        return;
    }
    // mathErrorCode is shared state outside the executor. It is cleared so that the code read
    // after the power belongs to this operation and not to an earlier one.
    if (op == Arith::pow) mathErrorCode = 0;
    cVar* r = x.resultForArithmetic(a, b);
    // A divisor of complex type is accepted as long as its imaginary parts are zero; only a truly
    // complex one is refused, and it is named in the message.
    if (!stopped(x) && op == Arith::mod && b->type == typeComplex && !b->data->isReal(b->dims)) {
        x.errorCode = errComplexIllegal;
        x.errorVarName = b->messageName();
    }
    // The variable converted is the one that will receive the power: r if there is one, otherwise
    // a itself, which is then computed in place. This has to precede the arithmetic, and the
    // conversion can itself fail, so the stop test follows it.
    if (!stopped(x) && op == Arith::pow && powerGoesComplex(a, b)) (r ? r : a)->convertToComplex(&x.errorCode);
    if (stopped(x)) { failBinary(x, r); return; }
    if (!r) {
        inPlace(op, a->data, b->data, a->dims);
    } else {
        fresh(op, r->data, a->data, b->data, a->dims, b->dims);
        replaceAt(s, 1, r);
    }
    // Once b is gone, the top entry is the result on both paths, either a changed in place or r in
    // its slot, and that is what the final check looks at.
    s->pop();
    if (op == Arith::pow && mathErrorCode != 0 && !stopped(x)) x.errorCode = mathErrorCode;
    fpuCheckResult(x, s->peek());
}

// Unary operators: the result replaces the operand; nothing is popped.
template <class InPlace, class Fresh>
void unaryOp(cExecutor& x, cVar* r, InPlace inPlaceFn, Fresh freshFn) {
    // The caller picks r beforehand, null meaning that the operand may be overwritten. After an
    // error r is given back and the operand stays, so the stack depth is the same on every path.
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (stopped(x)) { s->recycle(r); return; }
    if (!r) {
        inPlaceFn(v);
    } else {
        freshFn(r, v);
        replaceAt(s, 0, r);
    }
}
}  // namespace

namespace vm {
int32_t arithmetic(cExecutor& x, int32_t* status) {
    // Opcodes above opMOD skip the fast path. When it returns false the general handler starts
    // over from the stack, so a fast path that declines must leave the operands as they were.
    if (x.opcode <= opMOD && vm::arithmeticFast(x, x.opcode)) return vmGoOn;
    return arithmeticGeneral(x, status);
}

int32_t arithmeticGeneral(cExecutor& x, int32_t*) {
    // Indexed by distance from opADD, so the opcodes must stay consecutive and in this order:
    // opADD + 2 selects mul. The order of the enum itself does not matter.
    static constexpr Arith ops[] = {Arith::add, Arith::sub, Arith::mul, Arith::div, Arith::mod, Arith::pow};
    arithmeticOp(x, ops[x.opcode - opADD]);
    return vmGoOn;
}

int32_t factorialOrNegate(cExecutor& x, int32_t*) {
    cVar* v = x.valueStack->peek();
    cVar* r = x.resultForUnary(v, 0);
    // Factorial hands errorCode to the value operation because it can fail on its argument;
    // negation has no such outlet.
    if (x.opcode == opFACTORIAL)
        unaryOp(x, r, [&](cVar* a) { a->data->factorial(a->dims, &x.errorCode); },
                [&](cVar* res, cVar* a) { res->data->factorialOf(a->data, a->dims, &x.errorCode); });
    else
        unaryOp(x, r, [&](cVar* a) { a->data->negate(a->dims); },
                [&](cVar* res, cVar* a) { res->data->negateOf(a->data, a->dims); });
    return vmGoOn;
}

int32_t notOp(cExecutor& x, int32_t*) {
    cVar* v = x.valueStack->peek();
    cVar* r = x.resultForNot(v);
    unaryOp(x, r, [&](cVar* a) { a->data->not_(a->dims); },
            [&](cVar* res, cVar* a) { res->data->notOf(a->data, a->dims); });
    return vmGoOn;
}

int32_t concat(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    cVar* r = x.resultForConcat(a, b);
    if (stopped(x)) { failBinary(x, r); return vmGoOn; }
    // Text grows in standard strings, which report running out of memory by std::bad_alloc:
    // the new result goes back before the operation ends with 34.
    try {
        // On the in-place path r is null, and addAssign appends b directly to a. No floating-point
        // check follows, as concatenation is not arithmetic.
        if (!r) {
            a->data->addAssign(b->data, a->dims);
        } else {
            r->data->add(a->data, b->data, a->dims, b->dims);
            replaceAt(s, 1, r);
            // The stack owns the result from here on; clearing r keeps the handler below from
            // recycling it a second time.
            r = nullptr;
        }
    } catch (const std::bad_alloc&) {
        x.errorCode = errMemory;
        failBinary(x, r);
        return vmGoOn;
    }
    s->pop();
    return vmGoOn;
}

int32_t logical(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    cVar* r = x.resultForLogical(a, b);
    if (stopped(x)) { failBinary(x, r); return vmGoOn; }
    const int op = x.opcode;
    if (!r) {
        if (op == opAND) a->data->andAssign(b->data, a->dims);
        else if (op == opXOR) a->data->xorAssign(b->data, a->dims);
        else a->data->orAssign(b->data, a->dims);
    } else {
        if (op == opAND) r->data->and_(a->data, b->data, a->dims, b->dims);
        else if (op == opXOR) r->data->xor_(a->data, b->data, a->dims, b->dims);
        else r->data->or_(a->data, b->data, a->dims, b->dims);
        replaceAt(s, 1, r);
    }
    s->pop();
    return vmGoOn;
}

int32_t outer(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    cVar* r = x.resultForOuter(a, b);
    // An outer operation has no in-place form, so a null result ends it just like an error.
    if (stopped(x) || !r) { failBinary(x, r); return vmGoOn; }
    const int op = x.opcode - opOUTER_ADD;
    // With a result below rank 2 there are no rows to build, and the ordinary elementwise
    // operation is enough. The table has no mod, so index 4 is pow.
    if (r->rank < 2) {
        static constexpr Arith ops[] = {Arith::add, Arith::sub, Arith::mul, Arith::div, Arith::pow};
        fresh(ops[op], r->data, a->data, b->data, a->dims, b->dims);
    } else {
        // Row i of the matrix is a[i] op b.
        const uint32_t m = a->dims[0], n = b->dims[0];
        // For a = [1, 2] and b = [10, 20, 30] under addition, m is 2 and n is 3: row 0 becomes 11,
        // 21, 31 and row 1 becomes 12, 22, 32.
        for (uint32_t i = 0; i < m; ++i) {
            cData* row = r->data->elementValue(i);
            if (!row) continue;
            // These case numbers must follow the order of the table above, with default standing
            // for pow.
            switch (op) {
            case 0: row->elementAdd(a->data, i, b->data, n); break;
            case 1: row->elementSub(a->data, i, b->data, n); break;
            case 2: row->elementMul(a->data, i, b->data, n); break;
            case 3: row->elementDiv(a->data, i, b->data, n); break;
            default: row->elementPow(a->data, i, b->data, n); break;
            }
        }
    }
    replaceAt(s, 1, r);
    s->pop();
    fpuCheck(x);
    return vmGoOn;
}

int32_t compoundAssign(cExecutor& x, int32_t* status) {
    // Concatenation is kept off the fast path; the other compound operators try it first and fall
    // back to the general handler.
    if (x.opcode != opCONCAT_ASSIGN && vm::compoundAssignFast(x, x.opcode, x.operand)) return vmGoOn;
    return compoundAssignGeneral(x, status);
}

int32_t compoundAssignGeneral(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = slotVariable(x);
    cVar* value = s->peek();
    if (!v) return vmGoOn;
    const int op = x.opcode;
    if (op == opMUL_ASSIGN && value && v->kind == varLinear && value->kind == varLinear) {
        // v *= x of two VECTOR or MATRIX values: the matrix product taken over by v.
        if (!stopped(x) && (v->rank < 1 || value->rank != 2)) {
            x.errorCode = errDimension;
            x.errorVarName = v->rank < 1 ? v->messageName() : value->messageName();
        }
        // The product is built apart from v, which is still being read. Only then does v take over
        // its contents, after which the emptied r is deleted. On an error v keeps its old value
        // and is not marked as changed.
        cVar* r = stopped(x) ? nullptr : x.resultForMatrixProduct(v, value);
        if (!stopped(x) && r) {
            r->data->matMul(v->data, value->data, v->dims, value->dims, v->rank);
            v->moveFrom(r);
            v->flags |= varChanged;
        }
        delete r;
        s->pop();
        fpuCheck(x);
        return vmGoOn;
    }
    cVar* r = op == opCONCAT_ASSIGN ? x.resultForConcatAssign(v, value) : x.resultForCompound(v, value);
    if (stopped(x)) {
        s->recycle(r);
        s->pop();
        return vmGoOn;
    }
    // The last add belongs to opCONCAT_ASSIGN, since concatenation is the add operation of text
    // values. The opcodes from opADD_ASSIGN on must keep this order.
    static constexpr Arith ops[] = {Arith::add, Arith::sub, Arith::mul, Arith::div, Arith::add};
    const Arith a = ops[op - opADD_ASSIGN];
    if (!r) {
        inPlace(a, v->data, value->data, v->dims);
    } else {
        fresh(a, r->data, v->data, value->data, v->dims, value->dims);
        // The variable object stays in its frame slot and only its contents change, so r is
        // deleted here instead of being placed on the stack.
        v->moveFrom(r);
        delete r;
    }
    v->flags |= varChanged;
    s->pop();
    // The value has been popped and nothing is pushed, so the check looks at the variable itself,
    // not at the stack top.
    if (op != opCONCAT_ASSIGN) fpuCheckResult(x, v);
    return vmGoOn;
}

int32_t compoundAssignElement(cExecutor& x, int32_t* status) {
    if (x.opcode != opCONCAT_ASSIGN_ELEMENT && vm::compoundElementFast(x, x.opcode, x.operand)) return vmGoOn;
    return compoundAssignElementGeneral(x, status);
}

int32_t compoundAssignElementGeneral(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = slotVariable(x);
    if (!v) return vmGoOn;
    cIndexEntry* entry = x.indexStack ? x.indexStack->topEntry() : nullptr;
    const int op = x.opcode;
    // Without an index entry there is nothing to release, so only the value is popped. An error
    // that is already stopping the program is not overwritten by errIndex.
    if (!entry) {
        if (!stopped(x)) x.errorCode = errIndex;
        s->pop();
        return vmGoOn;
    }
    // The addressed elements are worked on as a separate variable and stored back afterwards. A
    // failed check therefore leaves v unchanged.
    cVar* part = stopped(x) ? nullptr
                            : cVar::cVarFromSubscripts(v, entry, x.firstIndex, &x.errorCode, &x.errorVarName);
    // A null part without a reported error is taken as running out of memory.
    if (!part && !stopped(x)) x.errorCode = errMemory;
    cVar* value = s->peek();
    const bool ok = part && (op == opCONCAT_ASSIGN_ELEMENT ? x.checkElementConcat(part, value)
                                                          : x.checkElementCompound(part, value));
    if (ok) {
        static constexpr Arith ops[] = {Arith::add, Arith::sub, Arith::mul, Arith::div, Arith::add};
        inPlace(ops[op - opADD_ASSIGN_ELEMENT], part->data, value->data, part->dims);
        // A complex result turns the variable complex rather than losing imaginary parts.
        if (part->type == typeComplex && v->type != typeComplex) v->convertToComplex(&x.errorCode);
        // The conversion of v can fail, hence the new test before storing. The same index entry
        // serves for reading and storing, which is why it is released only at the end.
        if (!stopped(x)) cVar::storeSubArray(v, part, entry, x.firstIndex, &x.errorCode, &x.errorVarName);
    }
    delete part;
    s->pop();
    if (op != opCONCAT_ASSIGN_ELEMENT) fpuCheck(x);
    // Reached whether or not the operation succeeded, so that the subscripts do not stay on the
    // index stack.
    popIndexEntry(x);
    return vmGoOn;
}

int32_t comparison(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    const int op = x.opcode;
    // A range test: opGT to opLE must be adjacent opcodes, with equality, inequality and CASE
    // labels outside them.
    const bool ordered = op >= opGT && op <= opLE;
    cVar* r = nullptr;
    // Two operands accepted by realOf need only a boolean scalar, so the general choice and
    // checking of a result is skipped. errorVarName is cleared here because that call is not made.
    if (!stopped(x) && vm::realOf(a) && vm::realOf(b)) {
        x.errorVarName = nullptr;
        r = x.scalarTemp(typeBool);
    } else {
        r = x.resultForComparison(a, b, ordered);
    }
    if (stopped(x) || !r) { failBinary(x, r); return vmGoOn; }
    switch (op) {
    case opGT: r->data->greaterMask(a->data, b->data, a->dims, b->dims); break;
    case opLT: r->data->lessMask(a->data, b->data, a->dims, b->dims); break;
    case opGE: r->data->greaterEqualMask(a->data, b->data, a->dims, b->dims); break;
    case opLE: r->data->lessEqualMask(a->data, b->data, a->dims, b->dims); break;
    case opEQ: case opCASE_VALUE: r->data->equalMask(a->data, b->data, a->dims, b->dims); break;
    default: r->data->notEqualMask(a->data, b->data, a->dims, b->dims); break;
    }
    // With selector 3 and label 5 the stack goes from 3, 5 to 3, false, while an ordinary
    // comparison leaves just one entry. If the comparison fails, the label is popped and the
    // selector remains.
    if (op == opCASE_VALUE) {
        // The selector stays below for the next label; the result replaces the label.
        replaceAt(s, 0, r);
        return vmGoOn;
    }
    replaceAt(s, 1, r);
    s->pop();
    return vmGoOn;
}

int32_t membership(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* a = s->peekAt(1);
    cVar* r = x.resultForMembership(a, b);
    if (stopped(x) || !r) { failBinary(x, r); return vmGoOn; }
    // The answer is a single boolean for the whole search of a in b, not one per element, so only
    // the shape of b is passed.
    const uint8_t found = b->data->contains(a->data, b->dims) ? 1 : 0;
    r->data->setBool(&found);
    replaceAt(s, 1, r);
    s->pop();
    return vmGoOn;
}

int32_t range(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    const int operands = x.opcode == opRANGE ? 2 : 3;
    cVar* r = new cVar;
    if (!r) {
        if (!stopped(x)) x.errorCode = errMemory;
        s->popN(operands);
        return vmGoOn;
    }
    // Nothing here pops the operands on this path: the evaluation calls receive the stack itself
    // and must take them off, or the pushed result would land on top of them.
    if (x.opcode == opRANGE) r->evalRange(s, &x.errorCode, &x.errorVarName);
    else if (x.opcode == opRANGE_STEP) r->evalRangeStep(s, &x.errorCode, &x.errorVarName);
    else r->evalRangeCount(s, &x.errorCode, &x.errorVarName);
    // The result is pushed even when the evaluation set an error, so the stack holds an entry for
    // the range either way.
    x.push(r);
    return vmGoOn;
}

}  // namespace vm
