// Calls into the C library's mathematics with the failure reporting the run time expects.
// glibc has no math-error hook, so every library call of the values and the interpreter goes
// through mathCall: overflow sets mathErrorCode to 1 (errOverflow); underflow makes the result 0
// and sets nothing; a domain error, a pole or a loss of significance sets 4 (errNumeric). The
// floating-point flags the call itself raised are cleared again and flags raised before it are
// kept, so a later read of the status sees only the arithmetic's own trouble (log(0) gives 4,
// not a division by zero).
#pragma once
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Process-wide code of the last failed library call: 0, 1 or 4. The interpreter clears it before
// an operation that calls library mathematics and reads it afterwards.
extern int32_t mathErrorCode;

// Set while mathBatch runs its first pass: calls then go straight to the library.
extern bool mathBatchPass;

namespace mathCallDetail {
constexpr int watched = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;

template <typename R>
inline R judge(R r, int raised, int err) {
    constexpr R tiny = std::is_same_v<R, float> ? FLT_MIN : std::is_same_v<R, double> ? DBL_MIN : LDBL_MIN;
    if ((raised & (FE_DIVBYZERO | FE_INVALID)) || err == EDOM)
        mathErrorCode = 4;  // a pole reports ERANGE with an infinity too: test it first
    else if ((raised & FE_OVERFLOW) || (err == ERANGE && std::isinf(r)))
        mathErrorCode = 1;
    else if (((raised & FE_UNDERFLOW) || err == ERANGE) && std::fabs(r) < tiny)
        r = 0;
    return r;
}
}  // namespace mathCallDetail

template <typename F>
inline auto mathCall(F&& call) -> decltype(call()) {
    using R = decltype(call());
    using namespace mathCallDetail;
    if (mathBatchPass) return call();
    // Saving, clearing and restoring the whole status is slow. When none of the watched flags is
    // set beforehand (the usual case: inexact alone reports nothing), every watched flag set
    // afterwards is the call's own, and clearing just those restores the status.
    if (fetestexcept(watched) == 0) {
        errno = 0;
        R r = call();
        const int raised = fetestexcept(watched);
        r = judge(r, raised, errno);
        if (raised) feclearexcept(raised);
        errno = 0;
        return r;
    }
    fexcept_t before;
    fegetexceptflag(&before, FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    R r = call();
    r = judge(r, fetestexcept(watched), errno);
    fesetexceptflag(&before, FE_ALL_EXCEPT);
    errno = 0;
    return r;
}

// Runs `pass`, a loop whose library calls all go through mathCall, reading the status once before
// and once after instead of around every call. True when the pass raised nothing and set no errno:
// its results are then exactly what the calls one by one give. False (status and errno as before
// the pass) when the caller must run its loop again one call at a time, for the codes and the
// underflow rule of each element; also false without a pass when a watched flag stands already.
template <typename Pass>
inline bool mathBatch(Pass&& pass) {
    using namespace mathCallDetail;
    if (mathBatchPass || fetestexcept(watched) != 0) return false;
    errno = 0;
    mathBatchPass = true;
    pass();
    mathBatchPass = false;
    const int raised = fetestexcept(watched);
    const int err = errno;
    errno = 0;
    if (raised == 0 && err == 0) return true;
    feclearexcept(raised);
    return false;
}

// A call whose operands its caller has found to raise none of the watched flags and set no errno
// (a finite result of normal size, exact or rounded): the status need not be read around it,
// which costs more than most of the calls themselves.
template <typename F>
inline auto mathCallUnless(bool quiet, F&& call) -> decltype(call()) {
    return quiet ? call() : mathCall(call);
}

// fmod of finite operands with a nonzero divisor is exact, so it raises nothing. Whole operands
// below 2^53, the common case, take the processor's integer division: as exact, with the dividend's
// sign on a zero as fmod gives it, and many times faster than the library's loop over the bits.
inline double mathFmod(double a, double b) {
    // (Quiet comparisons: an ordered one raises invalid on a NaN.)
    if (std::isless(std::fabs(a), 0x1p53) && std::isless(std::fabs(b), 0x1p53) && b != 0) {
        const auto ia = static_cast<int64_t>(a), ib = static_cast<int64_t>(b);
        if (static_cast<double>(ia) == a && static_cast<double>(ib) == b) {
            const int64_t r = ia % ib;
            return r == 0 ? std::copysign(0.0, a) : static_cast<double>(r);
        }
    }
    return mathCallUnless(std::isfinite(a) && std::isfinite(b) && b != 0, [=] { return std::fmod(a, b); });
}

// The functions the numeric library uses, in double and extended precision.
inline double mathExp(double x) { return mathCall([=] { return std::exp(x); }); }
inline double mathLog(double x) { return mathCall([=] { return std::log(x); }); }
inline double mathSqrt(double x) { return mathCall([=] { return std::sqrt(x); }); }
inline double mathSin(double x) { return mathCall([=] { return std::sin(x); }); }
inline double mathCos(double x) { return mathCall([=] { return std::cos(x); }); }
inline double mathSinh(double x) { return mathCall([=] { return std::sinh(x); }); }
inline double mathCosh(double x) { return mathCall([=] { return std::cosh(x); }); }
inline double mathAtan2(double y, double x) { return mathCall([=] { return std::atan2(y, x); }); }
inline double mathHypot(double x, double y) { return mathCall([=] { return std::hypot(x, y); }); }
inline double mathPow(double x, double y) { return mathCall([=] { return std::pow(x, y); }); }
inline long double mathExpl(long double x) { return mathCall([=] { return std::exp(x); }); }
inline long double mathLogl(long double x) { return mathCall([=] { return std::log(x); }); }
inline long double mathSinl(long double x) { return mathCall([=] { return std::sin(x); }); }
