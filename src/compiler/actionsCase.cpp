// Grammar actions of the two CASE forms. Their labels live on caseEndLabels (one end label per
// open CASE) and caseArmLabels (the next-arm label, and for a CASE on a value the arm-body label
// above it), so CASE statements nest. The selector of a CASE on a value stays on the value stack
// while its arms' values are compared and is discarded exactly once on every path.
#include "compiler/controlLabels.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

using namespace controlLabels;

void startMark(cParser& p, cValueCell*) {
    if (p.firstPass) p.setLastLineMarker(0);
}

// An arm's marker names the arm's own line, also when its body is a block below it.
void armLineMarker(cParser& p) {
    p.emitLineMark();
    p.setLastLineMarker(0);
}

// ---- CASE with conditions

// condCaseStatement -> condCaseHead condCaseBranches [condCaseElse] ENDBLOCK
void conditionCaseEnd(cParser& p, cValueCell*) {
    if (p.firstPass) label(p, p.semantic.caseEndLabels.pop());
}

// condCaseHead -> CASE condCaseStartMark newline BLOCK
void conditionCaseHead(cParser& p, cValueCell*) {
    if (p.firstPass) push(p, p.semantic.caseEndLabels, draw(p));
}

// condBranchMark -> nothing: a false condition goes on with the next arm.
void conditionArmMark(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    int32_t nextArm = draw(p);
    push(p, p.semantic.caseArmLabels, nextArm);
    jumpIfFalse(p, nextArm);
    armLineMarker(p);
}

// condCaseBranch -> condition colonOpt condBranchMark caseBranchBody
void conditionArm(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    jump(p, p.semantic.caseEndLabels.peek());
    label(p, p.semantic.caseArmLabels.pop());
}

void elseMark(cParser& p, cValueCell*) {
    if (p.firstPass) armLineMarker(p);
}

// ---- CASE on a value

// valueCaseStatement -> valueCaseHead valueCaseBranches ENDBLOCK: no arm ran.
void valueCaseEnd(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    p.emitOp(opDISCARD);
    label(p, p.semantic.caseEndLabels.pop());
    p.semantic.caseArmLabels.pop(2);
}

// valueCaseStatement -> valueCaseHead valueCaseBranches valueCaseElse ENDBLOCK
void valueCaseElseEnd(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    label(p, p.semantic.caseEndLabels.pop());
    p.semantic.caseArmLabels.pop(2);
}

// Each arm gets a next-arm label and, above it, an arm-body label.
void pushArmPair(cParser& p) {
    push(p, p.semantic.caseArmLabels, draw(p));
    push(p, p.semantic.caseArmLabels, draw(p));
}

// valueCaseHead -> CASE valueCaseStartMark expression newline BLOCK
void valueCaseHead(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    push(p, p.semantic.caseEndLabels, draw(p));
    pushArmPair(p);
}

// caseValue -> expression: equal to the selector, run the arm's body.
void caseValue(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    p.emitOp(opCASE_VALUE);
    jumpIfTrue(p, p.semantic.caseArmLabels.peek());
}

// valueBranchMark -> nothing
void valueArmMark(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    int32_t body = p.semantic.caseArmLabels.pop();
    jump(p, p.semantic.caseArmLabels.peek());
    label(p, body);
    p.emitOp(opDISCARD);
    armLineMarker(p);
}

// valueCaseBranch -> caseValues colonOpt valueBranchMark caseBranchBody
void valueArm(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    jump(p, p.semantic.caseEndLabels.peek());
    label(p, p.semantic.caseArmLabels.pop());
    pushArmPair(p);
}

// valueElseMark -> nothing
void valueElseMark(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    p.emitOp(opDISCARD);
    armLineMarker(p);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_case(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_case
};

}  // namespace

cRuleActionGroup caseActions() { return makeActionGroup(entries); }
