// Grammar actions of comparisons. Each side is a value, a plain name or a subscripted name; a
// name compared with a value (or with another name) takes its type, and its rank when that is
// not yet known, in every pass, so that names never declared are typed by how they are compared.
// Code order: the left side, the right side, then the comparison. The diagnostics of a
// comparison run in the final pass, each only when the one before reported nothing.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

int nameType(const cSymbol* s) { return s ? s->type : 0; }
int nameRank(const cSymbol* s) { return s ? s->rank : -1; }

// The rank merged into a name only while it is undetermined.
void rankIfUnknown(cParser& p, cSymbol* s, int rank) {
    if (s && s->rank == -1) p.setRank(s, rank);
}

cExprDesc withRank(int rank) {
    cExprDesc d;
    d.rank = int8_t(rank);
    return d;
}

// The push of a name on either side of a comparison, with its uses recorded.
void pushName(cParser& p, cSymbol*& name, int opcode) {
    if (!p.firstPass) return;
    p.declareVariable(name, 0);
    p.markUsed(name);
    p.emitSymbolOp(opcode, name);
}

// Later passes meet the scanner's record again: bind it to the table's record.
void bind(cParser& p, cSymbol*& name) {
    if (!p.firstPass) p.lookupVariable(name);
}

// types, then (when silent) the index check, then (when silent) the dimensions; the result.
void finish(cParser& p, const cExprDesc& left, const cExprDesc& right, int leftRank, int rightRank,
            cSymbol* indexed = nullptr, int indexCount = 0) {
    if (p.finalPass && !p.checkComparisonTypes(left, right) &&
        !(indexed && p.checkIndexCount(indexed, indexCount)))
        p.checkComparisonDims(leftRank, rightRank);
    p.stacks.reducedValue.desc = p.comparisonResult(withRank(leftRank), withRank(rightRank));
}

// ---- operand rules

// comparedName -> NAME
void comparedName(cParser& p, cValueCell* rhs) {
    pushName(p, rhs[0].symbol, opPUSH_VAR);
    bind(p, rhs[0].symbol);
    if (p.finalPass) p.warnUsedBeforeDefined(rhs[0].symbol);
    p.stacks.reducedValue.symbol = rhs[0].symbol;
}

// comparedElement -> NAME subscript: the selected rank goes on the element-rank stack.
void comparedElement(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[0].symbol;
    pushName(p, name, opPUSH_ELEMENT);
    bind(p, name);
    int count = rhs[1].desc.rank;
    int selected = rhs[1].desc.aux;
    // The index count is merged first: a name indexed two ways becomes varying and is not
    // reported against either.
    p.setRank(name, count);
    if (p.finalPass) {
        p.warnUsedBeforeDefined(name);
        if (p.checkIndexCount(name, count)) selected = -1;
    }
    bool ok = true;
    p.semantic.elementRankStack.push(selected, &ok);
    if (!ok) p.outOfMemory();
    p.stacks.reducedValue.symbol = name;
}

int popElementRank(cParser& p) {
    if (p.semantic.elementRankStack.isEmpty()) return -1;
    return p.semantic.elementRankStack.pop();
}

// comparisonTail -> relOp value
void comparisonTail(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitComparison(rhs[0].count);
    p.stacks.reducedValue.desc = rhs[1].desc;
}

void callComparisonTail(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitComparison(rhs[0].count);
    if (p.finalPass) p.checkHasResult(rhs[1].desc);
    p.stacks.reducedValue.desc = rhs[1].desc;
    p.stacks.reducedValue.desc.aux = 0;
}

// nameComparisonTail -> relOp NAME
void nameComparisonTail(cParser& p, cValueCell* rhs) {
    pushName(p, rhs[1].symbol, opPUSH_VAR);
    bind(p, rhs[1].symbol);
    if (p.firstPass) p.emitComparison(rhs[0].count);
    p.stacks.reducedValue.symbol = rhs[1].symbol;
}

template <int Token>
void relOp(cParser& p, cValueCell*) {
    p.stacks.reducedValue.count = Token;
}

// ---- the nine comparison forms

// comparand comparisonTail
void valueWithValue(cParser& p, cValueCell* rhs) {
    const cExprDesc& l = rhs[0].desc;
    const cExprDesc& r = rhs[1].desc;
    finish(p, l, r, l.rank, r.rank);
}

// comparedName comparisonTail
void nameWithValue(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    const cExprDesc& r = rhs[1].desc;
    p.widenType(l, r.type);
    rankIfUnknown(p, l, r.rank);
    finish(p, p.variableAttributes(l), r, nameRank(l), r.rank);
}

// comparedElement comparisonTail
void elementWithValue(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    const cExprDesc& r = rhs[1].desc;
    p.widenType(l, r.type);
    int s = p.semantic.elementRankStack.isEmpty() ? -1 : p.semantic.elementRankStack.peek(1);
    finish(p, p.variableAttributes(l), r, s, r.rank);
    popElementRank(p);
}

// comparand nameComparisonTail
void valueWithName(cParser& p, cValueCell* rhs) {
    const cExprDesc& l = rhs[0].desc;
    cSymbol*& r = rhs[1].symbol;
    p.widenType(r, l.type);
    rankIfUnknown(p, r, l.rank);
    if (p.finalPass) p.warnUsedBeforeDefined(r);
    finish(p, l, p.variableAttributes(r), l.rank, nameRank(r));
}

// comparedName nameComparisonTail
void nameWithName(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    cSymbol*& r = rhs[1].symbol;
    p.widenType(l, nameType(r));
    p.widenType(r, nameType(l));
    rankIfUnknown(p, l, nameRank(r));
    rankIfUnknown(p, r, nameRank(l));
    if (p.finalPass) p.warnUsedBeforeDefined(r);
    finish(p, p.variableAttributes(l), p.variableAttributes(r), nameRank(l), nameRank(r));
}

// comparedElement nameComparisonTail
void elementWithName(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    cSymbol*& r = rhs[1].symbol;
    p.widenType(l, nameType(r));
    p.widenType(r, nameType(l));
    int s = p.semantic.elementRankStack.isEmpty() ? -1 : p.semantic.elementRankStack.peek(1);
    if (p.finalPass) {
        p.warnUsedBeforeDefined(r);
        rankIfUnknown(p, r, s);
    }
    finish(p, p.variableAttributes(l), p.variableAttributes(r), s, nameRank(r));
    popElementRank(p);
}

// The forms ending in relOp NAME subscript: the right element is pushed and compared here.
// Returns the right-hand name bound to its record.
cSymbol* rightElement(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[2].symbol;
    pushName(p, name, opPUSH_ELEMENT);
    bind(p, name);
    if (p.firstPass) p.emitComparison(rhs[1].count);
    return name;
}

// comparand relOp NAME subscript
void valueWithElement(cParser& p, cValueCell* rhs) {
    const cExprDesc& l = rhs[0].desc;
    cSymbol* r = rightElement(p, rhs);
    int n = rhs[3].desc.rank, e = rhs[3].desc.aux;
    p.widenType(r, l.type);
    p.setRank(r, n);
    if (p.finalPass) p.warnUsedBeforeDefined(rhs[2].symbol);
    finish(p, l, p.variableAttributes(r), l.rank, e, r, n);
}

// comparedName relOp NAME subscript
void nameWithElement(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    cSymbol* r = rightElement(p, rhs);
    int n = rhs[3].desc.rank, e = rhs[3].desc.aux;
    p.widenType(l, nameType(r));
    p.widenType(r, nameType(l));
    rankIfUnknown(p, l, e);
    p.setRank(r, n);
    if (p.finalPass) p.warnUsedBeforeDefined(rhs[2].symbol);
    finish(p, p.variableAttributes(l), p.variableAttributes(r), nameRank(l), e, r, n);
}

// comparedElement relOp NAME subscript
void elementWithElement(cParser& p, cValueCell* rhs) {
    cSymbol* l = rhs[0].symbol;
    cSymbol* r = rightElement(p, rhs);
    int n = rhs[3].desc.rank, e = rhs[3].desc.aux;
    p.widenType(l, nameType(r));
    p.widenType(r, nameType(l));
    p.setRank(r, n);
    int s = p.semantic.elementRankStack.isEmpty() ? -1 : p.semantic.elementRankStack.peek(1);
    if (p.finalPass) p.warnUsedBeforeDefined(rhs[2].symbol);
    finish(p, p.variableAttributes(l), p.variableAttributes(r), s, e, r, n);
    popElementRank(p);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_comparison(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_comparison
};

}  // namespace

cRuleActionGroup comparisonActions() { return makeActionGroup(entries); }
