// Floating-point status of the processor and failures of the C library's math functions.
// Exceptions stay masked for the whole process: operations give infinities or NaN, and the
// interpreter reads the status flags after arithmetic. Library failures are reported through
// `mathErrorCode` by `mathCall`, which keeps the flags the call raised out of that status.
#pragma once
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <utility>

// Set by `mathCall`: 1 overflow; 4 domain error, singularity or loss of significance. Cleared by
// the callers before the operation that may set it.
extern int32_t mathErrorCode;

// Reads and clears the status flags: overflow 1, else division by zero 2, else invalid 4, else 0
// (underflow and inexact alone report nothing).
int32_t checkFpuStatus();
void clearFpuStatus();

// Classifies the outcome of one library call from errno and the flags it raised. Returns the
// result to use: an underflow gives 0.
double classifyMathResult(double result, int savedErrno, int raised);
long double classifyMathResult(long double result, int savedErrno, int raised);

// Calls a C-library math function so that its failures become `mathErrorCode` and the flags it
// raised do not remain; the flags raised before the call are kept.
template <class F, class... Args>
auto mathCall(F&& f, Args... args) {
    std::fexcept_t before;
    std::fegetexceptflag(&before, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    auto r = std::forward<F>(f)(args...);
    int raised = std::fetestexcept(FE_ALL_EXCEPT);
    int err = errno;
    std::fesetexceptflag(&before, FE_ALL_EXCEPT);
    return classifyMathResult(r, err, raised);
}
