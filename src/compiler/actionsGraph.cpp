// Grammar actions of GRAPH and TABLE. Every GRAPH item leaves four entries (abscissa, ordinate,
// third part, legend) and every TABLE item two (value, title); empty entries fill what the
// item leaves out, so the viewers always find fixed-size groups on the stack.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

void countFirst(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

template <int Empties>
void pushEmpties(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    for (int i = 0; i < Empties; ++i) emitters::emitPushEmpty(p);
}

void graph(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitGraph(p, rhs[1].count);
}

void table(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitters::emitTable(p, rhs[1].count);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_graph(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_graph
};

}  // namespace

cRuleActionGroup graphActions() { return makeActionGroup(entries); }
