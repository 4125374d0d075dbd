// The input file's end test, which the handler of FILE_EOF hands EOF(INPUT) to.
#pragma once
#include <cstdint>

#include "interp/vmHandlers.h"

namespace vm {
int32_t fileAtEnd(cExecutor& x, int32_t* status);
}  // namespace vm
