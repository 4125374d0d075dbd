// The program function that root finding, integration and differentiation evaluate.
// The values library cannot see the interpreter, so the interpreter implements this and
// hands it down with the call; tests use a plain C++ function behind it.
#pragma once
#include <cstdint>

class cUserFunction {
public:
    // y[i] = f(x[i]) for i < n. y may be x itself. A nonzero status (any run-time error of
    // the function, 30 when the user breaks) means the values in y are not usable.
    virtual void evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) = 0;

protected:
    ~cUserFunction() = default;
};
