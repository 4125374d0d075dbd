#include "extlib/dllCallServices.h"

#include <cfenv>
#include <memory>

#include "extlib/callbackEntry.h"
#include "extlib/callbackSlots.h"
#include "extlib/dllArguments.h"
#include "extlib/dllVariables.h"
#include "extlib/nativeCall.h"
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
cString pendingName;
bool pendingNameSet = false;

// The per-entry tables of one call: on the machine stack for ordinary calls.
class CallTables {
public:
    explicit CallTables(int n) {
        if (n > inlineCount) {
            heapValues_ = std::make_unique<void*[]>(size_t(n));
            heapCells_ = std::make_unique<cNativeCell[]>(size_t(n));
            heapDepths_ = std::make_unique<int32_t[]>(size_t(n));
            heapClaimed_ = std::make_unique<cVar*[]>(size_t(n));
            heapForms_ = std::make_unique<uint8_t[]>(size_t(n));
            t = {heapValues_.get(), heapCells_.get(), heapDepths_.get(), heapClaimed_.get(), heapForms_.get()};
        } else {
            t = {values_, cells_, depths_, claimed_, forms_};
        }
        for (int k = 0; k < n; ++k) t.values[k] = nullptr;
    }
    cDllArgumentPass::Tables t;

private:
    static constexpr int inlineCount = 24;
    void* values_[inlineCount];
    cNativeCell cells_[inlineCount];
    int32_t depths_[inlineCount];
    cVar* claimed_[inlineCount];
    uint8_t forms_[inlineCount];
    std::unique_ptr<void*[]> heapValues_;
    std::unique_ptr<cNativeCell[]> heapCells_;
    std::unique_ptr<int32_t[]> heapDepths_;
    std::unique_ptr<cVar*[]> heapClaimed_;
    std::unique_ptr<uint8_t[]> heapForms_;
};

bool severe(int32_t code) { return code >= 5 || code < 0; }

// The library's own codes become the run's error: the most severe code wins, and a negative
// code is an external error like the codes above 35.
void takePendingCodes(cExecutor& x) {
    if (severe(x.errorCode)) return;
    const int32_t dll = dllErrorCode < 0 ? 36 : dllErrorCode;
    const char* name = pendingNameSet ? pendingName.c_str() : nullptr;
    if (severe(dll)) {
        x.errorCode = dll;
        x.errorVarName = name;
        return;
    }
    if (x.errorCode != 0) return;
    if (mathErrorCode != 0) {
        x.errorCode = mathErrorCode;
    } else if (dll != 0) {
        x.errorCode = dll;
        x.errorVarName = name;
    }
}

void callLibrary(cExecutor& x, cExFunction& f, void* const* values) {
    cDllFunc& r = *f.dllCall;
    double* result = nullptr;
    if (r.typeCodes[0] != 0 && f.vars && f.vars[0] && f.vars[0]->data)
        result = static_cast<double*>(f.vars[0]->data->storageAddress());
    // The library may change the rounding mode or unmask exceptions: both come back, while the
    // flags it raised stay for the status check. (Reading the two is far cheaper than saving the
    // whole environment, so the common call does only that.)
    const int rounding = std::fegetround();
    const int unmasked = fegetexcept();
    ++x.dllCallDepth;
    const bool called = callNative(r, values, result);
    --x.dllCallDepth;
    if (std::fegetround() != rounding) std::fesetround(rounding);
    if (fegetexcept() != unmasked) {
        fedisableexcept(FE_ALL_EXCEPT);
        feenableexcept(unmasked);
    }
    if (!called) x.errorCode = errInternal;
}

void pushResult(cExecutor& x, cExFunction& f) {
    cVar* rv = f.vars ? f.vars[0] : nullptr;
    if (!rv) { x.errorCode = errInternal; return; }
    if (!f.dllCall || f.dllCall->typeCodes[0] == 0 || f.dllCall->popBytes <= -2) {
        x.push(rv);
        return;
    }
    cVar* t = x.valueStack ? x.valueStack->takeTemp(rv->type) : nullptr;
    if (t && t->data && rv->data) {
        t->data->setReal(rv->data->realValue());
        if (rv->type == typeComplex) t->data->setImag(rv->data->imagValue());
        x.push(t);
        return;
    }
    if (t) x.valueStack->recycle(t);
    cVar* copy = new cVar();
    if (!copy) { x.errorCode = errMemory; return; }
    int32_t status = 0;
    copy->copyFrom(rv, &status);
    if (status) {
        delete copy;
        x.errorCode = status;
        return;
    }
    x.push(copy);
}
}  // namespace

void setPendingVarName(const char* name) {
    pendingNameSet = name != nullptr;
    pendingName = cString(name);
}

void cDllCallServices::callDllFunction(cExecutor& x, cExFunction& f) {
    cDllFunc* r = f.dllCall;
    if (!r || !f.params || !r->typeCodes || r->entryCount < 1 || !x.valueStack) {
        x.errorCode = errInternal;
        return;
    }
    mathErrorCode = 0;
    dllErrorCode = 0;
    setPendingVarName(nullptr);
    // Only the reporting flags are read after the call; clearing costs far more than testing.
    if (std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID)) std::feclearexcept(FE_ALL_EXCEPT);

    CallTables tables(r->entryCount);
    cDllArgumentPass pass(x, f, tables.t);
    // Every argument is tested before any is converted: a refused one leaves all data as it was.
    const bool prepared = pass.run(false) && pass.run(true);
    if (prepared) {
        if (r->popBytes == -1) readDllVariable(x, f);
        else if (r->popBytes <= -2) writeDllVariable(x, f);
        else callLibrary(x, f, tables.t.values);
        if (callbackEntry::takeForeignThreadEntry() && dllErrorCode == 0) dllErrorCode = errStack;
        x.checkFpuStatus();
        takePendingCodes(x);
    }
    pass.restore(prepared && !isStopping(x.errorCode) && x.errorCode >= 0);
    // All the call's entries go, also after a refused argument: a run that goes on (hidden
    // errors) finds the stack as after any call.
    x.valueStack->popN(prepared ? pass.consumed : cDllArgumentPass::argumentEntries(f.params, r->entryCount));
    pushResult(x, f);
}

void* cDllCallServices::callbackThunk(int, int) { return nullptr; }

void* cDllCallServices::callbackThunk(int kind, int slot, const cBackFunc* signature) {
    return callbackEntry::entryFor(kind, slot, signature);
}

void cDllCallServices::resetCallbackSlots() { callbackSlots::reset(); }

void installDllCallServices() {
    static cDllCallServices services;
    callbackEntry::setInterpreterThread(std::this_thread::get_id());
    setDllServices(&services);
}
