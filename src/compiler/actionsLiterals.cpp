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
    p.reducedValue.count = n;
}

void countOne(cParser& p, cValueCell*) { p.reducedValue.count = 1; }
void countMore(cParser& p, cValueCell* rhs) { p.reducedValue.count = rhs[0].count + 1; }

void block(cParser& p, cValueCell* rhs) {
    int32_t c = rhs[2].count;
    if (p.firstPass) emitBlockLiteral(p, c);
    p.reducedValue.count = c;
}

template <int Rank>
void literalRank(cParser& p, cValueCell*) {
    p.reducedValue.count = Rank;
}

constexpr cRuleActionEntry entries[] = {
    {226, literalRank<2>},  // blockLiteral -> blockLiteral1 (rows)
    {227, literalRank<3>},  {228, literalRank<4>}, {229, literalRank<5>},
    {230, literalRank<6>},  {231, literalRank<7>}, {232, literalRank<8>},
    {235, row},             // literalRow -> valueList
    {236, block},           // blockLiteral1 -> BLOCK literalNewlineOpt literalRows literalNewlineOpt ENDBLOCK
    {237, block},  {238, block},  {239, block},  {240, block},  {241, block},  {242, block},
    {243, countOne},   // literalRows -> literalRow
    {244, countMore},  // literalRows -> literalRows newline literalRow
    // literalListK -> blockLiteral(K-1) | literalListK newline blockLiteral(K-1)
    {246, countOne}, {247, countMore}, {249, countOne}, {250, countMore},
    {252, countOne}, {253, countMore}, {255, countOne}, {256, countMore},
    {258, countOne}, {259, countMore}, {261, countOne}, {262, countMore},
};

}  // namespace

cRuleActionGroup literalActions() { return makeActionGroup(entries); }
