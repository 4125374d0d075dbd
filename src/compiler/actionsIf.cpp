// Grammar actions of IF and WHERE. IF tests its condition once and jumps over the branch not
// taken; WHERE keeps its mask on the value stack under both branches, whose stores take their
// masked forms while the flags are set, and discards it at the end. Labels travel in the value
// cells (the IF's false-branch label in ifThenMark and ifPart, its end label in the ELSE token).
#include "compiler/controlLabels.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/tokens.h"

namespace {

using namespace controlLabels;

// ifStatement -> ifPart
void ifWithoutElse(cParser& p, cValueCell* rhs) {
    if (p.firstPass) label(p, rhs[0].count);
    p.scanner.pendingContinuation = 0;
}

// ifElseMark -> nothing   (rhs[-2] ifPart, rhs[-1] ELSE)
void ifElseMark(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        int32_t end = draw(p);
        rhs[-1].count = end;
        jump(p, end);
        label(p, rhs[-2].count);
    }
    p.scanner.pendingContinuation = 0;
}

// ifStatement -> ifPart ELSE ifElseMark ifBody
void ifWithElse(cParser& p, cValueCell* rhs) {
    if (p.firstPass) label(p, rhs[1].count);
}

// The open marker in front of the statement takes the line of its keyword.
void statementStartMark(cParser& p, cValueCell*) {
    if (p.firstPass) p.setLastLineMarker(0);
}

// ifThenMark -> nothing   (rhs[-2] condition)
void ifThenMark(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        int32_t falseBranch = draw(p);
        p.stacks.reducedValue.count = falseBranch;
        jumpIfFalse(p, falseBranch);
    }
    if (p.finalPass) p.checkScalar(rhs[-2].desc.rank);
}

// ifPart -> IF ifStartMark condition thenOpt ifThenMark ifBody
void ifPart(cParser& p, cValueCell* rhs) {
    p.stacks.reducedValue.count = rhs[4].count;
    p.scanner.pendingContinuation = tok::IF;
}

// A branch body starts with a line marker of its own.
void branchMark(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitLineMark();
}

void whereEnd(cParser& p) {
    p.emitter.whereActive = 0;
    p.emitter.elseWhereActive = 0;
    if (p.firstPass) p.emitOp(opDISCARD);
}

// whereStatement -> wherePart
void whereWithoutElse(cParser& p, cValueCell*) {
    whereEnd(p);
    p.scanner.pendingContinuation = 0;
}

// whereStatement -> wherePart ELSE whereElseMark whereBody
void whereWithElse(cParser& p, cValueCell*) { whereEnd(p); }

// whereElseMark -> nothing
void whereElseMark(cParser& p, cValueCell*) {
    p.emitter.elseWhereActive = 1;
    p.emitter.whereActive = 0;
    p.scanner.pendingContinuation = 0;
}

// whereCondMark -> nothing   (rhs[-1] the mask)
void whereCondMark(cParser& p, cValueCell* rhs) {
    p.emitter.whereActive = 1;
    p.emitter.elseWhereActive = 0;
    p.emitter.whereRank = rhs[-1].desc.rank;
}

// wherePart -> WHERE whereStartMark condition whereCondMark whereBody
void wherePart(cParser& p, cValueCell*) { p.scanner.pendingContinuation = tok::WHERE; }

// whereBlockLine -> whereStatementList: a line holding an assignment gets its own marker.
void whereBlockLine(cParser& p, cValueCell* rhs) {
    if (p.firstPass && rhs[0].count > 0) p.emitLineMark();
}

void countOne(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count; }
void countSum(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + rhs[2].count; }
void countNone(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }
void countSingle(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_if(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_if
};

}  // namespace

cRuleActionGroup ifActions() { return makeActionGroup(entries); }
