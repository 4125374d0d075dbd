// Operand checks and result variables of the reductions, of SORT on strings and of LOC with a
// value to find.
#include <cmath>

#include "interp/cVarElements.h"
#include "interp/vmBuiltins.h"

using namespace vmb;

namespace {
// Present (35) and defined (26, naming it); clears the name first.
bool present(cExecutor& x, const cVar* v) {
    // Unlike onePresent, this does not look for an earlier error, so callers test stopped() first.
    x.errorVarName = nullptr;
    if (!v) return refuse(x, errStack, nullptr);
    if (!v->data) return refuse(x, errUndefined, v);
    return true;
}

// A zero scalar of the type, kind 2.
cVar* zeroScalar(cExecutor& x, int8_t type) {
    // The scalar may come from the pool with an old value in it, hence the explicit zero, for both
    // parts when the type is Complex.
    cVar* r = x.scalarTemp(type);
    if (!r) return nullptr;
    r->data->setReal(0.0);
    if (type == typeComplex) r->data->setImag(0.0);
    return r;
}
}  // namespace

// Reads its operands without popping them: the dimension, if given, is on top with the array
// beneath. The out parameters are set before the checks, so they hold even when an operand is
// refused.
cVar* cExecutor::resultForReduction(int32_t* hasDimension, cVar** array, cVar** dimension, int32_t* dimensionNumber) {
    if (stopped(*this)) return nullptr;
    cVar* d = *hasDimension ? valueStack->peekAt(0) : nullptr;
    cVar* a = valueStack->peekAt(*hasDimension ? 1 : 0);
    *array = a;
    *dimension = d;
    *dimensionNumber = 0;
    errorVarName = nullptr;
    if (!a || (*hasDimension && !d)) {
        refuse(*this, errStack, nullptr);
        return nullptr;
    }
    if (!present(*this, a)) return nullptr;
    // Sums of Strings or Booleans have no meaning: refuse them instead of giving a stale value.
    if (!varel::isNumericType(a->type)) {
        refuse(*this, errType, a);
        return nullptr;
    }
    // A scalar or vector has no dimension to choose, so the flag is cleared for the caller and the
    // dimension operand is not checked at all.
    if (*hasDimension && a->rank <= 1) *hasDimension = 0;
    if (!*hasDimension) {
        if (a->rank == 1 && a->dims[0] == 0) {
            refuse(*this, errEmpty, a);
            return nullptr;
        }
        return zeroScalar(*this, a->type);
    }
    if (!present(*this, d)) return nullptr;
    if (!varel::isNumericType(d->type) || d->type == typeComplex) {
        refuse(*this, errType, d);
        return nullptr;
    }
    if (d->rank != 0) {
        refuse(*this, errDimension, d);
        return nullptr;
    }
    const double n = d->data->realValue();
    // Written as a negated range so that a NaN is refused too. For rank 3, the values 1, 2 and 3
    // pass, while 0, 4 and 2.5 do not.
    if (!(n >= 1 && n <= a->rank) || n != std::floor(n)) {
        refuse(*this, errDimension, d);
        return nullptr;
    }
    const int k = int(n);
    uint32_t sizes[8] = {};
    // Copies the sizes except that of the reduced dimension, which counts from 1: sizes 2, 3, 4
    // with k = 2 leave 2, 4.
    for (int i = 0, j = 0; i < a->rank; ++i)
        if (i != k - 1) sizes[j++] = a->dims[i];
    const int8_t kind = a->kind == varLinear ? int8_t(varLinear) : int8_t(varComputed);
    cVar* r = newVariable(*this, kind, a->type, int8_t(a->rank - 1), sizes);
    // Set only once the result exists; a dimensionNumber of 0 means a reduction to a scalar or a
    // failure.
    if (r) *dimensionNumber = k;
    return r;
}

// Null without an error means that the temporary operand itself receives the result.
cVar* cExecutor::resultForString(cVar* v) {
    if (stopped(*this) || !present(*this, v)) return nullptr;
    if (v->type != typeString) {
        refuse(*this, errType, v);
        return nullptr;
    }
    if (varel::isTemporary(v)) return nullptr;
    return cVar::cVarShapedLike(v, typeString, &errorCode);
}

cVar* cExecutor::resultForIndex(cVar* value, cVar* array) {
    if (stopped(*this)) return nullptr;
    errorVarName = nullptr;
    if (!value || !array) {
        refuse(*this, errStack, nullptr);
        return nullptr;
    }
    if (!present(*this, value) || !present(*this, array)) return nullptr;
    if (value->rank != 0) {
        refuse(*this, errDimension, value);
        return nullptr;
    }
    if (!varel::typesCompatible(value->type, array->type)) {
        // The mismatch concerns the pair, so no variable is named.
        refuse(*this, errType, nullptr);
        return nullptr;
    }
    if (array->rank == 0) {
        refuse(*this, errDimension, array);
        return nullptr;
    }
    if (array->rank == 1) {
        if (array->dims[0] == 0) {
            refuse(*this, errEmpty, array);
            return nullptr;
        }
        return zeroScalar(*this, typeNumeric);
    }
    // One position per dimension: a vector gives a scalar, an array of rank 3 a vector of length
    // 3.
    const uint32_t count = uint32_t(array->rank);
    return newVariable(*this, varComputed, typeNumeric, 1, &count);
}
