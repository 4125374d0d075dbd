// Grammar actions of roots, integrals and derivatives: AROOT, AINTEG, ADEFINT and ADERIV on
// tabulated functions (ordinates first, abscissae second), and ROOT, INTEG, DEFINT and DERIV on
// a formal expression. The head of a formula form passes the formula's number in its count and
// the formula's descriptor; the opcode takes that number. A missing tolerance is an empty value,
// so the run time always finds the same count and uses its own default.
#include <array>


#include "compiler/builtinCallPattern.h"
#include "compiler/builtinChecks.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

using namespace builtinCall;

// AROOT, AINTEG, ADEFINT, ADERIV '(' y ',' x closeParen
template <int Opcode, const char* Name, bool Scalar>
void tabulated(cParser& p, cValueCell* rhs) {
    emit(p, Opcode, 0);
    if (p.finalPass) checkVectorArguments(p, Name, arg(rhs, 0), arg(rhs, 1));
    p.stacks.reducedValue.desc = Scalar ? fresh(typeNumeric, 0) : derived(arg(rhs, 0));
}

constexpr char aroot[] = "ARoot", ainteg[] = "AInteg", adefint[] = "ADefint", aderiv[] = "ADeriv";

// ADEFINT '(' y ',' x ',' a ',' b closeParen
void adefintLimits(cParser& p, cValueCell* rhs) {
    emit(p, opADEFINT, 1);
    if (p.finalPass) checkADefintArguments(p, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2), arg(rhs, 3));
    p.stacks.reducedValue.desc = fresh(typeNumeric, 0);
}

// The argument after the head: head ',' a ',' b ...
inline const cExprDesc& after(const cValueCell* rhs, int k) { return rhs[2 + 2 * k].desc; }

template <int Opcode, bool Tolerance>
void formulaCall(cParser& p, cValueCell* rhs, int values) {
    if (p.firstPass) {
        if (!Tolerance) p.emitOp(opPUSH_NONE, 0);
        p.emitOp(Opcode, rhs[0].count);
    }
    if (p.finalPass && Tolerance) checkTolerance(p, after(rhs, values));
    p.stacks.reducedValue.desc = derived(after(rhs, 0));
}

// rootHead ',' start [',' tolerance] closeParen
template <bool Tolerance>
void root(cParser& p, cValueCell* rhs) {
    if (p.finalPass) checkRootArguments(p, rhs[0].desc, after(rhs, 0));
    formulaCall<opROOT, Tolerance>(p, rhs, 1);
}

// integHead ',' x [',' tolerance] closeParen
template <bool Tolerance>
void integ(cParser& p, cValueCell* rhs) {
    if (p.finalPass) checkIntegArguments(p, rhs[0].desc, after(rhs, 0));
    formulaCall<opINTEG, Tolerance>(p, rhs, 1);
}

// defintHead ',' a ',' b [',' tolerance] closeParen
template <bool Tolerance>
void defint(cParser& p, cValueCell* rhs) {
    if (p.finalPass) checkDefintArguments(p, rhs[0].desc, after(rhs, 0), after(rhs, 1));
    formulaCall<opDEFINT, Tolerance>(p, rhs, 2);
}

// derivHead ',' x closeParen
void deriv(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitOp(opDERIV, rhs[0].count);
    if (p.finalPass) checkDerivArguments(p, rhs[0].desc, after(rhs, 0));
    p.stacks.reducedValue.desc = derived(after(rhs, 0));
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinCalculus(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinCalculus
};

}  // namespace

cRuleActionGroup builtinCalculusActions() { return makeActionGroup(entries); }
