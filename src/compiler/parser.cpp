/*
 * Sets up and tears down one compile, starts its parse passes and turns diagnostics into counts
 * and pane messages. Failed allocations do not throw from here: they are reported and set
 * stopFlag, which makes runParsePass return at once. Scanner state is reset for each pass, while
 * the symbol tables and message counts carry over. A report opens a message and the append calls
 * add its text, so they must follow it directly.
 */
#include "compiler/parser.h"

#include <new>

#include "compiler/constantIndex.h"
#include "platform/heap.h"

cParser::cParser(cCharSource* source, cMessageSink* pane, const cSourceModule* owner, bool module)
    : sourceEditor(source), messagePane(pane), ownerModule(owner), isModule(module) {
    stacks.stateStack = static_cast<int16_t*>(globalAlloc(sizeof(int16_t) * valueStackSize, true));
    stacks.valueStack = static_cast<cValueCell*>(globalAlloc(sizeof(cValueCell) * valueStackSize, false));
    // The allocation is raw memory, so each cell is constructed in place before the parser assigns
    // to it.
    if (stacks.valueStack)
        for (int i = 0; i < valueStackSize; ++i) new (&stacks.valueStack[i]) cValueCell();
    scanner.textBuffer = static_cast<char*>(globalAlloc(textBufferSize, true));
    symbols.mainFunction = cFunction::create();
    void* ix = globalAlloc(sizeof(cConstantIndex), false);
    if (ix) symbols.constantIndex = new (ix) cConstantIndex();
    symbols.currentFunction = symbols.mainFunction;
    // Checked once after all the attempts, so several failures give one report and the destructor
    // finds each pointer either set or null.
    if (!stacks.stateStack || !stacks.valueStack || !scanner.textBuffer || !symbols.mainFunction ||
        !symbols.constantIndex)
        outOfMemory();
}

cParser::~cParser() {
    cFunction::destroy(symbols.mainFunction);
    globalFree(scanner.textBuffer);
    globalFree(stacks.stateStack);
    globalFree(stacks.valueStack);
    symbols.routes.clear();
    symbols.namedConstants.clear();
    symbols.constants.clear();
    scanner.scannedNames.clear();
    if (symbols.constantIndex) {
        // Built by placement new in heap memory, so it is destroyed by hand before the memory is
        // freed.
        symbols.constantIndex->~cConstantIndex();
        globalFree(symbols.constantIndex);
    }
}

// A function with a nonzero dllKind is a declaration without a body here, so it does not count as
// a definition.
bool cParser::insideFunctionDefinition() const {
    return symbols.currentFunction && symbols.currentFunction != symbols.mainFunction &&
           symbols.currentFunction->dllKind == 0;
}

int cParser::runParsePass() {
    if (stopFlag) return 1;
    againFlag = 0;
    scanner.lastToken = 0;
    scanner.continuationLines = 0;
    scanner.pendingContinuation = 0;
    scanner.formulaOpen = 0;
    scanner.constDeclaring = 0;
    scanner.tokenLine = 1;
    scanner.currentLine = 1;
    scanner.scannedNames.clear();
    symbols.currentFunction = symbols.mainFunction;
    if (!sourceEditor) return 1;
    // Characters given back in a pass that ended early belong to that pass's text position.
    scanner.pushbackIndex = scanner.pushbackCount = 0;
    sourceEditor->resetSource();
    // Loads the first character, since the scanner works from currentChar. It must follow the
    // rewind and the clearing of the pushback, or it would pick up a character of the previous
    // pass.
    advance();
    return parse();
}

// ---- diagnostics

int cParser::openMessage(int kind, int number) {
    int32_t line = scanner.tokenLine - 1;
    if (messagePane) {
        int32_t shown = (sourceEditor ? sourceEditor->realToVisible(line) : line) + 1;
        int16_t help = int16_t(number);
        if (kind == 0) messagePane->addError(line, shown, 0, help, ownerModule);
        else if (kind == 1) messagePane->addWarning(line, shown, 0, help, ownerModule);
        else messagePane->addNotice(line, shown, 0, help, ownerModule);
    }
    return 0;
}

int cParser::reportError(int number) {
    openMessage(0, number);
    // The tenth error stops the compile; warnings and notices have no such limit.
    if (++errorCount >= errorLimit) stopFlag = 1;
    return errorCount;
}

int cParser::reportWarning(int number) {
    openMessage(1, number);
    return ++warningCount;
}

int cParser::reportNotice(int number) {
    openMessage(2, number);
    return ++noticeCount;
}

void cParser::internalError() {
    reportError(msgInternalError);
    appendText("Compiler internal error");
    // Stops at once, however few errors have been counted.
    stopFlag = 1;
}

void cParser::tooManyLabels() {
    if (stopFlag) return;  // once, though every statement after would ask again
    reportError(msgInternalError);
    appendText("Too many labels in one function: loops, IF and CASE statements and labels may use at most 32768");
    stopFlag = 1;
}

void cParser::outOfMemory() {
    reportError(msgOutOfMemory);
    appendText("Insufficient memory to complete compilation");
    stopFlag = 1;
}

// Returns the parser so that the pieces of a message can be chained; without a pane the text is
// dropped.
cParser& cParser::appendText(const char* text) {
    if (messagePane) messagePane->appendText(text);
    return *this;
}

cParser& cParser::appendChar(char c) {
    if (messagePane) messagePane->appendChar(c);
    return *this;
}

cParser& cParser::appendLong(int32_t value) {
    if (messagePane) messagePane->appendLong(value);
    return *this;
}
