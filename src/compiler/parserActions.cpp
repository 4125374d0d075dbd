// The grammar actions' dispatch point. The driver has already set reducedValue to the first
// right-hand value; rules without an action keep it. The actions live in files named for what
// they build, each exposing one group; the groups are listed here once.
#include <array>

#include "compiler/parseTables.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

// ---- the groups of the action files (add one line per new file, in both lists)
cRuleActionGroup frontEndActions();
cRuleActionGroup expressionActions();
cRuleActionGroup comparisonActions();
cRuleActionGroup functionActions();
cRuleActionGroup formalActions();
cRuleActionGroup builtinStatementActions();
cRuleActionGroup programActions();
cRuleActionGroup operandActions();
cRuleActionGroup blockActions();
cRuleActionGroup arrayActions();
cRuleActionGroup printActions();
cRuleActionGroup callActions();
cRuleActionGroup rangeActions();
cRuleActionGroup literalActions();
cRuleActionGroup fileActions();
cRuleActionGroup ifActions();
cRuleActionGroup loopActions();
cRuleActionGroup jumpActions();
cRuleActionGroup caseActions();
cRuleActionGroup settingsActions();
cRuleActionGroup inputActions();
cRuleActionGroup graphActions();
cRuleActionGroup builtinShapeActions();
cRuleActionGroup builtinFunctionActions();
cRuleActionGroup builtinMiscActions();
cRuleActionGroup builtinFitActions();
cRuleActionGroup builtinCalculusActions();
cRuleActionGroup dllActions();

namespace {

using GroupFn = cRuleActionGroup (*)();
constexpr GroupFn groups[] = {
    frontEndActions,
    expressionActions,
    comparisonActions,
    functionActions,
    formalActions,
    builtinStatementActions,
    programActions,
    operandActions,
    blockActions,
    arrayActions,
    printActions,
    callActions,
    rangeActions,
    literalActions,
    fileActions,
    ifActions,
    loopActions,
    jumpActions,
    caseActions,
    settingsActions,
    inputActions,
    graphActions,
    builtinShapeActions,
    builtinFunctionActions,
    builtinMiscActions,
    builtinFitActions,
    builtinCalculusActions,
    dllActions,
};

struct ActionTable {
    std::array<cRuleAction, cParseTables::ruleCount> actions{};
    int duplicates = 0;
    ActionTable() {
        for (GroupFn g : groups) {
            cRuleActionGroup group = g();
            for (int i = 0; i < group.count; ++i) {
                const cRuleActionEntry& e = group.entries[i];
                if (e.rule <= 0 || e.rule >= cParseTables::ruleCount) {
                    ++duplicates;
                    continue;
                }
                if (actions[e.rule]) ++duplicates;
                actions[e.rule] = e.action;
            }
        }
    }
};

const ActionTable& table() {
    static const ActionTable t;
    return t;
}

// ---- the front end's own actions: statement counts and the end of error recovery
void statementListOne(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count; }
void statementListMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + rhs[2].count; }
void statementNone(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }
void statementOne(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
// The closing tokens end the quiet period after a syntax error.
void closingToken(cParser& p, cValueCell*) { p.stacks.recoveryCountdown = 0; }
void lineEnd(cParser& p, cValueCell*) {
    p.stacks.recoveryCountdown = 0;
    // A CONST declaration or a formula never spans a line end; one left open by a syntax
    // error must not change how the following lines scan.
    p.scanner.constDeclaring = 0;
    p.scanner.formulaOpen = 0;
}

constexpr cRuleActionEntry frontEntries[] = {
#define CAV_ACTION_frontEnd(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_frontEnd
};

}  // namespace

cRuleActionGroup frontEndActions() { return makeActionGroup(frontEntries); }

cRuleAction ruleAction(int rule) {
    if (rule <= 0 || rule >= cParseTables::ruleCount) return nullptr;
    return table().actions[rule];
}

int duplicateRuleActions() { return table().duplicates; }

void cParser::reduceAction(int rule, cValueCell* rhs) {
    if (cRuleAction action = ruleAction(rule)) action(*this, rhs);
}
