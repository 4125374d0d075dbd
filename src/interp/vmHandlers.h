// Opcode handlers of the virtual machine. A handler returns vmGoOn to let the loop fetch the next
// operation, or the value that cExecutor::execute returns.
#pragma once
#include <climits>
#include <cstdint>

class cExecutor;

using cOpHandler = int32_t (*)(cExecutor& x, int32_t* status);
constexpr int32_t vmGoOn = INT32_MIN;

namespace vm {
// Opcodes outside the table: "Internal error".
int32_t internalError(cExecutor& x, int32_t* status);

// One handler per row of the opcode table; a handler may serve several opcodes.
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, ...) \
    int32_t handler(cExecutor& x, int32_t* status);
#include "interp/opcodes.def"
#undef CAV_OPCODE

// The common paths of calls that the loop takes without its handlers; each returns false, having
// changed nothing, where the handler must run. CALL n of a program function (an idle copy waiting
// when it recurses), with the function's opening LINE and PARAMS when they may run at once (status:
// the loop's); PARAMS k of arguments that are variables or temporaries; and RETURN_VALUE of a real
// scalar, to native code only when toNative (the loop leaves that return, which ends its run, to
// the handler).
bool callFast(cExecutor& x, int n, int32_t* status);
bool paramsFast(cExecutor& x, int k);
bool returnValueFast(cExecutor& x, bool toNative);
}  // namespace vm

// The handler of an opcode; internalError outside the table.
cOpHandler opcodeHandler(int opcode);
