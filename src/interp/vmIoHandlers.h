// Handlers of the input and output statements: program output to the Draft, the output
// settings, INPUT and the reads from the program's input file.
#pragma once
#include <cstdint>

#include "interp/vmHandlers.h"

namespace vm {
int32_t printItems(cExecutor& x, int32_t* status);
int32_t graph(cExecutor& x, int32_t* status);
int32_t table(cExecutor& x, int32_t* status);
int32_t clearDraft(cExecutor& x, int32_t* status);
int32_t clearOrFree(cExecutor& x, int32_t* status);
int32_t outFormat(cExecutor& x, int32_t* status);
int32_t inputItems(cExecutor& x, int32_t* status);
int32_t inputSeek(cExecutor& x, int32_t* status);
int32_t inputRead(cExecutor& x, int32_t* status);
int32_t inputReadTable(cExecutor& x, int32_t* status);
int32_t inputReadLine(cExecutor& x, int32_t* status);
int32_t fileAtEnd(cExecutor& x, int32_t* status);
}  // namespace vm
