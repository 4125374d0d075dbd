// Calls of program functions, parameter binding, returns, and the frames they open and close.
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "interp/vmCallPaths.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "interp/vmRealCalls.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

using namespace vm::calls;

namespace vm {
// Finds the function behind the operand, following its route to another module if it has one, then
// either hands a DLL function over whole or opens a frame. The callee's code does not run here:
// enterCall only makes its frame current, and the opcodes that follow run in it.
int32_t call(cExecutor& x, int32_t* status) {
    if (x.keptWarning != 0 && x.showErrors == 1) return x.raiseKeptWarning();
    x.advance = 1;
    cExModule* m = x.currentModule;
    cExModule* target = nullptr;
    cExFunction* f = calledFunction(m, x.operand, &target);
    if (!f) { x.errorCode = errInternal; return vmGoOn; }
    if (f->isDll()) {
        if (cDllServices* dll = dllServices()) dll->callDllFunction(x, *f);
        else x.errorCode = errInternal;
        return vmGoOn;
    }
    if (!f->isCompiled()) { x.errorCode = errInternal; return vmGoOn; }
    cExFunction* frame = f;
    // An idle function runs in its own frame, and endCall sets activity back to 0. A call arriving
    // while it is 1 is recursion and needs a copy, or it would overwrite the variables of the call
    // still running.
    if (f->activity <= 0) {
        f->activity = 1;
    } else {
        frame = x.openRecursionCopy(*f);
        if (!frame) return vmGoOn;
    }
    enterCall(x, frame, m, target, *status);
    return vmGoOn;
}

// False sends the call to the general handler, so advance, activity and the copy counters are
// touched only once this path is certain to finish the call.
bool callFast(cExecutor& x, int n, int32_t* status) {
    // (The loop takes this path only while no error is pending.)
    if (x.keptWarning != 0) return false;
    cExModule* m = x.currentModule;
    cExModule* target = nullptr;
    cExFunction* f = calledFunction(m, n, &target);
    if (!f || f->isDll() || !f->isCompiled()) return false;
    cExFunction* frame = f;
    if (f->activity <= 0) {
        f->activity = 1;
    } else {
        if (const int r = realRecursion(x, *f, m, target, status); r != realCallDeclined) {
            x.advance = 1;
            return true;
        }
        // A new copy, and the error at the recursion limit, are the general path's.
        if (!x.roomForCopy(*f) || !(frame = cExFunction::takeSpareCopy(*f))) return false;
        // Counted here because takeSpareCopy bypasses openRecursionCopy; endCall subtracts the
        // same copyBytes when the copy closes.
        ++x.recursionCopies;
        x.recursionBytes += frame->copyBytes;
    }
    x.advance = 1;
    enterCall(x, frame, m, target, *status);
    // Must follow enterCall, which sets the caller and stepStatus that enterBody reads to bind the
    // arguments.
    enterBody(x, frame, status);
    return true;
}

// Takes arguments from the caller's stack, last one first: with k = 2 the top entry becomes
// vars[2] and the next vars[1], while vars[0] stays the result variable. With k = 0 nothing is
// bound.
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
            // The constant is still on the caller's stack here; it is taken off only once its copy
            // exists.
            if (!copy) {
                if (x.errorCode == 0) x.errorCode = errMemory;
                return vmGoOn;
            }
            from->take();
            arg = copy;
        } else {
            from->take();
        }
        bindParameter(f, i, arg);
    }
    return vmGoOn;
}

// Yields from the loop when the caller is native code, otherwise goes on in the caller's frame.
int32_t returnValue(cExecutor& x, int32_t*) { return x.returnFromFunction(true) ? int32_t(execYield) : vmGoOn; }
int32_t returnPlain(cExecutor& x, int32_t*) { return x.returnFromFunction(false) ? int32_t(execYield) : vmGoOn; }
}  // namespace vm

cExFunction* cExecutor::closeFrame(cExFunction* f, cExModule** back) { return endCall(*this, f, back); }

cExFunction* cExecutor::openRecursionCopy(cExFunction& f) {
    if (!roomForCopy(f)) {
        errorCode = errStack;
        return nullptr;
    }
    cExFunction* copy = cExFunction::copyForRecursion(f);
    if (!copy) {
        errorCode = errMemory;
        return nullptr;
    }
    // Raised only after the copy exists, so a refused call leaves no count to undo.
    ++recursionCopies;
    recursionBytes += copy->copyBytes;
    return copy;
}

bool cExecutor::returnFromFunction(bool withValue) {
    cExFunction* f = currentFrame;
    if (!f || !f->caller) { errorCode = errInternal; return false; }
    // Read before the frame closes, since endCall resets nativeEntry or retires the copy.
    const bool toNative = f->nativeEntry == -1;
    if (withValue) {
        // On success the frame is already closed and the result pushed, so only toNative may be
        // used afterwards.
        if (!plainPaths && !isStopping(errorCode) && vm::returnValueFast(*this, true)) return toNative;
        if (f->paramCount < 0 || !f->vars[0]) { errorCode = errInternal; return false; }
        int32_t saved = operand;
        // Operand 0 directs the assignment to vars[0], the result variable; the opcode's own
        // operand is put back after it.
        operand = 0;
        (plainPaths ? vm::assignGeneral : vm::assign)(*this, nullptr);
        operand = saved;
    }
    cVar* result = nullptr;
    if (f->paramCount >= 0 && f->vars[0]) {
        // A real scalar result travels in one of the caller's pooled temporaries when one is free.
        const cVar* from = f->vars[0];
        cExStack* to = f->caller->valueStack;
        if (!plainPaths && to && to->realTop >= 0 && from->type == typeNumeric && from->rank == 0 &&
            isPlainRealTemp(to->realPool[to->realTop]) && to->realPool[to->realTop]->kind == from->kind)
            result = to->realPool[to->realTop--];
        else
            result = new cVar();
        if (!result) errorCode = errMemory;
        else result->takeOverResult(f->vars[0]);
    }
    // Runs even without a result: the frame still closes and the caller becomes current, but
    // nothing is pushed.
    leaveCall(*this, f, result);
    return toNative;
}
