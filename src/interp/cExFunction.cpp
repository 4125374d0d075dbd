/*
 * Builds, copies, resets and destroys the runtime form of a function: its variables, operations
 * and two stacks. The constructor takes ownership of pieces from a cExFunctionSource, and whatever
 * it leaves behind is freed by the source's destructor. With a signature, vars holds the result in
 * slot 0, the arguments in slots 1 to paramCount and the locals after them; with paramCount -1 the
 * locals start at slot 0. Recursion copies share names, types and operations with their original
 * but have their own variables and stacks, so the original must outlive them. Scalar value blocks
 * of a copy's locals can be parked in keptValues while its variables are made fresh again.
 */
#include "interp/cExFunction.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "interp/heapObject.h"
#include "interp/runHost.h"
#include "interp/vmRealCalls.h"
#include "values/cReal.h"
#include "values/runErrors.h"

namespace {
// The destructor and closeFiles pass over variables with this bit, because another owner releases
// them.
constexpr uint8_t sharedVar = 0x20;   // belongs to a module's common list or to another module

// A local of a recursion copy as the call starts: the type of the original's variable, no value.
cVar* freshLocal(const cVar* from) {
    // A function variable keeps its function number in dims[0], which bindFunctionVariables reads
    // later. It is created with size 0 and the number is then copied in, since the number is no
    // element count. A missing original gives a numeric variable.
    cVar* v = nullptr;
    if (from && from->type == typeFunction) {
        int32_t status = 0;
        const uint32_t zero = 0;
        v = new cVar(from->kind, typeFunction, 1, &zero, &status);
        if (v && from->dims) v->dims[0] = from->dims[0];
        if (v && status) { delete v; v = nullptr; }
    } else {
        v = cVar::cVarOfType(from ? from->type : int8_t(typeNumeric));
    }
    if (v) v->flags |= varOwnedBits;
    return v;
}

// The terminating byte is not written here, so the extra byte has to come zeroed from globalAlloc.
// The caller owns the copy.
char* copyText(const char* text, size_t n) {
    auto* p = static_cast<char*>(globalAlloc(n + 1, true));
    if (p) std::memcpy(p, text, n);
    return p;
}
}  // namespace

// The cExFunction constructor sets each pointer it takes to nullptr, so only what was not taken is
// freed here, also after a construction that broke off halfway.
cExFunctionSource::~cExFunctionSource() {
    globalFree(name);
    delete result;
    for (char* n : paramNames) globalFree(n);
    for (cVar* v : locals) delete v;
    for (cDllParamDesc& d : dllParams) delete d.signature;
    globalFree(dllAlias);
}

// Being noexcept, a null return makes the new expression yield nullptr without running the
// constructor. Creators test the pointer instead of catching an exception.
void* cExFunction::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cExFunction::operator delete(void* block) noexcept { globalFree(block); }

const char* cExFunction::codeModuleName() const {
    if (runModule && runModule->name) return runModule->name;
    return moduleName;
}

// Splits at the first dot: "math.sum" gives moduleName "math" and localName "sum", and "a.b.c"
// gives "a" and "b.c". localName points into name and must neither be freed nor outlive it. False
// means that the allocation failed; a name without a dot is fine.
bool cExFunction::splitModuleName() {
    localName = name;
    if (!name) return true;
    const char* dot = std::strchr(name, '.');
    if (!dot) return true;
    moduleName = copyText(name, size_t(dot - name));
    if (!moduleName) return false;
    localName = dot + 1;
    return true;
}

// On failure a stack already made stays in its member for the destructor to delete, so callers
// need no cleanup here.
bool cExFunction::createStacks(int32_t valueCapacity, int32_t indexCapacity) {
    valueStack = new (std::nothrow) cExStack();
    if (!valueStack || !valueStack->create(valueCapacity)) return false;
    indexStack = new (std::nothrow) cIndexStack();
    return indexStack && indexStack->create(indexCapacity + 1);
}

bool cExFunction::createFormalArgument() {
    formalArgument = cVar::cVarOfType(typeNumeric);
    if (!formalArgument) return false;
    formalArgument->kind = varConstant;
    formalArgument->rank = 1;
    formalArgument->flags |= varOwnedBits;
    return true;
}

// A constructor cannot return failure, so each early return below skips the line that sets valid.
// Members filled up to that point remain for the destructor.
cExFunction::cExFunction(cExFunctionSource& src, cExModule* module) {
    if (src.hasSymbol && src.symbolState < 3) {
        // A declaration that waits to be routed to a function of another module.
        if (!src.name) return;
        paramCount = src.paramCount;
        callLine = src.callLine;
        name = src.name;
        src.name = nullptr;
        if (!splitModuleName()) return;
        if (paramCount >= 0) {
            // Slot 0 stands for the result here too, so argument i takes entry i - 1 of the
            // source: two arguments need three entries.
            types = heapArray<int8_t>(size_t(paramCount) + 1);
            if (!types) return;
            for (int i = 1; i <= paramCount && size_t(i - 1) < src.pendingArgTypes.size(); ++i)
                types[i] = src.pendingArgTypes[size_t(i - 1)];
        }
        valid = 1;
        return;
    }
    exportMark = src.symbolState == 4 && src.hasSymbol ? 0 : 1;
    routeModule = runModule = module;
    name = src.name;
    src.name = nullptr;
    localName = name;
    if (src.isDll) {
        bindDll(src);
        return;
    }
    paramCount = src.hasSymbol ? src.paramCount : -1;
    if (paramCount >= 0) {
        size_t n = size_t(paramCount) + 1;
        paramOwned = heapArray<uint8_t>(n);
        paramNames = heapArray<char*>(n);
        savedNames = heapArray<const char*>(n);
        types = heapArray<int8_t>(n);
        if (!paramOwned || !paramNames || !savedNames || !types) return;
    }
    // With 2 parameters and 3 locals, head is 3 and varCount 6: slot 0 for the result, 1 and 2 for
    // arguments, 3 to 5 for locals. Without a signature head is 0.
    const size_t head = paramCount >= 0 ? size_t(paramCount) + 1 : 0;
    varCount = int16_t(head + src.locals.size());
    if (varCount > 0) {
        vars = heapArray<cVar*>(size_t(varCount));
        if (!vars) return;
    }
    if (paramCount >= 0) {
        // Ownership moves before the null test, so the result variable has exactly one owner
        // whichever way the constructor ends.
        vars[0] = src.result;
        src.result = nullptr;
        if (!vars[0]) return;
        vars[0]->flags |= varOwnedBits;
        types[0] = vars[0]->type;
        // Only names and types are filled in; the argument slots of vars stay unset until
        // arguments are bound.
        for (int i = 1; i <= paramCount; ++i) {
            if (size_t(i - 1) < src.paramNames.size()) {
                paramNames[i] = src.paramNames[size_t(i - 1)];
                src.paramNames[size_t(i - 1)] = nullptr;
            }
            if (size_t(i - 1) < src.paramTypes.size()) types[i] = src.paramTypes[size_t(i - 1)];
        }
    }
    for (size_t i = 0; i < src.locals.size(); ++i) {
        cVar* v = src.locals[i];
        // Cleared before the test below can return, otherwise both destructors would delete the
        // same variable.
        src.locals[i] = nullptr;
        vars[head + i] = v;
        if (!v) return;
        v->flags |= varOwnedBits;
    }
    if (src.formalCount > 0 && !createFormalArgument()) return;
    if (!createStacks(src.maxDepth, src.maxIndexDepth)) return;
    if (ops.build(src.code.data(), src.code.size(), src.labelCount, src.formalCount) != 0) return;
    // A build that succeeds but yields no operation leaves the function invalid as well.
    valid = ops.first ? 1 : 0;
}

namespace {
// What one recursion copy of f holds: the frame, its tables, a variable per slot, its stacks
// with their pools and a temporary per stack entry, each block with the allocator's overhead.
int32_t copyFootprint(const cExFunction& f) {
    // The sum runs in 64 bits so that large stack capacities cannot overflow it, and is capped at
    // INT32_MAX on return.
    constexpr int64_t block = 16;
    constexpr int64_t var = int64_t(sizeof(cVar)) + block;
    const int64_t slots = f.paramCount >= 0 ? int64_t(f.paramCount) + 1 : 0;
    const int64_t values = f.valueStack ? int64_t(f.valueStack->capacity) + 1 : 1;
    const int64_t indexes = f.indexStack ? int64_t(f.indexStack->capacity) + 1 : 1;
    int64_t n = int64_t(sizeof(cExFunction)) + block;
    // With paramCount 2 and varCount 5, slots is 3: the two per-slot tables count 2 * (16 + 24) =
    // 80 bytes, then come 16 for the vars block and 5 * (8 + var). paramOwned is counted at 8
    // bytes a slot although it holds single bytes, so the figure leans high.
    n += 2 * (block + slots * 8) + block + int64_t(f.varCount) * (8 + var);
    if (f.varCount > slots) n += block + int64_t(f.varCount) * 8;   // the kept values' table
    n += int64_t(sizeof(cExStack)) + 4 * (block + (values + cExStack::poolReserve) * 8) + values * var;
    n += int64_t(sizeof(cIndexStack)) + block + (indexes + 1) * int64_t(sizeof(cIndexEntry));
    if (f.formalArgument) n += var;
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}
}  // namespace

// Names, types and operations are borrowed by pointer, while everything a call changes is
// allocated anew. Argument slots stay empty, as in a newly built function.
cExFunction* cExFunction::cExFunctionForRecursion(const cExFunction& f) {
    cExFunction* c = new cExFunction();
    if (!c) return nullptr;
    c->activity = -1;   // a copy from the start, so that destruction never frees what it shares
    c->routeModule = f.routeModule;
    c->runModule = f.runModule;
    c->routeIndex = f.routeIndex;
    c->runIndex = f.runIndex;
    c->paramCount = f.paramCount;
    c->varCount = f.varCount;
    c->name = f.name;
    c->localName = f.localName;
    c->paramNames = f.paramNames;
    c->types = f.types;
    c->ops.shareFrom(f.ops);
    bool ok = true;
    if (f.paramCount >= 0) {
        c->paramOwned = heapArray<uint8_t>(size_t(f.paramCount) + 1);
        c->savedNames = heapArray<const char*>(size_t(f.paramCount) + 1);
        ok = c->paramOwned && c->savedNames;
    }
    if (ok && f.varCount > 0) {
        c->vars = heapArray<cVar*>(size_t(f.varCount));
        ok = c->vars != nullptr;
    }
    if (ok && f.paramCount >= 0) {
        c->vars[0] = cVar::cVarOfType(f.vars[0] ? f.vars[0]->type : int8_t(typeNumeric));
        ok = c->vars[0] != nullptr;
        if (ok) c->vars[0]->flags |= varOwnedBits;
    }
    const int firstLocal = f.paramCount >= 0 ? f.paramCount + 1 : 0;
    for (int i = firstLocal; ok && i < f.varCount; ++i) {
        c->vars[i] = freshLocal(f.vars[i]);
        ok = c->vars[i] != nullptr;
    }
    // Made only if there are locals, but sized for all variables so that one index serves both
    // vars and keptValues.
    if (ok && firstLocal < f.varCount) {
        c->keptValues = heapArray<cData*>(size_t(f.varCount));
        ok = c->keptValues != nullptr;
    }
    if (ok && f.formalArgument) ok = c->createFormalArgument();
    if (ok) ok = c->createStacks(f.valueStack ? f.valueStack->capacity : 0,
                                 f.indexStack ? f.indexStack->capacity : 0);
    if (!ok) {
        delete c;
        return nullptr;
    }
    c->valid = 1;
    c->copyBytes = copyFootprint(f);
    return c;
}

// A spare copy is handed out as it is; only a new one needs its original set and its size recorded
// in f.
cExFunction* cExFunction::copyForRecursion(cExFunction& f) {
    if (cExFunction* c = takeSpareCopy(f)) return c;
    cExFunction* c = cExFunctionForRecursion(f);
    if (c) {
        c->original = &f;
        f.copyBytes = c->copyBytes;
    }
    return c;
}

void cExFunction::dropSpareCopies() {
    while (cExFunction* c = spareCopies) {
        spareCopies = c->spareCopies;
        // The destructor calls dropSpareCopies too. Without this line it would delete the rest of
        // the chain, which the loop here still holds and would delete again.
        c->spareCopies = nullptr;
        delete c;
    }
    spareCount = 0;
}

// Moves the value block of a plain numeric scalar into keptValues, so that it outlives a renewal
// of the variable. A slot keeps one block at most; if one is already there, the value stays with
// the variable.
inline void cExFunction::keepValue(int i) {
    cVar* v = vars[i];
    if (!keptValues || keptValues[i] || !v || v->type != typeNumeric || v->rank != 0 || v->dims ||
        !cReal::of(v->data))
        return;
    keptValues[i] = v->data;
    v->data = nullptr;
    v->flags |= varChanged;   // as releaseData leaves it
}

// Puts the locals from slot first on back to their state at the start of a call, using f as the
// pattern. False means that a variable could not be recreated, which leaves its slot null.
bool cExFunction::readyLocals(int first, const cExFunction& f) {
    for (int i = first; i < varCount; ++i) {
        // The common local, a plain real scalar like the original's whose slot keeps no block yet:
        // keepValue and isFreshAgain at once, each look taken once.
        cVar* v = vars[i];
        const cVar* from = f.vars[i];
        // Joining the three pointers with | tests them all for null in one branch. Anything with
        // dimensions, a name or an entry point takes the slower path below.
        if (keptValues && !keptValues[i] && v && v->type == typeNumeric && v->rank == 0 &&
            !(uintptr_t(v->dims) | uintptr_t(v->name) | uintptr_t(v->entryPoint)) &&
            (!from || from->type == typeNumeric) && cReal::of(v->data)) {
            keptValues[i] = v->data;
            v->data = nullptr;
            v->kind = varUnset;
            v->flags = varOwnedBits;
            v->aux = 0;
            v->displayName = nullptr;
            continue;
        }
        // Must come before renewLocal, which deletes the variable together with any data still in
        // it.
        keepValue(i);
        if (!isFreshAgain(vars[i], f.vars[i]) && !renewLocal(i, f)) return false;
    }
    return true;
}

bool cExFunction::renewLocal(int i, const cExFunction& f) {
    delete vars[i];
    vars[i] = freshLocal(f.vars[i]);
    return vars[i] != nullptr;
}

// The order matters: stacks are emptied while the arguments they may refer to still exist, then
// arguments are dealt with, and the variable table goes late because earlier steps still read it.
cExFunction::~cExFunction() {
    dropSpareCopies();
    const bool copy = isCopy();
    if (!copy) vm::dropRealCode(realCode);
    if (copy) {
        // These blocks belong to the original, which goes on using them; clearing the pointers
        // keeps the frees below away from them.
        name = nullptr;
        paramNames = nullptr;
        types = nullptr;
    }
    // A run stopped inside a call: the stacks may still hold its bound arguments, so they are
    // emptied first (as when a call finishes); then the arguments go back to their owners.
    if (indexStack && valueStack) {
        while (indexStack->top >= 0) releaseIndexEntry(&indexStack->entries[indexStack->top--], valueStack);
    }
    if (valueStack) valueStack->clear();
    if (vars && paramCount > 0 && paramOwned) {
        for (int i = 1; i <= paramCount; ++i) {
            // An argument marked in paramOwned is deleted here, a borrowed one is merely unlinked.
            // Its owner still holds it.
            if (vars[i] && paramOwned[i]) delete vars[i];
            vars[i] = nullptr;
        }
    }
    delete valueStack;
    delete indexStack;
    globalFree(moduleName);
    globalFree(name);
    globalFree(paramOwned);
    globalFree(savedNames);
    globalFree(types);
    if (params) {
        for (int i = 0; i <= paramCount; ++i) delete params[i].signature;
        globalFree(params);
    }
    if (paramNames) {
        for (int i = 1; i <= paramCount; ++i) globalFree(paramNames[i]);
        globalFree(paramNames);
    }
    if (keptValues) {
        for (int i = 0; i < varCount; ++i)
            if (cData* d = keptValues[i]) {
                // A parked block belongs to no variable any more, so its contents and then the
                // block itself are given up here.
                d->release(nullptr);
                d->destroy();
            }
        globalFree(keptValues);
    }
    if (vars) {
        const int firstLocal = paramCount >= 0 ? paramCount + 1 : 0;
        // Slots 1 to paramCount are skipped, since the arguments were settled above.
        if (paramCount >= 0) delete vars[0];
        for (int i = firstLocal; i < varCount; ++i)
            if (vars[i] && !(vars[i]->flags & sharedVar)) delete vars[i];
        globalFree(vars);
    }
    delete formalArgument;
    delete dllCall;
}

// top is the index of the last entry and -1 when empty. It is lowered as each entry is taken, so
// no entry is released twice.
void cExFunction::releaseStackEntries() {
    while (indexStack->top >= 0) releaseIndexEntry(&indexStack->entries[indexStack->top--], valueStack);
}

void cExFunction::releaseArguments(int first) {
    for (int i = first; i <= paramCount; ++i)
        if (vars[i]) releaseArgument(i);
}

// Returns the function to its state before a run, with the run target back at the route. Compiled
// functions keep their code and variables and lose only values; an uncompiled one loses its route
// on a full reset and has to be routed again.
void cExFunction::reset(bool full) {
    runModule = routeModule;
    runIndex = routeIndex;
    if (full && exportMark == 255) exportMark = 1;
    if (isDll()) return;
    dropSpareCopies();
    if (isCompiled()) {
        if (indexStack) {
            while (indexStack->top >= 0) releaseIndexEntry(&indexStack->entries[indexStack->top--], valueStack);
        }
        // The index entries went first because releasing them takes the value stack as an
        // argument.
        valueStack->clear();
        valueStack->refillPools();
        ops.rewind();
        stepStatus = 1;
        const int firstLocal = paramCount >= 0 ? paramCount + 1 : 0;
        if (paramCount >= 0 && vars[0]) vars[0]->releaseData();
        // Function variables are left alone, as this loop would only take their data and nothing
        // here would set it again.
        for (int i = firstLocal; i < varCount; ++i)
            if (vars[i] && vars[i]->type != typeFunction) vars[i]->releaseData();
        return;
    }
    if (full) {
        routeModule = runModule = nullptr;
        routeIndex = runIndex = -1;
        if (varCount == 1) {
            paramCount = -1;
            varCount = 0;
        }
    }
}

// Undoes one level of routing. With routeIndex set, both levels are cleared; with routeIndex -1
// and runIndex 4, only the run target falls back, to routeModule and -1.
void cExFunction::dropRoute() {
    if (routeIndex >= 0) {
        routeModule = runModule = nullptr;
        routeIndex = runIndex = -1;
    } else if (runIndex >= 0) {
        runModule = routeModule;
        runIndex = routeIndex;
    }
}

void cExFunction::closeFiles() {
    // Data files close when their values are released; a run that stops keeps its variables, so
    // file variables give their data back here.
    if (isDll() || !vars) return;
    const int firstLocal = paramCount >= 0 ? paramCount + 1 : 0;
    for (int i = 0; i < varCount; ++i) {
        // Argument slots are passed over, so a file that came in as an argument is not closed
        // here. With paramCount -1 firstLocal is 0 and every slot is visited.
        if (i > 0 && i < firstLocal) continue;
        cVar* v = vars[i];
        if (v && v->type == typeFile && v->data && !(v->flags & sharedVar)) v->releaseData();
    }
}

// With withSignature, the function's own name finds the result in slot 0 and parameter names come
// before locals, so a parameter hides a local of the same name. An argument is found only while
// its slot is bound. The comparison is case-sensitive, and -1 means not found.
int cExFunction::findVariableIndex(const char* text, bool withSignature) const {
    if (!text || !vars) return -1;
    int start = 0;
    if (paramCount >= 0) {
        if (withSignature) {
            if (name && std::strcmp(name, text) == 0) return 0;
            for (int i = 1; i <= paramCount; ++i)
                if (vars[i] && paramNames && paramNames[i] && std::strcmp(paramNames[i], text) == 0) return i;
        }
        start = paramCount + 1;
    }
    for (int i = start; i < varCount; ++i)
        if (vars[i] && vars[i]->name && std::strcmp(vars[i]->name, text) == 0) return i;
    return -1;
}

cVar* cExFunction::findVariable(const char* text, bool withSignature) const {
    int i = findVariableIndex(text, withSignature);
    return i >= 0 ? vars[i] : nullptr;
}

// Turns the function number in dims[0] into an entry point for DLL functions; for other functions
// the variable is left as it was. Numbers outside the table are skipped.
void cExFunction::bindFunctionVariables(cExFunction** functions, int16_t count) {
    if (!vars) return;
    const int firstLocal = paramCount >= 0 ? paramCount + 1 : 0;
    for (int i = firstLocal; i < varCount; ++i) {
        cVar* v = vars[i];
        if (!v || v->type != typeFunction || !v->dims) continue;
        uint32_t number = v->dims[0];
        if (number >= uint32_t(count)) continue;
        cExFunction* f = functions[number];
        // Follows a routed function to the one that really runs, one step only, and only if the
        // index lies within that module's table.
        if (f->runIndex >= 0 && f->runModule && f->runIndex < f->runModule->functionCount)
            f = f->runModule->functions[f->runIndex];
        if (f->isDll() && f->dllCall) v->entryPoint = f->dllCall->entryPoint;
    }
}
