// Grammar actions of numeric, string and Boolean expressions: literals and named constants, the
// arithmetic, outer, string and logical operators, and the operand forms that check a value's
// type. Each operator appends exactly one operation after both operands' code (first pass only);
// the descriptor passed up is worked out in every pass so that later passes see settled types;
// diagnostics come from the final pass alone.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "interp/opcodes.h"

namespace {

constexpr int elementWise = 0;
constexpr int product = '*';
constexpr int outer = 'o';

cExprDesc literal(int type) {
    cExprDesc d;
    d.kind = 1;
    d.type = int8_t(type);
    d.rank = 0;
    return d;
}

void emit(cParser& p, int opcode, int32_t operand = 0) {
    if (p.firstPass) p.emitOp(opcode, operand);
}

// ---- operand forms: a value used where a number, a string or a condition is expected

// numExpr, strExpr, condition -> variableRef
template <int Type>
void variableOperand(cParser& p, cValueCell* rhs) {
    if (p.finalPass) p.checkOperandType(rhs[0].desc, Type);
}

// numExpr, strExpr, condition -> callValue: a call without result is reported once, alone.
template <int Type>
void callOperand(cParser& p, cValueCell* rhs) {
    if (p.finalPass && !p.checkHasResult(rhs[0].desc)) p.checkOperandType(rhs[0].desc, Type);
    p.reducedValue.desc.aux = 0;
}

// comparand -> callValue
void callComparand(cParser& p, cValueCell* rhs) {
    if (p.finalPass) p.checkHasResult(rhs[0].desc);
    p.reducedValue.desc.aux = 0;
}

// ---- constants and literals

template <int Opcode>
void namedConstant(cParser& p, cValueCell*) {
    emit(p, Opcode);
    p.reducedValue.desc = literal(5);
}

// The token's value is the constant-pool record of the literal (or of a CONST name).
template <int Type>
void numberLiteral(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitPushSymbol(rhs[0].symbol);
    p.reducedValue.desc = literal(Type);
}

void stringLiteral(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitPushSymbol(rhs[0].symbol);
    p.reducedValue.desc = literal(2);
}

template <int Opcode>
void boolLiteral(cParser& p, cValueCell*) {
    emit(p, Opcode);
    p.reducedValue.desc = literal(3);
}

// ---- operators

// numExpr op numExpr, numeric and outer operators.
template <int Opcode, int Class>
void arithmetic(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    if (p.finalPass) p.checkOperationDims(rhs[0].desc, rhs[2].desc, Class);
    p.reducedValue.desc = p.arithmeticResult(rhs[0].desc, rhs[2].desc, Class);
    p.reducedValue.desc.aux = 0;
    p.reducedValue.desc.slot = -1;
}

// Unary '-' and NOT: one operation, the operand's descriptor passes up.
template <int Opcode>
void unary(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    p.reducedValue.desc = rhs[1].desc;
}

// numExpr '!'
void factorial(cParser& p, cValueCell* rhs) {
    emit(p, opFACTORIAL);
    p.reducedValue.desc = rhs[0].desc;
}

// Unary '+': nothing to do but pass the operand up.
void unaryPlus(cParser& p, cValueCell* rhs) { p.reducedValue.desc = rhs[1].desc; }

// '(' inner closeParen: the inner value passes up.
void parenthesised(cParser& p, cValueCell* rhs) { p.reducedValue.desc = rhs[1].desc; }

void concatenation(cParser& p, cValueCell* rhs) {
    emit(p, opCONCAT);
    p.reducedValue.desc = p.concatResult(rhs[0].desc, rhs[2].desc);
}

template <int Opcode>
void logical(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    if (p.finalPass) p.checkOperationDims(rhs[0].desc, rhs[2].desc, elementWise);
    p.reducedValue.desc = rhs[0].desc;
}

void membership(cParser& p, cValueCell* rhs) {
    emit(p, opIN);
    if (p.finalPass) {
        p.checkInTypes(rhs[0].desc, rhs[2].desc);
        p.checkScalar(rhs[0].desc.rank);
    }
    cExprDesc d;
    d.kind = 2;
    d.type = typeBool;
    d.rank = 0;
    d.aux = 0;
    p.reducedValue.desc = d;
}

constexpr cRuleActionEntry entries[] = {
    {595, variableOperand<4>},  // numExpr -> variableRef
    {596, callOperand<4>},      // numExpr -> callValue
    {599, namedConstant<opPUSH_PI>},
    {600, namedConstant<opPUSH_E>},
    {601, namedConstant<opPUSH_MAXNUM>},
    {602, namedConstant<opPUSH_ERRVAL>},
    {604, numberLiteral<5>},  // REALNUM
    {605, numberLiteral<6>},  // IMAGNUM
    {606, numberLiteral<4>},  // INTNUM
    {607, arithmetic<opADD, elementWise>},
    {608, arithmetic<opSUB, elementWise>},
    {609, arithmetic<opMUL, product>},
    {610, arithmetic<opDIV, elementWise>},
    {611, arithmetic<opMOD, elementWise>},
    {612, arithmetic<opPOW, elementWise>},
    {613, arithmetic<opOUTER_ADD, outer>},
    {614, arithmetic<opOUTER_SUB, outer>},
    {615, arithmetic<opOUTER_MUL, outer>},
    {616, arithmetic<opOUTER_DIV, outer>},
    {617, arithmetic<opOUTER_POW, outer>},
    {618, factorial},
    {619, unary<opNEGATE>},
    {620, unaryPlus},
    {621, parenthesised},  // '(' rangeExpr closeParen
    {622, parenthesised},  // '(' numValue closeParen
    {623, variableOperand<2>},  // strExpr -> variableRef
    {624, callOperand<2>},      // strExpr -> callValue
    {627, stringLiteral},
    {628, concatenation},
    {629, parenthesised},
    {630, variableOperand<3>},  // condition -> variableRef
    {631, callOperand<3>},      // condition -> callValue
    {644, membership},
    {645, logical<opAND>},
    {646, logical<opXOR>},
    {647, logical<opOR>},
    {648, unary<opNOT>},
    {649, parenthesised},
    {650, boolLiteral<opPUSH_TRUE>},
    {651, boolLiteral<opPUSH_FALSE>},
    {657, callComparand},  // comparand -> callValue
};

}  // namespace

cRuleActionGroup expressionActions() { return makeActionGroup(entries); }
