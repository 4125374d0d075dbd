// Actions of the program's top-level rules. Between two top-level lines no value cell that an
// action reads still holds a name record (the lookahead is a line end or the end), so the
// records that bindings replaced and the scanned names no action bound are freed there rather
// than piling up until the end of the pass: binding a name takes it off the scanned list, and
// a list as long as the whole program made that quadratic.
#include "compiler/parser.h"
#include "compiler/ruleActions.h"

namespace {

void topLineDone(cParser& p, cValueCell*) {
    p.symbols.retiredNames.clear();
    p.scanner.scannedNames.clear();
}

constexpr cRuleActionEntry programEntries[] = {
#define CAV_ACTION_program(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_program
};

}  // namespace

cRuleActionGroup programActions() { return makeActionGroup(programEntries); }
