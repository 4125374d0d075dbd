// Calls of program functions, parameter binding and returns.
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace vm {
int32_t call(cExecutor& x, int32_t* status) {
    if (x.keptWarning != 0 && x.showErrors == 1) return x.raiseKeptWarning();
    x.advance = 1;
    cExModule* m = x.currentModule;
    if (!m || x.operand < 0 || x.operand >= m->functionCount) { x.errorCode = errInternal; return vmGoOn; }
    cExFunction* f = m->functions[x.operand];
    cExModule* target = m;
    if (f->runIndex >= 0) {
        target = f->runModule;
        if (!target || f->runIndex >= target->functionCount) { x.errorCode = errInternal; return vmGoOn; }
        f = target->functions[f->runIndex];
    }
    if (f->isDll()) {
        if (cDllServices* dll = dllServices()) dll->callDllFunction(x, *f);
        else x.errorCode = errInternal;
        return vmGoOn;
    }
    if (!f->isCompiled()) { x.errorCode = errInternal; return vmGoOn; }
    cExFunction* frame = f;
    if (f->activity <= 0) {
        f->activity = 1;
    } else {
        frame = x.openRecursionCopy(*f);
        if (!frame) return vmGoOn;
    }
    frame->nativeEntry = x.currentFrame->nativeEntry != 0 ? 1 : 0;
    frame->caller = x.currentFrame;
    frame->callerModule = m;
    frame->stepStatus = *status != 0 ? 1 : 0;
    x.currentModule = target;
    x.enterFrame(frame);
    return vmGoOn;
}

int32_t params(cExecutor& x, int32_t*) {
    cExFunction* f = x.currentFrame;
    cExFunction* caller = f->caller;
    const int k = x.operand;
    if (!caller || k > f->paramCount || k >= f->varCount) { x.errorCode = errInternal; return vmGoOn; }
    cExStack* from = caller->valueStack;
    for (int i = k; i >= 1; --i) {
        cVar* arg = from->peek();
        if (!arg) {
            x.errorCode = errStack;
            x.errorVarName = f->name;
            return vmGoOn;
        }
        if (arg->kind == varConstant) {
            // A constant is passed as a copy, so a function can never change it.
            cVar* copy = arg->clone(&x.errorCode);
            if (!copy) {
                if (x.errorCode == 0) x.errorCode = errMemory;
                return vmGoOn;
            }
            from->take();
            arg = copy;
        } else {
            from->take();
        }
        f->vars[i] = arg;
        f->savedNames[i] = arg->displayName;
        arg->displayName = f->paramNames ? f->paramNames[i] : nullptr;
        if ((arg->flags & varOwnedBits) == 0) {
            arg->flags |= varOwnedBits;
            f->paramOwned[i] = 1;
        } else {
            f->paramOwned[i] = 0;
        }
    }
    return vmGoOn;
}

int32_t returnValue(cExecutor& x, int32_t*) { return x.returnFromFunction(true) ? int32_t(execYield) : vmGoOn; }
int32_t returnPlain(cExecutor& x, int32_t*) { return x.returnFromFunction(false) ? int32_t(execYield) : vmGoOn; }
}  // namespace vm

namespace {
// RETURN_VALUE of a real scalar from a function whose result is a real scalar not yet defined
// (the common case): the value goes to the caller as a plain real temporary, the value
// temporary itself when it is one, without passing through the result variable. The result
// variable ends as the general path leaves it: changed, undefined, of the value's type and kind.
// Null, with nothing changed, leaves the return to the general path.
cVar* realResult(cExecutor& x, cExFunction& f) {
    cExStack* s = x.valueStack;
    cExStack* to = f.caller->valueStack;
    cVar* r = f.vars[0];
    if (x.generalPathsOnly || isStopping(x.errorCode) || !s || !to || s->top < 0 || f.paramCount < 0 || !r ||
        r->data || r->dims || r->rank != 0 || (r->type != typeNumeric && r->type > 0))
        return nullptr;
    cVar* v = s->items[s->top];
    const cReal* value = vm::realOf(v);
    if (!value || v == r) return nullptr;
    const int8_t kind = v->kind == varConstant ? int8_t(varComputed) : v->kind;
    if (kind != varComputed) return nullptr;
    // A temporary of the caller's pool first, so that temporaries stay with the frames that use
    // them; else the value's own temporary, else one of this function's pool.
    cVar* result = nullptr;
    cExStack* pool = to->realTop >= 0 && isPlainRealTemp(to->realPool[to->realTop]) ? to : nullptr;
    if (!pool && (v->flags & varOwnedBits) == 0 && isPlainRealTemp(v)) {
        result = v;
        --s->top;
    } else {
        if (!pool && s->realTop >= 0 && isPlainRealTemp(s->realPool[s->realTop])) pool = s;
        if (!pool) return nullptr;
        result = pool->realPool[pool->realTop--];
        vm::setRealValue(result, value->value());
        s->pop();
    }
    x.errorVarName = nullptr;
    r->kind = kind;
    r->type = typeNumeric;
    r->entryPoint = nullptr;
    r->flags |= varChanged;
    result->displayName = r->name;
    return result;
}
}  // namespace

bool cExecutor::returnFromFunction(bool withValue) {
    cExFunction* f = currentFrame;
    if (!f || !f->caller) { errorCode = errInternal; return false; }
    if (withValue) {
        if (cVar* result = realResult(*this, *f)) {
            const int8_t entry = f->nativeEntry;
            cExModule* back = nullptr;
            cExFunction* caller = closeFrame(f, &back);
            currentModule = back ? back : module;
            enterFrame(caller);
            push(result);
            return entry == -1;
        }
        if (f->paramCount < 0 || !f->vars[0]) { errorCode = errInternal; return false; }
        int32_t saved = operand;
        operand = 0;
        vm::assign(*this, nullptr);
        operand = saved;
    }
    cVar* result = nullptr;
    if (f->paramCount >= 0 && f->vars[0]) {
        // A real scalar result travels in one of the caller's pooled temporaries when one is free.
        const cVar* from = f->vars[0];
        cExStack* to = f->caller->valueStack;
        if (!generalPathsOnly && to && to->realTop >= 0 && from->type == typeNumeric && from->rank == 0 &&
            isPlainRealTemp(to->realPool[to->realTop]) && to->realPool[to->realTop]->kind == from->kind)
            result = to->realPool[to->realTop--];
        else
            result = new cVar();
        if (!result) errorCode = errMemory;
        else result->takeOverResult(f->vars[0]);
    }
    const int8_t entry = f->nativeEntry;
    cExModule* back = nullptr;
    cExFunction* caller = closeFrame(f, &back);
    currentModule = back ? back : module;
    enterFrame(caller);
    if (result) push(result);
    return entry == -1;
}
