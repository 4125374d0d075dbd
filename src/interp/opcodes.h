// The opcode set of compiled code: numbers, mnemonics, operand meaning and the change each
// operation makes to the value-stack and index-stack depth. The numbers are a stored format.
#pragma once
#include <cstdint>

enum cOpcodeNumber : int16_t {
#define CAV_OPCODE(number, name, ...) op##name = number,
#include "interp/opcodes.def"
#undef CAV_OPCODE
};

// One per row of the definition file.
constexpr int opcodeCount = 0
#define CAV_OPCODE(...) +1
#include "interp/opcodes.def"
#undef CAV_OPCODE
    ;

// What the operand of an operation names.
enum class cOperandKind : uint8_t {
    none,        // always 0
    slot,        // a variable of the function (or of the main program between 47 and 48)
    constant,    // an entry of the module's constant pool
    function,    // a function number of the module (main program 0)
    label,       // a label of the function
    formal,      // a formal expression of the function
    count,       // values, items, subscripts or arguments taken from the value stack
    line,        // 0-based source line
    form,        // a selector between the forms of one operation
    value,       // a setting stored as written (OUTWIDTH, OUTPREC, OUTFORMAT, OUTZERO, FIRSTINDEX)
};

// How an operation changes the simulated value-stack depth.
enum class cDepthRule : uint8_t {
    fixed,      // always `delta`
    byForm,     // `delta` for operand 0, `deltaOther` for any other operand
    popCount,   // minus the operand, then plus `delta`
    call,       // minus the callee's argument count, then plus one
    pushVar,    // plus one, plus the callee's parameter count when the variable is a function argument
    unused,     // never emitted
};

struct cOpcodeInfo {
    const char* mnemonic;
    cOperandKind operand;
    cDepthRule rule;
    int8_t delta;
    int8_t deltaOther;
    int8_t indexDelta;   // change of the index-stack depth
    bool executable;     // the loop has a handler for it
    const char* meaning;
};

// The table entry of an opcode; null outside the table.
const cOpcodeInfo* opcodeInfo(int opcode);
// The mnemonic, or "?" outside the range.
const char* opcodeName(int opcode);
// Value-stack depth change of one operation. `callArgs` is the argument count of a CALL's callee,
// or the parameter count added when PUSH_VAR pushes a function argument.
int opcodeDepthChange(int opcode, int operand, int callArgs = 0);
int opcodeIndexDepthChange(int opcode);
// The opcodes that the loop cannot execute: compile-time markers, the unused number and the
// forms the compiler refuses. True outside the range too.
inline bool isNeverExecuted(int opcode) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    return !info || !info->executable;
}
