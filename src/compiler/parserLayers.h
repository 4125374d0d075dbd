// The compiler's state by layer, each a part of the parser object: the scanner, the parse
// stacks, the symbol tables, the emitter's and the semantic stacks of the grammar actions.
#pragma once
#include <cstdint>

#include "compiler/records.h"

class cConstantIndex;  // text -> pool record, beside the constant list
class cObjectTable;

// One cell of the parser's value stack: a symbol for name and literal tokens, a count for
// statement lists, or an expression descriptor. A fresh cell holds null, 0 and slot -1.
struct cValueCell {
    cSymbol* symbol = nullptr;
    int32_t count = 0;
    cExprDesc desc;
};

// The scanner: the character and token it stands at, characters given back, the line counts
// and the modes the grammar actions set for it.
struct cScannerState {
    int currentChar = 0;
    int pushback[10] = {};
    int pushbackIndex = 0, pushbackCount = 0;
    int lastToken = 0;
    int32_t tokenLine = 1;
    int32_t currentLine = 1;
    int32_t continuationLines = 0;
    int32_t pendingContinuation = 0;
    int32_t formulaOpen = 0;
    int32_t constDeclaring = 0;
    // The current token's text, its value and the names scanned in this pass.
    char* textBuffer = nullptr;
    int32_t textLength = 0;
    cValueCell tokenValue;
    cSymbolList scannedNames;
};

// The LALR(1) driver's state and value stacks (one top index for both), the lookahead and the
// error recovery.
struct cParseStacks {
    int16_t* stateStack = nullptr;
    cValueCell* valueStack = nullptr;
    int stackTop = -1;
    cValueCell reducedValue;
    int lookahead = -1;
    int32_t errorRecoveries = 0;
    int32_t recoveryCountdown = 0;
};

// The function records with the current one, the literal and named constants, the routes, the
// DLL declarations and the documents' object names.
struct cSymbolTables {
    cFunction* mainFunction = nullptr;
    cFunction* currentFunction = nullptr;
    cSymbolList constants;
    cSymbolList namedConstants;
    int32_t constantCount = 0;
    cConstantIndex* constantIndex = nullptr;
    cFuncRouteList routes;
    cFunction* currentDll = nullptr;
    cDParam* currentCallback = nullptr;  // the type-11 descriptor whose signature is being built
    cSymbolList dllPaths;
    int32_t dllCount = 0;
    // Names that a binding replaced by their table's symbol; freed after each top-level line
    // and at the next pass start, since value cells may still hold them until then.
    cSymbolList retiredNames;
    const cObjectTable* draftObjects = nullptr;
    const cObjectTable* reportObjects = nullptr;
};

// What the emitter chooses its operations by: the number a formula's mark took and the open
// WHERE or ELSE-WHERE branch with its mask rank. Reset at the start of every pass.
struct cEmitterState {
    int32_t formalNumber = 0;
    int32_t whereActive = 0, elseWhereActive = 0, whereRank = 0;
};

// The statements' actions: integer stacks (loop labels, CASE labels, argument types and symbols
// of pending calls, list element types, target ranks of the final pass, element ranks of
// comparisons) and two open-construct flags. Reset at the start of every pass.
struct cSemanticStacks {
    cIntStack breakLabels, nextLabels, caseEndLabels, caseArmLabels;
    cIntStack argumentTypes, argumentSymbols, listTypes, targetRanks, elementRankStack;
    int32_t compoundOperation = 0, structureOpen = 0;
};
