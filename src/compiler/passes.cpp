// The pass discipline of one compile: the first pass creates every record and emits all code;
// middle passes repeat the parse while a pass learnt a function's result or parameter type; the
// final pass reports the type and dimension diagnostics.
#include "compiler/parser.h"
#include "interp/opcodes.h"

namespace {
// Each middle pass is caused by a type turning from unknown to known, which happens at most once
// per function result and parameter; this only guards against a fault in that bookkeeping.
constexpr int32_t passLimit = 100000;
}

void cParser::runPass() {
    ++passCount;
    emitter.whereActive = emitter.elseWhereActive = emitter.whereRank = 0;
    semantic.compoundOperation = semantic.structureOpen = 0;
    symbols.currentDll = nullptr;
    for (cIntStack* s : {&semantic.breakLabels, &semantic.nextLabels, &semantic.caseEndLabels, &semantic.caseArmLabels,
                         &semantic.argumentTypes, &semantic.argumentSymbols, &semantic.listTypes, &semantic.targetRanks,
                         &semantic.elementRankStack})
        s->clear();
    symbols.retiredNames.clear();
    symbols.currentFunction = symbols.mainFunction;
    if (firstPass) {
        scanner.tokenLine = 1;
        emitLineMark();
    }
    runParsePass();
    if (firstPass) emitOp(opEND, 0);
    if (finalPass && symbols.currentFunction == symbols.mainFunction) checkLabelsPlaced();
}

void cParser::compile() {
    if (stopFlag || !symbols.mainFunction) return;
    firstPass = 1;
    finalPass = 0;
    runPass();
    firstPass = 0;
    if (errorCount > 0) return;
    while (againFlag && !stopFlag) {
        if (passCount >= passLimit) {
            internalError();
            return;
        }
        runPass();
    }
    finalPass = 1;
    runPass();
    finalPass = 0;
}
