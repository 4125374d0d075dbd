// Numeric built-in opcodes 192-209: seeding of the random generator, special functions, table
// interpolation, least-squares fits and polynomials. Arguments are pushed left to right (the
// last on top; an omitted one is a null entry); the result takes the first argument's entry.
#include <cmath>

#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"
#include "platform/clock.h"
#include "values/checkedConvert.h"
#include "values/randomGenerator.h"

using namespace vmb;

namespace {
bool present(cExecutor& x, const cVar* v) {
    if (!v) return refuse(x, errStack, nullptr);
    if (!v->data) return refuse(x, errUndefined, v);
    return true;
}
bool defined(cExecutor& x, const cVar* v) { return !v || v->data || refuse(x, errUndefined, v); }
// Numeric (25) and not complex (6).
bool realTyped(cExecutor& x, const cVar* v) {
    if (!v) return true;
    if (v->type == typeComplex) return refuse(x, errComplexIllegal, v);
    if (!varel::isNumericType(v->type)) return refuse(x, errType, v);
    return true;
}
bool vectorShaped(cExecutor& x, const cVar* v) { return !v || v->rank == 1 || refuse(x, errDimension, v); }
uint32_t lengthOf(const cVar* v) { return v->rank == 1 ? v->dims[0] : 1; }

// Takes the top off, pops the `below` entries under it and puts the top back in their place.
void dropBelowTop(cExStack* s, int32_t below) {
    cVar* top = s->take();
    s->popN(below);
    s->push(top);
}

// A whole number from 0 to 2147483647 held by a real scalar.
bool wholeCount(const cVar* v, int32_t* out) {
    const double n = v->data->realValue();
    if (!(n >= 0 && n <= 2147483647.0) || std::floor(n) != n) return false;
    *out = toInt32Checked(n);
    return true;
}

}  // namespace

int32_t vm::randomize(cExecutor& x, int32_t*) {
    if (x.opcode == opRANDOMIZE) {
        randomSeed(uint32_t(clockTicks()));
        return vmGoOn;
    }
    cVar* s = x.valueStack->peek();
    uint32_t seed = 1;
    if (s && s->data) seed = uint32_t(uint64_t(toInt64Checked(s->data->realValue())));
    randomSeed(seed);
    x.valueStack->pop();
    return vmGoOn;
}

// ERF, GAMMA and GAMMALN: x's shape, in place on a temporary.
int32_t vm::specialFunction(cExecutor& x, int32_t*) {
    using InPlaceFn = void (cData::*)(const uint32_t*);
    using OfFn = void (cData::*)(const cData*, const uint32_t*);
    static const InPlaceFn inPlace[] = {&cData::erf, &cData::gamma, &cData::gammaLn};
    static const OfFn of[] = {&cData::erfOf, &cData::gammaOf, &cData::gammaLnOf};
    const int k = x.opcode - opERF;
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    if (x.opcode == opERF && v && v->type == typeComplex) {
        refuse(x, errType, v);
        return vmGoOn;
    }
    cVar* r = x.resultForUnary(v, 0);
    if (stopped(x)) {
        vmb::discard(x, r);
        return vmGoOn;
    }
    if (!r) {
        (v->data->*inPlace[k])(v->dims);
    } else {
        (r->data->*of[k])(v->data, r->dims);
        replaceAt(s, 0, r);
    }
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

// BESSJ(n, x) and BESSY(n, x) of a whole order n.
int32_t vm::bessel(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    cVar* n = s->peekAt(1);
    cVar* v = s->peekAt(0);
    int32_t order = 0;
    const bool besselY = x.opcode == opBESSY;
    cVar* r = nullptr;
    if (!present(x, n)) {
    } else if (!varel::isNumericType(n->type)) {
        refuse(x, errType, n);
    } else if (n->type == typeComplex) {
        refuse(x, errComplexIllegal, n);
    } else if (n->rank != 0) {
        refuse(x, errDimension, n);
    } else if (!wholeCount(n, &order)) {
        refuse(x, errNonIntegerOrder, n);
    } else if (v && v->data && v->type == typeComplex) {
        refuse(x, errComplexIllegal, v);
    } else if (besselY && v && v->data && varel::isNumericType(v->type) && v->data->anyNegative(v->dims)) {
        refuse(x, errNegative, v);
    } else {
        r = x.resultForUnary(v, 0);
    }
    if (stopped(x)) {
        vmb::discard(x, r);
    } else if (!r) {
        if (besselY) v->data->besselY(order, v->dims);
        else v->data->besselJ(order, v->dims);
    } else {
        if (besselY) r->data->besselYOf(order, v->data, r->dims);
        else r->data->besselJOf(order, v->data, r->dims);
        replaceAt(s, 0, r);
    }
    dropBelowTop(s, 1);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

// LINTERP(y, x, t) and INTERP(y, x, t) over the tables y and x at the points t.
int32_t vm::interpolate(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    cVar* y = s->peekAt(2);
    cVar* xs = s->peekAt(1);
    cVar* t = s->peekAt(0);
    cVar* r = nullptr;
    if (!y || !xs || !t) {
        refuse(x, errStack, nullptr);
    } else if (defined(x, y) && defined(x, xs) && realTyped(x, y) && realTyped(x, xs) &&
               (t->type != typeComplex || refuse(x, errComplexIllegal, t)) && vectorShaped(x, y) &&
               vectorShaped(x, xs)) {
        if (y->dims[0] != xs->dims[0] || xs->dims[0] < 2) refuse(x, errLengthMismatch, xs);
        else r = x.resultForUnary(t, 0);
    }
    if (stopped(x)) {
        vmb::discard(x, r);
        dropBelowTop(s, 2);
        return vmGoOn;
    }
    const double* yb = y->data->realBlock();
    const double* xb = xs->data->realBlock();
    const uint32_t n = xs->dims[0];
    const bool spline = x.opcode == opINTERP || x.opcode == opSPARE_204;
    if (!r) {
        if (spline) t->data->splineInterp(yb, xb, n, t->dims, &x.errorCode);
        else t->data->linInterp(yb, xb, n, t->dims, &x.errorCode);
    } else {
        if (spline) r->data->splineInterpOf(yb, xb, n, t->data, r->dims, &x.errorCode);
        else r->data->linInterpOf(yb, xb, n, t->data, r->dims, &x.errorCode);
    }
    if (x.errorCode == errNotMonotonic) x.errorVarName = xs->messageName();
    if (stopped(x)) vmb::discard(x, r);
    else if (r) replaceAt(s, 0, r);
    dropBelowTop(s, 2);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

namespace {

// The checks shared by the fits on the abscissae (or basis) a, ordinates y and weights w, in
// groups: present, defined, real, shape, lengths, positive weights. `lead` is the degree of
// FITCHEBY and FITPOLY (checked first in each group), `basis` marks FITBASIS.
bool fitArguments(cExecutor& x, cVar* lead, cVar* a, cVar* y, cVar* w, bool withLead, bool basis) {
    if ((withLead && !lead) || !a || !y) return refuse(x, errStack, nullptr);
    if (!defined(x, lead) || !defined(x, a) || !defined(x, y) || !defined(x, w)) return false;
    if (!realTyped(x, lead) || !realTyped(x, a) || !realTyped(x, y) || !realTyped(x, w)) return false;
    if (lead && lead->rank != 0) return refuse(x, errDimension, lead);
    if (basis && a->rank != 2) return refuse(x, errDimension, a);
    if (!basis && !vectorShaped(x, a)) return false;
    if (!vectorShaped(x, y) || !vectorShaped(x, w)) return false;
    const uint32_t n = a->dims[0];
    if (lengthOf(y) != n) return refuse(x, errLengthMismatch, y);
    if (w && lengthOf(w) != n) return refuse(x, errLengthMismatch, w);
    if (n < 2) return refuse(x, errLengthMismatch, basis ? y : a);
    if (basis && a->dims[1] > n) return refuse(x, errDegree, a);
    if (w && w->data->anyNonPositive(w->dims)) return refuse(x, errMustBePositive, w);
    return true;
}

cVar* coefficientVector(cExecutor& x, uint32_t count) { return newVariable(x, varComputed, typeNumeric, 1, &count); }

}  // namespace

int32_t vm::fit(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    const bool withDegree = x.opcode == opFITCHEBY || x.opcode == opFITPOLY;
    const bool basis = x.opcode == opFITBASIS;
    const int32_t count = withDegree ? 4 : 3;
    cVar* lead = withDegree ? s->peekAt(3) : nullptr;
    cVar* a = s->peekAt(2);
    cVar* y = s->peekAt(1);
    cVar* w = s->peekAt(0);
    cVar* r = nullptr;
    if (fitArguments(x, lead, a, y, w, withDegree, basis)) {
        const cData* weights = w ? w->data : nullptr;
        if (x.opcode == opFITLINE) {
            if ((r = coefficientVector(x, 2))) r->data->fitLine(a->data, y->data, weights, a->dims);
        } else if (withDegree) {
            int32_t degree = 0;
            if (!wholeCount(lead, &degree) || uint32_t(degree) >= a->dims[0]) refuse(x, errDegree, lead);
            else if ((r = coefficientVector(x, uint32_t(degree) + 1)))
                r->data->fitPoly(x.opcode == opFITPOLY ? 1 : 0, a->data, y->data, weights, a->dims, degree,
                                 &x.errorCode);
        } else {
            // The fit overwrites its basis: an owned one is copied first.
            cVar* design = varel::isTemporary(a) ? a : a->clone(&x.errorCode);
            if (!design && !stopped(x)) x.errorCode = errMemory;
            if (design && !stopped(x) && (r = coefficientVector(x, a->dims[1])))
                r->data->fitBasis(design->data, y->data, weights, a->dims, &x.errorCode);
            if (design != a) delete design;
        }
    }
    if (stopped(x)) vmb::discard(x, r);
    s->popN(count - 1);
    if (!stopped(x) && r) replaceAt(s, 0, r);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

// POLY(c, x): the polynomial with coefficients c at every element of x.
int32_t vm::polynomial(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    if (stopped(x)) return vmGoOn;
    mathErrorCode = 0;
    x.errorVarName = nullptr;
    cVar* c = s->peekAt(1);
    cVar* v = s->peekAt(0);
    cVar* r = nullptr;
    if (!present(x, c)) {
    } else if (!varel::isNumericType(c->type)) {
        refuse(x, errType, c);
    } else if (c->rank > 1) {
        refuse(x, errDimension, c);
    } else {
        const int wider = v && v->type > c->type ? v->type : c->type;
        r = x.resultForUnary(v, wider);   // in place only when x's type can hold the result
    }
    if (stopped(x)) {
        vmb::discard(x, r);
    } else if (!r) {
        v->data->poly(c->data, c->dims, v->dims);
    } else {
        r->data->polyOf(c->data, c->dims, v->data, r->dims);
        replaceAt(s, 0, r);
    }
    dropBelowTop(s, 1);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

int32_t vm::doNothing(cExecutor&, int32_t*) { return vmGoOn; }

namespace vm {
}  // namespace vm
