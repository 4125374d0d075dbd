// The library call services: calls of library functions and variables, and the callback entry
// points through which a library calls program functions back.
#pragma once
#include "interp/runHost.h"

class cDllCallServices : public cDllServices {
public:
    void callDllFunction(cExecutor& executor, cExFunction& function) override;
    void* callbackThunk(int kind, int slot) override;
    void* callbackThunk(int kind, int slot, const cBackFunc* signature) override;
    void resetCallbackSlots() override;
};

// Registers the process-wide services with the interpreter (idempotent).
void installDllCallServices();
