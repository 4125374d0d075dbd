// Grammar actions of INPUT and of READ, READTAB and READLN from a file variable, a String
// variable or the program's input file. Each item pushes its target variable (INPUT items
// their prompt first); the statement then appends the opcode that reads into them.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

void countFirst(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

// inputItem -> NAME: the prompt is "Input " and the name as written.
void inputItem(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[0].symbol;
    bindName(p, name);
    if (p.firstPass) {
        p.markUsed(name);
        emitDefaultInputPrompt(p, name);
        p.emitPushSymbol(name);
    }
    if (p.finalPass) p.markDefined(name);
}

// inputItem -> strExpr NAME
void promptedInputItem(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[1].symbol;
    bindName(p, name);
    if (p.firstPass) {
        p.markUsed(name);
        p.emitPushSymbol(name);
    }
    if (p.finalPass) p.markDefined(name);
}

// readItem -> NAME: reads into a variable the text should have defined before.
void readItem(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[0].symbol;
    bindName(p, name);
    if (p.firstPass) p.emitPushSymbol(name);
    if (p.finalPass) p.warnUsedBeforeDefined(name);
    p.stacks.reducedValue.symbol = name;
}

void input(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitInput(p, rhs[1].count);
}

// READ rwFileRef readItems: the source may be a File or a String variable.
void readFrom(cParser& p, cValueCell* rhs) {
    cSymbol*& source = rhs[1].symbol;
    if (p.firstPass) {
        p.markUsed(source);
        emitItemCount(p, rhs[2].count);
        emitReadFile(p, source, 0);
    }
    if (p.finalPass) {
        p.warnUsedBeforeDefined(source);
        p.checkFileVariable(source);
    }
}

// READTAB fileRef readItems
void readTabFrom(cParser& p, cValueCell* rhs) {
    cSymbol*& file = rhs[1].symbol;
    if (p.firstPass) {
        p.markUsed(file);
        emitItemCount(p, rhs[2].count);
        emitReadFile(p, file, 1);
    }
    if (p.finalPass) p.warnUsedBeforeDefined(file);
}

// READLN fileRef [plainVariable]: without a target an empty entry stands in its place.
template <bool WithTarget>
void readLineFrom(cParser& p, cValueCell* rhs) {
    cSymbol*& file = rhs[1].symbol;
    if (p.firstPass) {
        if (!WithTarget) emitPushEmpty(p);
        p.markUsed(file);
        emitReadFile(p, file, 2);
    }
    if (p.finalPass) {
        p.warnUsedBeforeDefined(file);
        if (WithTarget) p.checkOperandType(rhs[2].desc, typeString);
    }
}

// READ INPUT readItems | READTAB INPUT readItems
template <int Mode>
void readInput(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    emitItemCount(p, rhs[2].count);
    emitReadInput(p, Mode);
}

// READLN INPUT [plainVariable]
template <bool WithTarget>
void readLineInput(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        if (!WithTarget) emitPushEmpty(p);
        emitReadInput(p, 2);
    }
    if (WithTarget && p.finalPass) p.checkOperandType(rhs[2].desc, typeString);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_input(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_input
};

}  // namespace

cRuleActionGroup inputActions() { return makeActionGroup(entries); }
