#include "extlib/dllCallServices.h"

#include "interp/cExecutor.h"
#include "values/runErrors.h"

void cDllCallServices::callDllFunction(cExecutor& executor, cExFunction&) { executor.errorCode = errInternal; }

void* cDllCallServices::callbackThunk(int, int) { return nullptr; }

void cDllCallServices::resetCallbackSlots() {}

void installDllCallServices() {
    static cDllCallServices services;
    setDllServices(&services);
}
