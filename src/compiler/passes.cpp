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
    whereActive = elseWhereActive = whereRank = 0;
    compoundOperation = structureOpen = 0;
    currentDll = nullptr;
    for (cIntStack* s : {&breakLabels, &nextLabels, &caseEndLabels, &caseArmLabels, &argumentTypes,
                         &argumentSymbols, &listTypes, &targetRanks, &elementRankStack})
        s->clear();
    retiredNames.clear();
    currentFunction = mainFunction;
    if (firstPass) {
        tokenLine = 1;
        emitLineMark();
    }
    runParsePass();
    if (firstPass) emitOp(opEND, 0);
    if (finalPass && currentFunction == mainFunction) checkLabelsPlaced();
}

void cParser::compile() {
    if (stopFlag || !mainFunction) return;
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
