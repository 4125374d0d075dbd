// Floating-point status of the processor. Exceptions stay masked for the whole process:
// operations give infinities or NaN, and the interpreter reads the status flags after arithmetic.
#pragma once
#include <cstdint>

// Reads the status flags: overflow 1, else division by zero 2, else invalid 4, else 0 (underflow
// and inexact alone report nothing and may stay set). Flags that report are cleared with the rest.
int32_t checkFpuStatus();
void clearFpuStatus();
