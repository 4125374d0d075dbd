// The function record of compiled code.
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "interp/codeFields.h"
#include "interp/heapObject.h"

#include <new>

namespace {
constexpr uint8_t leadCompiled = 13;
constexpr uint8_t leadDeclared = 14;
constexpr uint8_t leadDll = 15;
constexpr uint8_t exportBit = 0x80;
constexpr uint8_t sharedVarFlag = 0x20;

bool writeVar(cFileStream& s, const cVar* v) { return v && v->writeFile(s) && s.good(); }

// Gives back either a complete variable or null with the stream marked as failed, so callers only
// test the pointer.
cVar* readVar(cFileStream& s) {
    cVar* v = new cVar();
    if (!v) { s.setFailed(); return nullptr; }
    if (!v->readFile(s) || !s.good()) {
        delete v;
        s.setFailed();
        return nullptr;
    }
    v->flags |= varOwnedBits;
    // Whether a variable belongs to a common list is decided by the module's list, never by a
    // stored flag: a flag taken from the file would keep the function from freeing it.
    v->flags &= uint8_t(~sharedVarFlag);
    return v;
}

// Takes the place of ops.write, so that the record keeps its layout although no operations are
// given away.
void writeEmptyOpList(cFileStream& s) {
    putU8(s, 13);
    putU8(s, codeFields::chainEnd);
    putI32(s, 0);
    putI32(s, 0);
}
}  // namespace

// The field order here is the one read() expects; a change on one side needs the same change on
// the other.
bool cExFunction::write(cFileStream& s, bool forPlayer) const {
    const uint8_t lead = isDll() ? leadDll : isCompiled() ? leadCompiled : leadDeclared;
    // For the player such a function is its lead byte alone. The linker raises exportMark to 255
    // when it routes a call to the function, so a function in use fails this test and is written
    // in full.
    if (forPlayer && exportMark == 1 && paramCount >= 0) {
        putU8(s, uint8_t(lead | exportBit));
        return s.good();
    }
    putU8(s, uint8_t(lead | (!forPlayer && exportMark ? exportBit : 0)));
    codeFields::writeString(s, name);
    putI16(s, paramCount);
    // A DLL function keeps its types in its descriptors. For the others a missing table is written
    // as zeros, because the reader expects paramCount + 1 bytes.
    if (lead != leadDll && paramCount >= 0)
        for (int i = 0; i <= paramCount; ++i) putI8(s, types ? types[i] : int8_t(0));
    putI16(s, varCount);
    if (lead == leadDeclared) return s.good();
    if (lead == leadDll) {
        codeFields::writeString(s, dllCall ? dllCall->aliasName : nullptr);
        for (int i = 0; i <= paramCount; ++i)
            if (!params[i].write(s)) return false;
        if (!writeVar(s, vars ? vars[0] : nullptr)) return false;
        putI16(s, dllCall ? dllCall->popBytes : int16_t(0));
        putI16(s, dllIndex);
        return s.good();
    }
    if (paramCount >= 0 && !writeVar(s, vars[0])) return false;
    // Parameters are stored by name only, since their slots are bound to the caller's arguments at
    // run time; the result goes before them and the locals after.
    for (int i = 1; i <= paramCount; ++i) codeFields::writeString(s, paramNames ? paramNames[i] : nullptr);
    for (int i = paramCount >= 0 ? paramCount + 1 : 0; i < varCount; ++i)
        if (!writeVar(s, vars[i])) return false;
    // Sizes are stored as capacity + 1 and read() takes the 1 off again: a capacity of 9 is
    // written as 10, and a stored value below 1 is invalid.
    putI16(s, int16_t(valueStack->capacity + 1));
    putI16(s, int16_t(indexStack->capacity + 1));
    // Only a function with paramCount below 0 gets here with this condition true, as the others
    // returned after the lead byte.
    if (forPlayer && exportMark == 1) writeEmptyOpList(s);
    else if (!ops.write(s)) return false;
    return s.good();
}

// A false return leaves the function partly filled with valid still 0.
bool cExFunction::read(cFileStream& s, cExModule* module) {
    uint8_t lead = 0;
    getU8(s, lead);
    if (!s.good()) return false;
    const uint8_t kind = lead & ~exportBit;
    if (kind != leadCompiled && kind != leadDeclared && kind != leadDll) { s.setFailed(); return false; }
    // The bit carries only marked or not, so a mark of 255 comes back as 1.
    if (lead & exportBit) exportMark = 1;
    if (!codeFields::readString(s, &name)) return false;
    localName = name;
    getI16(s, paramCount);
    if (!s.good()) return false;
    if (paramCount < -1 || (kind == leadDll && paramCount < 0)) { s.setFailed(); return false; }
    if (kind != leadDll && paramCount >= 0) {
        types = heapArray<int8_t>(size_t(paramCount) + 1);
        if (!types) { s.setFailed(); return false; }
        for (int i = 0; i <= paramCount; ++i) getI8(s, types[i]);
    }
    int16_t count = -1;
    getI16(s, count);
    if (!s.good()) return false;
    // The variable table must hold the result and every parameter slot.
    const int head = paramCount >= 0 ? paramCount + 1 : 0;
    // With paramCount 2 a compiled function needs at least 3 variables: the result and two
    // parameter slots. A DLL function has its result and nothing else.
    if (count < 0 || (kind == leadCompiled && count < head) || (kind == leadDll && count != 1)) {
        s.setFailed();
        return false;
    }
    varCount = count;
    if (kind == leadDeclared) {
        // No route is set for a declaration; the null routeModule is what makes resolveRoutes look
        // for its target.
        if (!splitModuleName()) { s.setFailed(); return false; }
        valid = 1;
        return true;
    }
    // Code that is present runs in its own module, and with the route set the linker passes over
    // it.
    routeModule = runModule = module;
    if (kind == leadDll) {
        params = heapArray<cDllParamDesc>(size_t(paramCount) + 1);
        if (!params) { s.setFailed(); return false; }
        for (int i = 0; i <= paramCount; ++i) new (&params[i]) cDllParamDesc();
        char* alias = nullptr;
        if (!codeFields::readString(s, &alias)) return false;
        dllCall = new cDllFunc();
        if (!dllCall) { globalFree(alias); s.setFailed(); return false; }
        if (!dllCall->setup(int16_t(paramCount + 1), &alias)) { s.setFailed(); return false; }
        for (int i = 0; i <= paramCount; ++i)
            if (!params[i].read(s)) return false;
        vars = heapArray<cVar*>(1);
        if (!vars) { s.setFailed(); return false; }
        vars[0] = readVar(s);
        if (!vars[0]) return false;
        // Addresses are not part of the record, so the pointer is taken from the variable just
        // read.
        if (vars[0]->data) dllCall->valuePointers[0] = vars[0]->data->storageAddress();
        getI16(s, dllCall->popBytes);
        getI16(s, dllIndex);
        if (!s.good()) return false;
        // Set here because bindDllParameters stops at entry 1 and never writes the result's code.
        dllCall->typeCodes[0] = params[0].type;
        // A failed binding only makes the function invalid. The record has been read to its end,
        // so the stream stands at whatever follows and the read itself succeeds.
        valid = bindDllParameters(paramCount + 1) ? 1 : 0;
        return true;
    }
    if (paramCount >= 0) {
        paramOwned = heapArray<uint8_t>(size_t(paramCount) + 1);
        paramNames = heapArray<char*>(size_t(paramCount) + 1);
        savedNames = heapArray<const char*>(size_t(paramCount) + 1);
        if (!paramOwned || !paramNames || !savedNames) { s.setFailed(); return false; }
    }
    if (varCount > 0) {
        vars = heapArray<cVar*>(size_t(varCount));
        if (!vars) { s.setFailed(); return false; }
    }
    if (paramCount >= 0) {
        vars[0] = readVar(s);
        if (!vars[0]) return false;
        // The parameter slots of vars stay without a variable of their own; a call fills them.
        for (int i = 1; i <= paramCount; ++i)
            if (!codeFields::readString(s, &paramNames[i])) return false;
    }
    for (int i = head; i < varCount; ++i) {
        vars[i] = readVar(s);
        if (!vars[i]) return false;
    }
    int16_t valueSize = 0, indexSize = 0;
    getI16(s, valueSize);
    getI16(s, indexSize);
    if (!s.good()) return false;
    if (valueSize < 1 || indexSize < 1) { s.setFailed(); return false; }
    if (!createStacks(valueSize - 1, indexSize - 1)) { s.setFailed(); return false; }
    if (!ops.read(s)) return false;
    if (ops.expressionCount >= 1 && !createFormalArgument()) { s.setFailed(); return false; }
    // A function without operations loads without error but is not valid to run.
    valid = ops.first ? 1 : 0;
    return true;
}
