// The test library, opened for symbol lookups once the external-library services are installed.
#pragma once
#include <dlfcn.h>

#include <string>

#include "extlib/install.h"

inline void* openTestLibrary() {
    installExternalLibraries();
    return dlopen((std::string(CAV_TESTLIB_DIR) + "/cavtestlib.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}
