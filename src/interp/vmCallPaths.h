// The common paths of calls, parameter binding and returns that the loop takes, and the frame work
// they share with the handlers in vmCalls.cpp.
#pragma once
#include <cstdint>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmFastPaths.h"
#include "values/runErrors.h"

// Every call and return runs the frame work below: it is inlined into the two paths that run it
// (callFast and returnValueFast), whatever the compiler's own limits, so that a call costs no
// further calls.
#define CAV_CALL_PATH inline __attribute__((always_inline))

namespace vm {
namespace calls {
// The program function that CALL n of module m runs, its route followed, and *target the module
// it runs in; null when the code names no function.
CAV_CALL_PATH cExFunction* calledFunction(cExModule* m, int n, cExModule** target) {
    if (!m || n < 0 || n >= m->functionCount) return nullptr;
    cExFunction* f = m->functions[n];
    *target = m;
    if (f->runIndex >= 0) {
        *target = f->runModule;
        if (!*target || f->runIndex >= (*target)->functionCount) return nullptr;
        f = (*target)->functions[f->runIndex];
    }
    return f;
}

// Makes `frame` the running frame of a call from the current one in module m.
CAV_CALL_PATH void enterCall(cExecutor& x, cExFunction* frame, cExModule* m, cExModule* target, int32_t status) {
    frame->nativeEntry = x.currentFrame->nativeEntry != 0 ? 1 : 0;
    frame->caller = x.currentFrame;
    frame->callerModule = m;
    frame->stepStatus = status != 0 ? 1 : 0;
    x.currentModule = target;
    x.enterFrame(frame);
}

// Binds argument i of frame f: the variable taken off the caller's stack (a constant as a copy).
// A temporary becomes the frame's until the call ends and goes back nameless; a variable gets its
// own name back then.
CAV_CALL_PATH void bindParameter(cExFunction* f, int i, cVar* arg) {
    f->vars[i] = arg;
    const char* name = f->paramNames ? f->paramNames[i] : nullptr;
    if ((arg->flags & varOwnedBits) == 0) {
        arg->flags |= varOwnedBits;
        f->paramOwned[i] = 1;
    } else {
        f->savedNames[i] = arg->displayName;
        f->paramOwned[i] = 0;
    }
    arg->displayName = name;
}

// PARAMS k of frame f, called from `caller`, whose arguments are variables or temporaries on the
// caller's stack; false, with nothing changed, otherwise (a constant is copied, which may fail:
// the handler's). (A frame has more variables than parameters.)
CAV_CALL_PATH bool bindArguments(cExFunction* f, cExFunction* caller, int k) {
    if (k < 0 || k > f->paramCount) return false;
    cExStack* from = caller->valueStack;
    const int32_t top = from->top - k;
    if (top < -1) return false;
    cVar** const args = from->items + top;   // argument i at args[i]
    if (k == 1) {
        // The most common call, without the loops.
        if (!args[1] || args[1]->kind == varConstant) return false;
        from->top = top;
        bindParameter(f, 1, args[1]);
        return true;
    }
    for (int i = k; i >= 1; --i)
        if (!args[i] || args[i]->kind == varConstant) return false;
    from->top = top;
    // The last argument first, as the handler takes them.
    for (int i = k; i >= 1; --i) bindParameter(f, i, args[i]);
    return true;
}

// The first operations of a called function, LINE then PARAMS and the LINE of its first
// statement, done with its call while the markers let the run go on (the loop would run them next,
// with the same outcome); the cursor moves past what was done.
CAV_CALL_PATH void enterBody(cExecutor& x, cExFunction* frame, int32_t* status) {
    cExOpList& ops = frame->ops;
    // The common opening with a marker left for each of its lines, the code's own looks taken once
    // when it was built.
    if (ops.linesAroundParams && x.markersToClock >= 2 && ops.index == 0 && ops.current == ops.first) {
        *status = frame->stepStatus;
        const int done = bindArguments(frame, frame->caller, ops.openingParams) ? 1 : 0;
        x.markersToClock -= 1 + done;
        frame->line = ops.openingLines[done];
        ops.index = int16_t(1 + 2 * done);
        x.opcode = opLINE;
        x.operand = ops.openingLines[done];
        return;
    }
    const cExOpArray* chunk = ops.current;
    if (!chunk || ops.index != 0 || chunk->count < 2) return;
    const cExOp* code = chunk->data();
    if (code[0].opcode != opLINE || code[1].opcode != opPARAMS || !vm::markerFast(x)) return;
    frame->line = code[0].operand;
    *status = frame->stepStatus;
    if (!bindArguments(frame, frame->caller, code[1].operand)) {
        ops.index = 1;
        x.opcode = opLINE;
        x.operand = code[0].operand;
        return;
    }
    if (chunk->count > 2 && code[2].opcode == opLINE && vm::markerFast(x)) {
        frame->line = code[2].operand;   // (the status stays the frame's)
        ops.index = 3;
        x.opcode = opLINE;
        x.operand = code[2].operand;
        return;
    }
    ops.index = 2;
    x.opcode = opPARAMS;
    x.operand = code[1].operand;
}

// RETURN_VALUE of a real scalar from a function whose result is a real scalar not yet defined
// (the common case): the value goes to the caller as a plain real temporary, the value
// temporary itself when it is one, without passing through the result variable. The result
// variable ends as the general path leaves it: changed, undefined, of the value's type and kind;
// a recursion copy's, which nothing sees while the copy waits, as a new copy has it.
// Null, with nothing changed, leaves the return to the general path. (f is a compiled function
// with a result: its stacks, variables and parameter tables exist.)
CAV_CALL_PATH cVar* realResult(cExecutor& x, cExFunction& f) {
    cExStack* s = f.valueStack;
    cVar* r = f.vars[0];
    const int32_t top = s->top;
    if (top < 0 || (uintptr_t(r->data) | uintptr_t(r->dims)) != 0 || r->rank != 0 ||
        (r->type != typeNumeric && r->type > 0))
        return nullptr;
    cVar* v = s->items[top];
    const cReal* value = vm::realOf(v);
    if (!value || v == r || (v->kind != varComputed && v->kind != varConstant)) return nullptr;
    // The first argument's temporary, which the caller made and would get back, carries the
    // result; else a temporary of the caller's pool, so that temporaries stay with the frames that
    // use them; else the value's own temporary, else one of this function's pool.
    cVar* result;
    cVar* arg = f.paramCount > 0 && f.paramOwned[1] ? f.vars[1] : nullptr;
    if (arg && isPlainRealTemp(arg)) {
        result = arg;
        f.vars[1] = nullptr;
        f.paramOwned[1] = 0;
        arg->flags = 0;
        if (v == arg) {
            s->top = top - 1;
        } else {
            vm::setRealValue(arg, value->value());
            s->top = top - 1;   // v off the stack and released, as pop() does
            s->recycle(v);
        }
    } else {
        cExStack* to = f.caller->valueStack;
        cExStack* pool = to->realTop >= 0 && isPlainRealTemp(to->realPool[to->realTop]) ? to : nullptr;
        if (!pool && (v->flags & varOwnedBits) == 0 && isPlainRealTemp(v)) {
            result = v;
            s->top = top - 1;
        } else {
            if (!pool && s->realTop >= 0 && isPlainRealTemp(s->realPool[s->realTop])) pool = s;
            if (!pool) return nullptr;
            result = pool->realPool[pool->realTop--];
            vm::setRealValue(result, value->value());
            s->top = top - 1;
            s->recycle(v);
        }
    }
    x.errorVarName = nullptr;
    result->displayName = r->name;
    if (f.isCopy() && !r->name) {
        // A copy waits for its next call after this return, its result variable out of sight:
        // left as a new copy has it, which spares the next call its look (see readyAgain).
        r->kind = varUnset;
        r->type = typeNumeric;
        r->flags = varOwnedBits;
        r->aux = 0;
        r->displayName = nullptr;
        r->entryPoint = nullptr;
        f.resultFresh = 1;
        return result;
    }
    r->kind = varComputed;
    r->type = typeNumeric;
    r->entryPoint = nullptr;
    r->flags |= varChanged;
    return result;
}

// Ends the call running in frame f (see cExecutor::closeFrame).
CAV_CALL_PATH cExFunction* endCall(cExecutor& x, cExFunction* f, cExModule** back) {
    cExFunction* caller = f->caller;
    if (back) *back = f->callerModule;
    f->finishCall();
    f->caller = nullptr;
    f->callerModule = nullptr;
    if (f->isCopy()) {
        // Every copy was counted with its bytes when its call opened it.
        --x.recursionCopies;
        x.recursionBytes -= f->copyBytes;
        cExFunction::retireCopy(f);
    } else {
        f->activity = 0;
        f->nativeEntry = 0;
    }
    return caller;
}

// Closes frame f of an ended call, makes its caller current and pushes result there.
CAV_CALL_PATH void leaveCall(cExecutor& x, cExFunction* f, cVar* result) {
    cExModule* back = nullptr;
    cExFunction* caller = endCall(x, f, &back);
    x.currentModule = back ? back : x.module;
    x.enterFrame(caller);
    if (result) x.push(result);
}
}  // namespace calls

// The common paths of calls that the loop takes without its handlers; each returns false, having
// changed nothing, where the handler must run. CALL n of a program function (an idle copy waiting
// when it recurses), with the function's opening LINE and PARAMS when they may run at once (status:
// the loop's); PARAMS k of arguments that are variables or temporaries; and RETURN_VALUE of a real
// scalar, to native code only when toNative (the loop leaves that return, which ends its run, to
// the handler), while no error that stops is set. The call's path stays out of the loop: inlined
// there, it costs the loop's other paths registers (a round of the scalar loop about 9
// instructions). The return's costs them nothing there and saves its own call.
bool callFast(cExecutor& x, int n, int32_t* status);

inline bool paramsFast(cExecutor& x, int k) {
    cExFunction* f = x.currentFrame;
    return f->caller && calls::bindArguments(f, f->caller, k);
}

CAV_CALL_PATH bool returnValueFast(cExecutor& x, bool toNative) {
    cExFunction* f = x.currentFrame;
    if (!f->caller || (f->nativeEntry == -1 && !toNative) || f->paramCount < 0) return false;
    cVar* result = calls::realResult(x, *f);
    if (!result) return false;
    calls::leaveCall(x, f, result);
    return true;
}
}  // namespace vm

#undef CAV_CALL_PATH
