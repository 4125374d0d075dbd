// Loading external libraries (shared objects) for the linker, and the error routine that a
// library reports its own errors through.
#pragma once
#include <cstdint>

#include "interp/linkHost.h"

// A library calls this through the pointer the loader writes into its "CavorinError" export.
extern "C" void dllErrorCallback(int32_t code, const char* message);

class cSharedObjectLoader : public cLibraryLoader {
public:
    void* openLibrary(const char* name, const cString& folder) override;
    void* findSymbol(void* handle, const char* name, const cExFunction& f) override;
    void closeLibrary(void* handle) override;
};

// Registers the process-wide loader with the linker (idempotent).
void installLibraryLoader();
