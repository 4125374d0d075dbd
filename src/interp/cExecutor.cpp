/*
 * Prepares runs, turns run-time errors into results for the caller and brings the call frames back
 * to the main function. start resets the run state and enters the main frame; a run then ends
 * through stopOnError or finishRun. stopOnError notes the place of the error, unwinds and clears
 * the pending codes, while a warning waits in keptWarning until finishRun raises it. The
 * debugger's view moves along the same frames without changing which one is current.
 */
#include "interp/cExecutor.h"

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/runHost.h"
#include "interp/vmRealCalls.h"
#include "platform/numberText.h"
#include "platform/fpStatus.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace {
struct ErrorRow { const char* text; int32_t topic; };
// The row number is the error code, so the order of the rows is fixed. Help topics do not follow
// that order: code 1 has topic 3001 but code 4 has 3000.
const ErrorRow errorTable[36] = {
    {"", 0},
    {"Numeric overflow", 3001},
    {"Division by zero", 3002},
    {"Not converging", 3003},
    {"Numeric error", 3000},
    {"Argument must be monotonic (increasing or decreasing)", 3004},
    {"Complex is illegal", 3005},
    {"Degree must be an integer - smaller than the number of data points", 3006},
    {"Dimension error", 3007},
    {"End of file", 3008},
    {"File Open error", 3009},
    {"File Position error", 3010},
    {"File Read error", 3011},
    {"File Write error", 3012},
    {"Index not integer", 3013},
    {"Index out of range", 3014},
    {"Kind error", 3015},
    {"Length is not a power of 2", 3016},
    {"Length mismatch", 3017},
    {"Matrix must be square", 3018},
    {"Must be positive", 3019},
    {"Negative value not allowed", 3020},
    {"Non-integer order", 3021},
    {"Output error", 3022},
    {"Singular matrix", 3023},
    {"Type error", 3024},
    {"Undefined variable", 3025},
    {"Variable capacity exceeded", 3026},
    {"Array is empty", 3027},
    {"Path not found", 3028},
    {"User Break", 0},
    {"Compiler internal error", 3100},
    {"Index error", 3101},
    {"Internal error", 3102},
    {"Memory allocation failed", 3103},
    {"Stack error", 3104},
};

cDllServices* registeredDll = nullptr;
}  // namespace

int32_t dllErrorCode = 0;
cString dllErrorMessage;

cDllServices* dllServices() { return registeredDll; }
void setDllServices(cDllServices* services) { registeredDll = services; }

const char* runErrorText(int32_t code) { return code >= 1 && code <= 35 ? errorTable[code].text : ""; }
int32_t runErrorHelpTopic(int32_t code) { return code >= 1 && code <= 35 ? errorTable[code].topic : 0; }

cExecutor::cExecutor(cRunDocument* draft, cRunDocument* report, cInputReader* input, cRunDialogs* dlg, bool plain)
    : draftEditor(draft), reportEditor(report), inputSource(input), dialogs(dlg), plainPaths(plain) {
    static std::atomic<uint64_t> executors{0};
    // The first executor starts at 1 << 40 and the second at 2 << 40. As epochs advance by 2, one
    // would need 2^39 steps to reach the next one's range. Relaxed order is enough because only
    // the uniqueness of the number matters.
    typedEpoch = (executors.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
    // reset clears errorCode and makeConstants then stores its status there, so the other order
    // would lose a failure and set ok wrongly.
    reset();
    makeConstants();
    ok = errorCode == 0 ? 1 : 0;
}

cExecutor::~cExecutor() {
    vm::dropRealFrames(realFrames);
    dropSpareFormalValues();
    for (int i = constantCount - 1; i >= 0; --i) constants[i].releaseData();
}

void cExecutor::makeConstants() {
    int32_t status = 0;
    constants[constTrue].initTrue(&status);
    constants[constFalse].initFalse(&status);
    constants[constPi].initPi(&status);
    constants[constE].initE(&status);
    constants[constMaxNum].initMaxNum(&status);
    constants[constErrVal].initZero(&status);
    constants[constMenu].initZero(&status);
    // recycle ignores variables with these bits, so a constant that is pushed and popped does not
    // end up in a pool of temporaries or get deleted.
    for (cVar& c : constants) c.flags |= varOwnedBits;
    errorCode = status;
}

// Drops the pointers to module, frames and stacks without closing a frame; that is the work of
// unwindToMain. The constants and typedEpoch are left as they are.
void cExecutor::reset() {
    dropSpareFormalValues();
    errorCode = 0;
    keptWarning = 0;
    advance = 1;
    errorLine = -1;
    outputWritten = 0;
    sliceOver = 0;
    pumpRequest = 0;
    showErrors = 1;
    interruptRequest = 0;
    errorVarName = nullptr;
    keptVarName = nullptr;
    customMessage = nullptr;
    errorModule = nullptr;
    sliceDeadline = 0;
    // With no markers left to count down, the next marker reads the clock.
    markersToClock = 0;
    markersPerClock = 1;
    ticksPerSecond = 1000;
    outWidth = 0;
    outPrecision = 4;
    outFormat = 0;
    outZero = 1e-15;
    firstIndex = 1;
    module = nullptr;
    currentModule = nullptr;
    currentFrame = nullptr;
    cursor = nullptr;
    valueStack = nullptr;
    indexStack = nullptr;
    viewedFrame = nullptr;
    frameVariables = nullptr;
    frameVarCount = 0;
    dllCallDepth = 0;
    waiting = 0;
    waitStart = 0;
    waitTicks = 0;
    listCount = 0;
    savedRouteModule = nullptr;
    savedRouteIndex = -1;
}

void cExecutor::start(cExModule* m, const cString& text) {
    // Has to come first, since it also clears the module and the frame that are set below.
    reset();
    if (cDllServices* dll = dllServices()) dll->resetCallbackSlots();
    module = m;
    currentModule = m;
    enterFrame(m ? m->mainFunction() : nullptr);
    runText = text;
    mathErrorCode = 0;
    dllErrorCode = 0;
    // Floating-point flags left by earlier calculations would otherwise be taken for an error of
    // the program's first operations.
    clearFpuStatus();
}

const char* cExecutor::errorMessage(int32_t code) const {
    if (code >= 1 && code <= 35) return errorTable[code].text;
    // Codes from 36 up share the one custom text; 0 and negative codes give an empty string.
    if (code >= 36) return customMessage ? customMessage : "Unknown error";
    return "";
}

int32_t cExecutor::errorHelpId(int32_t code) { return runErrorHelpTopic(code); }

void cExecutor::noteErrorPlace() {
    errorModuleText_ = currentModule ? cString(currentModule->name) : cString();
    // Points into the executor's own copy of the name, which stays valid until the next place is
    // noted.
    errorModule = currentModule ? errorModuleText_.c_str() : nullptr;
    errorLine = currentFrame ? currentFrame->line : -1;
}

int32_t cExecutor::stopOnError(int32_t* status) {
    if (currentFrame) {
        // Comes before the unwinding, which makes the main function and its module current and so
        // would lose the failing line.
        noteErrorPlace();
        // A nested run gives its frames back itself, down to where native code entered it.
        if (nestedRuns == 0) unwindToMain();
    } else {
        // Without a frame there is no line to save, so the main function is entered first and the
        // place is taken from it.
        unwindToMain();
        noteErrorPlace();
    }
    int32_t code = errorCode;
    // Table codes come back negated, so 2 gives -2. Codes from 36 up become -1 and give -1 - 9999
    // = -10000, and a code of -5 gives -10004, which keeps custom errors apart from those of the
    // table.
    if (code >= 36) code = -1;
    int32_t result = code < 0 ? code - 9999 : -code;
    if (code < 0) {
        // Copied because dllErrorMessage is cleared a few lines below, while customMessage must
        // still have a text to point to.
        customText_ = dllErrorMessage.isNull() ? cString("Unknown error") : dllErrorMessage;
        customMessage = customText_.c_str();
    }
    keptWarning = 0;
    errorCode = 0;
    mathErrorCode = 0;
    dllErrorCode = 0;
    dllErrorMessage.clear();
    showErrors = 1;
    advance = 1;
    waiting = 0;
    *status = 0;
    return result;
}

// Frames are closed from the innermost outwards, closeFrame giving the caller of each. The main
// function is then entered again, so the executor is left with a current frame if the module has
// one. Without a module nothing happens.
void cExecutor::unwindToMain() {
    if (!module) return;
    while (currentFrame) currentFrame = closeFrame(currentFrame, nullptr);
    module->closeFiles();
    // The frames just closed may have belonged to another module.
    currentModule = module;
    enterFrame(module->mainFunction());
}

bool cExecutor::viewCallerFrame() {
    if (!viewedFrame || !viewedFrame->caller) return false;
    // Frames link only to their callers, so this leaves the trail that viewCalleeFrame follows
    // back.
    viewedFrame->caller->viewedCallee = viewedFrame;
    viewedFrame = viewedFrame->caller;
    return true;
}

// Undoes steps of viewCallerFrame. If main called f and f called g, two steps up from g show main;
// two calls here show f and then g, and a third gives false. Where no trail leads on, the view
// returns to the running frame.
bool cExecutor::viewCalleeFrame() {
    if (viewedFrame && viewedFrame != currentFrame && viewedFrame->viewedCallee) {
        viewedFrame = viewedFrame->viewedCallee;
        return true;
    }
    viewedFrame = currentFrame;
    return false;
}

void cExecutor::checkFpuStatus() {
    // The :: picks the global function; the plain name would mean this member.
    int32_t code = ::checkFpuStatus();
    // A warning from the flags never hides an error that stops the operation.
    if (code && !isStopping(errorCode)) errorCode = code;
}

// Without a current stack there is no pool to take the value, so a temporary is deleted directly.
// An owned variable is left alone in both cases.
bool cExecutor::pushRefused(cVar* v) {
    // The value would be lost: give a temporary back instead of leaking it.
    if (valueStack) valueStack->recycle(v);
    else if (v && (v->flags & varOwnedBits) == 0) delete v;
    errorCode = errStack;
    return false;
}

void cExecutor::recordKeptWarning() {
    // The first warning is the one reported, so later ones change neither its code nor its name
    // and place.
    if (keptWarning != 0) return;
    keptWarning = errorCode;
    keptNameText_ = errorVarName ? cString(errorVarName) : cString();
    keptVarName = errorVarName ? keptNameText_.c_str() : nullptr;
    // Noted now because finishRun raises the warning after unwinding, when the frame and its line
    // are gone.
    noteErrorPlace();
    if (showErrors == 1) markersToClock = 0;   // the next marker stops at it
}

int32_t cExecutor::finishRun(int32_t* status) {
    *status = runFinished;
    unwindToMain();
    // *status says runFinished in both cases; the result tells them apart, such as -1 for a kept
    // numeric overflow.
    return keptWarning ? raiseKeptWarning() : 0;
}

int32_t cExecutor::raiseKeptWarning() {
    const int32_t code = keptWarning;
    mathErrorCode = 0;
    dllErrorCode = 0;
    keptWarning = 0;
    errorCode = 0;
    // The name is the executor's copy, valid after the variable's frame has closed. errorModule
    // and errorLine are not touched, so they keep the place noted with the warning.
    errorVarName = keptVarName;
    return -code;
}

void cExecutor::popPowerOfTen(double* result) {
    cVar* v = valueStack ? valueStack->peek() : nullptr;
    if (!v) {
        errorCode = errStack;
        if (valueStack) valueStack->pop();
        return;
    }
    // Read before the value is popped, since recycling a temporary clears its displayName.
    const char* name = v->displayName ? v->displayName : v->name;
    int32_t code = 0;
    // Checked first because the value below is read through data.
    if (!v->data) code = errUndefined;
    else if (v->type != typeNumeric) code = errType;
    else if (v->rank != 0) code = errDimension;
    else {
        double n = v->data->realValue();
        // Refuses 2.5 as well as infinities and NaN, whose printed form would not be an exponent.
        if (!std::isfinite(n) || n != std::floor(n)) code = errNonIntegerOrder;
        else {
            // The largest double prints 309 digits, so even that fits with "1e", a sign and the
            // end mark.
            char text[400];
            // An order of -3 gives "1e-3". Going through the text reader yields the same double as
            // that constant written in a program, which a computed power might miss in the last
            // bit.
            int length = std::snprintf(text, sizeof text, "1e%.0f", n);
            if (length > 0 && size_t(length) < sizeof text) *result = numberFromText(text, size_t(length));
        }
    }
    if (code) {
        errorCode = code;
        errorVarName = name;
    }
    // Reached with or without an error, so the operand leaves the stack either way.
    valueStack->pop();
}
