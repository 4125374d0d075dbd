// Grammar actions of interpolation, fits, POLY and the transforms in function form: LINTERP,
// INTERP, FITLINE, FITCHEBY, FITPOLY, FITBASIS, POLY, SHIFFT, FFT, IFFT, FFTS and IFFTS.
// One table row per production.
#include <array>
#include <iterator>
#include <utility>

#include "compiler/builtinCallPattern.h"
#include "compiler/builtinChecks.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

using namespace builtinCall;

// Compiles calls of interpolation, fits, POLY and the Fourier transforms from a single table. Each
// grammar rule gets its own instance of callAction, bound at compile time to its table row. That
// instance emits the opcode, lets runCheck test the arguments in the final pass, and leaves the
// descriptor built by result for the enclosing expression. The form picks both the check and the
// source of the result.
enum class Form { interpolation, fitLine, fitOrdered, fitBasis, poly, transform };

struct Call {
    int rule;
    int opcode;
    int operand;
    int arguments;  // as written
    Form form;
    // Also true in rows with no optional argument, such as POLY and the transforms, because false
    // makes callAction push an empty value.
    bool longForm;  // a fit with its optional last argument written
    int type;       // transforms: the result type, 0 to keep the argument's
    const char* name;
};

// A function with an optional argument has two rows sharing an opcode, and FFTS and IFFTS share
// theirs with FFT and IFFT, differing only in operand 1.
constexpr Call calls[] = {
    {494, opLINTERP, 0, 3, Form::interpolation, true, typeUnknown, "Linterp"},
    {495, opINTERP, 0, 3, Form::interpolation, true, typeUnknown, "Interp"},
    {496, opFITLINE, 0, 2, Form::fitLine, false, typeUnknown, "Fitline"},
    {497, opFITLINE, 0, 3, Form::fitLine, true, typeUnknown, "Fitline"},
    {498, opFITCHEBY, 0, 3, Form::fitOrdered, false, typeUnknown, "FitCheby"},
    {499, opFITCHEBY, 0, 4, Form::fitOrdered, true, typeUnknown, "FitCheby"},
    {500, opFITPOLY, 0, 3, Form::fitOrdered, false, typeUnknown, "FitPoly"},
    {501, opFITPOLY, 0, 4, Form::fitOrdered, true, typeUnknown, "FitPoly"},
    {502, opFITBASIS, 0, 2, Form::fitBasis, false, typeUnknown, "FitBasis"},
    {503, opFITBASIS, 0, 3, Form::fitBasis, true, typeUnknown, "FitBasis"},
    {504, opPOLY, 0, 2, Form::poly, true, typeUnknown, "Poly"},
    {505, opSHIFFT, 0, 1, Form::transform, true, typeUnknown, "Shifft"},
    {506, opSHIFFT2, 0, 2, Form::transform, true, typeUnknown, "Shifft"},
    {507, opFFT, 0, 1, Form::transform, true, typeComplex, "FFT"},
    {508, opFFT2, 0, 2, Form::transform, true, typeComplex, "FFT"},
    {509, opIFFT, 0, 1, Form::transform, true, typeComplex, "IFFT"},
    {510, opIFFT2, 0, 2, Form::transform, true, typeComplex, "IFFT"},
    {511, opFFT, 1, 1, Form::transform, true, typeComplex, "FFTS"},
    {512, opFFT2, 1, 2, Form::transform, true, typeComplex, "FFTS"},
    {513, opIFFT, 1, 1, Form::transform, true, typeComplex, "IFFTS"},
    {514, opIFFT2, 1, 2, Form::transform, true, typeComplex, "IFFTS"},
};

void runCheck(cParser& p, const Call& c, const cValueCell* rhs) {
    // Null tells the fit checks that the optional argument was left out. Rule 497 has 3 arguments,
    // so its last is index 2; rule 496 passes null.
    const cExprDesc* last = c.longForm ? &arg(rhs, c.arguments - 1) : nullptr;
    switch (c.form) {
    case Form::interpolation: checkInterpolationArguments(p, c.name, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2)); break;
    case Form::fitLine: checkFitLineArguments(p, arg(rhs, 0), arg(rhs, 1), last); break;
    case Form::fitOrdered: checkFitArguments(p, c.name, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2), last); break;
    case Form::fitBasis: checkFitBasisArguments(p, arg(rhs, 0), arg(rhs, 1), last); break;
    case Form::poly: checkPolyArgument(p, arg(rhs, 0)); break;
    case Form::transform:
        if (c.arguments == 1) checkArrayArgument(p, c.name, arg(rhs, 0));
        else checkArrayAndScalarArguments(p, c.name, arg(rhs, 0), arg(rhs, 1));
        break;
    }
}

cExprDesc result(const Call& c, const cValueCell* rhs) {
    switch (c.form) {
    // Interpolation takes its type from the first argument but its rank from the third, so a
    // scalar there gives a scalar result.
    case Form::interpolation: return fresh(arg(rhs, 0).type, arg(rhs, 2).rank);
    case Form::fitLine: return derived(arg(rhs, 0));
    case Form::fitOrdered:
    case Form::fitBasis:
    case Form::poly: return derived(arg(rhs, 1));
    case Form::transform: break;
    }
    cExprDesc d = derived(arg(rhs, 0));
    // A type of 0 keeps the argument's own, as for SHIFFT; the FFT rows force Complex even on real
    // input.
    if (c.type) d.type = int8_t(c.type);
    return d;
}

template <int I>
void callAction(cParser& p, cValueCell* rhs) {
    // A rule listed for this group but absent from the table gives a negative index, which stops
    // the build here.
    static_assert(I >= 0, "the rule has a row in the calls table");
    const Call& c = calls[I];
    // An omitted last fit argument is an empty value, so the run time always finds the same count.
    if (!c.longForm) emit(p, opPUSH_NONE, 0);
    // Comes after the empty value, which has to take the last argument's place: rule 498 with 3
    // arguments then leaves 4 values, like rule 499.
    emit(p, c.opcode, c.operand);
    if (p.finalPass) runCheck(p, c, rhs);
    p.stacks.reducedValue.desc = result(c, rhs);
}

// The included rows name only the template; the macro adds the row index found from the rule
// number, so table rows may be reordered freely.
constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinFit(rule, ...) {rule, __VA_ARGS__<rowOfRule(calls, rule)>},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinFit
};

}  // namespace

cRuleActionGroup builtinFitActions() { return makeActionGroup(entries); }
