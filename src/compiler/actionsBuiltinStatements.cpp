// Grammar actions of the built-in statements: RANDOMIZE, the in-place transforms, complex
// packing, string insertion and deletion, the message boxes, DIRECTORY and the DLL statement.
// A statement form leaves nothing on the value stack; its arguments' code comes first.
#include <cstring>

#include "compiler/builtinChecks.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"
#include "platform/cString.h"

namespace {

void emit(cParser& p, int opcode, int32_t operand = 0) {
    if (p.firstPass) p.emitOp(opcode, operand);
}

template <int Opcode>
void randomize(cParser& p, cValueCell*) {
    emit(p, Opcode);
}

struct Transform {
    const char* word;
    int opcode;
    int operand;
};

constexpr Transform shifft{"Shifft", opSHIFFT_STMT, 0}, shifft2{"Shifft", opSHIFFT2_STMT, 0};
constexpr Transform fft{"FFT", opFFT_STMT, 0}, fft2{"FFT", opFFT2_STMT, 0};
constexpr Transform ifft{"IFFT", opIFFT_STMT, 0}, ifft2{"IFFT", opIFFT2_STMT, 0};
constexpr Transform ffts{"FFTS", opFFT_STMT, 1}, ffts2{"FFTS", opFFT2_STMT, 1};
constexpr Transform iffts{"IFFTS", opIFFT_STMT, 1}, iffts2{"IFFTS", opIFFT2_STMT, 1};

// keyword '(' plainVariable closeParen; a String target gives the type error alone.
template <const Transform& T>
void transform(cParser& p, cValueCell* rhs) {
    emit(p, T.opcode, T.operand);
    if (p.finalPass && !p.checkOperandType(rhs[2].desc, typeInteger)) checkArrayArgument(p, T.word, rhs[2].desc);
}

// keyword '(' plainVariable ',' numExpr closeParen
template <const Transform& T>
void transformAlong(cParser& p, cValueCell* rhs) {
    emit(p, T.opcode, T.operand);
    if (p.finalPass && !p.checkOperandType(rhs[2].desc, typeInteger))
        checkArrayAndScalarArguments(p, T.word, rhs[2].desc, rhs[4].desc);
}

void packComplex(cParser& p, cValueCell* rhs) {
    emit(p, opPACKCOMPLEX, 1);
    if (p.finalPass) checkPackComplexArguments(p, rhs[2].desc, &rhs[4].desc);
}

void unpackComplex(cParser& p, cValueCell* rhs) {
    emit(p, opUNPACKCOMPLEX, 1);
    if (p.finalPass) checkUnpackComplexArguments(p, rhs[2].desc, &rhs[4].desc);
}

template <int Opcode, int Operand>
void stringEdit(cParser& p, cValueCell* rhs) {
    emit(p, Opcode, Operand);
    if (p.finalPass) p.checkOperandType(rhs[2].desc, typeString);
}

// keyword '(' title ',' text closeParen: operand 0 asks for no answer.
template <int Opcode>
void messageBox(cParser& p, cValueCell* rhs) {
    emit(p, Opcode, 0);
    if (p.finalPass) checkMessageArguments(p, rhs[2].desc, rhs[4].desc);
}

void directory(cParser& p, cValueCell* rhs) {
    emit(p, opDIRECTORY);
    if (p.finalPass) p.checkScalar(rhs[2].desc.rank);
}

// DLL [=] STRING: the path joins the DLL list; nothing is appended to the code.
void dllPath(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.declareDllPath(rhs[2].symbol);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_builtinStatement(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_builtinStatement
};

}  // namespace

cRuleActionGroup builtinStatementActions() { return makeActionGroup(entries); }
