// The compiler object: the facade over the layers of one compile (scanner, parse stacks, symbol
// tables, emitter and semantic stacks, parserLayers.h), their operations and the message counts.
// The grammar actions work through it (parserActions.cpp).
#pragma once
#include <cstdint>

#include "compiler/charSource.h"
#include "compiler/messageNumbers.h"
#include "compiler/messageSink.h"
#include "compiler/objectTable.h"
#include "compiler/parserLayers.h"
#include "compiler/records.h"
#include "platform/cString.h"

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
    void tooManyLabels();   // the 16-bit label numbers of one function are used up: stops the compile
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

    // ---- the layers' state
    cScannerState scanner;
    cParseStacks stacks;
    cSymbolTables symbols;
    cEmitterState emitter;
    cSemanticStacks semantic;

    // Called after every reduction's action (tests and tracing); null normally.
    void (*reduceObserver)(cParser& parser, int rule, cValueCell* rhs) = nullptr;
    void* observerContext = nullptr;

    // ==== semantic layer: declarations and symbol tables (declarations.cpp) ====
    // Every operation takes the handle of a name's symbol as the scanner made it; a pending symbol
    // is bound to the table's symbol of that name (the handle then points at it) or enters the
    // table. A null handle does nothing.
    void declareVariable(cSymbol*& symbol, int isParameter);
    void lookupVariable(cSymbol*& symbol);
    void lookupFunction(cSymbol*& symbol);
    void markUsed(cSymbol*& symbol);
    void markDefined(cSymbol*& symbol);
    void referenceFunction(cSymbol*& symbol);
    void beginFunction(cSymbol*& symbol);
    void switchToFunction(cSymbol*& symbol);
    // After FUNCTION name(p1, ..., pn): parameter count, pending result type, PARAMS n.
    void finishFunctionHeader(int32_t paramCount);
    void endFunction(int hasBlock);
    void declareFunctionArgument(cSymbol*& symbol);
    int32_t functionArgumentNumber(cSymbol*& symbol);
    void declareConstant(cSymbol*& symbol, const cSymbol* literal);
    void declareBoolConstant(cSymbol*& symbol, int value);
    int constInFunction();
    int declareCommon(cSymbol*& symbol);
    int commonInFunction();
    void defineLabel(cSymbol*& symbol);
    void referenceLabel(cSymbol*& symbol);
    int checkBreak();
    int checkNext();
    int checkStructureBrace(int brace);
    int checkNestedFormal(const char* word);
    int32_t outFormatFlags(const char* word);
    void warnUsedBeforeDefined(cSymbol*& symbol);
    void noticeUnused(cSymbol*& symbol);
    // Final pass: every label of the current function that a GOTO names must be placed.
    void checkLabelsPlaced();
    // The number of the function being compiled (0 for the main program).
    int32_t currentFunctionNumber() const;
    // The function record of a function number; null when there is none.
    cFunction* functionRecord(int32_t number) const;

    // ==== code emission (emitters.cpp) ====
    // The one emitter: appends {opcode, operand} to the current function's code and moves the
    // simulated depths by the opcode's effect. `callArgs` is a callee's argument count (CALL) or
    // the parameters a pushed function argument reserves. Returns the new node, null when nothing
    // was appended (error reported, or not the first pass... callers test firstPass themselves).
    cOpcode* emitOp(int opcode, int32_t operand = 0, int32_t callArgs = 0);
    // Operand = a symbol's slot, bracketed by OUTER_ENTER/OUTER_LEAVE for a main-program variable
    // reached from a function; a null symbol emits nothing.
    void emitSymbolOp(int opcode, const cSymbol* symbol);
    // Store and append operations: the plain, WHERE or ELSE-WHERE opcode of the group.
    int whereVariant(int plainOpcode) const;
    void emitPushSymbol(const cSymbol* symbol);
    void emitCall(cSymbol*& callee, int32_t argumentCount);
    void emitComparison(int token);
    void emitMessageBox(int token, int form);
    void emitDefaultPrompt(const cSymbol* variable);
    void emitLineMark();
    cOpcode* setLastLineMarker(int mode);
    void emitFormalBegin();
    void emitFormalEnd();
    void emitBreak(const char* countText);
    void emitNext(const char* countText);
    void emitGoto(cSymbol*& label);
    void emitFunctionEnd(int hasBlock);
    void emitReturn(int withValue);
    // OUTWIDTH, OUTPREC, OUTZERO and FIRSTINDEX: the integer text, converted and clamped.
    void emitSettingLiteral(int opcode, const char* text);
    // Simulated stacks.
    void pushDepth(int32_t n = 1);
    void takeDepth(int32_t n);

    // ==== compiler-made constants and nameless locals (compilerConstants.cpp) ====
    cSymbol* internNumericConstant(const char* text);
    cSymbol* internStringConstant(const char* text, size_t length);
    cSymbol* newAnonymousLocal(const char* name, int8_t kind, int8_t type, int8_t rank);

    // ==== type, kind and rank inference (inference.cpp) ====
    static int arithmeticType(int left, int right);
    static bool typesCompatible(int a, int b);
    static const char* typeName(int type);
    static const char* numericName(int type);
    void widenType(cSymbol* symbol, int type);
    void setResultType(int type);
    void setResultKind(int kind);
    void setResultRank(int rank);
    void setRank(cSymbol* symbol, int rank);
    void setNameKind(cSymbol* symbol, int kind);
    void setParamType(cSymbol* parameter, int k);
    void resolveCall(cSymbol*& callee, int32_t argumentCount);
    cExprDesc callAttributes(cSymbol*& callee);
    cExprDesc variableAttributes(const cSymbol* symbol) const;
    void assignTarget(cSymbol* target, const cExprDesc& value);
    void functionResultFromExpression(const cExprDesc& value);
    cExprDesc arithmeticResult(const cExprDesc& left, const cExprDesc& right, int op);
    cExprDesc comparisonResult(const cExprDesc& left, const cExprDesc& right);
    cExprDesc concatResult(const cExprDesc& left, const cExprDesc& right);

    // ==== checks of the final pass (typeChecks.cpp); each returns 1 when it reported ====
    int checkType(int actual, int expected);
    int checkOperandType(const cExprDesc& operand, int expected);
    int checkTypeList(int32_t count, int expected);
    int checkVariableType(const cSymbol* symbol, int expected);
    int checkFileVariable(const cSymbol* symbol);
    int checkFileType(int type);
    int checkFileOperand(const cExprDesc& operand);
    int checkAssignValueType(const cExprDesc& target, int valueType);
    int checkAssignTypes(const cExprDesc& target, const cExprDesc& source);
    int checkComparisonTypes(const cExprDesc& left, const cExprDesc& right);
    int checkInTypes(const cExprDesc& left, const cExprDesc& right);
    int checkNumericTypes(int left, int right);
    int checkArgumentType(const cSymbol* function, int32_t i, int argumentType, const cSymbol* parameter);
    int checkCall(cSymbol*& callee, int32_t argumentCount);
    // Arguments of DLL functions against the declaration's descriptors, and program functions
    // passed to callback parameters against the callback's signature.
    int checkDllArgument(const cSymbol* function, int32_t i, int argumentType, const cDParam* parameter);
    int checkCallbackFunction(const cSymbol* function, const cDParam* parameter);
    int checkCallbackType(const cSymbol* function, int32_t j, int type, const cDParamFuncParam* entry);
    int checkRoute(cSymbol*& from, cSymbol*& to);
    int checkReturnType(int type);
    int checkHasResult(const cExprDesc& call);
    int checkRankLimit(int rank);
    int checkScalar(int rank);
    int checkLengthScalar(int rank);
    int checkRankAtMostOne(int rank);
    int checkVector(int rank);
    int checkMatrix(int rank);
    int checkOperationDims(const cExprDesc& left, const cExprDesc& right, int op);
    int checkSecondScalar(const char* builtin, int rank);
    int checkForDims(int start, int end, int step);
    int checkComparisonDims(int left, int right);
    int checkAssignDims(int target, int value);
    int checkIndexItem(int rank);
    int checkRangeDims(int a, int b, int c);
    int checkIndexCount(const cSymbol* variable, int32_t items);

    // ==== DLL declarations and callback signatures (dllDeclarations.cpp) ====
    // Each runs in the first pass only; the callers check firstPass.
    void declareDllPath(const cSymbol* literal);
    void declareDllFunction(cSymbol*& name, int resultCode, int access);
    void setDllAlias(const cSymbol* alias);
    void addDllParam(int typeCode, int dims, int passFlag, int32_t count1, int32_t count2);
    void addDllStructField(int typeCode, int dims, int passFlag, const cSymbol* count1, const cSymbol* count2);
    // Bound tokens: the INTNUM after '#', the INTNUM of a literal count or the variable of a
    // NAME bound, in source order.
    void addCallbackEntry(int typeCode, int dims, int passFlag, int boundForm, const cSymbol* bound1,
                          const cSymbol* bound2);
    const cDParamFuncParam* findCallbackParam(int32_t k) const;
    void checkCallbackBraces();
    // The steps of a variable that gives a callback array's length (every pass; see the .cpp).
    void callbackLengthVariable(cSymbol*& name, bool afterEntry);

    // ==== passes (passes.cpp) ====
    // Runs the whole compile: the first pass, middle passes while againFlag is set, the final
    // pass. On return the counts and the records are final.
    void compile();
    // One pass with the code emission the pass discipline asks for around the parse.
    void runPass();

    // Passes run in this compile.
    int32_t passCount = 0;

private:
    // Binding helpers (declarations.cpp).
    bool detachPending(cSymbol*& symbol);
    void retire(cSymbol*& handle, cSymbol* replacement);
    cFunction* variableTable(const cSymbol* symbol);
    bool assignSlot(cSymbol* symbol, cFunction* owner);
    cSymbol* newFunctionSymbol(cSymbol* symbol, uint8_t state);
    void checkParameterUsed(cFunction* function);
    bool shownInDocuments(const char* function, const char* variable) const;
    bool emitJumpToLevel(cIntStack& labels, const char* countText);

    // Scanner pieces (scanner.cpp).
    int readChar();
    void advance() { scanner.currentChar = readChar(); }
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
};
