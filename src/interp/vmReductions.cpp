// Reduction opcodes 142-154: DIM, LENGTH, MAX, MIN, LOC, LOCMAX, LOCMIN, SORT, SUM, PROD, MEAN,
// STDEV and VAR. Each replaces its argument by the result; a second argument (a dimension or
// the value sought) is popped. The element work is the value operations'.
#include <cmath>

#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"

using namespace vmb;

namespace {
bool present(cExecutor& x, const cVar* v) {
    x.errorVarName = nullptr;
    if (!v) return refuse(x, errStack, nullptr);
    if (!v->data) return refuse(x, errUndefined, v);
    return true;
}

}  // namespace

int32_t vm::dimOrLength(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (stopped(x) || !present(x, v)) return vmGoOn;
    cVar* r = nullptr;
    if (x.opcode == opDIM || v->rank <= 1) {
        r = realScalar(x, x.opcode == opDIM ? v->rank : v->rank == 0 ? 1.0 : double(v->dims[0]));
    } else {
        const uint32_t count = uint32_t(v->rank);
        r = newVariable(x, varComputed, typeNumeric, 1, &count);
        if (r)
            for (uint32_t i = 0; i < count; ++i) {
                const double size = v->dims[i];
                r->data->setRealAt(i, &size);
            }
    }
    if (r) replaceAt(s, 0, r);
    return vmGoOn;
}

namespace {

// The largest (smallest) element of a non-complex array with elements, as a scalar of its type.
cVar* extremeOf(cExecutor& x, cVar* v, bool largest) {
    if (v->type > typeNumeric) {
        refuse(x, errComplexIllegal, v);
        return nullptr;
    }
    // Arrays of any rank without elements have no extreme (the first element would be read).
    if (elementCount(v) == 0) {
        refuse(x, errEmpty, v);
        return nullptr;
    }
    cVar* r = x.scalarTemp(v->type);
    if (!r) return nullptr;
    r->data->assignMasked(v->data, nullptr, nullptr, cMaskSelect::onTrue);
    if (largest) v->data->maxInto(v->dims, r->data);
    else v->data->minInto(v->dims, r->data);
    return r;
}

}  // namespace

int32_t vm::maxOrMin(cExecutor& x, int32_t*) {
    cVar* v = x.valueStack->peek();
    if (stopped(x) || !present(x, v)) return vmGoOn;
    if (cVar* r = extremeOf(x, v, x.opcode == opMAX)) replaceAt(x.valueStack, 0, r);
    return vmGoOn;
}

namespace {

// Indices of LOC with a value to find in an array, with the program's index base; null on error.
cVar* locateValue(cExecutor& x, cVar* value, cVar* array) {
    cVar* r = x.resultForIndex(value, array);
    if (stopped(x) || !r) {
        vmb::discard(x, r);
        return nullptr;
    }
    if (array->rank == 1) {
        r->data->setReal(double(array->data->locate(array->dims, value->data)) + x.firstIndex);
        return r;
    }
    uint32_t index[8] = {};
    array->data->locateInto(array->dims, value->data, index);
    for (int i = 0; i < array->rank; ++i) {
        const double at = double(index[i]) + x.firstIndex;
        r->data->setRealAt(uint32_t(i), &at);
    }
    return r;
}

// LOC(mask): the indices of the true elements.
void locateTrue(cExecutor& x) {
    cVar* mask = x.valueStack->peek();
    if (!present(x, mask)) return;
    if (mask->type != typeBool) {
        refuse(x, errType, mask);
        return;
    }
    if (mask->rank != 1) {
        refuse(x, errDimension, mask);
        return;
    }
    cVar* r = newVariable(x, varComputed, typeNumeric, 1, mask->dims);
    if (!r) return;
    r->data->indicesOfTrue(r->dims, mask->data);
    if (x.firstIndex != 0)
        if (double* block = r->data->realBlock())
            for (uint32_t i = 0; i < r->dims[0]; ++i) block[i] += x.firstIndex;
    replaceAt(x.valueStack, 0, r);
}

}  // namespace

int32_t vm::locate(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cExStack* s = x.valueStack;
    if (x.operand == 1) {
        locateTrue(x);
        return vmGoOn;
    }
    cVar* r = locateValue(x, s->peekAt(1), s->peekAt(0));
    if (r) replaceAt(s, 1, r);
    s->pop();
    return vmGoOn;
}

int32_t vm::locateExtreme(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (stopped(x) || !present(x, v)) return vmGoOn;
    const bool largest = x.opcode == opLOCMAX;
    if (v->type > typeNumeric) {
        refuse(x, errComplexIllegal, v);
        return vmGoOn;
    }
    if (v->rank == 0) {
        refuse(x, errDimension, v);
        return vmGoOn;
    }
    if (v->rank == 1) {
        if (v->dims[0] == 0) {
            refuse(x, errEmpty, v);
            return vmGoOn;
        }
        const uint32_t at = largest ? v->data->locMax(v->dims) : v->data->locMin(v->dims);
        if (cVar* r = realScalar(x, double(at) + x.firstIndex)) replaceAt(s, 0, r);
        return vmGoOn;
    }
    // The index vector of the first element equal to the extreme.
    cVar* m = extremeOf(x, v, largest);
    if (!m) return vmGoOn;
    cVar* r = locateValue(x, m, v);
    vmb::discard(x, m);
    if (r) replaceAt(s, 0, r);
    return vmGoOn;
}

int32_t vm::sortOp(cExecutor& x, int32_t*) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (stopped(x)) return vmGoOn;
    cVar* r = nullptr;
    if (v && v->type == typeString) r = x.resultForString(v);
    else if (v && v->type == typeBool) r = x.resultForNot(v);
    else r = x.resultForUnary(v, 0);
    if (!stopped(x) && v->rank >= 2) refuse(x, errDimension, v);
    // Complex values have no order: refusing them beats returning them unsorted.
    if (!stopped(x) && v->type == typeComplex) refuse(x, errComplexIllegal, v);
    if (stopped(x) || v->rank == 0) {
        vmb::discard(x, r);   // a scalar is its own sorted form
        return vmGoOn;
    }
    if (!r) {
        v->data->sort(v->dims);
        return vmGoOn;
    }
    r->data->sortOf(v->data, r->dims);
    replaceAt(s, 0, r);
    return vmGoOn;
}

namespace {

// SUM or PROD of the stack top (one argument) or of the array below a dimension argument.
// Returns the result, already in the array's entry, or null with the error set.
cVar* reduce(cExecutor& x, bool product, bool withDimension) {
    cExStack* s = x.valueStack;
    bool hasDimension = withDimension;
    cVar* a = nullptr;
    int32_t k = 0;
    // Sums of Strings or Booleans have no meaning: refuse them instead of giving a stale value.
    cVar* v = s->peekAt(withDimension ? 1 : 0);
    if (v && v->data && !varel::isNumericType(v->type)) refuse(x, errType, v);
    cVar* r = x.resultForReduction(&hasDimension, &a, &k);
    if (r && !hasDimension) {
        r->data->setReal(0.0);
        if (r->type == typeComplex) r->data->setImag(0.0);
    }
    // The dimension goes in every case: a vector ignores it, an error leaves the array.
    if (withDimension) s->pop();
    if (stopped(x) || !r) {
        vmb::discard(x, r);
        return nullptr;
    }
    if (!hasDimension) {
        if (product) {
            r->data->setReal(1.0);
            a->data->productInto(a->dims, r->data);
        } else {
            a->data->sumInto(a->dims, r->data);
        }
    } else {
        const int32_t dim = a->type == typeComplex ? -k : k;
        if (product) a->data->productAlong(a->rank, a->dims, r->data, r->dims, dim, &x.errorCode);
        else a->data->sumAlong(a->rank, a->dims, r->data, r->dims, dim, &x.errorCode);
        if (stopped(x)) {
            vmb::discard(x, r);
            return nullptr;
        }
    }
    replaceAt(s, 0, r);
    return r;
}

}  // namespace

int32_t vm::sumOrProduct(cExecutor& x, int32_t*) {
    reduce(x, x.opcode == opPRODUCT, x.operand == 1);
    if (!stopped(x)) x.checkFpuStatus();
    return vmGoOn;
}

namespace {

bool numericArgument(cExecutor& x, const cVar* v) {
    if (!present(x, v)) return false;
    if (!varel::isNumericType(v->type)) return refuse(x, errType, v);
    return true;
}

// The mean of all elements of the top (a scalar stays as it is).
void meanAll(cExecutor& x) {
    cVar* v = x.valueStack->peek();
    if (!numericArgument(x, v) || v->rank == 0) return;
    cVar* r = x.scalarTemp(v->type);
    if (!r) return;
    r->data->setReal(0.0);
    if (v->type == typeComplex) r->data->setImag(0.0);
    v->data->sumInto(v->dims, r->data);
    const double n = double(elementCount(v));
    r->data->setReal(r->data->realValue() / n);
    if (v->type == typeComplex) r->data->setImag(r->data->imagValue() / n);
    replaceAt(x.valueStack, 0, r);
}

// The mean along the dimension on the top of the array below it: both replaced by the result.
void meanAlong(cExecutor& x) {
    cExStack* s = x.valueStack;
    cVar* d = s->peekAt(0);
    cVar* a = s->peekAt(1);
    if (!a) {
        refuse(x, errStack, nullptr);
        s->pop();
        return;
    }
    if (!a->data) {
        refuse(x, errUndefined, a);
        s->pop();
        return;
    }
    if (a->rank <= 1) {
        s->pop();
        meanAll(x);
        return;
    }
    // The divisor's dimension; the summation checks the argument itself.
    int c = 1;
    if (d && d->data) {
        const double n = std::floor(d->data->realValue());
        if (n >= 1 && n <= a->rank) c = int(n);
    }
    const uint32_t size = a->dims[c - 1];
    cVar* r = reduce(x, false, true);
    if (!r || size <= 1) return;
    cVar* divisor = realScalar(x, double(size));
    if (!divisor) return;
    r->data->divAssign(divisor->data, r->dims);
    vmb::discard(x, divisor);
}

}  // namespace

int32_t vm::mean(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    if (x.operand == 1) meanAlong(x);
    else meanAll(x);
    if (!stopped(x)) x.checkFpuStatus();
    return vmGoOn;
}

namespace {

// A new real variable shaped like v holding |v|², or null with the error set.
cVar* squaredMagnitudes(cExecutor& x, const cVar* v) {
    cVar* q = v->rank == 0 ? x.scalarTemp(typeNumeric) : cVar::cVarShapedLike(v, typeNumeric, &x.errorCode);
    if (!q) {
        if (!stopped(x)) x.errorCode = errMemory;
        return nullptr;
    }
    if (stopped(x)) {
        vmb::discard(x, q);
        return nullptr;
    }
    q->data->abs2Of(v->data, q->dims);
    return q;
}

// The population variance of all elements of the top: the mean squared magnitude of the
// deviations from the mean, always real.
void varianceAll(cExecutor& x) {
    cExStack* s = x.valueStack;
    cVar* v = s->peek();
    if (!numericArgument(x, v)) return;
    if (v->rank == 0) {
        if (cVar* r = realScalar(x, 0.0)) replaceAt(s, 0, r);
        return;
    }
    const double n = double(elementCount(v));
    cVar* m = x.scalarTemp(v->type);
    if (!m) return;
    m->data->setReal(0.0);
    if (v->type == typeComplex) m->data->setImag(0.0);
    v->data->sumInto(v->dims, m->data);
    m->data->setReal(m->data->realValue() / n);
    if (v->type == typeComplex) m->data->setImag(m->data->imagValue() / n);
    // Deviations: in place in a temporary, else in a new variable.
    cVar* e = v;
    if (!varel::isTemporary(v)) {
        e = cVar::cVarShapedLike(v, v->type, &x.errorCode);
        if (!e || stopped(x)) {
            if (!stopped(x)) x.errorCode = errMemory;
            vmb::discard(x, e);
            vmb::discard(x, m);
            return;
        }
        e->data->sub(v->data, m->data, v->dims, nullptr);
    } else {
        v->data->subAssign(m->data, v->dims);
    }
    vmb::discard(x, m);
    cVar* q = e;
    if (e->type == typeComplex) q = squaredMagnitudes(x, e);
    else e->data->abs2(e->dims);
    cVar* r = q ? realScalar(x, 0.0) : nullptr;
    if (r) {
        q->data->sumInto(q->dims, r->data);
        r->data->setReal(r->data->realValue() / n);
    }
    if (q != e) vmb::discard(x, q);
    if (e != v) vmb::discard(x, e);
    if (r) replaceAt(s, 0, r);
}

// The variance along a dimension: the mean of |x|² less |mean|².
void varianceAlong(cExecutor& x) {
    cExStack* s = x.valueStack;
    cVar* d = s->peekAt(0);
    cVar* a = s->peekAt(1);
    if (!a) {
        refuse(x, errStack, nullptr);
        s->pop();
        return;
    }
    if (a->rank <= 1) {
        s->pop();
        varianceAll(x);
        return;
    }
    if (!a->data) {
        refuse(x, errUndefined, a);
        s->pop();
        return;
    }
    if (!numericArgument(x, a)) {
        s->pop();
        return;
    }
    cVar* squares = squaredMagnitudes(x, a);
    if (!squares) {
        s->pop();
        return;
    }
    // The dimension is used twice: keep it while the first mean consumes its entry.
    cVar* dimension = d;
    if (d && varel::isTemporary(d)) {
        dimension = d->clone(&x.errorCode);
        if (!dimension || stopped(x)) {
            if (!stopped(x)) x.errorCode = errMemory;
            vmb::discard(x, squares);
            s->pop();
            return;
        }
    }
    meanAlong(x);   // the stack now ends with the mean m, or with a on an error
    cVar* q = stopped(x) ? nullptr : squaredMagnitudes(x, s->peek());
    if (stopped(x)) {
        vmb::discard(x, squares);
        if (dimension != d) delete dimension;
        return;
    }
    s->pop();
    x.push(squares);
    x.push(dimension);
    meanAlong(x);
    if (!stopped(x)) s->peek()->data->subAssign(q->data, s->peek()->dims);
    vmb::discard(x, q);
}

}  // namespace

int32_t vm::variance(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    if (x.operand == 1) varianceAlong(x);
    else varianceAll(x);
    if (!stopped(x)) x.checkFpuStatus();
    return vmGoOn;
}

int32_t vm::standardDeviation(cExecutor& x, int32_t*) {
    if (!stopped(x)) x.stdDeviation(x.operand);
    return vmGoOn;
}

void cExecutor::stdDeviation(int32_t withDimension) {
    if (withDimension) varianceAlong(*this);
    else varianceAll(*this);
    if (stopped(*this)) return;
    mathErrorCode = 0;
    cVar* v = valueStack->peek();
    cVar* r = resultForUnary(v, v ? v->type : 0);
    if (stopped(*this)) {
        discard(*this, r);
        return;
    }
    // Rounding can make a variance along a dimension slightly negative: its root is complex.
    const bool negative = v->type != typeComplex && v->data->anyNegative(v->dims);
    if (!r) {
        if (negative) v->convertToComplex(&errorCode);
        if (!stopped(*this)) v->data->sqrt(v->dims);
    } else {
        if (negative) r->convertToComplex(&errorCode);
        if (stopped(*this)) {
            discard(*this, r);
            return;
        }
        r->data->sqrtOf(v->data, r->dims);
        replaceAt(valueStack, 0, r);
    }
    collectFloatErrors(*this, true, true);
}

namespace vm {
}  // namespace vm
