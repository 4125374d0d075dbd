// Opcode handlers of the virtual machine. A handler returns vmGoOn to let the loop fetch the next
// operation, or the value that cExecutor::execute returns.
#pragma once
#include <climits>
#include <cstdint>

class cExecutor;

using cOpHandler = int32_t (*)(cExecutor& x, int32_t* status);
constexpr int32_t vmGoOn = INT32_MIN;

namespace vm {
// Opcodes whose handler is not built yet and the invalid ones: "Internal error".
int32_t internalError(cExecutor& x, int32_t* status);

int32_t end(cExecutor& x, int32_t* status);
int32_t pause(cExecutor& x, int32_t* status);
int32_t refresh(cExecutor& x, int32_t* status);
int32_t lineMarker(cExecutor& x, int32_t* status);
int32_t loopMarker(cExecutor& x, int32_t* status);
int32_t hideError(cExecutor& x, int32_t* status);
int32_t showError(cExecutor& x, int32_t* status);
int32_t resetError(cExecutor& x, int32_t* status);
int32_t pushErrVal(cExecutor& x, int32_t* status);
int32_t wait(cExecutor& x, int32_t* status);
int32_t beep(cExecutor& x, int32_t* status);
int32_t pushConst(cExecutor& x, int32_t* status);
int32_t pushVar(cExecutor& x, int32_t* status);
int32_t pushNone(cExecutor& x, int32_t* status);
int32_t assign(cExecutor& x, int32_t* status);
int32_t params(cExecutor& x, int32_t* status);
int32_t outerEnter(cExecutor& x, int32_t* status);
int32_t outerLeave(cExecutor& x, int32_t* status);
int32_t makeIndex(cExecutor& x, int32_t* status);
int32_t list(cExecutor& x, int32_t* status);
int32_t jump(cExecutor& x, int32_t* status);
int32_t jumpIfFalse(cExecutor& x, int32_t* status);
int32_t jumpIfTrue(cExecutor& x, int32_t* status);
int32_t routeFrom(cExecutor& x, int32_t* status);
int32_t routeTo(cExecutor& x, int32_t* status);
int32_t call(cExecutor& x, int32_t* status);
int32_t returnValue(cExecutor& x, int32_t* status);
int32_t returnPlain(cExecutor& x, int32_t* status);
int32_t discard(cExecutor& x, int32_t* status);
int32_t arithmetic(cExecutor& x, int32_t* status);
int32_t comparison(cExecutor& x, int32_t* status);
int32_t outSetting(cExecutor& x, int32_t* status);
int32_t pushConstant(cExecutor& x, int32_t* status);
int32_t pushDollar(cExecutor& x, int32_t* status);
int32_t formalEnd(cExecutor& x, int32_t* status);
int32_t report(cExecutor& x, int32_t* status);
int32_t draft(cExecutor& x, int32_t* status);

// Handlers of the data-movement and operator families that tests name.
int32_t pushElement(cExecutor& x, int32_t* status);
int32_t buildLiteral(cExecutor& x, int32_t* status);

// Each family of opcodes enters its handlers into the table of opcodeCount entries, which
// starts out as internalError everywhere. Families are registered in this order, so a later
// family can take over an opcode from an earlier one.
void registerCoreHandlers(cOpHandler* table);       // the loop's own statements and calls
void registerAssignHandlers(cOpHandler* table);     // data movement: vmAssign.cpp
void registerOperatorHandlers(cOpHandler* table);   // operators 64-102: vmOperators.cpp
void registerIoHandlers(cOpHandler* table);   // input and output: vmOutput.cpp, vmInput.cpp
void registerReductionHandlers(cOpHandler* table);        // 142-154: vmReductions.cpp
void registerElementFunctionHandlers(cOpHandler* table);  // 155-191: vmElementFunctions.cpp
void registerNumericHandlers(cOpHandler* table);          // 192-209: vmNumericBuiltins.cpp
void registerCalculusHandlers(cOpHandler* table);         // 222-229, 242: vmCalculus.cpp
void registerTransformHandlers(cOpHandler* table);  // halves, transforms, matrices: vmTransforms.cpp
void registerDataFileHandlers(cOpHandler* table);  // data files 103-111, 122-127: vmDataFiles.cpp
void registerStringDialogHandlers(cOpHandler* table);  // 243-266: strings, boxes, menu, clock, folder
}  // namespace vm

// The handler of an opcode 0..271.
cOpHandler opcodeHandler(int opcode);
