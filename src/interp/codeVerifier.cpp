// Checks compiled code before it may run: every operand must name something that exists.
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "interp/opcodes.h"

namespace {
// One Checker serves a function's code and then each of its formulas. `outer` follows the
// operations in stored order, so operation() has to see them one after another.
struct Checker {
    const cExModule& m;
    const cExFunction& f;
    bool outer = false;   // between OUTER_ENTER and OUTER_LEAVE: slots of the main function
    bool formula = false; // checking a formal expression's chain

    bool operation(const cExOp& op) {
        const cOpcodeInfo* info = opcodeInfo(op.opcode);
        if (!info || isNeverExecuted(op.opcode)) return false;
        // The end of a formula only ends an evaluation: met in a function's own code it would
        // yield at the same place for ever.
        if (op.opcode == opFORMAL_END && !formula) return false;
        const int n = op.operand;
        switch (info->operand) {
        case cOperandKind::slot: {
            // Between the outer markers a slot number counts in the main function's variables, so
            // the limit is that function's varCount and not the one of f.
            const cExFunction* table = outer ? m.mainFunction() : &f;
            if (op.opcode == opFILE_EOF && n == -1) return true;
            return table && n >= 0 && n < table->varCount;
        }
        case cOperandKind::constant: return n >= 0 && n < m.constantCount;
        case cOperandKind::function: return n >= 0 && n < m.functionCount;
        case cOperandKind::label:
            // A label number may be in range and still have no place in the code; both are
            // required.
            return n >= 0 && n < f.ops.labelCount && f.ops.labels[n].chunk != nullptr;
        case cOperandKind::formal:
            return n >= 0 && n < f.ops.expressionCount && f.ops.expressions[n].first != nullptr;
        case cOperandKind::count:
            if (n < 0) return false;
            // Eight is also the length of the position tables in the subscripted stores.
            if (op.opcode == opMAKE_INDEX) return n <= 8;
            if (op.opcode == opPARAMS) return n <= f.paramCount;
            return true;
        default:
            if (op.opcode == opOUTER_ENTER) outer = true;
            else if (op.opcode == opOUTER_LEAVE) outer = false;
            return true;
        }
    }

    bool chain(const cExOpArray* c, bool isFormula) {
        // Reset for each chain, so an outer section left open in one does not affect the next;
        // within a chain it carries over from chunk to chunk.
        outer = false;
        formula = isFormula;
        for (; c; c = c->next) {
            // Tested before data() is read, since count bounds the loop.
            if (c->count < 0 || c->count > c->capacity()) return false;
            for (int i = 0; i < c->count; ++i)
                if (!operation(c->data()[i])) return false;
        }
        return true;
    }
};

bool rankFits(const cVar* v) { return !v || (v->rank >= 0 && v->rank <= varMaxRank); }
}  // namespace

bool verifyModule(const cExModule& m) {
    if (m.functionCount <= 0 || !m.functions) return false;
    // Each constant must exist, because operation() accepts any number below constantCount; a null
    // variable slot is allowed.
    for (int i = 0; i < m.constantCount; ++i)
        if (!m.constants[i] || !rankFits(m.constants[i])) return false;
    for (int i = 0; i < m.functionCount; ++i) {
        const cExFunction* f = m.functions[i];
        if (!f) return false;
        for (int v = 0; f->vars && v < f->varCount; ++v)
            if (!rankFits(f->vars[v])) return false;
        // Stands before the skip below, so a DLL function without compiled code still has its
        // index checked.
        if (f->isDll() && (f->dllIndex < 0 || f->dllIndex >= m.dllCount)) return false;
        if (!f->isCompiled()) continue;
        Checker check{m, *f};
        if (!check.chain(f->ops.first, false)) return false;
        for (int32_t e = 0; e < f->ops.expressionCount; ++e)
            if (!check.chain(f->ops.expressions[e].first, true)) return false;
    }
    return true;
}
