// Functions declared from DLLs: descriptors, call record, structure sizes and callback slots.
#include "interp/cExFunction.h"
#include "interp/cVar.h"
#include "interp/heapObject.h"
#include "interp/runHost.h"

#include <new>

namespace {
// Works on type codes that are already set. Access 3 gives -1 and access 4 gives -2, and
// loadLibraries tells a library variable from a function by that negative sign. For access 2 it
// adds up entries 1 to n-1, leaving out the result in entry 0: codes 8, 9 and 3 make 8 + 16 + 4 =
// 28.
int16_t popBytesFor(int access, const uint8_t* codes, int n) {
    if (access == 1) return 0;
    if (access != 2) return int16_t(2 - access);
    int sum = 0;
    for (int i = n - 1; i >= 1; --i) {
        switch (codes[i]) {
        case 0: break;
        case 8: sum += 8; break;
        case 9: sum += 16; break;
        default: sum += 4; break;
        }
    }
    return int16_t(sum);
}
}  // namespace

// Every early return leaves valid at 0, which marks the failure. isDll() is already true once
// params is allocated, so it does not prove that the binding succeeded.
void cExFunction::bindDll(cExFunctionSource& src) {
    varCount = 1;
    vars = heapArray<cVar*>(1);
    if (!vars) return;
    int32_t status = 0;
    vars[0] = new cVar(varComputed, src.resultCode == 9 ? int8_t(typeComplex) : int8_t(typeNumeric), 0, nullptr, &status);
    if (!vars[0] || status) { delete vars[0]; vars[0] = nullptr; return; }
    vars[0]->flags |= varOwnedBits;
    paramCount = src.paramCount < 0 ? 0 : src.paramCount;
    params = heapArray<cDllParamDesc>(size_t(paramCount) + 1);
    if (!params) return;
    for (int i = 0; i <= paramCount; ++i) new (&params[i]) cDllParamDesc();
    params[0].type = src.resultCode;
    for (int i = 1; i <= paramCount; ++i) {
        if (size_t(i - 1) >= src.dllParams.size()) return;
        cDllParamDesc& from = src.dllParams[size_t(i - 1)];
        params[i] = from;
        // The assignment above copied the pointer; leaving it in the source too would give the
        // signature two owners.
        from.signature = nullptr;
        if (params[i].type == dllTypes::callback && (!params[i].signature || !params[i].signature->usable())) return;
    }
    dllCall = new cDllFunc();
    if (!dllCall || !dllCall->setup(int16_t(paramCount + 1), &src.dllAlias)) return;
    if (src.resultCode > 0) {
        dllCall->typeCodes[0] = src.resultCode;
        dllCall->valuePointers[0] = vars[0]->data ? vars[0]->data->storageAddress() : nullptr;
    }
    if (!bindDllParameters(paramCount + 1)) return;
    // Must follow bindDllParameters, which writes the codes added up here. A structure has code 0
    // on everything but its closing brace, so it counts as one entry.
    dllCall->popBytes = popBytesFor(src.access, dllCall->typeCodes, paramCount + 1);
    dllIndex = src.dllIndex;
    valid = 1;
}

// Goes from the last parameter to the first, so a structure's closing brace is met before its
// members. That brace becomes the pointer, the members and the opening brace get code 0, and at
// the opening brace the summed size goes into count1 of the closing one.
bool cExFunction::bindDllParameters(int n) {
    if (!params || !dllCall || !dllCall->typeCodes || n > dllCall->entryCount) return false;
    bool inside = false;
    uint64_t size = 0;
    int closing = -1;
    int callbacks = 0;
    for (int i = n - 1; i >= 1; --i) {
        cDllParamDesc& d = params[i];
        uint8_t& code = dllCall->typeCodes[i];
        if (d.type == dllTypes::brace) {
            if (!inside) {
                closing = i;
                code = dllTypes::pointer;
            } else {
                if (closing >= 0) params[closing].count1 = uint32_t(size);
                code = 0;
            }
            inside = !inside;
            size = 0;
            continue;
        }
        if (d.dims <= 0 && d.passFlag) {
            code = inside ? 0 : d.type;
            if (inside) size += uint64_t(dllTypes::scalarSize(d.type));
        } else {
            code = inside ? 0 : dllTypes::pointer;
            if (inside) {
                // Without a count the member takes 4 bytes; with count1 10, count2 0 and an
                // element size of 8 it takes 10 * 1 * 8 = 80.
                if (d.count1 == 0) size += 4;
                else size += uint64_t(d.count1) * (d.count2 ? d.count2 : 1) * uint64_t(dllTypes::elementSize(d.type));
            }
        }
        if (d.type == dllTypes::callback) {
            // Callback slots are numbered from the last callback parameter backwards, 0 to 7; a
            // ninth one makes the binding fail.
            if (callbacks == 8 || !d.signature) return false;
            cDllServices* dll = dllServices();
            void* thunk = dll ? dll->callbackThunk(d.signature->types[0], callbacks, d.signature) : nullptr;
            if (!thunk) return false;
            dllCall->valuePointers[i] = thunk;
            ++callbacks;
            d.signature->setArgCount();
        }
    }
    return true;
}
