// Grammar actions of FUNCTION definitions, block form and expression form. The first pass
// defines the function, its parameters and its code; the later passes make the same function
// current again and refine what is known of its parameters and result.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

// The return variable's kind, type and rank become the function's result (block form).
void resultFromReturnVariable(cParser& p) {
    cFunction* f = p.symbols.currentFunction;
    if (!f || f == p.symbols.mainFunction) return;
    const cSymbol* result = f->variables.head;
    if (!result || result->index != 0) return;
    p.setResultKind(result->kind);
    p.setResultType(result->type);
    p.setResultRank(result->rank);
}

// functionName -> NAME
void functionName(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        p.beginFunction(rhs[0].symbol);
        p.emitLineMark();
    } else {
        p.switchToFunction(rhs[0].symbol);
    }
    p.stacks.reducedValue.symbol = rhs[0].symbol;
}

// functionHead -> FUNCTION functionName '(' paramListOpt closeParen
void functionHead(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    p.finishFunctionHeader(rhs[3].count);
    p.emitLineMark();
}

void noParameters(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }
void firstParameter(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = 1;
    if (p.firstPass) p.setParamType(rhs[0].symbol, 1);
}
void nextParameter(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = rhs[0].count + 1;
    if (p.firstPass) p.setParamType(rhs[2].symbol, p.stacks.reducedValue.count);
}
// Error alternatives keep a count so that the head can still be reduced.
void parameterErrorRestart(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void parameterErrorNext(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

// paramName -> NAME
void parameterName(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[0].symbol;
    if (p.firstPass) p.declareVariable(name, 1);
    else p.lookupVariable(name);
    // A parameter takes the kind and the varying rank of whatever argument a call passes.
    p.setNameKind(name, -1);
    if (name) name->rank = -2;
    p.stacks.reducedValue.symbol = name;
}

// functionDefinition -> functionHead newline block
void blockDefinition(cParser& p, cValueCell*) {
    if (p.firstPass) resultFromReturnVariable(p);
    p.endFunction(1);
}

// functionDefinition -> functionHead '=' expression semicolonOpt
void expressionDefinition(cParser& p, cValueCell* rhs) {
    const cExprDesc& value = rhs[2].desc;
    p.functionResultFromExpression(value);
    if (p.finalPass) p.checkReturnType(value.type);
    if (p.firstPass) p.setLastLineMarker(0);
    p.endFunction(0);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_function(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_function
};

}  // namespace

cRuleActionGroup functionActions() { return makeActionGroup(entries); }
