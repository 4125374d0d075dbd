// The opcode table and the questions the compiler, the assembler and the verifier ask of it.
#include "interp/opcodes.h"

#include <string_view>

namespace {
constexpr bool runs(std::string_view handler) { return handler != "never"; }

// Depth changes are the run-time effects of the operations, so that the depth the compiler
// records is enough for every valid program (the value stack is sized from it).
constexpr cOpcodeInfo table[] = {
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, emitterKind, emitter, meaning) \
    {#name, cOperandKind::operand, cDepthRule::rule, delta, deltaOther, indexDelta, runs(#handler), meaning},
#include "interp/opcodes.def"
#undef CAV_OPCODE
};
static_assert(sizeof(table) / sizeof(table[0]) == opcodeCount);

// Rows stand at their own number, so an opcode's enumerator indexes its row.
constexpr int numbers[] = {
#define CAV_OPCODE(number, ...) number,
#include "interp/opcodes.def"
#undef CAV_OPCODE
};
constexpr bool inNumberOrder() {
    for (int i = 0; i < opcodeCount; ++i)
        if (numbers[i] != i) return false;
    return true;
}
static_assert(inNumberOrder(), "opcode rows must stand in number order without gaps");
}  // namespace

const cOpcodeInfo* opcodeInfo(int opcode) {
    return opcode >= 0 && opcode < opcodeCount ? &table[opcode] : nullptr;
}

const char* opcodeName(int opcode) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    return info ? info->mnemonic : "?";
}

int opcodeDepthChange(int opcode, int operand, int callArgs) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    if (!info) return 0;
    switch (info->rule) {
    case cDepthRule::fixed: return info->delta;
    case cDepthRule::byForm: return operand == 0 ? info->delta : info->deltaOther;
    case cDepthRule::popCount: return -operand + info->delta;
    case cDepthRule::call: return -callArgs + 1;
    case cDepthRule::pushVar: return 1 + callArgs;
    case cDepthRule::unused: return 0;
    }
    return 0;
}

int opcodeIndexDepthChange(int opcode) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    return info ? info->indexDelta : 0;
}
