// The compiler object: scanner state, the table-driven LALR(1) parser with its stacks, the symbol
// and constant lists, the compile-time function records and the message counts of one compile.
// The semantic layer adds its state here and fills the grammar actions (parserActions.cpp).
#pragma once
#include <cstdint>

#include "compiler/charSource.h"
#include "compiler/messageSink.h"
#include "compiler/records.h"
#include "platform/cString.h"

// One cell of the parser's value stack: a symbol for name and literal tokens, a count for
// statement lists, or an expression descriptor. A fresh cell holds null, 0 and slot -1.
struct cValueCell {
    cSymbol* symbol = nullptr;
    int32_t count = 0;
    cExprDesc desc;
};

class cConstantIndex;  // text -> pool record, beside the constant list

class cParser {
public:
    static constexpr int valueStackSize = 1056;
    static constexpr int maxStackDepth = 1025;
    static constexpr int textBufferSize = 1024;
    static constexpr int maxNameLength = 63;
    static constexpr int maxNumberLength = 299;
    static constexpr int maxStringLength = 1023;
    static constexpr int errorLimit = 10;

    // Sets up the object for compiling the source's text; the messages go to the sink (either
    // may be null in tests). A failed allocation is reported as error 1008 and sets stopFlag.
    cParser(cCharSource* source, cMessageSink* messagePane, const cSourceModule* ownerModule = nullptr,
            bool isModule = false);
    ~cParser();
    cParser(const cParser&) = delete;
    cParser& operator=(const cParser&) = delete;

    // One parse pass: resets the scanner and the per-pass state, rewinds the source, parses.
    int runParsePass();
    // The parser driver: 0 when the text was accepted, 1 when parsing was abandoned.
    int parse();

    // Scanner: the next token number; its value in tokenValue, its text in textBuffer.
    int nextToken();
    // Display text of a token for messages.
    cString tokenText(int token) const;
    void syntaxError(int token);

    // Would the parser, in its current state, take this token (after any reductions)?
    bool acceptsToken(int token) const;

    // Diagnostics. Each opens a message at the current token line; the caller appends the body.
    int reportError(int number);
    int reportWarning(int number);
    int reportNotice(int number);
    void internalError();   // 3100 "Compiler internal error", stops the compile
    void outOfMemory();     // 1008 "Insufficient memory to complete compilation", stops it
    cParser& appendText(const char* text);
    cParser& appendChar(char c);
    cParser& appendLong(int32_t value);

    // The grammar actions' one dispatch point: runs the action of `rule` when it has one. rhs
    // points at the value cells of the rule's right-hand symbols (rhs[0] is the first; rhs[-1]
    // is the cell below them); the action writes reducedValue, which starts as rhs[0].
    void reduceAction(int rule, cValueCell* rhs);

    // Inside a FUNCTION definition (the current function is not the main program's)?
    bool insideFunctionDefinition() const;

    // ---- compile state
    cCharSource* sourceEditor;
    cMessageSink* messagePane;
    const cSourceModule* ownerModule;
    bool isModule;
    int32_t stopFlag = 0;
    int32_t errorCount = 0, warningCount = 0, noticeCount = 0;
    int32_t firstPass = 0, finalPass = 0, againFlag = 0;
    int32_t formalNumber = 0;

    cFunction* mainFunction = nullptr;
    cFunction* currentFunction = nullptr;

    // ---- scanner state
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
    char* textBuffer = nullptr;
    int32_t textLength = 0;
    cValueCell tokenValue;
    cSymbolList scannedNames;
    cSymbolList constants;
    cSymbolList namedConstants;
    int32_t constantCount = 0;

    // ---- parser state
    int16_t* stateStack = nullptr;
    cValueCell* valueStack = nullptr;
    int stackTop = -1;  // index of the top entry of both stacks
    cValueCell reducedValue;
    int lookahead = -1;
    int32_t errorRecoveries = 0;
    int32_t recoveryCountdown = 0;

    cFuncRouteList routes;

    // Called after every reduction's action (tests and tracing); null normally.
    void (*reduceObserver)(cParser& parser, int rule, cValueCell* rhs) = nullptr;
    void* observerContext = nullptr;

private:
    // Scanner pieces (scanner.cpp).
    int readChar();
    void advance() { currentChar = readChar(); }
    void giveBack(const int* chars, int count);
    int scanWord(bool& plainName);
    int scanName(bool atName);
    int scanNumber();
    int scanString();
    int finishName(int token, int32_t scope);
    cSymbol* poolConstant(int type);
    int32_t enclosingScope() const;
    bool joinContinuation();
    int openMessage(int kind, int number);

    cConstantIndex* constantIndex_ = nullptr;
};
