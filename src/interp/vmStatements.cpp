// Handlers of the loop's own statements: markers, run statements, error display, pushes of
// variables and constants, jumps, calls and returns.
#include <algorithm>
#include <cmath>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "platform/clock.h"
#include "platform/fpStatus.h"
#include "platform/system.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
// A slice ends 62.5 ticks after it starts, truncated.
constexpr int64_t sliceTicks = 62;
// A tight loop passes millions of markers a second, and reading the clock would cost more than
// the loop. While readings find the clock standing still, the markers between two readings
// double up to this many; the first reading that sees it move goes back to every marker. So a
// clock that moves on every reading (a test's) is read on every marker, and a slice overruns its
// deadline by no more than the markers of about one clock step.
constexpr int32_t maxMarkersPerClock = 256;

// The message name of a variable: its display name when set, else its name.
const char* nameOf(const cVar* v) { return v ? (v->displayName ? v->displayName : v->name) : nullptr; }

int32_t stopAtKeptWarning(cExecutor& x) { return x.raiseKeptWarning(); }

bool keptWarningStops(const cExecutor& x) { return x.keptWarning != 0 && x.showErrors == 1; }

int32_t markerSlice(cExecutor& x, int32_t* status, bool loopMark) {
    if (keptWarningStops(x)) return stopAtKeptWarning(x);
    const bool native = x.currentFrame->nativeEntry != 0;
    if (x.sliceOver) {
        if (!native) {
            x.sliceOver = 0;
            if (loopMark) *status = runSliceEnded;
            return execYield;
        }
        if (x.pumpRequest) return execYield;
    }
    vm::markerClock(x, native);
    return vmGoOn;
}

// Reads the Boolean condition of a conditional jump: 1 true, 0 false, -1 failed (error set).
int condition(cExecutor& x, cVar* b) {
    x.errorVarName = nullptr;
    if (!b->data) { x.errorCode = errUndefined; x.errorVarName = nameOf(b); return -1; }
    if (b->type != typeBool) { x.errorCode = errType; x.errorVarName = nameOf(b); return -1; }
    if (b->rank != 0) { x.errorCode = errDimension; x.errorVarName = nameOf(b); return -1; }
    return b->data->boolValue() ? 1 : 0;
}

// Jumps to label n. Every 1024th jump that may go back (to an earlier place in its chunk, itself
// included, or to another chunk) ends the slice as a loop marker does: loaded code can loop with
// no marker on its path, and would otherwise never look at the clock or a break request. (The
// count keeps the clock off the path of ordinary loops, which have their markers.)
int32_t backwardJumpCheck(cExecutor& x, int32_t* status, const cExOpArray* from, int16_t after) {
    const cExOpList* c = x.cursor;
    if ((c->current != from || c->index < after) && (++x.backwardJumps & 1023u) == 0)
        return markerSlice(x, status, true);
    return vmGoOn;
}

int32_t jumpChecked(cExecutor& x, int32_t* status, int n) {
    cExOpList* c = x.cursor;
    const cExOpArray* from = c->current;
    const int16_t after = c->index;
    if (!c->jumpTo(n)) {
        x.errorCode = errInternal;
        return vmGoOn;
    }
    return backwardJumpCheck(x, status, from, after);
}

int32_t conditionalJump(cExecutor& x, int32_t* status, bool onTrue) {
    cVar* b = x.valueStack->peek();
    if (!b) {
        x.errorCode = errStack;
        return vmGoOn;
    }
    bool jumps = false;
    if (x.errorCode <= 4) {
        int c = condition(x, b);
        jumps = c >= 0 && (c == 1) == onTrue;
    }
    x.valueStack->pop();
    return jumps ? jumpChecked(x, status, x.operand) : vmGoOn;
}
}  // namespace

namespace vm {
void markerClock(cExecutor& x, bool native) {
    if (x.sliceDeadline == 0) {
        x.lastMarkerTick = coarseClockTicks();
        x.sliceDeadline = x.lastMarkerTick + sliceTicks;
        x.markersPerClock = 1;
        x.markersToClock = 0;
    } else if (--x.markersToClock < 0) {
        const int64_t now = coarseClockTicks();
        if (now >= x.sliceDeadline) {
            x.sliceDeadline = 0;
            x.sliceOver = 1;
            if (native) x.pumpRequest = 1;
        }
        x.markersPerClock = now != x.lastMarkerTick ? 1 : std::min(2 * x.markersPerClock, maxMarkersPerClock);
        // With the slice over, the next marker comes here again.
        x.markersToClock = x.sliceDeadline == 0 ? 0 : x.markersPerClock - 1;
        x.lastMarkerTick = now;
    }
}

int32_t internalError(cExecutor& x, int32_t*) {
    x.errorCode = errInternal;
    return vmGoOn;
}

// The verifier refuses loaded code holding these opcodes; only damaged code in memory gets here.
int32_t never(cExecutor& x, int32_t* status) { return internalError(x, status); }

int32_t end(cExecutor& x, int32_t* status) {
    cExFunction* f = x.currentFrame;
    if (f->nativeEntry != 0) return vmGoOn;
    // END closing a library module's main function returns to the module's caller.
    if (x.currentModule != x.module && x.currentModule && f == x.currentModule->mainFunction() &&
        f->caller && x.cursor->index >= x.cursor->current->count && !x.cursor->current->next) {
        x.returnFromFunction(false);
        return vmGoOn;
    }
    return x.finishRun(status);
}

int32_t pause(cExecutor& x, int32_t* status) {
    if (x.currentFrame->nativeEntry != 0) return vmGoOn;
    *status = runPaused;
    cExOpList* c = x.cursor;
    const cExOp next = c->opAtCursor();
    if (next.opcode == opLINE) {
        if (c->index >= c->current->count && c->current->next) {
            c->current = c->current->next;
            c->index = 0;
        }
        ++c->index;
        x.opcode = next.opcode;
        x.operand = next.operand;
        x.currentFrame->line = next.operand;
        if (keptWarningStops(x)) return x.raiseKeptWarning();
    }
    return execYield;
}

int32_t refresh(cExecutor&, int32_t* status) {
    *status = runRefresh;
    return execYield;
}

int32_t report(cExecutor& x, int32_t* status) {
    if (x.currentFrame->nativeEntry != 0) return vmGoOn;
    *status = runShowReport;
    return execYield;
}

int32_t draft(cExecutor& x, int32_t* status) {
    if (x.currentFrame->nativeEntry != 0) return vmGoOn;
    *status = runShowDraft;
    return execYield;
}

int32_t lineMarker(cExecutor& x, int32_t* status) {
    x.currentFrame->line = x.operand;
    *status = x.currentFrame->stepStatus;
    return markerSlice(x, status, false);
}

int32_t loopMarker(cExecutor& x, int32_t* status) { return markerSlice(x, status, true); }

int32_t hideError(cExecutor& x, int32_t*) {
    x.showErrors = 0;
    return vmGoOn;
}

int32_t showError(cExecutor& x, int32_t*) {
    x.showErrors = 1;
    if (x.keptWarning != 0) x.markersToClock = 0;   // the next marker stops at it
    return vmGoOn;
}

int32_t resetError(cExecutor& x, int32_t*) {
    mathErrorCode = 0;
    dllErrorCode = 0;
    x.keptWarning = 0;
    x.errorCode = 0;
    clearFpuStatus();
    return vmGoOn;
}

int32_t pushErrVal(cExecutor& x, int32_t*) {
    cVar& c = x.constants[constErrVal];
    if (c.data) c.data->setReal(double(x.keptWarning));
    x.push(&c);
    return vmGoOn;
}

int32_t wait(cExecutor& x, int32_t*) {
    if (!x.waiting) {
        cVar* s = x.valueStack->peek();
        if (!s) {
            x.errorCode = errStack;
            return vmGoOn;
        }
        if (x.errorCode <= 4) {
            x.errorVarName = nullptr;
            if (!s->data) { x.errorCode = errUndefined; x.errorVarName = nameOf(s); }
            else if (s->type != typeNumeric) { x.errorCode = errType; x.errorVarName = nameOf(s); }
            else {
                double seconds = s->rank == 0 ? s->data->realValue() : s->data->realAt(0);
                double ticks = std::trunc(seconds * x.ticksPerSecond);
                if (ticks > 0) {
                    x.waiting = 1;
                    x.advance = 0;
                    x.waitStart = clockTicks();
                    x.waitTicks = ticks < 9.2e18 ? int64_t(ticks) : INT64_MAX;
                }
            }
        }
        x.valueStack->pop();
    } else if (clockTicks() - x.waitStart >= x.waitTicks) {
        x.waiting = 0;
        x.advance = 1;
    }
    return x.advance == 0 ? int32_t(execWaiting) : vmGoOn;
}

int32_t beep(cExecutor& x, int32_t*) {
    if (x.dialogs) x.dialogs->beep();
    else platformBeep(0);
    return vmGoOn;
}

int32_t pushConst(cExecutor& x, int32_t*) {
    pushPoolConstant(x);
    return vmGoOn;
}

int32_t pushVar(cExecutor& x, int32_t*) {
    pushSlot(x);
    return vmGoOn;
}

int32_t pushNone(cExecutor& x, int32_t*) {
    x.push(nullptr);
    return vmGoOn;
}

int32_t pushConstant(cExecutor& x, int32_t*) {
    static_assert(opPUSH_FALSE - opPUSH_TRUE == constFalse && opPUSH_MAXNUM - opPUSH_TRUE == constMaxNum);
    x.push(&x.constants[x.opcode - opPUSH_TRUE]);
    return vmGoOn;
}

int32_t pushDollar(cExecutor& x, int32_t*) {
    if (!x.currentFrame->formalArgument) { x.errorCode = errInternal; return vmGoOn; }
    x.push(x.currentFrame->formalArgument);
    return vmGoOn;
}

int32_t formalEnd(cExecutor& x, int32_t*) {
    --x.cursor->index;   // the evaluator finds the terminator under the cursor
    return execYield;
}

int32_t outerEnter(cExecutor& x, int32_t*) {
    if (!mainVariables(x)) x.errorCode = errInternal;
    return vmGoOn;
}

int32_t outerLeave(cExecutor& x, int32_t*) {
    ownVariables(x);
    return vmGoOn;
}

int32_t makeIndex(cExecutor& x, int32_t*) {
    cExStack::pushIndexList(x.valueStack, x.indexStack, x.operand, &x.errorCode);
    return vmGoOn;
}

int32_t list(cExecutor& x, int32_t*) {
    x.listCount = x.operand;
    return vmGoOn;
}

int32_t jump(cExecutor& x, int32_t* status) { return jumpChecked(x, status, x.operand); }

int32_t jumpSlice(cExecutor& x, int32_t* status) { return markerSlice(x, status, true); }

int32_t jumpIfFalse(cExecutor& x, int32_t* status) { return conditionalJump(x, status, false); }
int32_t jumpIfTrue(cExecutor& x, int32_t* status) { return conditionalJump(x, status, true); }

int32_t discard(cExecutor& x, int32_t*) {
    x.valueStack->pop();
    return vmGoOn;
}

int32_t outSetting(cExecutor& x, int32_t*) {
    switch (x.opcode) {
    case opOUT_WIDTH: x.outWidth = x.operand; break;
    case opOUT_PREC: x.outPrecision = x.operand; break;
    case opOUT_FORMAT: x.outFormat = x.operand; break;
    case opOUT_ZERO: x.outZero = std::pow(10.0, -double(x.operand)); break;
    case opFIRST_INDEX: x.firstIndex = x.operand; break;
    default: break;
    }
    return vmGoOn;
}

int32_t routeFrom(cExecutor& x, int32_t*) {
    cExModule* m = x.currentModule;
    if (!m || x.operand < 0 || x.operand >= m->functionCount) { x.errorCode = errInternal; return vmGoOn; }
    cExFunction* f = m->functions[x.operand];
    x.savedRouteModule = f->routeModule;
    x.savedRouteIndex = f->routeIndex >= 0 ? f->routeIndex : x.operand;
    return vmGoOn;
}

int32_t routeTo(cExecutor& x, int32_t*) {
    cExModule* m = x.currentModule;
    const int16_t g = x.operand;
    if (!m || g < 0 || g >= m->functionCount) { x.errorCode = errInternal; return vmGoOn; }
    cExFunction* f = m->functions[g];
    cExModule* routeM = f->routeModule;
    const int16_t j = f->routeIndex;
    int16_t bind = x.savedRouteIndex;
    if (routeM == x.savedRouteModule) {
        if ((j >= 0 && j == g) || (j < 0 && x.savedRouteIndex == g)) {
            bind = -1;
            x.savedRouteIndex = -1;
        }
    }
    f->runModule = x.savedRouteModule;
    f->runIndex = bind;
    if (j >= 0 && routeM && j < routeM->functionCount) {
        routeM->functions[j]->runModule = x.savedRouteModule;
        routeM->functions[j]->runIndex = x.savedRouteIndex;
    }
    return vmGoOn;
}
}  // namespace vm
