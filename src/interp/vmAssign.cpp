// Data-movement opcodes: element pushes and copies, assignment in its plain, masked, list and
// subscripted forms, array literals, append, sized declarations and the VECTOR/MATRIX markers.
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "values/runErrors.h"

namespace {
bool stopped(const cExecutor& x) { return isStopping(x.errorCode); }

cVar* slotVariable(cExecutor& x) {
    if (x.operand < 0 || x.operand >= x.frameVarCount || !x.frameVariables[x.operand]) {
        x.errorCode = errInternal;
        return nullptr;
    }
    return x.frameVariables[x.operand];
}

cIndexEntry* topEntry(cExecutor& x) { return x.indexStack ? x.indexStack->topEntry() : nullptr; }

void popIndexEntry(cExecutor& x) {
    cIndexStack* is = x.indexStack;
    if (!is || is->top < 0) return;
    releaseIndexEntry(&is->entries[is->top--], x.valueStack);
}

// Pushes a new result, or destroys it when the operation that filled it failed.
void pushResult(cExecutor& x, cVar* r) {
    if (stopped(x)) {
        x.valueStack->recycle(r);
        return;
    }
    x.push(r);
}

// A scalar temporary of `type` that keeps the status of the operation that failed.
// A pooled temporary holds whatever its last use left in it, and which one a read gets depends
// on the path the run took: a failed read goes on with a new one, so every run sees the same
// value (the type's empty value).
// A variable that never had a value has no type yet: its read goes on with a Numeric one, and
// the error stays the undefined variable's.
cVar* failedReadTemp(cExecutor& x, int type) {
    if (type <= 0) type = typeNumeric;
    int32_t status = 0;
    cVar* r = new cVar(varComputed, int8_t(type), 0, nullptr, &status);
    if (r && !isStopping(status)) return r;
    delete r;
    x.errorCode = errMemory;
    return nullptr;
}

// The mask selector of the WHERE forms: where the mask is true (1) or false (0).
int whereOf(int opcode, int whereOp) { return opcode == whereOp ? 1 : 0; }
}  // namespace

namespace vm {
int32_t pushElement(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    cIndexEntry* entry = topEntry(x);
    if (!v) return vmGoOn;
    if (!entry) {
        if (!stopped(x)) x.errorCode = errIndex;
        return vmGoOn;
    }
    if (!stopped(x)) {
        x.errorVarName = nullptr;
        // A single element of a pooled type reads into a pooled temporary: no allocation.
        cVar* r = entry->allScalar && v->rank == entry->count ? x.valueStack->takeTemp(v->type) : nullptr;
        if (r) {
            const int32_t before = x.errorCode;
            r->readElement(v, entry, x.firstIndex, &x.errorCode, &x.errorVarName);
            if (x.errorCode != before) {
                x.valueStack->recycle(r);
                r = nullptr;
            }
        } else {
            r = cVar::cVarFromSubscripts(v, entry, x.firstIndex, &x.errorCode, &x.errorVarName);
        }
        if (!r && !stopped(x)) x.errorCode = errMemory;
        // A failed read that HIDEERROR lets pass still leaves one value for the rest of the
        // statement: a new temporary of the element's type.
        if (!r && x.errorCode < errCompilerInternal) r = failedReadTemp(x, v->type);
        if (r && x.errorCode < errCompilerInternal) x.push(r);
        else if (r) x.valueStack->recycle(r);
    }
    popIndexEntry(x);
    return vmGoOn;
}

int32_t pushCopy(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v || stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    if (!v->data) {
        x.errorCode = errUndefined;
        x.errorVarName = v->messageName();
        return vmGoOn;
    }
    cVar* copy = v->clone(&x.errorCode);
    if (!copy) {
        if (!stopped(x)) x.errorCode = errMemory;
        return vmGoOn;
    }
    pushResult(x, copy);
    return vmGoOn;
}

int32_t assign(cExecutor& x, int32_t* status) {
    if (vm::assignFast(x, x.operand)) return vmGoOn;
    return assignGeneral(x, status);
}

int32_t assignGeneral(cExecutor& x, int32_t*) {
    if (cVar* v = slotVariable(x)) v->assign(x.valueStack, &x.errorCode, &x.errorVarName);
    return vmGoOn;
}

int32_t assignMasked(cExecutor& x, int32_t*) {
    if (cVar* v = slotVariable(x))
        v->assignMasked(x.valueStack, &x.errorCode, &x.errorVarName, whereOf(x.opcode, opASSIGN_WHERE));
    return vmGoOn;
}

int32_t assignList(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v) return vmGoOn;
    const int where = x.opcode == opASSIGN_LIST ? -1 : whereOf(x.opcode, opASSIGN_LIST_WHERE);
    v->assignLiteral(x.valueStack, x.listCount, &x.errorCode, &x.errorVarName, where);
    return vmGoOn;
}

int32_t assignElement(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v) return vmGoOn;
    cIndexEntry* entry = topEntry(x);
    cExStack* s = x.valueStack;
    int32_t* st = &x.errorCode;
    const char** name = &x.errorVarName;
    switch (x.opcode) {
    case opASSIGN_ELEMENT: cVar::assignSubscripted(v, s, entry, x.firstIndex, st, name); break;
    case opASSIGN_ELEMENT_WHERE: cVar::assignSubscriptedMasked(v, s, entry, x.firstIndex, st, name, 0); break;
    case opASSIGN_ELEMENT_ELSEWHERE: cVar::assignSubscriptedMasked(v, s, entry, x.firstIndex, st, name, 1); break;
    case opASSIGN_ELEMENT_LIST: cVar::assignSubscriptedList(v, s, x.listCount, entry, x.firstIndex, st, name); break;
    case opASSIGN_ELEMENT_LIST_WHERE:
        cVar::assignSubscriptedListMasked(v, s, x.listCount, entry, x.firstIndex, st, name, 0);
        break;
    default: cVar::assignSubscriptedListMasked(v, s, x.listCount, entry, x.firstIndex, st, name, 1); break;
    }
    popIndexEntry(x);
    return vmGoOn;
}

int32_t buildLiteral(cExecutor& x, int32_t*) {
    cVar* r = new cVar;
    if (!r) {
        if (!stopped(x)) x.errorCode = errMemory;
        x.valueStack->popN(x.operand);
        return vmGoOn;
    }
    if (x.opcode == opBUILD_BLOCK) r->makeNestedLiteral(x.valueStack, x.operand, &x.errorCode, &x.errorVarName);
    else r->makeVectorLiteral(x.valueStack, x.operand, &x.errorCode, &x.errorVarName);
    pushResult(x, r);
    return vmGoOn;
}

int32_t append(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v) return vmGoOn;
    v->appendValues(x.valueStack, x.opcode == opAPPEND ? 1 : x.listCount, &x.errorCode, &x.errorVarName);
    return vmGoOn;
}

int32_t shape(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v) return vmGoOn;
    v->declareSized(x.valueStack, topEntry(x), &x.errorCode, &x.errorVarName, x.opcode - opSHAPE);
    popIndexEntry(x);
    return vmGoOn;
}

int32_t declare(cExecutor& x, int32_t*) {
    cVar* v = slotVariable(x);
    if (!v || stopped(x)) return vmGoOn;
    if (x.opcode == opDECLARE_ARRAY) v->kind = varComputed;
    else v->markVectorOrMatrix(&x.errorCode, &x.errorVarName, x.opcode == opDECLARE_VECTOR ? 1 : 2);
    return vmGoOn;
}

}  // namespace vm
