// The call-back through which the numeric routines evaluate a program function.
// The executor implements it; the values only pass it on to the kernels.
#pragma once
#include <cstdint>

class cUserFunction {
public:
    // y[k] becomes the function's value at x[k], k below n; x and y may be the same array.
    // A nonzero status (a run-time error of the function, 30 on a user break) ends the kernel.
    virtual void evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) = 0;

protected:
    ~cUserFunction() = default;
};
