// Ranges (a .. b, a TO b, with BY or LEN) and the compound assignments +=, -=, *=, /= and &=.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

constexpr int valueKind = 2;
// Token numbers of the operators; the indexed numeric forms add 4.
constexpr int addAssignToken = 306, concatAssignCode = 310, concatElementCode = 311;

// Every pass needs the result's descriptor, so this runs outside the pass tests. It keeps what is
// known of the start value but forces rank 1, even if the start was itself an array.
void rangeResult(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.desc = rhs[0].desc;
    p.stacks.reducedValue.desc.rank = 1;
}

void dotRange(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitRange(p);
    // The third rank belongs to the step or length; 0 stands in because this form has none.
    if (p.finalPass) p.checkRangeDims(rhs[0].desc.rank, rhs[2].desc.rank, 0);
    rangeResult(p, rhs);
}

// a TO b steps by the Integer constant 1.
void toRange(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        // Both limits are already on the value stack, so pushing the constant now gives
        // emitRangeBy the same three operands, in the same order, as a written step.
        emitPushVariable(p, p.internNumericConstant("1"));
        emitRangeBy(p);
    }
    if (p.finalPass) p.checkRangeDims(rhs[0].desc.rank, rhs[2].desc.rank, 0);
    rangeResult(p, rhs);
}

// The operands sit at 0, 2 and 4 because the separators occupy the cells between them.
void stepRange(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitRangeBy(p);
    if (p.finalPass) p.checkRangeDims(rhs[0].desc.rank, rhs[2].desc.rank, rhs[4].desc.rank);
    rangeResult(p, rhs);
}

// Same layout as stepRange, but the last operand is a length, so it needs its own opcode.
void lengthRange(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitRangeLen(p);
    if (p.finalPass) p.checkRangeDims(rhs[0].desc.rank, rhs[2].desc.rank, rhs[4].desc.rank);
    rangeResult(p, rhs);
}

// ---- compound targets: the code chosen by the first pass rides on compoundOperation; the final
// pass leaves there whether the target is indexed.
void compoundTarget(cParser& p, cValueCell* rhs, int code, bool numeric, const cValueCell* subscripts) {
    // A reference to the cell's pointer: if binding replaces the record, the lines below and the
    // reduced value use the new one.
    cSymbol*& s = rhs[0].symbol;
    if (p.firstPass) {
        p.semantic.compoundOperation = code;
        if (numeric) setLineMarkerLine(p, 0);
        bindName(p, s);
        p.markUsed(s);
    } else {
        bindName(p, s);
    }
    // Runs in every pass, so a numeric target is at least Integer and a concatenation target a
    // String before the assigned value is looked at.
    p.widenType(s, numeric ? typeInteger : typeString);
    if (subscripts) p.setRank(s, subscripts->count);
    if (p.finalPass) {
        p.warnUsedBeforeDefined(s);
        if (numeric) p.checkOperandType(p.variableAttributes(s), typeInteger);
        else p.checkVariableType(s, typeString);
        if (subscripts) {
            p.checkIndexCount(s, subscripts->count);
            // Each push here is popped by compoundChecks in the same pass; the flag set below
            // tells it whether there is one to pop.
            p.semantic.targetRanks.push(subscripts->desc.aux);
        }
        // In the final pass the field changes meaning: it no longer holds an opcode choice but 1
        // for an indexed target and 0 for a plain one.
        p.semantic.compoundOperation = subscripts ? 1 : 0;
    }
    p.stacks.reducedValue.symbol = s;
}
void arithTarget(cParser& p, cValueCell* rhs) { compoundTarget(p, rhs, rhs[1].count, true, nullptr); }
// Adding 4 moves to the indexed half of the emitter table: *= arrives as 308, becomes 312 and
// gives index 6 in arithAssign. The sums 310 and 311 equal the concatenation codes, so an
// arithmetic target must be completed by arithAssign and never by concatAssign.
void arithElementTarget(cParser& p, cValueCell* rhs) { compoundTarget(p, rhs, rhs[2].count + 4, true, &rhs[1]); }
void concatTarget(cParser& p, cValueCell* rhs) { compoundTarget(p, rhs, concatAssignCode, false, nullptr); }
void concatElementTarget(cParser& p, cValueCell* rhs) { compoundTarget(p, rhs, concatElementCode, false, &rhs[1]); }

void compoundChecks(cParser& p, cSymbol*& target, const cExprDesc& value) {
    if (p.semantic.compoundOperation == 0) {
        p.checkOperationDims(value, p.variableAttributes(target), 0);
    } else {
        int32_t selection = p.semantic.targetRanks.pop();
        // A value of equal or lower rank passes without a check, so a scalar may go into a
        // selection of rank 1, while a rank 2 value is passed on to the check.
        if (value.rank > selection) p.checkAssignDims(selection, value.rank);
    }
}

void arithAssign(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    const cExprDesc& value = rhs[1].desc;
    if (p.firstPass) {
        using Emit = void (*)(cParser&, const cSymbol*);
        static constexpr Emit emitters[] = {emitAddAssign,        emitSubtractAssign,        emitMultiplyAssign,
                                            emitDivideAssign,     emitAddAssignIndexed,      emitSubtractAssignIndexed,
                                            emitMultiplyAssignIndexed, emitDivideAssignIndexed};
        int k = p.semantic.compoundOperation - addAssignToken;
        // A code outside 306 to 313 emits nothing instead of reading past the table.
        if (k >= 0 && k < 8) emitters[k](p, target);
    }
    p.setNameKind(target, valueKind);
    p.assignTarget(target, value);
    if (p.finalPass) compoundChecks(p, target, value);
}

void concatAssign(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) {
        if (p.semantic.compoundOperation == concatAssignCode)
            emitAppendAssign(p, target);
        else if (p.semantic.compoundOperation == concatElementCode)
            emitAppendAssignIndexed(p, target);
    }
    if (p.finalPass) compoundChecks(p, target, rhs[1].desc);
}

// The token number rides in the count field until the target rule reads it, from rhs[1] for a
// plain target or rhs[2] when subscripts come between.
void operatorToken(cParser& p, int token) { p.stacks.reducedValue.count = token; }
void addOp(cParser& p, cValueCell*) { operatorToken(p, addAssignToken); }
void subOp(cParser& p, cValueCell*) { operatorToken(p, addAssignToken + 1); }
void mulOp(cParser& p, cValueCell*) { operatorToken(p, addAssignToken + 2); }
void divOp(cParser& p, cValueCell*) { operatorToken(p, addAssignToken + 3); }

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_range(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_range
};

}  // namespace

cRuleActionGroup rangeActions() { return makeActionGroup(entries); }
