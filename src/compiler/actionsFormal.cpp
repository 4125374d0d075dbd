// Grammar actions of formal expressions: the formula argument of INTEG, DEFINT, DERIV and ROOT is
// compiled in place between FORMAL_BEGIN and FORMAL_END and run back by the built-in. The marker
// rule is reduced right after "(" so the scanner already reads "$" as the formal variable in the
// formula's first token; the head rule ends the formula. While the formula runs, the call's
// remaining argument values lie below it on the value stack, so the marker reserves their depth.
// The head passes up the formula's descriptor, with the formula's number in its count: the call
// rule that completes the built-in gives its opcode that number (in the first pass, where the
// number is made), whatever formulas its later arguments open.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

// Marker of a formula: `Reserved` argument values follow the formula in the longest call form.
template <int Reserved>
void openFormula(cParser& p, const char* word) {
    if (p.firstPass) {
        p.pushDepth(Reserved);
        p.emitFormalBegin();
    }
    if (p.finalPass) p.checkNestedFormal(word);
    p.scanner.formulaOpen = 1;
    p.stacks.reducedValue.count = p.emitter.formalNumber;
}

template <int Reserved>
void closeFormula(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        p.emitFormalEnd();
        p.takeDepth(Reserved);
    }
    p.scanner.formulaOpen = 0;
    p.stacks.reducedValue.desc = rhs[3].desc;
    p.stacks.reducedValue.count = rhs[2].count;
}

void integMark(cParser& p, cValueCell*) { openFormula<2>(p, "Integ"); }
void defintMark(cParser& p, cValueCell*) { openFormula<3>(p, "Defint"); }
void derivMark(cParser& p, cValueCell*) { openFormula<1>(p, "Deriv"); }
void rootMark(cParser& p, cValueCell*) { openFormula<2>(p, "Root"); }

// numValue -> "$": the routine's current points.
void formalVariable(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitOp(opPUSH_DOLLAR, 0);
    cExprDesc d;
    d.kind = 2;
    d.type = typeNumeric;
    d.rank = 0;
    p.stacks.reducedValue.desc = d;
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_formal(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_formal
};

}  // namespace

cRuleActionGroup formalActions() { return makeActionGroup(entries); }
