// FILE and BINFILE declarations and the CLOSE, POS and DELETE statements, with the names that
// stand for a file (or, after READ and WRITE, for a file or a String variable).
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

constexpr int valueKind = 2;

void fileRef(cParser& p, cValueCell* rhs) {
    cSymbol*& s = rhs[0].symbol;
    bindName(p, s);
    p.setNameKind(s, valueKind);
    p.widenType(s, typeFile);
    if (p.finalPass) p.checkVariableType(s, typeFile);
    p.stacks.reducedValue.symbol = s;
}

void rwFileRef(cParser& p, cValueCell* rhs) {
    cSymbol*& s = rhs[0].symbol;
    bindName(p, s);
    p.setNameKind(s, valueKind);
    p.stacks.reducedValue.symbol = s;
}

void fileDeclaration(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitFileDeclaration(p, rhs[1].symbol);
    if (p.finalPass) p.noticeUnused(rhs[1].symbol);
}
void binFileDeclaration(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitBinFileDeclaration(p, rhs[1].symbol);
    if (p.finalPass) p.noticeUnused(rhs[1].symbol);
}

// CLOSE, POS and DELETE use the file variable.
void useFile(cParser& p, cSymbol*& file, void (*emit)(cParser&, const cSymbol*)) {
    if (p.firstPass) {
        p.markUsed(file);
        emit(p, file);
    }
    if (p.finalPass) p.warnUsedBeforeDefined(file);
}
void close(cParser& p, cValueCell* rhs) { useFile(p, rhs[1].symbol, emitClose); }
void deleteFile(cParser& p, cValueCell* rhs) { useFile(p, rhs[1].symbol, emitDelete); }
void posFile(cParser& p, cValueCell* rhs) {
    useFile(p, rhs[1].symbol, emitPosFile);
    if (p.finalPass) p.checkScalar(rhs[2].desc.rank);
}
void posInput(cParser& p, cValueCell* rhs) {
    if (p.firstPass) emitPosInput(p);
    if (p.finalPass && !p.checkScalar(rhs[2].desc.rank)) p.checkScalar(rhs[4].desc.rank);
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_file(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_file
};

}  // namespace

cRuleActionGroup fileActions() { return makeActionGroup(entries); }
