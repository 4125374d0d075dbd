// Grammar actions by rule number. The grammar binds each rule's action by name ("=> group
// action"); the table generator lists the bindings, and each action file takes its group's lines
// into its entries, so a binding that names no action of the file does not compile.
// parserActions.cpp names the groups once and builds the table the parser dispatches through.
#pragma once

class cParser;
struct cValueCell;

// rhs points at the value cells of the rule's right-hand symbols; the action writes
// parser.reducedValue, which starts as rhs[0].
using cRuleAction = void (*)(cParser& parser, cValueCell* rhs);

struct cRuleActionEntry {
    int rule;
    cRuleAction action;
};

struct cRuleActionGroup {
    const cRuleActionEntry* entries;
    int count;
};

template <int N>
constexpr cRuleActionGroup makeActionGroup(const cRuleActionEntry (&entries)[N]) {
    return cRuleActionGroup{entries, N};
}

// The action registered for a rule; null when the rule has none.
cRuleAction ruleAction(int rule);
// Rules registered by more than one group (a wiring fault; 0 when all is well) — for tests.
int duplicateRuleActions();
