#include "compiler/parser.h"

#include <new>

#include "compiler/constantIndex.h"
#include "platform/heap.h"

cParser::cParser(cCharSource* source, cMessageSink* pane, const cSourceModule* owner, bool module)
    : sourceEditor(source), messagePane(pane), ownerModule(owner), isModule(module) {
    stateStack = static_cast<int16_t*>(globalAlloc(sizeof(int16_t) * valueStackSize, true));
    valueStack = static_cast<cValueCell*>(globalAlloc(sizeof(cValueCell) * valueStackSize, false));
    if (valueStack)
        for (int i = 0; i < valueStackSize; ++i) new (&valueStack[i]) cValueCell();
    textBuffer = static_cast<char*>(globalAlloc(textBufferSize, true));
    mainFunction = cFunction::create();
    void* ix = globalAlloc(sizeof(cConstantIndex), false);
    if (ix) constantIndex_ = new (ix) cConstantIndex();
    currentFunction = mainFunction;
    if (!stateStack || !valueStack || !textBuffer || !mainFunction || !constantIndex_) outOfMemory();
}

cParser::~cParser() {
    cFunction::destroy(mainFunction);
    globalFree(textBuffer);
    globalFree(stateStack);
    globalFree(valueStack);
    routes.clear();
    namedConstants.clear();
    constants.clear();
    scannedNames.clear();
    if (constantIndex_) {
        constantIndex_->~cConstantIndex();
        globalFree(constantIndex_);
    }
}

bool cParser::insideFunctionDefinition() const {
    return currentFunction && currentFunction != mainFunction && currentFunction->dllKind == 0;
}

int cParser::runParsePass() {
    if (stopFlag) return 1;
    againFlag = 0;
    lastToken = 0;
    continuationLines = 0;
    pendingContinuation = 0;
    formulaOpen = 0;
    constDeclaring = 0;
    tokenLine = 1;
    currentLine = 1;
    scannedNames.clear();
    currentFunction = mainFunction;
    if (!sourceEditor) return 1;
    // Characters given back in a pass that ended early belong to that pass's text position.
    pushbackIndex = pushbackCount = 0;
    sourceEditor->resetSource();
    advance();
    return parse();
}

// ---- diagnostics

int cParser::openMessage(int kind, int number) {
    int32_t line = tokenLine - 1;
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
    stopFlag = 1;
}

void cParser::tooManyLabels() {
    if (stopFlag) return;  // once, though every statement after would ask again
    reportError(3100);
    appendText("Too many labels in one function: loops, IF and CASE statements and labels may use at most 32768");
    stopFlag = 1;
}

void cParser::outOfMemory() {
    reportError(msgOutOfMemory);
    appendText("Insufficient memory to complete compilation");
    stopFlag = 1;
}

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
