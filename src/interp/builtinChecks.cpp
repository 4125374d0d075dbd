// Operand checks and result selection of the built-ins that share the operators' protocol:
// transforms, reductions, string sorting, searching and the parity tests.
#include <cmath>

#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "values/runErrors.h"

using namespace varel;

namespace {
// Returns nullptr in every case, so a check can report and leave in one statement. A null v clears
// the error name instead of setting one.
cVar* refuse(cExecutor& x, int32_t code, const cVar* v) {
    x.errorCode = code;
    x.errorVarName = v ? v->messageName() : nullptr;
    return nullptr;
}

// Present (35) and defined (26); clears the error name first.
bool defined(cExecutor& x, cVar* v) {
    // A missing operand has no variable to name, so only the code is set and errorVarName stays as
    // the caller left it.
    if (!v) { x.errorCode = errStack; return false; }
    if (!v->data) { refuse(x, errUndefined, v); return false; }
    return true;
}

// size & (size - 1) clears the lowest set bit, so only a single-bit size gives 0: 8 & 7 is 0,
// while 12 & 11 is 8. The first test refuses 0 and 1, which would pass the bit test.
bool isPowerOfTwo(uint32_t size) { return size >= 2 && (size & (size - 1)) == 0; }

// The value form of an owned operand transforms a complex clone; otherwise the operand itself
// turns complex and is transformed in place.
cVar* transformResult(cExecutor& x, cVar* v, bool statementForm) {
    // Two outcomes share the nullptr return: with a stopping errorCode it is a failure, without
    // one it tells the caller to work on v itself. Callers must therefore look at errorCode before
    // they take nullptr as "in place".
    if (!isTemporary(v) && !statementForm) {
        cVar* r = v->clone(&x.errorCode);
        if (!r) {
            // Without a stopping code the caller would read this nullptr as permission to
            // transform v in place, so errMemory is filled in when clone gave no stopping error.
            if (!isStopping(x.errorCode)) x.errorCode = errMemory;
            return nullptr;
        }
        if (r->type != typeComplex) r->convertToComplex(&x.errorCode);
        // The clone is still owned here; once it is returned, the caller has to dispose of it.
        if (isStopping(x.errorCode)) { delete r; return nullptr; }
        return r;
    }
    if (v->type != typeComplex) v->convertToComplex(&x.errorCode);
    return nullptr;
}

// A dimension argument: defined, numeric, scalar, a whole number from 1 to rank (8 otherwise).
bool dimensionNumber(cExecutor& x, cVar* d, int rank, int32_t* n) {
    if (!defined(x, d)) return false;
    if (d->type != typeNumeric && d->type != typeInteger) { refuse(x, errType, d); return false; }
    if (d->rank != 0) { refuse(x, errDimension, d); return false; }
    const double k = d->data->realValue();
    // The negated comparison also refuses NaN, which equals nothing, and the range test catches
    // infinities, so the conversion to int32_t sees only 1 to rank. For rank 3, 3 passes while
    // 2.5, 0 and 4 are refused.
    if (!(std::floor(k) == k) || k < 1 || k > rank) { refuse(x, errDimension, d); return false; }
    *n = int32_t(k);
    return true;
}
}  // namespace

// A positive n (1-based) tests that dimension alone and n = 0 tests them all. A scalar passes with
// n = 0 because the loop has nothing to look at, so the callers refuse rank 0 beforehand.
bool cExecutor::isPowerOfTwoDims(int32_t n, const cVar* v) {
    if (n > 0) return n <= v->rank && isPowerOfTwo(v->dims[n - 1]);
    for (int k = 0; k < v->rank; ++k)
        if (!isPowerOfTwo(v->dims[k])) return false;
    return true;
}

cVar* cExecutor::resultForTransform(cVar* v, bool statementForm) {
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    if (!defined(*this, v)) return nullptr;
    if (v->type < typeInteger || v->type > typeComplex) return refuse(*this, errType, v);
    if (v->rank == 0) return refuse(*this, errDimension, v);
    if (!isPowerOfTwoDims(0, v)) return refuse(*this, errNotPowerOf2, v);
    return transformResult(*this, v, statementForm);
}

cVar* cExecutor::resultForTransformDim(cVar* v, cVar* dimension, int32_t* n, bool statementForm) {
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    if (!defined(*this, v)) return nullptr;
    if (v->type < typeInteger || v->type > typeComplex) return refuse(*this, errType, v);
    if (v->rank == 0) return refuse(*this, errDimension, v);
    // This must precede the size test: it fills *n, and a failed check that left *n at 0 would
    // turn the next test into one of all dimensions.
    if (!dimensionNumber(*this, dimension, v->rank, n)) return nullptr;
    if (!isPowerOfTwoDims(*n, v)) return refuse(*this, errNotPowerOf2, v);
    return transformResult(*this, v, statementForm);
}

// hasDimension is read and written: it says whether a dimension lies on top of the stack, and
// comes back false when the whole array is reduced to one value. The entries are only peeked at,
// so removing them is left to the caller.
cVar* cExecutor::resultForReduction(bool* hasDimension, cVar** operand, int32_t* n) {
    *operand = nullptr;
    *n = 0;
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    cVar* array = valueStack->peekAt(*hasDimension ? 1 : 0);
    cVar* dimension = *hasDimension ? valueStack->peekAt(0) : nullptr;
    if (!array || (*hasDimension && !dimension)) { errorCode = errStack; return nullptr; }
    if (!defined(*this, array)) return nullptr;
    *operand = array;
    // With at most one dimension there is nothing to choose, so the dimension argument is dropped
    // without its value being checked.
    if (*hasDimension && array->rank <= 1) *hasDimension = false;
    cVar* r = nullptr;
    if (*hasDimension) {
        if (!dimensionNumber(*this, dimension, array->rank, n)) return nullptr;
        uint32_t sizes[8] = {};
        // Copies every size but the reduced one: dimensions 4, 5, 6 with *n = 2 leave 4, 6.
        for (int k = 0, j = 0; k < array->rank; ++k)
            if (k != *n - 1) sizes[j++] = array->dims[k];
        const int8_t kind = array->kind == varConstant ? int8_t(varComputed) : array->kind;
        r = new cVar(kind, array->type, int8_t(array->rank - 1), sizes, &errorCode);
    } else {
        // The dimension is looked at only for rank 1; a scalar goes on to a scalar result.
        if (array->rank == 1 && array->dims[0] == 0) return refuse(*this, errEmpty, array);
        r = new cVar(varComputed, array->type, 0, nullptr, &errorCode);
    }
    if (!r && !isStopping(errorCode)) errorCode = errMemory;
    // The constructor reports through errorCode, so a non-null pointer alone does not prove a
    // usable result.
    if (r && isStopping(errorCode)) {
        delete r;
        return nullptr;
    }
    return r;
}

cVar* cExecutor::resultForString(cVar* v) {
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    if (!defined(*this, v)) return nullptr;
    if (v->type != typeString) return refuse(*this, errType, v);
    // As with the transforms, nullptr without a stopping error means that the temporary itself can
    // hold the result.
    if (isTemporary(v)) return nullptr;
    return cVar::cVarShapedLike(v, typeString, &errorCode);
}

cVar* cExecutor::resultForIndex(cVar* value, cVar* array) {
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    if (!value || !array) { errorCode = errStack; return nullptr; }
    if (!defined(*this, value) || !defined(*this, array)) return nullptr;
    if (value->rank != 0) return refuse(*this, errDimension, value);
    // The mismatch concerns both operands, so neither is named.
    if (!typesCompatible(value->type, array->type)) return refuse(*this, errType, nullptr);
    if (array->rank == 0) return refuse(*this, errDimension, array);
    cVar* r = nullptr;
    if (array->rank == 1) {
        if (array->dims[0] == 0) return refuse(*this, errEmpty, array);
        r = new cVar(varComputed, typeNumeric, 0, nullptr, &errorCode);
    } else {
        // An index into a multidimensional array needs one number per dimension, so rank 3 gives a
        // vector of 3, while a vector gives a scalar.
        const uint32_t size = uint32_t(array->rank);
        r = new cVar(varComputed, typeNumeric, 1, &size, &errorCode);
    }
    if (!r && !isStopping(errorCode)) errorCode = errMemory;
    if (r && isStopping(errorCode)) {
        delete r;
        return nullptr;
    }
    return r;
}

cVar* cExecutor::resultForParity(cVar* v) {
    if (isStopping(errorCode)) return nullptr;
    errorVarName = nullptr;
    if (!defined(*this, v)) return nullptr;
    if (v->type < typeInteger || v->type > typeComplex) return refuse(*this, errType, nullptr);
    // Complex operands pass only if isReal accepts their values; the others are refused by name.
    if (v->type == typeComplex && !v->data->isReal(v->dims)) return refuse(*this, errComplexIllegal, v);
    if (v->rank > 0) return cVar::cVarShapedLike(v, typeBool, &errorCode);
    return scalarTemp(typeBool);
}
