// Grammar actions of GRAPH and TABLE. Every GRAPH item leaves four entries (abscissa, ordinate,
// third part, legend) and every TABLE item two (value, title); empty entries fill what the
// item leaves out, so the viewers always find fixed-size groups on the stack.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

void countFirst(cParser& p, cValueCell*) { p.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.reducedValue.count = rhs[0].count + 1; }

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
    {333, graph},            // graphStatement -> GRAPH graphItems
    {334, countFirst},       // graphItems -> graphItem
    {335, countMore},        // graphItems -> graphItems ',' graphItem
    {336, pushEmpties<3>},   // graphItem -> numExpr
    {337, pushEmpties<2>},   // graphItem -> numExpr ':' numExpr
    {338, pushEmpties<1>},   // graphItem -> numExpr ':' graphFieldOpt ':' numExpr
    {340, pushEmpties<1>},   // graphFieldOpt -> nothing
    {342, table},            // tableStatement -> TABLE tableItems
    {343, countFirst},       // tableItems -> tableItem
    {344, countMore},        // tableItems -> tableItems ',' tableItem
    {345, pushEmpties<1>},   // tableItem -> expression
};

}  // namespace

cRuleActionGroup graphActions() { return makeActionGroup(entries); }
