// Block literals: rows of values between BLOCK and ENDBLOCK make a rank-2 value, blocks of such
// blocks make ranks 3 to 8. Each row and each block carries its own count into its opcode; the
// literal's value cell holds its rank.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

void row(cParser& p, cValueCell* rhs) {
    int32_t n = rhs[0].count;
    if (p.firstPass) emitBlockRow(p, n);
    settleListType(p, n);
    p.stacks.reducedValue.count = n;
}

void countOne(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

void block(cParser& p, cValueCell* rhs) {
    int32_t c = rhs[2].count;
    if (p.firstPass) emitBlockLiteral(p, c);
    p.stacks.reducedValue.count = c;
}

template <int Rank>
void literalRank(cParser& p, cValueCell*) {
    p.stacks.reducedValue.count = Rank;
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_literal(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_literal
};

}  // namespace

cRuleActionGroup literalActions() { return makeActionGroup(entries); }
