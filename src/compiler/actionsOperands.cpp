// Operands: plain and indexed variables, subscripts and the value of a call used in an expression.
// Value cells: a name passes its symbol on; a subscript holds its contribution to the selection's
// rank in `count` (-1 unknown, 0 scalar, 1 keeps a dimension); a subscript list holds the number
// of subscripts in `count` (and, for the whole subscript, in desc.rank) and the kept rank in
// desc.aux (-1 when unknown).
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;


// NAME and (NAME) read as a variable: bind, mark, push; describe in every pass.
void variableValue(cParser& p, cSymbol*& name) {
    bindName(p, name);
    if (p.firstPass) {
        p.markUsed(name);
        emitPushVariable(p, name);
    }
    if (p.finalPass) p.warnUsedBeforeDefined(name);
    p.stacks.reducedValue.desc = p.variableAttributes(name);
    p.stacks.reducedValue.desc.aux = 0;
    p.stacks.reducedValue.symbol = name;
}

// NAME [subscripts]: the selection of the variable's elements that the index entry describes.
void elementValue(cParser& p, cSymbol*& name, const cValueCell& subscripts, bool mergeRank) {
    bindName(p, name);
    if (p.firstPass) {
        p.markUsed(name);
        emitPushIndexedVariable(p, name);
    }
    if (mergeRank) p.setRank(name, subscripts.count);
    if (p.finalPass) {
        p.warnUsedBeforeDefined(name);
        p.checkIndexCount(name, subscripts.count);
    }
    cExprDesc d = p.variableAttributes(name);
    d.rank = subscripts.desc.aux;
    d.aux = 0;
    p.stacks.reducedValue.desc = d;
    p.stacks.reducedValue.symbol = name;
}

void plainVariable(cParser& p, cValueCell* rhs) { variableValue(p, rhs[0].symbol); }
void parenthesizedName(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.symbol = rhs[1].symbol; }
void element(cParser& p, cValueCell* rhs) { elementValue(p, rhs[0].symbol, rhs[1], false); }
void parenthesizedElement(cParser& p, cValueCell* rhs) { elementValue(p, rhs[1].symbol, rhs[2], true); }

void subscriptSuffix(cParser& p, cValueCell* rhs) {
    const cValueCell& list = rhs[1];
    if (p.firstPass) emitSubscripts(p, list.count);
    if (p.finalPass) p.checkRankLimit(list.count);
    p.stacks.reducedValue.count = list.count;
    p.stacks.reducedValue.desc = list.desc;
    // The subscript count also rides in the rank byte, where the comparison actions read it.
    p.stacks.reducedValue.desc.rank = int8_t(list.count > 127 ? 127 : list.count);
}

void firstIndex(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = 1;
    p.stacks.reducedValue.desc.aux = int8_t(rhs[0].count);
}

void nextIndex(cParser& p, cValueCell* rhs) {
    int32_t kept = rhs[0].desc.aux;
    int32_t contribution = rhs[2].count;
    if (contribution < 0 || kept < 0) kept = -1;
    else kept += contribution;
    p.stacks.reducedValue.count = rhs[0].count + 1;
    p.stacks.reducedValue.desc.aux = int8_t(kept > 127 ? 127 : kept);
}

void errorIndex(cParser& p, cValueCell*) {
    p.stacks.reducedValue.count = 1;
    p.stacks.reducedValue.desc.aux = 0;
}

void nextErrorIndex(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = rhs[0].count + 1;
    p.stacks.reducedValue.desc.aux = rhs[0].desc.aux;
}

void wholeDimension(cParser& p, cValueCell*) {
    if (p.firstPass) emitPushEmpty(p);
    p.stacks.reducedValue.count = 1;
}

void valueIndex(cParser& p, cValueCell* rhs) {
    const cExprDesc& d = rhs[0].desc;
    if (p.finalPass && !p.checkOperandType(d, typeInteger)) p.checkIndexItem(d.rank);
    p.stacks.reducedValue.count = d.rank < 0 ? -1 : d.rank == 0 ? 0 : 1;
}

void callInExpression(cParser& p, cValueCell* rhs) {
    if (p.finalPass) p.checkHasResult(rhs[0].desc);
    p.stacks.reducedValue.desc.aux = 0;
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_operand(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_operand
};

}  // namespace

cRuleActionGroup operandActions() { return makeActionGroup(entries); }
