// The fetch-decode-dispatch loop.
#include <new>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
// The dispatch table, one handler per row of the opcode table.
constexpr cOpHandler handlers[] = {
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, ...) vm::handler,
#include "interp/opcodes.def"
#undef CAV_OPCODE
};
static_assert(sizeof(handlers) / sizeof(handlers[0]) == opcodeCount);
}  // namespace

cOpHandler opcodeHandler(int op) { return op >= 0 && op < opcodeCount ? handlers[op] : vm::internalError; }

int32_t cExecutor::execute(int32_t* status) {
    const cOpHandler* const table = handlers;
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
        // The hottest operations run here on their common path, without the call through the
        // table; the handlers do the same work on the same paths. A jump that may go back also
        // passes the slice check of the jump handlers.
        switch (op) {
        case opPUSH_VAR: vm::pushSlot(*this); continue;
        case opPUSH_CONST: vm::pushPoolConstant(*this); continue;
        case opJUMP: {
            const cExOpArray* from = cursor->current;
            const int16_t at = cursor->index;
            vm::jumpToLabel(*this);
            if (const int32_t r = vm::afterJump(*this, status, from, at); r != vmGoOn) return r;
            continue;
        }
        case opADD: case opSUB: case opMUL: case opDIV:
            if (vm::arithmeticFast(*this)) continue;
            break;
        case opGT: case opLT: case opGE: case opLE: case opEQ: case opNE: {
            const cExOpArray* from = cursor->current;
            const int16_t at = cursor->index;
            if (vm::compareAndBranch(*this)) {
                if (const int32_t r = vm::afterJump(*this, status, from, at); r != vmGoOn) return r;
                continue;
            }
            break;
        }
        case opMAKE_INDEX:
            if (vm::readOneElement(*this)) continue;
            break;
        case opASSIGN:
            if (vm::assignFast(*this)) continue;
            break;
        case opADD_ASSIGN: case opSUB_ASSIGN: case opMUL_ASSIGN: case opDIV_ASSIGN:
            if (vm::compoundAssignFast(*this)) continue;
            break;
        default: break;
        }
        const cOpHandler h = (op >= 0 && op < opcodeCount) ? table[op] : vm::internalError;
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
