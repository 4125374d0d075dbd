// PRINT, PRINTLN, PRINTPG and the WRITE statements. The items' code is already in place when the
// statement is reduced; the statement appends its own opcode with the item count.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

// The mode travels as the operand of one shared write opcode, so WRITE and its tab and line forms
// differ in nothing else when code is emitted.
enum { writeMode = 0, writeTabMode = 1, writeLineMode = 2 };

void print(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPrint(p, rhs[1].count);
}
void printLine(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPrintLine(p, rhs[1].count);
}
void printPage(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPrintPage(p, rhs[1].count);
}

// Here rhs[1] holds the file and rhs[2] the item count. The count is emitted ahead of the write,
// and both must stay in that order in the code.
void writeItems(cParser& p, cValueCell* rhs, int mode) {
    cSymbol*& file = rhs[1].symbol;
    if (p.firstPass) {
        p.markUsed(file);
        emitItemCount(p, rhs[2].count);
        emitWriteFile(p, file, mode);
    }
    if (p.finalPass) {
        p.warnUsedBeforeDefined(file);
        // Only the plain mode 0 asks for this check; the tab and line forms skip it.
        if (mode == writeMode) p.checkFileVariable(file);
    }
}
void write(cParser& p, cValueCell* rhs) { writeItems(p, rhs, writeMode); }
void writeTab(cParser& p, cValueCell* rhs) { writeItems(p, rhs, writeTabMode); }
void writeLine(cParser& p, cValueCell* rhs) { writeItems(p, rhs, writeLineMode); }

// The list rules count items in the cell's count field: three items give 1, 2, 3, and the
// statement reads the total.
void noItems(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 0; }
void firstItem(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void nextItem(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_print(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_print
};

}  // namespace

cRuleActionGroup printActions() { return makeActionGroup(entries); }
