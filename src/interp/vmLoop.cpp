// The fetch-decode-dispatch loop.
#include <new>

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

// The dispatch table, filled once by the families' registration functions.
struct cHandlerTable {
    cOpHandler handlers[opcodeCount];
    cHandlerTable() {
        for (cOpHandler& h : handlers) h = internalError;
        registerCoreHandlers(handlers);
        registerAssignHandlers(handlers);
        registerOperatorHandlers(handlers);
        registerIoHandlers(handlers);
        registerReductionHandlers(handlers);
        registerElementFunctionHandlers(handlers);
        registerNumericHandlers(handlers);
        registerCalculusHandlers(handlers);
        registerTransformHandlers(handlers);
        registerDataFileHandlers(handlers);
        registerStringDialogHandlers(handlers);
    }
};

const cOpHandler* handlerTable() {
    static const cHandlerTable table;
    return table.handlers;
}
}  // namespace

void vm::registerCoreHandlers(cOpHandler* t) {
    t[opEND] = end;
    t[opPAUSE] = pause;
    t[opREFRESH] = refresh;
    t[opLINE_ALT] = lineMarker;
    t[opLINE] = lineMarker;
    t[opLOOP_MARK] = loopMarker;
    t[opHIDE_ERROR] = hideError;
    t[opSHOW_ERROR] = showError;
    t[opRESET_ERROR] = resetError;
    t[opPUSH_ERRVAL] = pushErrVal;
    t[opWAIT] = wait;
    t[opBEEP] = beep;
    t[opPUSH_CONST] = pushConst;
    t[opPUSH_VAR] = pushVar;
    t[opPUSH_NONE] = pushNone;
    t[opPARAMS] = params;
    t[opOUTER_ENTER] = outerEnter;
    t[opOUTER_LEAVE] = outerLeave;
    t[opMAKE_INDEX] = makeIndex;
    t[opLIST] = list;
    t[opJUMP] = jump;
    t[opJUMP_IF_FALSE] = jumpIfFalse;
    t[opJUMP_IF_TRUE] = jumpIfTrue;
    t[opROUTE_FROM] = routeFrom;
    t[opROUTE_TO] = routeTo;
    t[opCALL] = call;
    t[opRETURN_VALUE] = returnValue;
    t[opRETURN] = returnPlain;
    t[opDISCARD] = discard;
    for (int op = opOUT_WIDTH; op <= opFIRST_INDEX; ++op) t[op] = outSetting;
    for (int op = opPUSH_TRUE; op <= opPUSH_MAXNUM; ++op) t[op] = pushConstant;
    t[opPUSH_DOLLAR] = pushDollar;
    t[opFORMAL_END] = formalEnd;
    t[opREPORT] = report;
    t[opDRAFT] = draft;
}

cOpHandler opcodeHandler(int op) { return op >= 0 && op < opcodeCount ? handlerTable()[op] : internalError; }

int32_t cExecutor::execute(int32_t* status) {
    const cOpHandler* const table = handlerTable();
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
        const cOpHandler h = (op >= 0 && op < opcodeCount) ? table[op] : internalError;
        // Strings and other standard containers inside an operation report running out of
        // memory by std::bad_alloc: the operation ends with 34 like every failed allocation.
        // (A try block costs nothing while nothing is thrown.)
        int32_t r;
        try {
            r = h(*this, status);
        } catch (const std::bad_alloc&) {
            errorCode = errMemory;
            continue;
        }
        if (r != vmGoOn) return r;
    }
}
