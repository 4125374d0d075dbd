// Element-function opcodes 155-191: one value operation applied to every element of the top of
// the value stack, in place on a temporary where its type can hold the result. Functions whose
// real result is undefined on part of the real line turn their argument complex first.
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"

using namespace vmb;

namespace {
using InPlaceFn = void (cData::*)(const uint32_t*);
using OfFn = void (cData::*)(const cData*, const uint32_t*);
using DomainTest = int32_t (cData::*)(const uint32_t*) const;

// acosh is real only from 1 up.
int32_t anyBelowOne(const cData* d, const uint32_t* dims) { return d->anyNegative(dims) || d->anyInsideOpenUnit(dims); }

enum class Promote : uint8_t { none, negative, outsideUnit, insideOpenUnit, belowOne };

struct cElementFunction {
    InPlaceFn inPlace;
    OfFn of;
    int8_t wanted;   // 0: the argument's own type; 5: always real
    Promote promote;
    bool math;
    bool fpu;
};

bool needsComplex(Promote p, const cVar* v) {
    const cData* d = v->data;
    switch (p) {
    case Promote::none: return false;
    case Promote::negative: return d->anyNegative(v->dims) != 0;
    case Promote::outsideUnit: return d->anyOutsideUnit(v->dims) != 0;
    case Promote::insideOpenUnit: return d->anyInsideOpenUnit(v->dims) != 0;
    case Promote::belowOne: return anyBelowOne(d, v->dims) != 0;
    }
    return false;
}

const cElementFunction* functionOf(int op) {
    using P = Promote;
    static const cElementFunction abs = {&cData::abs, &cData::absOf, 5, P::none, true, true};
    static const cElementFunction abs2 = {&cData::abs2, &cData::abs2Of, 5, P::none, true, true};
    static const cElementFunction arg = {&cData::phase, &cData::phaseOf, 5, P::none, true, true};
    static const cElementFunction conj = {&cData::conj, &cData::conjOf, 0, P::none, false, false};
    static const cElementFunction sign = {&cData::sign, &cData::signOf, 0, P::none, true, false};
    static const cElementFunction rand = {&cData::rand, &cData::randOf, 0, P::none, false, false};
#define ELEMENT(name, promote) \
    static const cElementFunction name = {&cData::name, &cData::name##Of, 0, promote, true, true};
    ELEMENT(sqrt, P::negative)
    ELEMENT(ln, P::negative)
    ELEMENT(log10, P::negative)
    ELEMENT(sin, P::none)
    ELEMENT(cos, P::none)
    ELEMENT(tan, P::none)
    ELEMENT(cot, P::none)
    ELEMENT(asin, P::outsideUnit)
    ELEMENT(acos, P::outsideUnit)
    ELEMENT(atan, P::none)
    ELEMENT(acot, P::none)
    ELEMENT(sinh, P::none)
    ELEMENT(cosh, P::none)
    ELEMENT(tanh, P::none)
    ELEMENT(coth, P::none)
    ELEMENT(asinh, P::none)
    ELEMENT(acosh, P::belowOne)
    ELEMENT(atanh, P::outsideUnit)
    ELEMENT(acoth, P::insideOpenUnit)
    ELEMENT(sec, P::none)
    ELEMENT(csc, P::none)
    ELEMENT(sech, P::none)
    ELEMENT(csch, P::none)
    ELEMENT(exp, P::none)
#undef ELEMENT
    switch (op) {
    case opABS: return &abs;
    case opABS2: return &abs2;
    case opARG: return &arg;
    case opCONJ: return &conj;
    case opSIGN: return &sign;
    case opSQRT: return &sqrt;
    case opLOG: return &ln;
    case opLOG10: return &log10;
    case opSIN: return &sin;
    case opCOS: return &cos;
    case opTAN: return &tan;
    case opCOT: return &cot;
    case opASIN: return &asin;
    case opACOS: return &acos;
    case opATAN: return &atan;
    case opACOT: return &acot;
    case opSINH: return &sinh;
    case opCOSH: return &cosh;
    case opTANH: return &tanh;
    case opCOTH: return &coth;
    case opASINH: return &asinh;
    case opACOSH: return &acosh;
    case opATANH: return &atanh;
    case opACOTH: return &acoth;
    case opSEC: return &sec;
    case opCSC: return &csc;
    case opSECH: return &sech;
    case opCSCH: return &csch;
    case opEXP: return &exp;
    case opRAND: return &rand;
    default: return nullptr;
    }
}

// The result variable of a unary member: null for in place. A complex temporary asked for a
// real result is never used in place: it gets a new real variable of its shape.
cVar* unaryResult(cExecutor& x, cVar* v, int wanted) {
    cVar* r = x.resultForUnary(v, wanted);
    if (!r && !stopped(x) && wanted == typeNumeric && v->type == typeComplex)
        r = cVar::cVarShapedLike(v, typeNumeric, &x.errorCode);
    return r;
}

// Steps 2 to 5 of the common protocol, with the work given as two callables.
template <class InPlace, class Of>
void applyUnary(cExecutor& x, int wanted, Promote promote, InPlace inPlace, Of of) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    cVar* r = unaryResult(x, v, wanted);
    if (stopped(x)) {
        vmb::discard(x, r);
        return;
    }
    const int8_t resultType = r ? r->type : v->type;
    if (resultType != typeComplex && needsComplex(promote, v)) {
        (r ? r : v)->convertToComplex(&x.errorCode);
        if (stopped(x)) {
            vmb::discard(x, r);
            return;
        }
    }
    if (!r) {
        inPlace(v);
    } else {
        of(r, v);
        replaceAt(s, 0, r);
    }
}

}  // namespace

int32_t vm::elementFunction(cExecutor& x, int32_t*) {
    const cElementFunction* f = functionOf(x.opcode);
    if (!f) {
        x.errorCode = errInternal;
        return vmGoOn;
    }
    if (f->math) mathErrorCode = 0;
    applyUnary(
        x, f->wanted, f->promote, [&](cVar* v) { (v->data->*(f->inPlace))(v->dims); },
        [&](cVar* r, cVar* v) { (r->data->*(f->of))(v->data, r->dims); });
    collectFloatErrors(x, f->math, f->fpu);
    return vmGoOn;
}

// REAL: a value that is not complex is its own real part.
int32_t vm::realPart(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (!v || v->type != typeComplex) return vmGoOn;
    cVar* r = x.resultForUnary(v, typeNumeric);
    if (stopped(x)) {
        vmb::discard(x, r);
        return vmGoOn;
    }
    if (!r) {
        v->takeRealPart(&x.errorCode);
        return vmGoOn;
    }
    r->data->assignMasked(v->data, r->dims, nullptr, cMaskSelect::onTrue);
    replaceAt(s, 0, r);
    return vmGoOn;
}

// IMAG: the imaginary parts of a complex value, zeros of the shape for a real one.
int32_t vm::imagPart(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    cVar* r = x.resultForUnary(v, typeNumeric);
    if (stopped(x)) {
        vmb::discard(x, r);
        return vmGoOn;
    }
    const bool complex = v->type == typeComplex;
    if (!r) {
        if (complex) v->takeImagPart(&x.errorCode);
        else v->data->zero(v->dims);
        return vmGoOn;
    }
    if (complex) r->data->assignImagPart(v->data, r->dims);
    else r->data->zero(r->dims);
    replaceAt(s, 0, r);
    return vmGoOn;
}

// ROUND, FLOOR, CEIL, TRUNC, to a power of ten with a second argument.
int32_t vm::rounding(cExecutor& x, int32_t*) {
    using StepFn = void (cData::*)(const uint32_t*, double);
    using StepOfFn = void (cData::*)(const cData*, const uint32_t*, double);
    static const StepFn inPlace[] = {&cData::round, &cData::floor, &cData::ceil, &cData::trunc};
    static const StepOfFn of[] = {&cData::roundOf, &cData::floorOf, &cData::ceilOf, &cData::truncOf};
    const int k = x.opcode - opROUND;
    double step = 1.0;
    if (x.operand == 1) {
        x.popPowerOfTen(&step);
        if (stopped(x)) return vmGoOn;
    }
    applyUnary(
        x, 0, Promote::none, [&](cVar* v) { (v->data->*inPlace[k])(v->dims, step); },
        [&](cVar* r, cVar* v) { (r->data->*of[k])(v->data, r->dims, step); });
    return vmGoOn;
}

namespace {

// A complex operand of ATAN2 must lie on the real axis.
bool realAxis(cExecutor& x, const cVar* v) {
    if (v->type == typeComplex && !v->data->isReal(v->dims)) return refuse(x, errType, v);
    return true;
}

}  // namespace

int32_t vm::atan2Op(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    mathErrorCode = 0;
    cVar* xv = s->peekAt(0);
    cVar* y = s->peekAt(1);
    cVar* r = x.resultForArithmetic(y, xv);
    if (!stopped(x) && realAxis(x, xv)) realAxis(x, y);
    if (stopped(x)) {
        vmb::discard(x, r);
    } else if (!r) {
        y->data->atan2(xv->data, y->dims);
    } else {
        r->data->atan2Of(y->data, xv->data, y->dims, xv->dims);
        replaceAt(s, 1, r);
    }
    s->pop();
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

namespace vm {
}  // namespace vm
