// Grammar actions of the DFUNC, SDFUNC and DVAR declarations, their C types, structure parameters
// and callback signatures. The records are made in the first pass; later passes only settle the
// types of variables that give callback array lengths. A C type travels up as its code in `count`.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

template <int Code>
void typeCode(cParser& p, cValueCell*) {
    p.stacks.reducedValue.count = Code;
}

void passType(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count; }

void aliasNone(cParser& p, cValueCell*) { p.stacks.reducedValue.symbol = nullptr; }
void aliasName(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.symbol = rhs[1].symbol; }

// dfuncDecl / sdfuncDecl / dvarDecl: the alias closes the declaration.
template <int AliasAt>
void closeDeclaration(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.setDllAlias(rhs[AliasAt].symbol);
}

// dfuncHead / sdfuncHead -> dllResultType NAME
template <int Access>
void functionHead(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.declareDllFunction(rhs[1].symbol, rhs[0].count, Access);
}

// dvarHead -> dllType NAME '(' ')'  (read access)
void variableReader(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.declareDllFunction(rhs[1].symbol, rhs[0].count, 3);
}

// dvarHead -> [VOID] NAME '(' dllType [NAME] ')'  (write access, one parameter by value)
template <int NameAt>
void variableWriter(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    p.declareDllFunction(rhs[NameAt].symbol, 0, 4);
    p.addDllParam(rhs[NameAt + 2].count, 0, 1, 0, 0);
}

// dvarHead -> '&' NAME '(' ')'  (the variable's address)
void variableAddress(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.declareDllFunction(rhs[1].symbol, 10, 3);
}

template <int Dims, int PassFlag>
void parameter(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.addDllParam(rhs[0].count, Dims, PassFlag, 0, 0);
}

void structBracket(cParser& p, cValueCell*) {
    if (p.firstPass) p.addDllParam(12, 0, 0, 0, 0);
}

// Structure fields; Count1At/Count2At/TildeAt index the rule's cells, -1 for none.
template <int Dims, int PassFlag, int Count1At = -1, int Count2At = -1, int TildeAt = -1>
void structField(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    int pass = TildeAt >= 0 ? rhs[TildeAt].count : PassFlag;
    p.addDllStructField(rhs[0].count, Dims, pass, Count1At >= 0 ? rhs[Count1At].symbol : nullptr,
                        Count2At >= 0 ? rhs[Count2At].symbol : nullptr);
}

// callbackMark / namedCallbackMark: the type-11 descriptor and the result entry. ResultAt is
// the dllResultType's cell relative to the (empty) mark.
template <int ResultAt>
void callbackStart(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    p.addDllParam(11, 0, 0, 0, 0);
    p.addCallbackEntry(rhs[ResultAt].count, 0, 0, 0, nullptr, nullptr);
}

void callbackBraces(cParser& p, cValueCell*) {
    if (p.firstPass) p.checkCallbackBraces();
}

template <int PassFlag>
void callbackBrace(cParser& p, cValueCell*) {
    if (p.firstPass) p.addCallbackEntry(12, 0, PassFlag, 0, nullptr, nullptr);
}

template <int PassFlag>
void callbackScalar(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.addCallbackEntry(rhs[0].count, 0, PassFlag, 0, nullptr, nullptr);
}

// A callback array: Form is the bound form; B1/B2 the cells of the bound tokens (-1: none);
// V1/V2 say which of them name program variables; TildeAt the tildeOpt cell.
template <int Dims, int Form, int B1, int B2, int TildeAt, bool V1 = false, bool V2 = false>
void callbackArray(cParser& p, cValueCell* rhs) {
    if (V1) p.callbackLengthVariable(rhs[B1].symbol, false);
    if (V2) p.callbackLengthVariable(rhs[B2].symbol, false);
    if (p.firstPass)
        p.addCallbackEntry(rhs[0].count, Dims, rhs[TildeAt].count, Form, rhs[B1].symbol, B2 >= 0 ? rhs[B2].symbol : nullptr);
    if (V1) p.callbackLengthVariable(rhs[B1].symbol, true);
    if (V2) p.callbackLengthVariable(rhs[B2].symbol, true);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_dll(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_dll
};

}  // namespace

cRuleActionGroup dllActions() { return makeActionGroup(entries); }
