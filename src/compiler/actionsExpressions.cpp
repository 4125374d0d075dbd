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
    p.stacks.reducedValue.desc.aux = 0;
}

// comparand -> callValue
void callComparand(cParser& p, cValueCell* rhs) {
    if (p.finalPass) p.checkHasResult(rhs[0].desc);
    p.stacks.reducedValue.desc.aux = 0;
}

// ---- constants and literals

template <int Opcode>
void namedConstant(cParser& p, cValueCell*) {
    emit(p, Opcode);
    p.stacks.reducedValue.desc = literal(typeNumeric);
}

// The token's value is the constant-pool record of the literal (or of a CONST name).
template <int Type>
void numberLiteral(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitPushSymbol(rhs[0].symbol);
    p.stacks.reducedValue.desc = literal(Type);
}

void stringLiteral(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitPushSymbol(rhs[0].symbol);
    p.stacks.reducedValue.desc = literal(typeString);
}

template <int Opcode>
void boolLiteral(cParser& p, cValueCell*) {
    emit(p, Opcode);
    p.stacks.reducedValue.desc = literal(typeBool);
}

// ---- operators

// numExpr op numExpr, numeric and outer operators.
template <int Opcode, int Class>
void arithmetic(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    if (p.finalPass) p.checkOperationDims(rhs[0].desc, rhs[2].desc, Class);
    p.stacks.reducedValue.desc = p.arithmeticResult(rhs[0].desc, rhs[2].desc, Class);
    p.stacks.reducedValue.desc.aux = 0;
    p.stacks.reducedValue.desc.slot = -1;
}

// Unary '-' and NOT: one operation, the operand's descriptor passes up.
template <int Opcode>
void unary(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    p.stacks.reducedValue.desc = rhs[1].desc;
}

// numExpr '!'
void factorial(cParser& p, cValueCell* rhs) {
    emit(p, opFACTORIAL);
    p.stacks.reducedValue.desc = rhs[0].desc;
}

// Unary '+': nothing to do but pass the operand up.
void unaryPlus(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.desc = rhs[1].desc; }

// '(' inner closeParen: the inner value passes up.
void parenthesised(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.desc = rhs[1].desc; }

void concatenation(cParser& p, cValueCell* rhs) {
    emit(p, opCONCAT);
    p.stacks.reducedValue.desc = p.concatResult(rhs[0].desc, rhs[2].desc);
}

template <int Opcode>
void logical(cParser& p, cValueCell* rhs) {
    emit(p, Opcode);
    if (p.finalPass) p.checkOperationDims(rhs[0].desc, rhs[2].desc, elementWise);
    p.stacks.reducedValue.desc = rhs[0].desc;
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
    p.stacks.reducedValue.desc = d;
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_expression(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_expression
};

}  // namespace

cRuleActionGroup expressionActions() { return makeActionGroup(entries); }
