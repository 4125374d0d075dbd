// Grammar actions of statement labels, BREAK, NEXT, GOTO and RETURN. Statement labels and GOTO
// share the function's label table: a GOTO may name a label placed further down, and a label a
// GOTO names but no statement places is reported when the function's final pass ends.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

// label -> NAME ':' | INTNUM ':'   (the table keeps its records across passes)
void placeLabel(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.defineLabel(rhs[0].symbol);
}

const char* levelText(const cValueCell* rhs, bool counted) {
    return counted && rhs[1].symbol ? rhs[1].symbol->name : nullptr;
}

template <bool Counted>
void breakStatement(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitBreak(levelText(rhs, Counted));
    if (p.finalPass) p.checkBreak();
}

template <bool Counted>
void nextStatement(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitNext(levelText(rhs, Counted));
    if (p.finalPass) p.checkNext();
}

// gotoStatement -> GOTO NAME | GOTO INTNUM
void gotoStatement(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitGoto(rhs[1].symbol);
}

// returnStatement -> RETURN
void returnStatement(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitReturn(0);
}

// returnValueStatement -> RETURN expression: in a function the value types its result.
void returnValueStatement(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitReturn(1);
    if (!p.insideFunctionDefinition()) return;
    p.functionResultFromExpression(rhs[1].desc);
    if (p.finalPass) p.checkReturnType(rhs[1].desc.type);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_jump(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_jump
};

}  // namespace

cRuleActionGroup jumpActions() { return makeActionGroup(entries); }
