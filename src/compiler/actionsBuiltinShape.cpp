// Grammar actions of the shape queries, searches, reductions and element functions: DIM, LENGTH,
// MAX, MIN, INDEX (LOC), LOCMIN, LOCMAX, SORT, SUM, PRODUCT, MEAN, STDEV, VAR, ABS, ABS2, ARG,
// REAL, IMAG, CONJ, SIGN, ROUND, FLOOR, CEIL and TRUNC. One table row per production.
#include <array>
#include <iterator>
#include <utility>

#include "compiler/builtinCallPattern.h"
#include "compiler/builtinChecks.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

using namespace builtinCall;

// Serves all these productions from one table instead of one function per rule. During compilation
// rowOfRule turns the number of each rule in this group into a row index of calls, and that index
// becomes the template argument of callAction. When the rule is reduced, callAction emits the
// row's opcode and operand, lets runCheck test the arguments in the final pass only, and stores
// the descriptor worked out by result. The descriptor is set in every pass, so enclosing
// expressions find a type and rank each time.
enum class Check { none, loc, locPair, notArray, vectorOnly, secondScalar };
// The fresh kinds take their type from here and not from the argument; the derived kinds start
// from the first argument's descriptor and change at most its rank or its type.
enum class Result {
    integerScalar,   // fresh Integer scalar
    integerLength,   // fresh Integer, length rule on the first argument
    integerVector,   // fresh Integer vector
    scalar,          // derived, rank 0
    same,            // derived, unchanged
    reduction,       // derived: rank 0, with a second argument one dimension fewer
    numeric,         // derived, type Numeric
    integer,         // derived, type Integer
};

// The operand tells apart forms that share an opcode and is not an argument count: opSUM has 0 for
// one argument and 1 for two, but opINDEX has 0 for two and 1 for one. The count itself matters to
// Result::reduction.
struct Call {
    int rule;
    int opcode;
    int operand;
    int arguments;
    Check check;
    Result result;
    const char* name;  // display name in messages
};

constexpr Call calls[] = {
    {427, opDIM, 0, 1, Check::none, Result::integerScalar, "Dim"},
    {428, opLENGTH, 0, 1, Check::none, Result::integerLength, "Length"},
    {429, opMAX, 0, 1, Check::none, Result::scalar, "Max"},
    {430, opMIN, 0, 1, Check::none, Result::scalar, "Min"},
    {431, opINDEX, 0, 2, Check::locPair, Result::integerLength, "Loc"},
    {432, opINDEX, 1, 1, Check::loc, Result::integerVector, "Loc"},
    {433, opLOCMIN, 0, 1, Check::notArray, Result::integerLength, "LocMin"},
    {434, opLOCMAX, 0, 1, Check::notArray, Result::integerLength, "LocMax"},
    {435, opSORT, 0, 1, Check::vectorOnly, Result::same, "Sort"},
    {436, opSUM, 0, 1, Check::none, Result::reduction, "Sum"},
    {437, opSUM, 1, 2, Check::secondScalar, Result::reduction, "Sum"},
    {438, opPRODUCT, 0, 1, Check::none, Result::reduction, "Prod"},
    {439, opPRODUCT, 1, 2, Check::secondScalar, Result::reduction, "Prod"},
    {440, opMEAN, 0, 1, Check::none, Result::reduction, "Mean"},
    {441, opMEAN, 1, 2, Check::secondScalar, Result::reduction, "Mean"},
    {442, opSTDEV, 0, 1, Check::none, Result::reduction, "StDev"},
    {443, opSTDEV, 1, 2, Check::secondScalar, Result::reduction, "StDev"},
    {444, opVAR, 0, 1, Check::none, Result::reduction, "Var"},
    {445, opVAR, 1, 2, Check::secondScalar, Result::reduction, "Var"},
    {446, opABS, 0, 1, Check::none, Result::numeric, "Abs"},
    {447, opABS2, 0, 1, Check::none, Result::numeric, "Abs2"},
    {448, opARG, 0, 1, Check::none, Result::numeric, "Arg"},
    {449, opREAL, 0, 1, Check::none, Result::numeric, "Real"},
    {450, opIMAG, 0, 1, Check::none, Result::numeric, "Imag"},
    {451, opCONJ, 0, 1, Check::none, Result::same, "Conj"},
    {452, opSIGN, 0, 1, Check::none, Result::integer, "Sign"},
    {453, opROUND, 0, 1, Check::none, Result::integer, "Round"},
    {454, opROUND, 1, 2, Check::secondScalar, Result::integer, "Round"},
    {455, opFLOOR, 0, 1, Check::none, Result::integer, "Floor"},
    {456, opFLOOR, 1, 2, Check::secondScalar, Result::integer, "Floor"},
    {457, opCEIL, 0, 1, Check::none, Result::integer, "Ceil"},
    {458, opCEIL, 1, 2, Check::secondScalar, Result::integer, "Ceil"},
    {459, opTRUNC, 0, 1, Check::none, Result::integer, "Trunc"},
    {460, opTRUNC, 1, 2, Check::secondScalar, Result::integer, "Trunc"},
};

// The locPair and secondScalar checks read a second argument, so they may stand only in rows with
// two arguments.
void runCheck(cParser& p, const Call& c, const cValueCell* rhs) {
    const cExprDesc& a = arg(rhs, 0);
    switch (c.check) {
    case Check::none: break;
    case Check::loc: checkLocArgument(p, a); break;
    case Check::locPair: checkLocArguments(p, a, arg(rhs, 1)); break;
    case Check::notArray: checkLocMinMaxArgument(p, c.name, a); break;
    case Check::vectorOnly: p.checkRankAtMostOne(a.rank); break;
    case Check::secondScalar: p.checkSecondScalar(c.name, arg(rhs, 1).rank); break;
    }
}

cExprDesc result(const Call& c, const cValueCell* rhs) {
    const cExprDesc& a = arg(rhs, 0);
    cExprDesc d = derived(a);
    switch (c.result) {
    case Result::integerScalar: return fresh(typeInteger, 0);
    case Result::integerLength: return fresh(typeInteger, lengthRank(a.rank));
    case Result::integerVector: return fresh(typeInteger, 1);
    case Result::scalar: d.rank = 0; break;
    case Result::same: break;
    // With one argument the whole array collapses to a scalar, so rule 436 gives rank 0 for a
    // matrix. With two, as in rule 437, a matrix of rank 2 gives a vector of rank 1.
    case Result::reduction: d.rank = int8_t(c.arguments == 2 ? reducedRank(a.rank) : 0); break;
    case Result::numeric: d.type = typeNumeric; break;
    case Result::integer: d.type = typeInteger; break;
    }
    return d;
}

template <int I>
void callAction(cParser& p, cValueCell* rhs) {
    // A negative index stops the build here, before it could be used to read outside the table.
    static_assert(I >= 0, "the rule has a row in the calls table");
    const Call& c = calls[I];
    // Code and descriptor do not depend on the outcome of the check, so a rejected argument still
    // leaves a result for the enclosing rule.
    emit(p, c.opcode, c.operand);
    if (p.finalPass) runCheck(p, c, rhs);
    p.stacks.reducedValue.desc = result(c, rhs);
}

// The list supplies the template's name and the macro appends the row, so a rule listed for this
// group also needs a row in calls.
constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinShape(rule, ...) {rule, __VA_ARGS__<rowOfRule(calls, rule)>},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinShape
};

}  // namespace

cRuleActionGroup builtinShapeActions() { return makeActionGroup(entries); }
