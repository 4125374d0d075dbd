// The fetch-decode-dispatch loop.
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmHandlers.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
using namespace vm;

constexpr cOpHandler handlerTable[] = {
    // 0
    end, pause, refresh, lineMarker, lineMarker, loopMarker, hideError, showError, resetError,
    pushErrVal, wait, beep, pushConst, pushVar, internalError, internalError, pushNone, assign,
    // 18
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, params, internalError, internalError, internalError, internalError,
    // 36
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, outerEnter, outerLeave,
    internalError, internalError, internalError, makeIndex, list, jump,
    // 55
    jumpIfFalse, jumpIfTrue, routeFrom, routeTo, internalError, call, returnValue, returnPlain,
    discard,
    // 64: ADD SUB MUL DIV, then the rest of the operators
    arithmetic, arithmetic, arithmetic, arithmetic, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError,
    // 88: GT LT GE LE EQ NE
    comparison, comparison, comparison, comparison, comparison, comparison,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError,
    // 103
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError,
    // 128: OUT_WIDTH OUT_PREC OUT_FORMAT OUT_ZERO FIRST_INDEX
    outSetting, outSetting, outSetting, outSetting, outSetting, internalError, internalError,
    internalError,
    // 136: PUSH_TRUE PUSH_FALSE PUSH_PI PUSH_E PUSH_MAXNUM PUSH_DOLLAR
    pushConstant, pushConstant, pushConstant, pushConstant, pushConstant, pushDollar,
    // 142
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError,
    // 155
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError,
    // 192
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    // 210
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError,
    // 230
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError,
    // 243
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    internalError, internalError, internalError, internalError, internalError, internalError,
    // 267 FORMAL_BEGIN (never executed), FORMAL_END, LABEL (never executed), REPORT, DRAFT
    internalError, formalEnd, internalError, report, draft,
};
static_assert(sizeof(handlerTable) / sizeof(handlerTable[0]) == opcodeCount);
}  // namespace

cOpHandler opcodeHandler(int op) { return op >= 0 && op < opcodeCount ? handlerTable[op] : internalError; }

int32_t cExecutor::execute(int32_t* status) {
    for (;;) {
        if (errorCode != 0) {
            if (errorCode >= 31 || errorCode < 0) return stopOnError(status);
            recordKeptWarning();
            if (showErrors == 0) {
                mathErrorCode = 0;
                dllErrorCode = 0;
                errorCode = 0;
            }
        }
        if (advance) {
            cExOpList* c = cursor;
            if (!c || !c->current) { errorCode = errInternal; continue; }
            if (c->index >= c->current->count) {
                // Compiled code always leaves a function before its end; running past it is
                // damaged code.
                if (!c->current->next) { errorCode = errInternal; continue; }
                c->current = c->current->next;
                c->index = 0;
                if (c->current->count == 0) { errorCode = errInternal; continue; }
            }
            const cExOp op = c->current->data()[c->index++];
            opcode = op.opcode;
            operand = op.operand;
        }
        const int op = opcode;
        const cOpHandler h = (op >= 0 && op < opcodeCount) ? handlerTable[op] : internalError;
        const int32_t r = h(*this, status);
        if (r != vmGoOn) return r;
    }
}
