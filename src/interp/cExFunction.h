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
class cExModule;
class cFileStream;

// What a compiler (or the test assembler) hands over to build one function. The function takes
// over every pointer it is given (names, variables) and clears them here.
struct cExFunctionSource {
    bool hasSymbol = true;       // false for the main function
    char* name = nullptr;
    int symbolState = 4;         // below 3: declared only; 4: defined and used
    int16_t paramCount = -1;
    std::vector<int8_t> pendingArgTypes;   // declaration only: parameter types, parameter 1 first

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
    int32_t line = 0;
    char* moduleName = nullptr;
    char* name = nullptr;
    const char* localName = nullptr;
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
    // A copy whose call has finished waits on its original, or goes when enough wait already.
    static void retireCopy(cExFunction* copy);
    void dropSpareCopies();

    bool isCopy() const { return activity == -1; }
    bool isDll() const { return params != nullptr; }
    bool isCompiled() const { return valueStack != nullptr; }

    void reset(bool full);
    void dropRoute();
    void closeFiles();
    void finishCall();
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
    // Gives an idle copy the state of a new one: routes of the original, no arguments, empty locals.
    bool readyAgain(const cExFunction& f);
    void bindDll(cExFunctionSource& source);
};
