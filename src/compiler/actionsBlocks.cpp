// Statement lines and blocks (their line markers and statement counts) and CONST declarations.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

// A line that holds a statement closes the marker in front of its code and opens the next one.
void markLine(cParser& p, int32_t count) {
    if (p.firstPass && count > 0) emitLineMarker(p);
    p.stacks.reducedValue.count = count;
}

void topLine(cParser& p, cValueCell* rhs) { markLine(p, rhs[0].count); }
void labelledTopLine(cParser& p, cValueCell* rhs) { markLine(p, rhs[1].count); }

// The code an enclosing statement appends after its block belongs to no line.
void block(cParser& p, cValueCell* rhs) {
    int32_t count = rhs[1].count;
    if (p.firstPass && count > 0) setLineMarkerLine(p, -1);
    p.stacks.reducedValue.count = count;
}

void blockLinesOne(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count; }
void blockLinesMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + rhs[2].count; }
void blockLine(cParser& p, cValueCell* rhs) { markLine(p, rhs[0].count); }
void labelledBlockLine(cParser& p, cValueCell* rhs) { markLine(p, rhs[1].count); }

// Reduced as soon as CONST is shifted, so the scanner reads the following name as a plain name.
void constKeyword(cParser& p, cValueCell*) { p.scanner.constDeclaring = 1; }

void constLiteral(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        p.constInFunction();
        p.declareConstant(rhs[1].symbol, rhs[3].symbol);
    }
    p.scanner.constDeclaring = 0;
}

void constBoolean(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        p.constInFunction();
        p.declareBoolConstant(rhs[1].symbol, rhs[3].desc.aux);
    }
    p.scanner.constDeclaring = 0;
}

void booleanLiteral(cParser& p, int value) {
    p.stacks.reducedValue.desc = cExprDesc{};
    p.stacks.reducedValue.desc.kind = 1;
    p.stacks.reducedValue.desc.type = typeBool;
    p.stacks.reducedValue.desc.aux = int8_t(value);
}
void falseLiteral(cParser& p, cValueCell*) { booleanLiteral(p, 0); }
void trueLiteral(cParser& p, cValueCell*) { booleanLiteral(p, 1); }

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_block(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_block
};

}  // namespace

cRuleActionGroup blockActions() { return makeActionGroup(entries); }
