// Nested runs: native code (numeric kernels, library callbacks) running program code to its end
// inside a statement of an ordinary run, with time slices, the one-message pump and User Break.
#include <algorithm>
#include <string>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "platform/clock.h"
#include "platform/messagePump.h"
#include "util/messages.h"
#include "values/cRealArray.h"
#include "values/runErrors.h"

namespace {
// The first slice of a nested run is longer: native code has just spent time of its own.
constexpr int64_t firstNestedSliceTicks = 250;

// Each nested run costs native stack (a kernel inside the loop inside a kernel ...): a formula
// that calls its own kernel again stops with a stack error before the process stack runs out.
constexpr int32_t maxNestedRuns = 64;

// Counts a nested run for as long as it lasts.
struct NestedRun {
    cExecutor& x;
    explicit NestedRun(cExecutor& e) : x(e) { ++x.nestedRuns; }
    ~NestedRun() { --x.nestedRuns; }
    NestedRun(const NestedRun&) = delete;
    NestedRun& operator=(const NestedRun&) = delete;
};
}  // namespace

void cExecutor::startNestedSlice() {
    markersToClock = 0;   // the first marker of the nested run looks at the clock
    if (sliceDeadline == 0) {
        sliceDeadline = coarseClockTicks() + firstNestedSliceTicks;
    } else if (coarseClockTicks() >= sliceDeadline) {
        sliceDeadline = 0;
        pumpRequest = 1;
    }
}

bool cExecutor::pumpNested() {
    pumpRequest = 0;
    if (interruptRequest) {
        interruptRequest = 0;
        return true;
    }
    // Escape is the user's Break: ask, and stop at the next return from the loop.
    if (messagePump().pumpOneMessage() == pumpedMessage::escapeKeyUp && askYesNo("Interrupt Process?", "Cavorin") == idYes)
        interruptRequest = 1;
    return false;
}

void cExecutor::leaveFramesUntil(cExFunction* stop) {
    while (currentFrame && currentFrame != stop) {
        cExModule* back = nullptr;
        cExFunction* caller = closeFrame(currentFrame, &back);
        currentModule = back ? back : module;
        enterFrame(caller);
    }
    if (!currentFrame) enterFrame(stop);
}

void cExecutor::evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) {
    cExFunction* frame = currentFrame;
    cVar* arg = frame ? frame->formalArgument : nullptr;
    if (!arg || !cursor) {
        *status = errInternal;
        return;
    }
    if (nestedRuns >= maxNestedRuns) {
        *status = errStack;
        return;
    }
    // The argument takes its own copy of x, so that x and y may be the same array.
    // Its size table stays from one evaluation to the next.
    int32_t st = 0;
    arg->releaseData();
    if (!arg->dims) arg->allocDims(&st);
    // A kept array with room for n values serves (kernels alternate between one and two points);
    // only the size table says how many the value holds.
    cRealArray* values = nullptr;
    uint32_t room = n;
    if (st == 0 && spareFormalValues && spareFormalLength >= n) {
        values = static_cast<cRealArray*>(spareFormalValues);
        room = spareFormalLength;
        spareFormalValues = nullptr;
    } else if (st == 0) {
        dropSpareFormalValues();   // too small: the new array takes its place
        values = cRealArray::make(n, true, &st);
    }
    if (!values) {
        *status = st ? st : errMemory;
        return;
    }
    arg->dims[0] = n;
    std::copy(x, x + n, values->realBlock());
    arg->data = values;

    cExModule* savedModule = currentModule;
    // The expression's entries go above what the statement has on the stack; whatever an
    // evaluation leaves there (its result, or parts of it after an error) is taken off again.
    const int32_t depth = valueStack ? valueStack->top : -1;
    cExOpArray* start = cursor->current;
    const int16_t startIndex = cursor->index;
    const int8_t savedMark = frame->nativeEntry;
    if (savedMark == 0) frame->nativeEntry = 1;
    *status = 0;
    bool atEnd = false;
    {
        NestedRun nested(*this);
        startNestedSlice();
        int32_t word = 0;
        for (;;) {
            const int32_t r = execute(&word);
            if (r < 0) {
                *status = -r;
                break;
            }
            // One message is handled whenever an evaluation slice has ended, not after every
            // evaluation: a kernel evaluates many thousand times a second.
            if ((pumpRequest || interruptRequest) && pumpNested()) {
                *status = errUserBreak;
                break;
            }
            if (opcode == opFORMAL_END && currentFrame == frame) {
                atEnd = true;
                break;
            }
        }
    }
    if (atEnd) {
        frame->ops.current = start;
        frame->ops.index = startIndex;
        // An error of the expression stands in errorCode until the next line marker; the kernel
        // must stop at once and give it as the statement's error.
        if (errorCode != 0) *status = errorCode;
        const cVar* v = valueStack ? valueStack->peek() : nullptr;
        if (*status != 0) {
        } else if (!v) {
            *status = errStack;
        } else if (!v->data) {
            *status = errUndefined;
            errorVarName = v->messageName();
        } else if (!varel::isNumericType(v->type)) {
            // A string or Boolean has no number to give the kernel.
            *status = errType;
            errorVarName = v->messageName();
        } else if (v->rank > 0 && v->dims && v->dims[0] >= n) {
            for (uint32_t i = 0; i < n; ++i) y[i] = v->data->realAt(i);
        } else {
            const double s = v->data->realValue();
            for (uint32_t i = 0; i < n; ++i) y[i] = s;
        }
    }
    leaveFramesUntil(frame);
    currentModule = savedModule;
    if (!atEnd) {
        frame->ops.current = start;
        frame->ops.index = startIndex;
    }
    frame->nativeEntry = savedMark;
    if (arg->data == values && !spareFormalValues) {
        spareFormalValues = values;
        spareFormalLength = room;
    } else {
        arg->data->release(arg->dims);
        arg->data->destroy();
    }
    arg->data = nullptr;
    arg->dims[0] = 0;
    if (valueStack)
        while (valueStack->top > depth) valueStack->pop();
}

void cExecutor::dropSpareFormalValues() {
    if (!spareFormalValues) return;
    const uint32_t dims[1] = {spareFormalLength};
    spareFormalValues->release(dims);
    spareFormalValues->destroy();
    spareFormalValues = nullptr;
    spareFormalLength = 0;
}

int32_t cExecutor::callFunction(int32_t index) {
    advance = 1;
    cExModule* m = currentModule;
    if (!m || index < 0 || index >= m->functionCount || !m->functions[index]) return errorCode = errInternal;
    cExFunction* f = m->functions[index];
    cExModule* target = m;
    if (f->runIndex >= 0) {
        target = f->runModule;
        if (!target || f->runIndex >= target->functionCount) return errorCode = errInternal;
        f = target->functions[f->runIndex];
    }
    if (f->isDll()) {
        if (currentFrame && currentFrame->routeModule) currentModule = currentFrame->routeModule;
        if (cDllServices* dll = dllServices()) dll->callDllFunction(*this, *f);
        else errorCode = errInternal;
        return errorCode;
    }
    if (!f->isCompiled() || !currentFrame) return errorCode = errInternal;
    if (nestedRuns >= maxNestedRuns) return errorCode = errStack;
    cExFunction* frame = f;
    if (f->activity > 0) {
        frame = openRecursionCopy(*f);
        if (!frame) return errorCode;
    } else {
        f->activity = 1;
    }
    cExFunction* entry = currentFrame;
    frame->nativeEntry = -1;
    frame->caller = entry;
    frame->callerModule = m;
    frame->stepStatus = 0;
    currentModule = target;
    enterFrame(frame);

    NestedRun nested(*this);
    startNestedSlice();
    int32_t word = 0;
    while (currentFrame != entry) {
        const int32_t r = execute(&word);
        if (r < 0) {
            errorCode = -r;
            break;
        }
        if (pumpNested()) {
            errorCode = errUserBreak;
            break;
        }
    }
    // The native caller goes on with the frame it called from, whatever happened inside.
    leaveFramesUntil(entry);
    currentModule = m;
    return errorCode;
}

int32_t cExecutor::confirmInterrupt(const char* message, const char* caption) {
    const bool nested = (currentFrame && currentFrame->nativeEntry != 0) || dllCallDepth != 0 || nestedRuns != 0;
    if (!nested) return 0;
    if (!message) {
        interruptRequest = 1;
        return interruptRequest;
    }
    const std::string text = std::string(message) + " Interrupt Process?";
    if (askYesNo(text.c_str(), caption ? caption : "") == idYes) interruptRequest = 1;
    return interruptRequest;
}
