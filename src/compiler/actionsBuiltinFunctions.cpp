// Grammar actions of the elementary and special functions: the one-argument functions (SQRT to
// EXP, ERF, GAMMA, GAMMALN, RAND), ATAN2 and the Bessel functions. One table row per production.
#include <array>
#include <iterator>
#include <utility>

#include "compiler/builtinCallPattern.h"
#include "compiler/builtinChecks.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

using namespace builtinCall;

enum class Form {
    elementary,  // one argument; the result at least Numeric, of the argument's rank
    erf,         // as elementary, with the Complex-argument warning
    atan2,       // two arguments combined as by a binary arithmetic operator
    bessel,      // order and argument; a Numeric result of the argument's rank
};

struct Call {
    int rule;
    int opcode;
    Form form;
    const char* name;  // display name in messages
};

constexpr Call calls[] = {
    {461, opSQRT, Form::elementary, "Sqrt"},    {462, opLOG, Form::elementary, "Log"},
    {463, opLOG10, Form::elementary, "Log10"},  {464, opSIN, Form::elementary, "Sin"},
    {465, opCOS, Form::elementary, "Cos"},      {466, opTAN, Form::elementary, "Tan"},
    {467, opCOT, Form::elementary, "Cot"},      {468, opSEC, Form::elementary, "Sec"},
    {469, opCSC, Form::elementary, "Csc"},      {470, opASIN, Form::elementary, "ASin"},
    {471, opACOS, Form::elementary, "ACos"},    {472, opATAN, Form::elementary, "ATan"},
    {473, opATAN2, Form::atan2, "ATan2"},       {474, opACOT, Form::elementary, "ACot"},
    {475, opSINH, Form::elementary, "Sinh"},    {476, opCOSH, Form::elementary, "Cosh"},
    {477, opTANH, Form::elementary, "Tanh"},    {478, opCOTH, Form::elementary, "Coth"},
    {479, opASINH, Form::elementary, "ASinh"},  {480, opACOSH, Form::elementary, "ACosh"},
    {481, opATANH, Form::elementary, "ATanh"},  {482, opACOTH, Form::elementary, "ACoth"},
    {483, opSECH, Form::elementary, "Sech"},    {484, opCSCH, Form::elementary, "Csch"},
    {485, opEXP, Form::elementary, "Exp"},      {486, opERF, Form::erf, "Erf"},
    {487, opGAMMA, Form::elementary, "Gamma"},  {488, opGAMMALN, Form::elementary, "GammaLn"},
    {489, opBESSJ, Form::bessel, "BessJ"},      {490, opBESSY, Form::bessel, "BessY"},
    {491, opBESSI, Form::bessel, "BessI"},      {492, opBESSK, Form::bessel, "BessK"},
    {493, opRAND, Form::elementary, "Rand"},
};

template <int I>
void callAction(cParser& p, cValueCell* rhs) {
    static_assert(I >= 0, "the rule has a row in the calls table");
    const Call& c = calls[I];
    emit(p, c.opcode, 0);
    const cExprDesc& a = arg(rhs, 0);
    switch (c.form) {
    case Form::erf:
        if (p.finalPass) checkErfArgument(p, a);
        [[fallthrough]];
    case Form::elementary: {
        cExprDesc d = derived(a);
        if (d.type < typeNumeric) d.type = typeNumeric;
        p.stacks.reducedValue.desc = d;
        break;
    }
    case Form::atan2: {
        const cExprDesc& b = arg(rhs, 1);
        if (p.finalPass) p.checkOperationDims(a, b, 0);
        cExprDesc d = p.arithmeticResult(a, b, 0);
        if (d.type < typeNumeric) d.type = typeNumeric;
        d.aux = 0;
        d.slot = -1;
        p.stacks.reducedValue.desc = d;
        break;
    }
    case Form::bessel: {
        const cExprDesc& x = arg(rhs, 1);
        if (p.finalPass) checkBesselArguments(p, c.name, a, x);
        p.stacks.reducedValue.desc = fresh(typeNumeric, x.rank);
        break;
    }
    }
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinFunction(rule, ...) {rule, __VA_ARGS__<rowOfRule(calls, rule)>},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinFunction
};

}  // namespace

cRuleActionGroup builtinFunctionActions() { return makeActionGroup(entries); }
