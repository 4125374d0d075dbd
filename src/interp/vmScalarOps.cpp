// Assignment, the four arithmetic operators and the comparisons on scalar operands: enough for
// the loops and conditions of assembled programs. Array operands stop with "Internal error"
// until the operator opcodes are built in full.
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmHandlers.h"
#include "values/runErrors.h"

namespace {
// The display name wins over the internal name in error messages; a null variable gives a null
// name.
const char* nameOf(const cVar* v) { return v ? (v->displayName ? v->displayName : v->name) : nullptr; }
// With none of the owned bits set, nothing else holds the value, so an operator may overwrite it
// or an assignment may take over its contents.
bool isTemporary(const cVar* v) { return (v->flags & varOwnedBits) == 0; }
bool isNumeric(int type) { return type == typeNumeric || type == typeComplex; }

// Checks an operand: present (35), defined (26), of a numeric type when asked (25), a scalar.
bool checkOperand(cExecutor& x, cVar* v, bool numeric) {
    // The order decides which error shows: an undefined operand is reported before a wrong type,
    // and a wrong type before the array stop, so a string array given to an addition yields
    // errType, not errInternal.
    if (!v) { x.errorCode = errStack; return false; }
    if (!v->data) { x.errorCode = errUndefined; x.errorVarName = nameOf(v); return false; }
    if (numeric && !isNumeric(v->type)) { x.errorCode = errType; x.errorVarName = nameOf(v); return false; }
    if (v->rank != 0) { x.errorCode = errInternal; return false; }
    return true;
}

// Replaces the two operands on the stack by the result.
void replaceOperands(cExecutor& x, cVar* result) {
    // The result must be finished before this call, since popping can release the operands it was
    // computed from. If it was built in `a`, dropping `b` already leaves it on top; otherwise both
    // go and the result is pushed.
    cExStack* s = x.valueStack;
    cVar* a = s->peekAt(1);
    s->pop();   // b
    if (result == a) return;
    s->pop();   // a (a temporary goes back to its pool)
    x.push(result);
}

// A scalar result of `type`: from the pool, else a new computed variable.
cVar* scalarResult(cExecutor& x, int type) {
    // A pooled scalar saves an allocation in loops.
    cVar* r = x.valueStack->takeTemp(type);
    if (r) return r;
    int32_t status = 0;
    r = new cVar(varComputed, int8_t(type), 0, nullptr, &status);
    // A variable can be constructed and still report a failure in `status`; it is deleted here so
    // that callers see only a usable result or null.
    if (!r || status) {
        delete r;
        x.errorCode = errMemory;
        return nullptr;
    }
    return r;
}
}  // namespace

namespace vm {
int32_t assign(cExecutor& x, int32_t*) {
    if (x.operand < 0 || x.operand >= x.frameVarCount) { x.errorCode = errInternal; return vmGoOn; }
    cVar* v = x.frameVariables[x.operand];
    cVar* value = x.valueStack->peek();
    if (!value) { x.errorCode = errStack; return vmGoOn; }
    // Codes up to 4 let the assignment go ahead; above that it is skipped, but the value is still
    // popped below.
    if (x.errorCode <= 4) {
        x.errorVarName = nullptr;
        if (!value->data) {
            x.errorCode = errUndefined;
            x.errorVarName = nameOf(value);
        } else if (v->type > 0 && (v->type < 4 ? v->type != value->type : !isNumeric(value->type))) {
            // A target with type 1 to 3 takes only that same type, one from 4 up takes either
            // numeric type, and type 0 takes anything. The error names the target, not the value.
            x.errorCode = errType;
            x.errorVarName = nameOf(v);
        } else if (v->data && v->rank == 0 && value->rank == 0 && v->type == value->type &&
                   v->type != typeString) {
            // Scalars of one type are written into the target's existing storage, so a loop
            // counter is updated without a new allocation.
            if (value->type == typeBool) {
                uint8_t b = value->data->boolValue();
                v->data->setBool(&b);
            } else {
                v->data->setReal(value->data->realValue());
                if (value->type == typeComplex) v->data->setImag(value->data->imagValue());
            }
        } else if (isTemporary(value)) {
            // A temporary is popped right after this, so its contents can be moved instead of
            // copied.
            v->moveFrom(value);
        } else {
            v->copyFrom(value, &x.errorCode);
        }
        v->flags |= varChanged;
    }
    x.valueStack->pop();
    return vmGoOn;
}

int32_t arithmetic(cExecutor& x, int32_t*) {
    cVar* b = x.valueStack->peekAt(0);
    cVar* a = x.valueStack->peekAt(1);
    if (x.errorCode <= 4) {
        x.errorVarName = nullptr;
        if (x.valueStack->size() < 2) { x.errorCode = errStack; return vmGoOn; }
        if (checkOperand(x, a, true) && checkOperand(x, b, true)) {
            cVar* r = a;
            // Reuses `a` only if it is a temporary whose type can hold the result. A real
            // temporary plus a complex `b` needs a new complex scalar, while a complex temporary
            // plus a real `b` is updated in place.
            if (!isTemporary(a) || a->type < b->type) r = scalarResult(x, a->type > b->type ? a->type : b->type);
            if (r) {
                if (r == a) {
                    switch (x.opcode) {
                    case opADD: r->data->addAssign(b->data, nullptr); break;
                    case opSUB: r->data->subAssign(b->data, nullptr); break;
                    case opMUL: r->data->mulAssign(b->data, nullptr); break;
                    default: r->data->divAssign(b->data, nullptr); break;
                    }
                } else {
                    switch (x.opcode) {
                    case opADD: r->data->add(a->data, b->data, nullptr, nullptr); break;
                    case opSUB: r->data->sub(a->data, b->data, nullptr, nullptr); break;
                    case opMUL: r->data->mul(a->data, b->data, nullptr, nullptr); break;
                    default: r->data->div(a->data, b->data, nullptr, nullptr); break;
                    }
                }
                // The result replaces the operands whatever this check finds, so the stack depth
                // stays right.
                x.checkFpuStatus();
                replaceOperands(x, r);
                return vmGoOn;
            }
        }
    }
    // Reached with an earlier error, a refused operand or no memory for the result: both operands
    // go and nothing is pushed.
    x.valueStack->popN(2);
    return vmGoOn;
}

int32_t comparison(cExecutor& x, int32_t*) {
    cVar* b = x.valueStack->peekAt(0);
    cVar* a = x.valueStack->peekAt(1);
    if (x.errorCode <= 4) {
        x.errorVarName = nullptr;
        if (x.valueStack->size() < 2) { x.errorCode = errStack; return vmGoOn; }
        // Worked out before the operand checks, hence its own null tests. Real and complex mix
        // freely; other types must match, so a Boolean against a number is refused. An undefined
        // operand is still reported first.
        const bool comparable = a && b && (isNumeric(a->type) ? isNumeric(b->type) : a->type == b->type);
        if (checkOperand(x, a, false) && checkOperand(x, b, false)) {
            if (!comparable) {
                x.errorCode = errType;
                x.errorVarName = nameOf(b);
            } else if (cVar* r = scalarResult(x, typeBool)) {
                // The truth value goes into a separate Boolean scalar, so neither operand is
                // overwritten.
                int32_t truth = 0;
                switch (x.opcode) {
                case opGT: truth = a->data->greater(b->data); break;
                case opLT: truth = a->data->less(b->data); break;
                case opGE: truth = a->data->greaterEqual(b->data); break;
                case opLE: truth = a->data->lessEqual(b->data); break;
                case opEQ: truth = a->data->equal(b->data); break;
                default: truth = a->data->notEqual(b->data); break;
                }
                uint8_t byte = truth ? 1 : 0;
                r->data->setBool(&byte);
                replaceOperands(x, r);
                return vmGoOn;
            }
        }
    }
    x.valueStack->popN(2);
    return vmGoOn;
}
}  // namespace vm
