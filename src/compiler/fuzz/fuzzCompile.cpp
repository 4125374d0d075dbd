// libFuzzer target: any bytes as program text through the whole compile: every pass, the
// diagnostics, and the compiled module built from a clean compile and written out. For rules
// whose grammar action is not registered yet, a reduce observer binds names, defines functions
// and emits calls the way the actions do, so that the symbol tables, the emitters and the
// inference see arbitrary programs too.
#include <cstddef>
#include <cstdint>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/textSource.h"
#include "util/cFileStream.h"

namespace {

int32_t params = 0;

void observe(cParser& p, int rule, cValueCell* rhs) {
    if (ruleAction(rule)) return;  // the registered action does the real work
    switch (rule) {
    case 390:  // nameRef : NAME
    case 391:  // nameRef : '(' NAME ')'
    {
        cSymbol*& s = rhs[rule == 390 ? 0 : 1].symbol;
        if (p.firstPass) p.declareVariable(s, 0);
        p.markUsed(s);
        if (p.firstPass) p.emitPushSymbol(s);
        if (p.finalPass) p.warnUsedBeforeDefined(s);
        break;
    }
    case 674:  // functionName : NAME
        if (p.firstPass) p.beginFunction(rhs[0].symbol);
        else p.switchToFunction(rhs[0].symbol);
        params = 0;
        break;
    case 682:  // paramName : NAME
        if (p.firstPass) p.declareVariable(rhs[0].symbol, 1);
        else p.lookupVariable(rhs[0].symbol);
        ++params;
        break;
    case 673:  // functionHead
        p.finishFunctionHeader(params);
        break;
    case 671:  // functionDefinition : functionHead newline block
    case 672:  // functionDefinition : functionHead '=' expression semicolonOpt
        p.functionResultFromExpression(cExprDesc{2, 5, 0, 0, -1});
        p.endFunction(rule == 671);
        break;
    case 405:  // functionCall : calleeName '(' callArgsOpt closeParen
        p.argumentTypes.push(4);
        if (p.firstPass) p.emitCall(rhs[0].symbol, 1);
        p.resolveCall(rhs[0].symbol, 1);
        if (p.finalPass) p.checkCall(rhs[0].symbol, 1);
        p.argumentTypes.pop();
        break;
    case 360:  // commonName : NAME
        if (!p.commonInFunction()) p.declareCommon(rhs[0].symbol);
        break;
    case 350:  // outFormatStatement : OUTFORMAT NAME
        if (rhs[1].symbol) p.outFormatFlags(rhs[1].symbol->name);
        break;
    case 4:  // topLine : statementList
        if (p.firstPass) p.emitLineMark();
        break;
    default:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cTextCharSource source(cString(reinterpret_cast<const char*>(data), size));
    cMessageLog log;
    cProc holder;
    holder.reduceObserver = &observe;
    holder.compile(&source, &log, nullptr, nullptr);
    if (holder.compiledModule) {
        cFileStream s("/dev/null", 'w');
        holder.writeCompiled(s, false, false);
        s.close();
    }
    return 0;
}
