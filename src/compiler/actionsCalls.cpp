// Calls of the program's own functions, their arguments, call statements and routes. Every
// argument position pushes one entry on argumentSymbols and one on argumentTypes in every pass;
// the call takes its count off both, so the stacks balance per call.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

// Gathers the arguments of a call while they are parsed and closes the call once its list is
// complete. Each argument or brace pushes a symbol index and a type here, and its share of the
// count travels up through reducedValue.count. functionCall then emits, resolves and checks the
// call against these entries before it pops them. An index of -1 stands for an argument without a
// symbol. Code is emitted in the first pass and the checks run in the final one.
void pushArgument(cParser& p, int32_t symbolIndex, int32_t type) {
    p.semantic.argumentSymbols.push(symbolIndex);
    p.semantic.argumentTypes.push(type);
}

// A name passed as an argument: the callee gets the variable itself.
void argName(cParser& p, cValueCell* rhs) {
    // A reference, so that binding can replace the record held in the cell itself. If it ends up
    // null, -1 and 0 are still pushed, because the call pops by count.
    cSymbol*& s = rhs[0].symbol;
    bindName(p, s);
    if (p.firstPass) p.markUsed(s);
    pushArgument(p, s ? s->index : -1, s ? s->type : 0);
    p.stacks.reducedValue.symbol = s;
}

// The entry has typeFunction whatever type the symbol itself carries.
void atArg(cParser& p, cValueCell* rhs) {
    cSymbol*& s = rhs[0].symbol;
    if (p.firstPass) {
        p.declareFunctionArgument(s);
        p.markUsed(s);
    } else {
        p.lookupVariable(s);
    }
    if (p.finalPass) p.functionArgumentNumber(s);
    pushArgument(p, s ? s->index : -1, typeFunction);
    p.stacks.reducedValue.symbol = s;
}

// The callee can set a variable it receives directly, so the name counts as defined from here on;
// a copied argument is only read and gets the used-before-defined warning instead.
void namedArgument(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPushVariable(p, rhs[0].symbol);
    if (p.finalPass) p.markDefined(rhs[0].symbol);
}
void copiedArgument(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPushCopy(p, rhs[1].symbol);
    if (p.finalPass) p.warnUsedBeforeDefined(rhs[1].symbol);
}
void functionArgument(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPushVariable(p, rhs[0].symbol);
}
void valueArgument(cParser& p, cValueCell* rhs) { pushArgument(p, -1, rhs[0].desc.type); }

// "{" reserves the place of the structure that "}" fills with a nameless variable.
void openBrace(cParser& p, cValueCell*) {
    pushArgument(p, -1, typeStructure);
    if (p.firstPass) p.pushDepth(1);
    if (p.finalPass) p.checkStructureBrace(1);
    p.stacks.reducedValue.count = 1;
}
void closeBrace(cParser& p, cValueCell*) {
    pushArgument(p, -1, typeStructure);
    if (p.firstPass) {
        // Without a new local no push is emitted, but the entry made above stays, so the count of
        // 1 still holds.
        cSymbol* s = p.newAnonymousLocal(nullptr, 2, typeStructure, 1);
        if (s) emitPushVariable(p, s);
    }
    if (p.finalPass) p.checkStructureBrace(0);
    p.stacks.reducedValue.count = 1;
}
void noBrace(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }

void firstArgument(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + rhs[2].count + 1; }
// Both braces count as arguments of their own. For f(x, {a, b}) the count goes from 1 for x to 1 +
// 1 + 0 + 1 = 3 at a and 3 + 0 + 1 + 1 = 5 at b, matching the five entries pushed.
void nextArgument(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = rhs[0].count + rhs[2].count + rhs[4].count + 1;
}
void arguments(cParser& p, cValueCell* rhs) {
    if (p.finalPass) p.checkStructureBrace(-1);
    p.stacks.reducedValue.count = rhs[0].count;
}
void noArguments(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }

void functionCall(cParser& p, cValueCell* rhs) {
    cSymbol*& callee = rhs[0].symbol;
    int32_t n = rhs[2].count;
    if (p.firstPass) p.emitCall(callee, n);
    p.resolveCall(callee, n);
    if (p.finalPass) p.checkCall(callee, n);
    // Taking off exactly n leaves the entries of an enclosing call alone: in f(x, g(y)) the call
    // of g removes y and keeps x, then its value is pushed as the second argument of f.
    p.semantic.argumentTypes.pop(n);
    p.semantic.argumentSymbols.pop(n);
    cExprDesc d = p.callAttributes(callee);
    d.slot = -1;
    p.stacks.reducedValue.desc = d;
    p.stacks.reducedValue.symbol = callee;
}

void parenthesizedCall(cParser& p, cValueCell* rhs) { p.stacks.reducedValue = rhs[1]; }
// Only aux is cleared; the rest of the reduced value stays as it was.
void builtinValue(cParser& p, cValueCell*) { p.stacks.reducedValue.desc.aux = 0; }
void parenthesizedBuiltin(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue = rhs[1];
    p.stacks.reducedValue.desc.aux = 0;
}

// A call as a statement discards whatever the call leaves.
void callStatement(cParser& p, cValueCell*) {
    if (p.firstPass) emitPopValue(p);
}

// The target's code comes before the source's, the reverse of their order in the rule.
void route(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        emitRouteTarget(p, rhs[2].symbol);
        emitRouteSource(p, rhs[0].symbol);
    }
    if (p.finalPass) p.checkRoute(rhs[0].symbol, rhs[2].symbol);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_call(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_call
};

}  // namespace

cRuleActionGroup callActions() { return makeActionGroup(entries); }
