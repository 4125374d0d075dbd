// Grammar actions of the matrix, string, file-query, dialog and clock built-ins: TRANSPOSE, DET,
// INV, TRACE, IDENT, LINSOL, LINSOLSVD, SVD, PACKCOMPLEX and UNPACKCOMPLEX (function forms), the
// string functions, SIZE, POS, EOF, EXISTS, __HFDI, the answering message boxes, ODD, EVEN,
// BITMAP, MENU, FOPENDLG, FSAVEDLG, CLOCK and TIME. One table row per production.
#include <array>
#include <iterator>
#include <utility>

#include "compiler/builtinCallPattern.h"
#include "compiler/builtinChecks.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

using namespace builtinCall;

enum class Check {
    none, matrix, scalar, linSol, linSolSvd, svd, pack, unpack, hfdi, message, odd, even, menu, fileOpen, fileSave
};
enum class Result {
    same,         // derived from argument 1
    fromLast,     // derived from argument 2 (the right-hand side of a system)
    typed,        // derived from argument 1, type replaced
    scalarOfArg,  // fresh scalar of argument 1's type
    fresh,        // fresh of a fixed type and rank
};

struct Call {
    int rule;
    int opcode;
    int operand;
    int arguments;
    Check check;
    Result result;
    int type;  // the result type of `typed` and `fresh`
    int rank;  // the result rank of `fresh`
    const char* name;
};

constexpr Call calls[] = {
    {527, opTRANSPOSE, 0, 1, Check::none, Result::same, typeUnknown, 0, "Transpose"},
    {528, opDET, 0, 1, Check::matrix, Result::scalarOfArg, typeUnknown, 0, "Det"},
    {529, opINV, 0, 1, Check::matrix, Result::same, typeUnknown, 0, "Inv"},
    {530, opTRACE, 0, 1, Check::matrix, Result::scalarOfArg, typeUnknown, 0, "Trace"},
    {531, opIDENT, 0, 1, Check::scalar, Result::fresh, typeNumeric, 2, "Ident"},
    {532, opLINSOL, 0, 2, Check::linSol, Result::fromLast, typeUnknown, 0, "LinSol"},
    {533, opLINSOLSVD, 0, 2, Check::linSolSvd, Result::fromLast, typeUnknown, 0, "LinSolSvd"},
    {534, opSVD, 0, 1, Check::svd, Result::same, typeUnknown, 0, "Svd"},
    {535, opPACKCOMPLEX, 0, 1, Check::pack, Result::typed, typeNumeric, 0, "PackComplex"},
    {536, opUNPACKCOMPLEX, 0, 1, Check::unpack, Result::typed, typeComplex, 0, "UnPackComplex"},
    {537, opSTRLEN, 0, 1, Check::none, Result::typed, typeInteger, 0, "StrLen"},
    {538, opSTRUPPER, 0, 1, Check::none, Result::same, typeUnknown, 0, "StrUpper"},
    {539, opSTRLOWER, 0, 1, Check::none, Result::same, typeUnknown, 0, "StrLower"},
    {540, opSTRPOS, 0, 2, Check::none, Result::typed, typeInteger, 0, "StrPos"},
    {541, opSTRSUB, 0, 2, Check::none, Result::same, typeUnknown, 0, "StrSub"},
    {542, opSTRSUB, 1, 3, Check::none, Result::same, typeUnknown, 0, "StrSub"},
    {543, opSTRTONUM, 0, 1, Check::none, Result::typed, typeInteger, 0, "StrToNum"},
    {544, opNUMTOSTR, 0, 1, Check::none, Result::typed, typeString, 0, "NumToStr"},
    {550, opHFDI, 0, 7, Check::hfdi, Result::typed, typeComplex, 0, "HFDI"},
    {551, opYNMESSAGE, 1, 2, Check::message, Result::fresh, typeInteger, 0, "YNMessage"},
    {552, opYNCMESSAGE, 1, 2, Check::message, Result::fresh, typeInteger, 0, "YNCMessage"},
    {553, opOCMESSAGE, 1, 2, Check::message, Result::fresh, typeInteger, 0, "OCMessage"},
    {554, opODD, 0, 1, Check::odd, Result::typed, typeBool, 0, "Odd"},
    {555, opEVEN, 0, 1, Check::even, Result::typed, typeBool, 0, "Even"},
    {556, opBITMAP, 0, 1, Check::scalar, Result::fresh, typeNumeric, 2, "Bitmap"},
    {557, opMENU, 0, 3, Check::menu, Result::fresh, typeInteger, 0, "Menu"},
    {558, opFOPENDLG, 0, 3, Check::fileOpen, Result::fresh, typeString, 0, "FileOpen"},
    {559, opFSAVEDLG, 0, 3, Check::fileSave, Result::fresh, typeString, 0, "FileSaveAs"},
    {560, opCLOCK, 0, 0, Check::none, Result::fresh, typeInteger, 0, "Clock"},
    {561, opTIME, 0, 0, Check::none, Result::fresh, typeString, 0, "Time"},
};

void runCheck(cParser& p, const Call& c, const cValueCell* rhs) {
    switch (c.check) {
    case Check::none: break;
    case Check::matrix: checkMatrixArgument(p, c.name, arg(rhs, 0)); break;
    case Check::scalar: p.checkScalar(arg(rhs, 0).rank); break;
    case Check::linSol: checkLinSolArguments(p, arg(rhs, 0), arg(rhs, 1)); break;
    case Check::linSolSvd: checkLinSolSvdArguments(p, arg(rhs, 0), arg(rhs, 1)); break;
    case Check::svd: checkSvdArgument(p, arg(rhs, 0)); break;
    case Check::pack: checkPackComplexArguments(p, arg(rhs, 0), nullptr); break;
    case Check::unpack: checkUnpackComplexArguments(p, arg(rhs, 0), nullptr); break;
    case Check::hfdi: {
        cExprDesc args[7];
        for (int k = 0; k < 7; ++k) args[k] = arg(rhs, k);
        checkHfdiArguments(p, args);
        break;
    }
    case Check::message: checkMessageArguments(p, arg(rhs, 0), arg(rhs, 1)); break;
    case Check::odd: checkOddArgument(p, arg(rhs, 0)); break;
    case Check::even: checkEvenArgument(p, arg(rhs, 0)); break;
    case Check::menu: checkMenuArguments(p, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2)); break;
    case Check::fileOpen: checkFileOpenArguments(p, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2)); break;
    case Check::fileSave: checkFileSaveAsArguments(p, arg(rhs, 0), arg(rhs, 1), arg(rhs, 2)); break;
    }
}

cExprDesc result(const Call& c, const cValueCell* rhs) {
    switch (c.result) {
    case Result::same: return derived(arg(rhs, 0));
    case Result::fromLast: return derived(arg(rhs, 1));
    case Result::typed: {
        cExprDesc d = derived(arg(rhs, 0));
        d.type = int8_t(c.type);
        return d;
    }
    case Result::scalarOfArg: return fresh(arg(rhs, 0).type, 0);
    case Result::fresh: break;
    }
    return fresh(c.type, c.rank);
}

template <int I>
void callAction(cParser& p, cValueCell* rhs) {
    static_assert(I >= 0, "the rule has a row in the calls table");
    const Call& c = calls[I];
    emit(p, c.opcode, c.operand);
    if (p.finalPass) runCheck(p, c, rhs);
    p.stacks.reducedValue.desc = result(c, rhs);
}

// SIZE, POS, EOF, EXISTS '(' fileRef closeParen: the file variable travels in the operand, so
// the query pushes only its result.
template <int Opcode, int Type>
void fileQuery(cParser& p, cValueCell* rhs) {
    cSymbol*& file = rhs[2].symbol;
    if (p.firstPass) {
        p.markUsed(file);
        p.emitSymbolOp(Opcode, file);
    }
    if (p.finalPass) p.warnUsedBeforeDefined(file);
    p.stacks.reducedValue.desc = fresh(Type, 0);
}

// EOF '(' INPUT closeParen: the end of the program's input source.
void inputAtEnd(cParser& p, cValueCell*) {
    emit(p, opFILE_EOF, -1);
    p.stacks.reducedValue.desc = fresh(typeBool, 0);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinMisc(rule, ...) {rule, __VA_ARGS__<rowOfRule(calls, rule)>},
#define CAV_ACTION_builtinFileQuery(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinMisc
#undef CAV_ACTION_builtinFileQuery
};

}  // namespace

cRuleActionGroup builtinMiscActions() { return makeActionGroup(entries); }
