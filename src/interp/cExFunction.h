// A compiled function of a module and, at the same time, its run-time frame: variables, value
// and index stacks, operation list with its cursor, caller link and route. Recursion runs on
// copies that share the code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interp/cExOp.h"
#include "interp/cExStack.h"
#include "interp/dllRecords.h"

class cVar;
class cData;
class cExModule;
class cFileStream;
class cRealCode;

// What a compiler (or the test assembler) hands over to build one function. The function takes
// over every pointer it is given (names, variables) and clears them here.
struct cExFunctionSource {
    bool hasSymbol = true;       // false for the main function
    char* name = nullptr;
    int symbolState = 4;         // below 3: declared only; 4: defined and used
    int16_t paramCount = -1;
    std::vector<int8_t> pendingArgTypes;   // declaration only: parameter types, parameter 1 first
    int32_t callLine = -1;                 // declaration only: the source line of its first call

    cVar* result = nullptr;                // with paramCount >= 0
    std::vector<char*> paramNames;         // paramCount entries
    std::vector<int8_t> paramTypes;        // paramCount entries
    std::vector<cVar*> locals;             // the variables after the parameters
    std::vector<cExOp> code;
    int32_t labelCount = 0;
    int32_t formalCount = 0;
    int32_t maxDepth = 0;
    int32_t maxIndexDepth = 0;

    // DLL declarations.
    bool isDll = false;
    uint8_t resultCode = 0;
    int access = 0;                        // 1 SDFUNC, 2 DFUNC, 3 DVAR read, 4 DVAR write
    std::vector<cDllParamDesc> dllParams;  // entries 1..paramCount; taken over
    char* dllAlias = nullptr;
    int16_t dllIndex = 0;

    cExFunctionSource() = default;
    cExFunctionSource(const cExFunctionSource&) = delete;
    cExFunctionSource& operator=(const cExFunctionSource&) = delete;
    ~cExFunctionSource();   // releases whatever was not taken over
};

class cExFunction {
public:
    uint8_t valid = 0;
    uint8_t exportMark = 0;
    int8_t activity = 0;        // 0 idle, 1 running, -1 a recursion copy
    uint8_t stepStatus = 1;
    int8_t nativeEntry = 0;     // 0; 1 run for native code; -1 entered from native code
    // A waiting recursion copy whose return left its result variable as a new copy's of type real
    // (see vm::calls::realResult): its next call need not look the variable over.
    uint8_t resultFresh = 0;
    int32_t line = 0;
    char* moduleName = nullptr;
    char* name = nullptr;
    const char* localName = nullptr;
    // The name of the module whose code runs for this function ("Main" for the program), else
    // the module part of its declared name; null when it has neither.
    const char* codeModuleName() const;
    int16_t paramCount = -1;
    int16_t varCount = 0;
    uint8_t* paramOwned = nullptr;
    char** paramNames = nullptr;
    const char** savedNames = nullptr;
    int8_t* types = nullptr;
    cVar** vars = nullptr;
    cVar* formalArgument = nullptr;
    cExOpList ops;
    cExStack* valueStack = nullptr;
    cIndexStack* indexStack = nullptr;
    cExFunction* caller = nullptr;
    cExModule* routeModule = nullptr;
    cExModule* runModule = nullptr;
    int16_t routeIndex = -1;
    int16_t runIndex = -1;
    // A declaration waiting for its route: the source line of its first call (-1: unknown, as in
    // loaded code), where its link error leads.
    int32_t callLine = -1;
    // Work words of the virtual machine: the frame the debugger came from when it moved to this
    // caller, and the module that was current when this frame was called.
    cExFunction* viewedCallee = nullptr;
    cExModule* callerModule = nullptr;
    int16_t dllIndex = 0;
    cDllParamDesc* params = nullptr;
    cDllFunc* dllCall = nullptr;
    // Recursion copies that finished their call wait on their original for the next recursive
    // call, stacks and pools warm: the original holds the first, each copy the next.
    cExFunction* spareCopies = nullptr;
    cExFunction* original = nullptr;   // of a copy
    int32_t spareCount = 0;
    // The memory a recursion copy of this function holds while it waits for its callee (an
    // estimate by its tables, stacks and variables); set on a copy and on its original once the
    // first copy is made.
    int32_t copyBytes = 0;
    // A recursion copy with locals: per slot, the value block of a real scalar local that the
    // copy's last call left, kept while the local is undefined again as a new copy's; the first
    // real assigned to the local in a later call takes it back instead of a new block
    // (vm::keptReal). Null for the other slots, and for a function without locals.
    cData** keptValues = nullptr;
    // The code translated for recursive calls on frames of doubles (vmRealCalls.h), made at the
    // first such call: realState 0 not yet tried, 1 made, -1 the function does not qualify (or its
    // calls met what those frames cannot do too often). Only an original holds it.
    cRealCode* realCode = nullptr;
    int8_t realState = 0;
    uint16_t realFallbacks = 0;

    cExFunction() = default;   // the empty, invalid function that a reader fills
    // Builds from a compiler's hand-over; `valid` tells the outcome.
    cExFunction(cExFunctionSource& source, cExModule* module);
    cExFunction(const cExFunction&) = delete;
    cExFunction& operator=(const cExFunction&) = delete;
    ~cExFunction();

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    // The copy that runs a call of a function already running; null when it cannot be made.
    static cExFunction* cExFunctionForRecursion(const cExFunction& f);
    // The same, an idle copy of f made ready again when one waits, else a new one.
    static cExFunction* copyForRecursion(cExFunction& f);
    // An idle copy of f made ready again; null when none waits.
    static inline cExFunction* takeSpareCopy(cExFunction& f);
    // A copy whose call has finished waits on its original, or goes when enough wait already.
    static inline void retireCopy(cExFunction* copy);
    void dropSpareCopies();

    bool isCopy() const { return activity == -1; }
    bool isDll() const { return params != nullptr; }
    bool isCompiled() const { return valueStack != nullptr; }

    void reset(bool full);
    void dropRoute();
    void closeFiles();
    // Ends a call: stacks emptied, arguments given back, cursor at the start. A recursion copy
    // also forgets the variables it was passed, ready to wait for the next call.
    inline void finishCall();
    int findVariableIndex(const char* name, bool withSignature) const;
    cVar* findVariable(const char* name, bool withSignature) const;
    void bindFunctionVariables(cExFunction** functions, int16_t count);

    bool write(cFileStream& s, bool forPlayer) const;
    bool read(cFileStream& s, cExModule* module);

    // DLL binding.
    bool bindDllParameters(int n);

private:
    bool splitModuleName();
    bool createStacks(int32_t valueCapacity, int32_t indexCapacity);
    bool createFormalArgument();
    // Idle recursion copies one function keeps: a recursion a thousand deep, run again and again,
    // runs on warm copies (a small function's copy takes about a kilobyte); one deeper than that
    // gives the rest of its memory back when it returns.
    static constexpr int32_t maxSpareCopies = 1024;
    // Gives an idle copy the state of a new one: routes of the original, no arguments, empty locals.
    inline bool readyAgain(const cExFunction& f);
    // Whether a copy's variable, its value released, is as a new copy has it (see freshLocal).
    static inline bool isFreshAgain(cVar* v, const cVar* from);
    // Replaces local i of a copy by a new one like the original's; false when memory runs out.
    bool renewLocal(int i, const cExFunction& f);
    // readyAgain for the locals from slot `first` on; out of line, so that the call of a copy
    // without locals (a small recursive function's) spends no registers on the loop.
    bool readyLocals(int first, const cExFunction& f);
    // Takes the value block of local i into keptValues when it is a real scalar's and the slot
    // keeps none yet, leaving the local without a value.
    void keepValue(int i);
    // The parts of finishCall: subscript lists left on the index stack, and the arguments still
    // bound from parameter `first` on; out of line, so that a return whose result took its one
    // argument (the common case) only looks, and spends no registers on the releases.
    void releaseStackEntries();
    void releaseArguments(int first);
    inline void releaseArgument(int i);
    void bindDll(cExFunctionSource& source);
};

// The frame work of every call, inline where the calls and returns of the loop run it (always:
// each is small on its common path, and a call of its own would cost as much as its work).
#define CAV_FRAME_WORK inline __attribute__((always_inline))

CAV_FRAME_WORK bool cExFunction::isFreshAgain(cVar* v, const cVar* from) {
    const int8_t type = from ? from->type : int8_t(typeNumeric);
    if (!v || type == typeFunction || v->type != type) return false;
    if (v->data) v->releaseData();
    if (v->dims || v->name || v->entryPoint) return false;
    v->kind = varUnset;
    v->rank = 0;
    v->flags = varOwnedBits;
    v->aux = 0;
    v->displayName = nullptr;
    return true;
}

CAV_FRAME_WORK bool cExFunction::readyAgain(const cExFunction& f) {
    if (paramCount != f.paramCount || varCount != f.varCount) return false;
    routeModule = f.routeModule;
    runModule = f.runModule;
    routeIndex = f.routeIndex;
    runIndex = f.runIndex;
    line = 0;
    viewedCallee = nullptr;   // (every call sets the entry and step state)
    // finishCall left the parameters unbound; the result and the locals lose their values.
    int first = 0;
    if (paramCount >= 0) {
        const bool fresh = resultFresh && (!f.vars[0] || f.vars[0]->type == typeNumeric);
        resultFresh = 0;
        if (!fresh && !isFreshAgain(vars[0], f.vars[0])) return false;
        first = paramCount + 1;
    }
    return first >= varCount || readyLocals(first, f);
}

CAV_FRAME_WORK cExFunction* cExFunction::takeSpareCopy(cExFunction& f) {
    while (cExFunction* c = f.spareCopies) {
        f.spareCopies = c->spareCopies;
        --f.spareCount;
        c->spareCopies = nullptr;
        if (c->readyAgain(f)) return c;
        delete c;
    }
    return nullptr;
}

CAV_FRAME_WORK void cExFunction::retireCopy(cExFunction* c) {
    cExFunction* f = c->original;
    if (!f || f->spareCount >= maxSpareCopies) {
        delete c;
        return;
    }
    c->spareCopies = f->spareCopies;
    f->spareCopies = c;
    ++f->spareCount;
}

CAV_FRAME_WORK void cExFunction::releaseArgument(int i) {
    cVar* v = vars[i];
    if (!paramOwned[i]) {
        v->displayName = savedNames[i];
        // A copy waits for its next call with nothing bound; the original keeps the reference.
        if (isCopy()) vars[i] = nullptr;
        return;
    }
    // A real scalar temporary handed over as an argument goes back to the caller's pool, which
    // made it and makes the next one, else to this function's pool for its next call (a
    // recursion copy is reused with its pools).
    if (valueStack && isPlainRealTemp(v)) {
        v->flags = 0;
        cExStack* home = caller ? caller->valueStack : nullptr;
        (home && home->realTop < home->poolCapacity ? home : valueStack)->recycle(v);
    } else {
        delete v;
    }
    vars[i] = nullptr;
    paramOwned[i] = 0;
}

CAV_FRAME_WORK void cExFunction::finishCall() {
    // Temporaries left on the stacks by a call that stopped early are released, not lost. First:
    // the stacks may still hold the parameters, which are given back below.
    if (indexStack && indexStack->top >= 0) releaseStackEntries();
    if (valueStack && valueStack->top >= 0) valueStack->clear();
    // (A compiled function with parameters has its variable and parameter tables.)
    if (paramCount > 0) {
        const int n = paramCount;
        for (int i = 1; i <= n; ++i)
            if (vars[i]) {
                releaseArguments(i);
                break;
            }
    }
    ops.rewind();
    stepStatus = 1;
}

#undef CAV_FRAME_WORK
