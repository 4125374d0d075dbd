// Grammar actions of the output settings, COMMON, CLEAR, FREE and the run-control statements.
// All code is appended in the first pass; COMMON appends none and is checked in the final pass.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

template <int Opcode>
void plain(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitOp(Opcode, 0);
}

void outWidth(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitOutputWidth(p, rhs[1].symbol);
}
void outPrecision(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitOutputPrecision(p, rhs[1].symbol);
}
void outZero(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitOutputZero(p, rhs[1].symbol);
}

// OUTFORMAT NAME | OUTFORMAT '-' NAME: a word outside the table is reported and gives 0.
template <int NameAt, int Sign>
void outFormat(cParser& p, cValueCell* rhs) {
    if (!p.firstPass) return;
    const cSymbol* word = rhs[NameAt].symbol;
    if (!word || !word->name) {
        p.internalError();
        return;
    }
    p.emitOp(opOUT_FORMAT, int16_t(Sign * p.outFormatFlags(word->name)));
}

template <int NumberAt, int Sign>
void firstIndex(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitFirstIndex(p, rhs[NumberAt].symbol, Sign);
}

// commonName -> NAME
void commonName(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.declareCommon(rhs[0].symbol);
}

// commonStatement -> COMMON commonNames
void commonStatement(cParser& p, cValueCell*) {
    if (p.finalPass) p.commonInFunction();
}

void countFirst(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

// varName -> NAME: the variable is pushed for CLEAR or FREE.
void variableName(cParser& p, cValueCell* rhs) {
    cSymbol*& name = rhs[0].symbol;
    if (!p.firstPass) return;
    p.declareVariable(name, 0);
    p.markUsed(name);
    p.emitPushSymbol(name);
}

template <int Opcode>
void variableList(cParser& p, cValueCell* rhs) {
    if (p.firstPass) p.emitOp(Opcode, rhs[1].count);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_settings(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_settings
};

}  // namespace

cRuleActionGroup settingsActions() { return makeActionGroup(entries); }
