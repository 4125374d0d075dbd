// Actions of the program's top-level rules: between two top-level lines no value cell that an
// action reads still holds a name record, so the records that bindings replaced are freed there
// rather than piling up until the end of the pass.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

void topLineDone(cParser& p, cValueCell*) { p.retiredNames.clear(); }

constexpr cRuleActionEntry programEntries[] = {
    {1, topLineDone},  // program -> topLine
    {2, topLineDone},  // program -> program newline topLine
};

}  // namespace

cRuleActionGroup programActions() { return makeActionGroup(programEntries); }
