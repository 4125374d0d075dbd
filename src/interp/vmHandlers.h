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

// The general paths of the handlers above that take a common path first: a plain executor's
// table has these in their place.
int32_t arithmeticGeneral(cExecutor& x, int32_t* status);
int32_t assignGeneral(cExecutor& x, int32_t* status);
int32_t compoundAssignGeneral(cExecutor& x, int32_t* status);
int32_t compoundAssignElementGeneral(cExecutor& x, int32_t* status);
}  // namespace vm

// The handler of an opcode; internalError outside the table.
cOpHandler opcodeHandler(int opcode);
