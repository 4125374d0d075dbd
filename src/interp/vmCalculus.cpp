// Calculus built-in opcodes: roots, integrals and derivatives of tabulated data (ordinates y over
// abscissae x) and of a formula in the formal variable $, which the numeric kernel evaluates
// through cExecutor::evalUserFunction as often as it needs; and the two-dimensional diffraction
// integral. Arguments are pushed left to right; the result takes the first argument's entry.
#include <cmath>

#include "interp/cExFunction.h"
#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"

using namespace vmb;

namespace {
constexpr double defaultTolerance = 1e-6;

bool defined(cExecutor& x, const cVar* v) { return v->data || refuse(x, errUndefined, v); }
// Numeric (25) and real (6).
bool realTyped(cExecutor& x, const cVar* v) {
    if (v->type == typeComplex) return refuse(x, errComplexIllegal, v);
    if (!varel::isNumericType(v->type)) return refuse(x, errType, v);
    return true;
}
bool vectorShaped(cExecutor& x, const cVar* v) { return v->rank == 1 || refuse(x, errDimension, v); }
bool scalarShaped(cExecutor& x, const cVar* v) { return v->rank == 0 || refuse(x, errDimension, v); }
// Releases a result that will not be used; always null.
cVar* dropped(cExecutor& x, cVar* r) {
    vmb::discard(x, r);
    return nullptr;
}

// The frame every calculus opcode shares: it starts with no math error and no name, `body`
// checks the operands and computes, giving its result or null. A result made under an error is
// released; the `upper` entries above the first argument are popped and the result takes its entry.
template <class Body>
int32_t calculusOp(cExecutor& x, int32_t upper, Body body) {
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    cVar* r = body();
    if (stopped(x)) r = dropped(x, r);
    x.valueStack->popN(upper);
    if (r) replaceAt(x.valueStack, 0, r);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

// ---- tabulated forms ----

// The table checks after presence and definition: types (both, or only x), shapes and lengths.
bool tableShapes(cExecutor& x, cVar* y, cVar* xs, bool realOrdinates) {
    if (realOrdinates && !realTyped(x, y)) return false;
    if (!realOrdinates && !varel::isNumericType(y->type)) return refuse(x, errType, y);
    if (!realTyped(x, xs) || !vectorShaped(x, y) || !vectorShaped(x, xs)) return false;
    if (y->dims[0] != xs->dims[0] || xs->dims[0] < 2) return refuse(x, errLengthMismatch, xs);
    return true;
}

// A kernel's "monotonic" status concerns the abscissae.
cVar* tableResult(cExecutor& x, cVar* r, const cVar* xs) {
    if (x.errorCode == errNotMonotonic) x.errorVarName = xs->messageName();
    return r;
}

}  // namespace

// AROOT(y, x): where the table crosses zero.
int32_t vm::tableRoot(cExecutor& x, int32_t*) {
    return calculusOp(x, 1, [&]() -> cVar* {
        cVar* y = x.valueStack->peekAt(1);
        cVar* xs = x.valueStack->peekAt(0);
        cVar* r = nullptr;
        if (!y || !xs) refuse(x, errStack, nullptr);
        else if (defined(x, y) && defined(x, xs) && tableShapes(x, y, xs, true) && (r = realScalar(x, 0.0)))
            r->data->tableRoot(y->data, xs->data, y->dims, &x.errorCode);
        return tableResult(x, r, xs);
    });
}

// AINTEG(y, x) and ADERIV(y, x): y's shape and type, in place on a temporary y.
int32_t vm::tableRunning(cExecutor& x, int32_t*) {
    return calculusOp(x, 1, [&]() -> cVar* {
        const bool integral = x.opcode == opAINTEG;
        cVar* y = x.valueStack->peekAt(1);
        cVar* xs = x.valueStack->peekAt(0);
        cVar* r = nullptr;
        if (!y || !xs) {
            refuse(x, errStack, nullptr);
        } else if (defined(x, y) && defined(x, xs) && tableShapes(x, y, xs, false)) {
            r = x.resultForUnary(y, 0);   // complex ordinates stay complex
            if (stopped(x)) {
            } else if (!r) {
                if (integral) y->data->tableIntegral(xs->data, y->dims, &x.errorCode);
                else y->data->tableDerivative(xs->data, y->dims, &x.errorCode);
            } else {
                if (integral) r->data->tableIntegralOf(y->data, xs->data, r->dims, &x.errorCode);
                else r->data->tableDerivativeOf(y->data, xs->data, r->dims, &x.errorCode);
            }
        }
        return tableResult(x, r, xs);
    });
}

// ADEFINT(y, x) over the whole table, ADEFINT(y, x, a, b) from a to b (operand 1).
int32_t vm::tableDefinite(cExecutor& x, int32_t*) {
    const bool limits = x.operand == 1;
    const int32_t upper = limits ? 3 : 1;
    return calculusOp(x, upper, [&]() -> cVar* {
        cVar* y = x.valueStack->peekAt(upper);
        cVar* xs = x.valueStack->peekAt(upper - 1);
        cVar* a = limits ? x.valueStack->peekAt(1) : nullptr;
        cVar* b = limits ? x.valueStack->peekAt(0) : nullptr;
        cVar* r = nullptr;
        bool ok = true;
        if (!y || !xs || (limits && (!a || !b))) {
            ok = refuse(x, errStack, nullptr);
        } else if (limits) {
            ok = defined(x, a) && defined(x, b) && realTyped(x, a) && realTyped(x, b) && scalarShaped(x, a) &&
                 scalarShaped(x, b);
        }
        if (ok && defined(x, y) && defined(x, xs) && tableShapes(x, y, xs, true) && (r = realScalar(x, 0.0)))
            r->data->tableDefiniteIntegral(y->data, xs->data, y->dims, a ? a->data : nullptr, b ? b->data : nullptr,
                                           &x.errorCode);
        return tableResult(x, r, xs);
    });
}

namespace {

// ---- formula forms ----

// The tolerance entry: none or 0 or less gives the default; undefined 26; not a real scalar 25/6/8.
bool readTolerance(cExecutor& x, const cVar* tol, double* out) {
    *out = defaultTolerance;
    if (!tol) return true;
    if (!defined(x, tol) || !realTyped(x, tol) || !scalarShaped(x, tol)) return false;
    const double t = tol->data->realValue();
    if (t > 0) *out = t;
    return true;
}

// A start value or limit: present (35), defined (26), numeric (25), real (6). The kernels work
// on real numbers only.
bool realOperand(cExecutor& x, const cVar* v) {
    if (!v) return refuse(x, errStack, nullptr);
    return defined(x, v) && realTyped(x, v);
}

// The cursor of the current frame moved onto formal expression n for one kernel call; the frame
// counts as native code meanwhile. Everything is put back when it goes out of scope. The chain's
// first chunk stays: a recursive call from inside the formula copies the frame's code from it.
class cFormalFrame {
public:
    cFormalFrame(cExecutor& x, int n) : frame_(x.currentFrame) {
        cExOpList& ops = frame_->ops;
        if (n < 0 || n >= ops.expressionCount || !ops.expressions || !ops.expressions[n].first) {
            x.errorCode = errInternal;
            frame_ = nullptr;
            return;
        }
        current_ = ops.current;
        index_ = ops.index;
        native_ = frame_->nativeEntry;
        frame_->nativeEntry = 1;
        ops.current = ops.expressions[n].first;
        ops.index = 0;
    }
    ~cFormalFrame() {
        if (!frame_) return;
        frame_->nativeEntry = native_;
        frame_->ops.current = current_;
        frame_->ops.index = index_;
    }
    bool ready() const { return frame_ != nullptr; }
    cFormalFrame(const cFormalFrame&) = delete;
    cFormalFrame& operator=(const cFormalFrame&) = delete;

private:
    cExFunction* frame_;
    cExOpArray* current_ = nullptr;
    int16_t index_ = 0;
    int8_t native_ = 0;
};

// Runs `kernel` with the formula current. A warning that stands from before is taken aside, so
// that the kernel's status (errorCode itself) starts clean, and comes back when the kernel
// ends without a code of its own.
template <class Kernel>
void runOnFormula(cExecutor& x, Kernel kernel) {
    if (!x.currentFrame || stopped(x)) return;
    cFormalFrame formula(x, x.operand);
    if (!formula.ready()) return;
    const int32_t warning = x.errorCode;
    const char* warningName = x.errorVarName;
    x.errorCode = 0;
    kernel();
    x.dropSpareFormalValues();
    if (x.errorCode == 0 && warning != 0) {
        x.errorCode = warning;
        x.errorVarName = warningName;
    }
}

}  // namespace

// ROOT(f, x0 [, tol]): a root near each element of x0.
int32_t vm::root(cExecutor& x, int32_t*) {
    return calculusOp(x, 1, [&]() -> cVar* {
        cVar* x0 = x.valueStack->peekAt(1);
        cVar* tol = x.valueStack->peekAt(0);
        cVar* r = nullptr;
        double t = defaultTolerance;
        if (realOperand(x, x0)) r = x.resultForUnary(x0, typeNumeric);
        if (!stopped(x) && readTolerance(x, tol, &t)) {
            runOnFormula(x, [&] {
                if (!r) x0->data->functionRoot(&x, x0->dims, t, &x.errorCode);
                else r->data->functionRootOf(&x, x0->data, r->dims, t, &x.errorCode);
            });
        }
        return r;
    });
}

// INTEG(f, x [, tol]): element i is the integral from x's first element to its element i.
int32_t vm::integral(cExecutor& x, int32_t*) {
    return calculusOp(x, 1, [&]() -> cVar* {
        cVar* v = x.valueStack->peekAt(1);
        cVar* tol = x.valueStack->peekAt(0);
        cVar* r = nullptr;
        double t = defaultTolerance;
        if (realOperand(x, v)) r = x.resultForUnary(v, typeNumeric);
        if (!stopped(x) && (!tol || defined(x, tol)) && vectorShaped(x, v) && readTolerance(x, tol, &t)) {
            runOnFormula(x, [&] {
                if (!r) v->data->functionIntegral(&x, v->dims, t, &x.errorCode);
                else r->data->functionIntegralOf(&x, v->data, r->dims, t, &x.errorCode);
            });
        }
        return r;
    });
}

// DEFINT(f, a, b [, tol]): the integral from a to b, element by element.
int32_t vm::definite(cExecutor& x, int32_t*) {
    return calculusOp(x, 2, [&]() -> cVar* {
        cVar* a = x.valueStack->peekAt(2);
        cVar* b = x.valueStack->peekAt(1);
        cVar* tol = x.valueStack->peekAt(0);
        cVar* r = nullptr;
        double t = defaultTolerance;
        if (!a || !b) {
            refuse(x, errStack, nullptr);
        } else if (realOperand(x, a) && realOperand(x, b)) {
            // The kernels read both limits element by element: equal shapes only.
            if (a->rank != b->rank) refuse(x, errDimension, b);
            for (int k = 0; !stopped(x) && k < a->rank; ++k)
                if (a->dims[k] != b->dims[k]) refuse(x, errLengthMismatch, b);
            if (!stopped(x)) r = x.resultForArithmetic(a, b);
        }
        if (!stopped(x) && readTolerance(x, tol, &t)) {
            runOnFormula(x, [&] {
                if (!r) a->data->functionDefiniteIntegral(&x, b->data, a->dims, t, &x.errorCode);
                else r->data->functionDefiniteIntegralOf(&x, a->data, b->data, r->dims, t, &x.errorCode);
            });
        }
        return r;
    });
}

// DERIV(f, x): the derivative at each element of x.
int32_t vm::derivative(cExecutor& x, int32_t*) {
    return calculusOp(x, 0, [&]() -> cVar* {
        cVar* v = x.valueStack->peek();
        cVar* r = nullptr;
        if (realOperand(x, v)) r = x.resultForUnary(v, typeNumeric);
        if (!stopped(x)) {
            runOnFormula(x, [&] {
                if (!r) v->data->functionDerivative(&x, v->dims, &x.errorCode);
                else r->data->functionDerivativeOf(&x, v->data, r->dims, &x.errorCode);
            });
        }
        return r;
    });
}

namespace {

// ---- the diffraction integral ----

}  // namespace

// __HFDI(g, p, q, u, v, s, t): the field g given at columns u and rows v propagated over the
// distance p at the wavelength q to the columns s and rows t of a parallel plane.
int32_t vm::diffraction(cExecutor& x, int32_t*) {
    return calculusOp(x, 6, [&]() -> cVar* {
        cVar* arg[7];
        for (int k = 0; k < 7; ++k) arg[k] = x.valueStack->peekAt(6 - k);
        cVar *g = arg[0], *p = arg[1], *q = arg[2], *u = arg[3], *v = arg[4], *s = arg[5], *t = arg[6];
        cVar* r = nullptr;
        bool ok = true;
        for (cVar* a : arg) ok = ok && (a || refuse(x, errStack, nullptr));
        for (cVar* a : arg) ok = ok && defined(x, a);
        for (int k = 1; k < 7; ++k) ok = ok && realTyped(x, arg[k]);
        ok = ok && (varel::isNumericType(g->type) || refuse(x, errType, g));
        ok = ok && (g->rank == 2 || refuse(x, errDimension, g)) && scalarShaped(x, p) && scalarShaped(x, q);
        for (int k = 3; k < 7; ++k) ok = ok && vectorShaped(x, arg[k]);
        ok = ok && (u->dims[0] == g->dims[1] || refuse(x, errLengthMismatch, u));
        ok = ok && (v->dims[0] == g->dims[0] || refuse(x, errLengthMismatch, v));
        ok = ok && (q->data->realValue() > 0 || refuse(x, errMustBePositive, q));
        // The integral has no value at distance 0: a numeric error naming the distance.
        ok = ok && (p->data->realValue() != 0 || refuse(x, errNumeric, p));
        if (ok) {
            const uint32_t sizes[2] = {t->dims[0], s->dims[0]};
            r = newVariable(x, varComputed, typeComplex, 2, sizes);
            if (r)
                r->data->doubleIntegral(r->dims, g->data, g->dims, p->data->realValue(), q->data->realValue(), u->data,
                                        v->data, s->data, t->data, &x.errorCode);
        }
        return r;
    });
}

namespace vm {
}  // namespace vm
