// The interpreter of one program window: the run state that the virtual machine works on, the
// run-time error table, stopping on errors, unwinding and the debugger's walk along the calls.
#pragma once
#include <cstdint>

#include "interp/cExFunction.h"
#include "interp/cExOp.h"
#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "platform/cString.h"
#include "values/cUserFunction.h"

class cExModule;
class cExFunction;
class cExStack;
class cIndexStack;
class cRunDocument;
class cRunDialogs;
class cInputReader;
struct cRealFrames;

// Status values that the loop writes for its caller when it yields.
enum cRunStatus : int32_t {
    runAtLine = 0,         // at a line marker (1 when stepping)
    runStepping = 1,
    runSliceEnded = 2,     // loop marker at the end of a slice
    runFinished = 3,       // END
    runPaused = 4,         // PAUSE
    runRefresh = 5,        // REFRESH
    runShowReport = 7,     // REPORT
    runShowDraft = 8,      // DRAFT
};

// Results of cExecutor::execute besides the negative stops.
enum cExecuteResult : int32_t {
    execYield = 0,
    execWaiting = 1,       // WAIT or MENU still waiting: call again
    execModalOpen = 2,     // a modal statement is open in an enclosing call
    execModalClosed = 3,   // that modal statement has finished
};

// Number of built-in constant variables and their places.
enum : int { constTrue, constFalse, constPi, constE, constMaxNum, constErrVal, constMenu, constantCount };

class cExecutor final : public cUserFunction {
public:
    int32_t ok = 0;
    int32_t errorCode = 0;
    int32_t keptWarning = 0;
    int32_t advance = 1;
    int32_t errorLine = -1;
    int32_t outputWritten = 0;
    int32_t sliceOver = 0;
    int32_t pumpRequest = 0;
    int32_t showErrors = 1;
    int32_t interruptRequest = 0;
    const char* errorVarName = nullptr;
    const char* keptVarName = nullptr;
    const char* customMessage = nullptr;
    const char* errorModule = nullptr;
    int64_t sliceDeadline = 0;
    // Markers left before the next clock reading, the markers between readings and the tick the
    // last reading gave (see markerSlice in vmStatements.cpp).
    int32_t markersToClock = 0;
    int32_t markersPerClock = 1;
    int64_t lastMarkerTick = 0;
    int32_t ticksPerSecond = 1000;
    int32_t outWidth = 0;
    int32_t outPrecision = 4;
    int32_t outFormat = 0;
    double outZero = 1e-15;
    int32_t firstIndex = 1;
    cString runText;
    cExModule* module = nullptr;
    cRunDocument* draftEditor = nullptr;
    cRunDocument* reportEditor = nullptr;
    cInputReader* inputSource = nullptr;
    cRunDialogs* dialogs = nullptr;
    cExModule* currentModule = nullptr;
    cExFunction* currentFrame = nullptr;
    cExOpList* cursor = nullptr;
    cExStack* valueStack = nullptr;
    cIndexStack* indexStack = nullptr;
    cExFunction* viewedFrame = nullptr;
    cVar** frameVariables = nullptr;
    int32_t frameVarCount = 0;
    // The translated steps of loops keep the doubles of the real scalar operands they found
    // (cExHeld) while this holds the epoch they were found in. It moves on, by 2, whenever anything
    // but the steps and the loop's common paths may have run (a handler, a call or a return,
    // parameters bound, the debugger or the host between runs): those alone leave every variable,
    // its type and its value block as they were. Its lowest bit tells whether the main program's
    // variables are current instead of the frame's own (a function's access to one of them), so
    // that the steps keep what they found in each table while a loop goes from one to the other
    // and back (see vm::nextEpoch). Each executor counts in a range of its own, so that one never
    // takes another's doubles from a shared chunk.
    uint64_t typedEpoch = 0;
    int16_t opcode = 0;
    int16_t operand = 0;
    int32_t dllCallDepth = 0;
    // Nested runs in progress (evalUserFunction, callFunction): errors then end the nested run
    // instead of unwinding the frames that native code still works on.
    int32_t nestedRuns = 0;
    // Built plain, the executor runs every operation by its handler on its general path through
    // the value operations, without the translated steps and the common paths of real scalars and
    // calls (vmFastPaths.h, vmCallPaths.h): tests compare those with it. Read where a run enters the
    // loop and where a handler chooses, never by a step.
    const bool plainPaths;
    // Jumps back taken; every 1024th looks at the slice's clock.
    uint32_t backwardJumps = 0;
    // Recursion copies of program functions open in this run, and the memory they hold. An
    // endless recursion would take all memory and, long before, the user's patience: a call that
    // would open more than recursionLimit copies, or make them hold more than recursionByteLimit
    // bytes, stops with 35 "Stack error" (100,000 levels of a small function still run).
    static constexpr int64_t defaultRecursionLimit = int64_t(1) << 21;
    static constexpr int64_t defaultRecursionByteLimit = int64_t(160) << 20;
    int64_t recursionCopies = 0;
    int64_t recursionLimit = defaultRecursionLimit;
    int64_t recursionBytes = 0;
    int64_t recursionByteLimit = defaultRecursionByteLimit;
    // The frames of doubles that recursive calls run on (vmRealCalls.h); made at the first.
    cRealFrames* realFrames = nullptr;
    // Whether one more copy of f stays within both bounds.
    bool roomForCopy(const cExFunction& f) const {
        return recursionCopies < recursionLimit && recursionBytes + f.copyBytes <= recursionByteLimit;
    }
    // A recursion copy of f for a call, counted; null with errorCode set (35 at the limit, 34).
    cExFunction* openRecursionCopy(cExFunction& f);
    // The formal argument's value array from the last evaluation of a formula, kept for the next
    // ones (a kernel evaluates thousands of times), with its room in values; null when none.
    cData* spareFormalValues = nullptr;
    uint32_t spareFormalLength = 0;
    // WAIT, the pending list count of LIST and the route saved by ROUTE_FROM.
    // The program window's answer of a pop-up menu: -1 while open, then entry + 1 (0 dismissed).
    int32_t popupChoice = 0;
    int32_t waiting = 0;
    int64_t waitStart = 0;
    int64_t waitTicks = 0;
    int32_t listCount = 0;
    cExModule* savedRouteModule = nullptr;
    int16_t savedRouteIndex = -1;
    cVar constants[constantCount];

    cExecutor(cRunDocument* draft, cRunDocument* report, cInputReader* input, cRunDialogs* dialogs = nullptr,
              bool plainPaths = false);
    cExecutor(const cExecutor&) = delete;
    cExecutor& operator=(const cExecutor&) = delete;
    ~cExecutor();

    void reset();
    // Prepares a run of the module from its main function; `text` is the program's folder.
    void start(cExModule* module, const cString& text);
    // Runs operations until a yield or a stop; see cExecuteResult and cRunStatus.
    int32_t execute(int32_t* status);

    static bool isInternalError(int32_t code) { return code >= 31; }
    const char* errorMessage(int32_t code) const;
    static int32_t errorHelpId(int32_t code);
    int32_t stopOnError(int32_t* status);
    void unwindToMain();
    bool viewCallerFrame();
    bool viewCalleeFrame();

    // Nested runs for native code (cExecutorRun.cpp). The current frame's formal expression for
    // the n doubles of x into y; a nonzero status is the run-time error (30 for a user break).
    void evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) override;
    // Frees the formal argument's value kept from the last evaluation (a kernel call has ended).
    void dropSpareFormalValues();
    // Runs function `index` of the current module to its return; the error code, 0 on success.
    int32_t callFunction(int32_t index);
    // Stop inside a nested run or a library call: asks "<message> Interrupt Process?" (no
    // message: no question) and returns interruptRequest; 0 and no change outside them.
    int32_t confirmInterrupt(const char* message, const char* caption);

    // Makes a frame current: variables, stacks and cursor follow it.
    inline void enterFrame(cExFunction* frame);
    // Reads and clears the processor's floating-point status into errorCode.
    void checkFpuStatus();
    // Pushes a value; a full stack releases it and sets 35.
    bool push(cVar* v) {
        if (valueStack && valueStack->push(v)) return true;
        return pushRefused(v);
    }
    // Pops the order n of a power of ten (a real, scalar whole number) and gives 10^n as the text
    // reader reads "1e" followed by n; errors name the variable and leave *result unchanged.
    void popPowerOfTen(double* result);
    // Returns from the current function (RETURN and RETURN_VALUE); true when execute must return.
    bool returnFromFunction(bool withValue);

    // Operand checks and result selection of operators (operandChecks.cpp). Each returns the
    // variable that receives the result, or null: work in place in the first operand when no
    // error is set (errorCode, errorVarName). Nothing happens while errorCode is 5 or more.
    cVar* resultForUnary(cVar* operand, int type);
    cVar* resultForArithmetic(cVar* a, cVar* b);
    cVar* resultForCompound(cVar* target, cVar* value);
    cVar* resultForMatrixProduct(cVar* a, cVar* b);
    cVar* resultForComparison(cVar* a, cVar* b, bool ordered);
    cVar* resultForLogical(cVar* a, cVar* b);
    cVar* resultForNot(cVar* operand);
    cVar* resultForConcat(cVar* a, cVar* b);
    cVar* resultForMembership(cVar* a, cVar* b);
    cVar* resultForConcatAssign(cVar* target, cVar* value);
    cVar* resultForOuter(cVar* a, cVar* b);
    // Check only: false with the error set when the value does not fit the copied elements.
    bool checkElementCompound(cVar* elements, cVar* value);
    bool checkElementConcat(cVar* elements, cVar* value);
    // A scalar result of the type: a pooled temporary when one is free, else a new variable.
    cVar* scalarTemp(int type);
    // Built-in operands (builtinChecks.cpp). FFT family: every size (or size n) a power of two
    // of at least 2; the value form of an owned operand works on a complex clone.
    cVar* resultForTransform(cVar* operand, bool statementForm);
    cVar* resultForTransformDim(cVar* operand, cVar* dimension, int32_t* n, bool statementForm);
    // With n 0 every size of the operand, else size n (1-based): one bit set and at least 2.
    static bool isPowerOfTwoDims(int32_t n, const cVar* operand);
    // SUM and PRODUCT, operands on the value stack (array below the dimension when *hasDimension;
    // a dimension is dropped for ranks 0 and 1). Gives the array and the dimension number.
    cVar* resultForReduction(bool* hasDimension, cVar** operand, int32_t* n);
    cVar* resultForString(cVar* operand);
    cVar* resultForIndex(cVar* value, cVar* array);
    cVar* resultForParity(cVar* operand);

    // STDEV: the variance of VAR's form (withDimension 0 or 1) on the stack top, then its root.
    void stdDeviation(int32_t withDimension);

private:
    cString customText_;
    cString keptNameText_;  // the kept warning's variable may be gone when the warning is raised
    cString errorModuleText_;  // the module may be compiled anew before its error is shown
    // errorModule and errorLine: the running module and the frame's line.
    void noteErrorPlace();
    bool pushRefused(cVar* v);
    void startNestedSlice();
    bool pumpNested();
    void leaveFramesUntil(cExFunction* stop);
    // Ends the call running in frame f: its stacks and arguments go back, a recursion copy is
    // deleted, an original goes idle. Gives the caller; *back (when asked) the module to return to.
    cExFunction* closeFrame(cExFunction* f, cExModule** back);
    void makeConstants();
public:
    int32_t finishRun(int32_t* status);
    // Records errorCode (1..30) as the kept warning when none is kept yet.
    void recordKeptWarning();
    // Raises the kept warning as the run's error: clears it and the pending codes, names its
    // variable in errorVarName, and gives the negated code that ends execute().
    int32_t raiseKeptWarning();
};

inline void cExecutor::enterFrame(cExFunction* frame) {
    currentFrame = frame;
    viewedFrame = frame;
    if (!frame) {
        frameVariables = nullptr;
        frameVarCount = 0;
        valueStack = nullptr;
        indexStack = nullptr;
        cursor = nullptr;
        return;
    }
    frameVariables = frame->vars;
    frameVarCount = frame->varCount;
    valueStack = frame->valueStack;
    indexStack = frame->indexStack;
    cursor = &frame->ops;
}

// The table of run-time errors: message and help topic of codes 1..35; empty and 0 otherwise.
const char* runErrorText(int32_t code);
int32_t runErrorHelpTopic(int32_t code);
