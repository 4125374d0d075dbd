// Operand checks of the operators and the choice of the variable that receives the result: in
// place in a temporary first operand, else a pooled scalar temporary, else a new variable.
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "values/runErrors.h"

using namespace varel;

namespace {
// Picks the type by comparing the enumerators, so it relies on them being ordered from narrow to
// wide: an Integer with a Complex gives Complex.
int8_t widerType(const cVar* a, const cVar* b) { return a->type > b->type ? a->type : b->type; }
bool sizesDiffer(const cVar* a, const cVar* b) { return cVar::shapeDiffers(a, b) != 0; }
}  // namespace

// Takes a pooled variable first and allocates when the pool has none or there is no value stack. A
// pooled one still holds the value of its last use, so whoever asks for it must write it before
// reading. Null means that errorCode is errMemory.
cVar* cExecutor::scalarTemp(int type) {
    if (cVar* r = valueStack ? valueStack->takeTemp(type) : nullptr) return r;
    // Construction reports into a local status, so an error already in errorCode is not mistaken
    // for a failed allocation.
    int32_t status = 0;
    cVar* r = new cVar(varComputed, int8_t(type), 0, nullptr, &status);
    if (!r || isStopping(status)) {
        delete r;
        errorCode = errMemory;
        return nullptr;
    }
    return r;
}

namespace {
// The shared first checks: both present (35), both defined (26, first without a value named).
bool bothPresent(cExecutor& x, cVar* a, cVar* b) {
    // An error that already stops the run is kept, so the first failure is the one reported and
    // later checks do not overwrite its code or name.
    if (isStopping(x.errorCode)) return false;
    // Cleared before the tests so that an error without a variable, such as errStack, does not
    // carry the name of an earlier one.
    x.errorVarName = nullptr;
    if (!a || !b) { x.errorCode = errStack; return false; }
    if (!a->data) { x.errorCode = errUndefined; x.errorVarName = a->messageName(); return false; }
    if (!b->data) { x.errorCode = errUndefined; x.errorVarName = b->messageName(); return false; }
    return true;
}

// The one-operand form of bothPresent, with the same order: earlier error, missing operand,
// undefined operand.
bool onePresent(cExecutor& x, cVar* v) {
    if (isStopping(x.errorCode)) return false;
    x.errorVarName = nullptr;
    if (!v) { x.errorCode = errStack; return false; }
    if (!v->data) { x.errorCode = errUndefined; x.errorVarName = v->messageName(); return false; }
    return true;
}

// Returns false so that a check can set the error and leave in one statement. With a null v the
// error names no variable.
bool refuse(cExecutor& x, int32_t code, const cVar* v) {
    x.errorCode = code;
    x.errorVarName = v ? v->messageName() : nullptr;
    return false;
}

// Both of a type from `lo` to `hi`, else 25 naming the first that is not.
bool bothTyped(cExecutor& x, cVar* a, cVar* b, int lo, int hi) {
    if (a->type < lo || a->type > hi) return refuse(x, errType, a);
    if (b->type < lo || b->type > hi) return refuse(x, errType, b);
    return true;
}

// A scalar goes with any rank; two arrays need the same one. Ranks 0 and 2 fit, ranks 1 and 2 are
// refused naming b. Sizes are not compared here, since most operators accept arrays of unequal
// size.
bool ranksFit(cExecutor& x, cVar* a, cVar* b) {
    if (a->rank > 0 && b->rank > 0 && a->rank != b->rank) return refuse(x, errDimension, b);
    return true;
}

cVar* shaped(cExecutor& x, const cVar* like, int type) { return cVar::cVarShapedLike(like, int8_t(type), &x.errorCode); }
// Hands over the dims of `other` without its rank, so both variables must have equal rank: call
// ranksFit first.
cVar* shapedMax(cExecutor& x, const cVar* like, int type, const cVar* other) {
    return cVar::cVarShapedLikeMax(like, int8_t(type), other->dims, &x.errorCode);
}

// The rank and size rules shared by the logical operators and string concatenation.
cVar* elementwiseResult(cExecutor& x, cVar* a, cVar* b, int type) {
    // Null here means that the result goes into a. That needs no conversion, because the callers
    // have already checked that both operands have exactly the type `type`.
    if (a->rank == 0 && b->rank == 0) return isTemporary(a) ? nullptr : x.scalarTemp(type);
    if (a->rank == 0) return shaped(x, b, type);
    if (b->rank == 0) return shaped(x, a, type);
    // Tested before the temporary case: when the sizes differ, even a temporary a is not reused
    // and a new variable is made.
    if (sizesDiffer(a, b)) return shapedMax(x, a, type, b);
    return isTemporary(a) ? nullptr : shaped(x, a, type);
}
}  // namespace

// Null has two meanings, here and in the other functions that can work in place: the result goes
// into the operand itself, or a check failed. errorCode tells them apart. A `type` of 0 or less
// asks for the operand's own type.
cVar* cExecutor::resultForUnary(cVar* v, int type) {
    if (!onePresent(*this, v)) return nullptr;
    if (!isNumericType(v->type)) { refuse(*this, errType, v); return nullptr; }
    // A temporary is reused when its type is at least as wide as the one asked for; a Numeric
    // temporary asked for a Complex result gets a new variable instead.
    if (isTemporary(v) && v->type >= type) return nullptr;
    if (type <= 0) type = v->type;
    if (v->rank == 0) return scalarTemp(type);
    return shaped(*this, v, type);
}

cVar* cExecutor::resultForArithmetic(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b) || !bothTyped(*this, a, b, typeInteger, typeComplex)) return nullptr;
    const int8_t t = widerType(a, b);
    if (a->rank == 0 && b->rank == 0) {
        // The scalar a can take the result only if b is no wider. Integer plus Complex therefore
        // goes to a fresh Complex scalar, even when a is a temporary.
        if (isTemporary(a) && b->type <= a->type) return nullptr;
        return scalarTemp(t);
    }
    if (!ranksFit(*this, a, b)) return nullptr;
    if (a->rank == 0) return shaped(*this, b, t);
    // From here on a is an array. The rank test on b keeps a scalar b, which has no sizes to
    // compare, out of the size rule.
    if (b->rank > 0 && sizesDiffer(a, b)) return shapedMax(*this, a, t, b);
    if (isTemporary(a)) {
        // A temporary array is widened in place before it receives complex results. A failed
        // conversion shows in errorCode, as null is returned either way.
        if (t == typeComplex && a->type != typeComplex) a->convertToComplex(&errorCode);
        return nullptr;
    }
    return shaped(*this, a, t);
}

// Null without an error means that the target can be updated where it stands. A new variable is
// needed when the shape must change: a scalar target with an array value, or two arrays of
// different sizes.
cVar* cExecutor::resultForCompound(cVar* target, cVar* value) {
    if (!bothPresent(*this, target, value) || !bothTyped(*this, target, value, typeInteger, typeComplex))
        return nullptr;
    if (!ranksFit(*this, target, value)) return nullptr;
    const int8_t t = widerType(target, value);
    if (target->rank == 0 && value->rank > 0) return shaped(*this, value, t);
    if (target->rank > 0 && value->rank > 0 && sizesDiffer(target, value)) return shapedMax(*this, target, t, value);
    // Reached after all refusals, so a refused statement leaves the target's type as it was.
    if (value->type == typeComplex && target->type != typeComplex) target->convertToComplex(&errorCode);
    return nullptr;
}

// Inner sizes must agree, and the outer ones shape the result: 2x3 by 3x4 gives 2x4, length 3 by
// 3x4 gives length 4, 2x3 by length 3 gives length 2, and two vectors of equal length give a
// scalar. The result is not placed in an operand, even a temporary one.
cVar* cExecutor::resultForMatrixProduct(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b) || !bothTyped(*this, a, b, typeInteger, typeComplex)) return nullptr;
    if (a->rank < 1 || a->rank > 2) { refuse(*this, errDimension, a); return nullptr; }
    if (b->rank < 1 || b->rank > 2) { refuse(*this, errDimension, b); return nullptr; }
    const int8_t t = widerType(a, b);
    uint32_t size = 0;
    uint32_t sizes[2] = {};
    if (a->rank == 1 && b->rank == 2) {
        if (a->dims[0] != b->dims[0]) { refuse(*this, errLengthMismatch, b); return nullptr; }
        size = b->dims[1];
    } else if (a->rank == 1) {
        if (a->dims[0] != b->dims[0]) { refuse(*this, errLengthMismatch, b); return nullptr; }
        return scalarTemp(t);
    } else if (b->rank == 2) {
        if (b->dims[0] != a->dims[1]) { refuse(*this, errLengthMismatch, b); return nullptr; }
        sizes[0] = a->dims[0];
        sizes[1] = b->dims[1];
    } else {
        if (b->dims[0] != a->dims[1]) { refuse(*this, errLengthMismatch, b); return nullptr; }
        size = a->dims[0];
    }
    // Two matrices use both entries of `sizes`; the mixed cases use the single `size`. Vector by
    // vector has already returned.
    const bool matrix = a->rank == 2 && b->rank == 2;
    cVar* r = new cVar(varLinear, t, matrix ? 2 : 1, matrix ? sizes : &size, &errorCode);
    if (!r) errorCode = errMemory;
    else if (isStopping(errorCode)) { delete r; return nullptr; }
    return r;
}

// The result is Boolean and goes into a separate variable in every case, so null here means an
// error.
cVar* cExecutor::resultForComparison(cVar* a, cVar* b, bool ordered) {
    if (!bothPresent(*this, a, b)) return nullptr;
    if (!typesCompatible(a->type, b->type)) { refuse(*this, errType, b); return nullptr; }
    if (!ranksFit(*this, a, b)) return nullptr;
    if (ordered && (a->type == typeComplex || b->type == typeComplex)) {
        // Each must lie on one axis, and both on the same one.
        auto sortOf = [&](cVar* v) -> int {
            if (v->type != typeComplex || v->data->isReal(v->dims)) return 1;
            if (v->data->isImaginary(v->dims)) return 2;
            return 0;
        };
        const int sa = sortOf(a), sb = sortOf(b);
        if (sa == 0) { refuse(*this, errComplexIllegal, a); return nullptr; }
        // Comparing 3 with 2i gives sorts 1 and 2 and is refused naming b, though each operand
        // alone could be ordered.
        if (sb == 0 || sa != sb) { refuse(*this, errComplexIllegal, b); return nullptr; }
    }
    if (a->rank == 0 && b->rank == 0) return scalarTemp(typeBool);
    if (a->rank == 0) return shaped(*this, b, typeBool);
    if (b->rank == 0) return shaped(*this, a, typeBool);
    if (sizesDiffer(a, b)) return shapedMax(*this, a, typeBool, b);
    return shaped(*this, a, typeBool);
}

cVar* cExecutor::resultForLogical(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b) || !bothTyped(*this, a, b, typeBool, typeBool) || !ranksFit(*this, a, b))
        return nullptr;
    return elementwiseResult(*this, a, b, typeBool);
}

// The operand is Boolean already, so a temporary can be negated in place whatever its rank.
cVar* cExecutor::resultForNot(cVar* v) {
    if (!onePresent(*this, v)) return nullptr;
    if (v->type != typeBool) { refuse(*this, errType, v); return nullptr; }
    if (isTemporary(v)) return nullptr;
    return v->rank == 0 ? scalarTemp(typeBool) : shaped(*this, v, typeBool);
}

cVar* cExecutor::resultForConcat(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b) || !bothTyped(*this, a, b, typeString, typeString) || !ranksFit(*this, a, b))
        return nullptr;
    return elementwiseResult(*this, a, b, typeString);
}

// The value looked for must be a scalar, while b may have any rank; the answer is a single
// Boolean.
cVar* cExecutor::resultForMembership(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b)) return nullptr;
    if (!typesCompatible(a->type, b->type)) { refuse(*this, errType, b); return nullptr; }
    if (a->rank != 0) { refuse(*this, errDimension, a); return nullptr; }
    return scalarTemp(typeBool);
}

// Follows the shape rules of resultForCompound, but with Strings on both sides there is no type to
// widen. Null without an error means that the target is extended in place.
cVar* cExecutor::resultForConcatAssign(cVar* target, cVar* value) {
    if (!bothPresent(*this, target, value)) return nullptr;
    if (target->type != typeString) { refuse(*this, errType, target); return nullptr; }
    if (value->type != typeString) { refuse(*this, errType, value); return nullptr; }
    if (!ranksFit(*this, target, value)) return nullptr;
    if (target->rank == 0 && value->rank > 0) return shaped(*this, value, typeString);
    if (target->rank > 0 && value->rank > 0 && sizesDiffer(target, value))
        return shapedMax(*this, target, typeString, value);
    return nullptr;
}

// Stricter than resultForCompound: the selected elements cannot change shape, so an array value
// must match them in rank and in each size. A scalar value passes with any shape.
bool cExecutor::checkElementCompound(cVar* elements, cVar* value) {
    if (!bothPresent(*this, elements, value)) return false;
    if (!isNumericType(elements->type)) return refuse(*this, errType, elements);
    if (!isNumericType(value->type)) return refuse(*this, errType, value);
    if (value->rank > 0) {
        if (value->rank != elements->rank) return refuse(*this, errDimension, value);
        if (sizesDiffer(value, elements)) return refuse(*this, errLengthMismatch, value);
    }
    if (value->type == typeComplex && elements->type != typeComplex) elements->convertToComplex(&errorCode);
    // The conversion just above can fail, so the answer depends on errorCode and is not simply
    // true.
    return !isStopping(errorCode);
}

bool cExecutor::checkElementConcat(cVar* elements, cVar* value) {
    if (!bothPresent(*this, elements, value)) return false;
    if (elements->type != typeString) return refuse(*this, errType, elements);
    if (value->type != typeString) return refuse(*this, errType, value);
    if (value->rank > 0) {
        if (value->rank != elements->rank) return refuse(*this, errDimension, value);
        if (sizesDiffer(value, elements)) return refuse(*this, errLengthMismatch, value);
    }
    return true;
}

// The ranks add up: lengths 3 and 4 give 3x4, a scalar with length 4 gives length 4, and two
// scalars give a scalar.
cVar* cExecutor::resultForOuter(cVar* a, cVar* b) {
    if (!bothPresent(*this, a, b) || !bothTyped(*this, a, b, typeInteger, typeComplex)) return nullptr;
    if (a->rank > 1) { refuse(*this, errDimension, a); return nullptr; }
    if (b->rank > 1) { refuse(*this, errDimension, b); return nullptr; }
    const int8_t t = widerType(a, b);
    // The kind follows the first operand alone; a varLinear b does not make the result varLinear.
    const int8_t kind = a->kind == varLinear ? int8_t(varLinear) : int8_t(varComputed);
    uint32_t sizes[2] = {};
    int8_t rank = 0;
    if (a->rank == 1 && b->rank == 1) {
        sizes[0] = a->dims[0];
        sizes[1] = b->dims[0];
        rank = 2;
    } else if (a->rank == 1 || b->rank == 1) {
        sizes[0] = a->rank == 1 ? a->dims[0] : b->dims[0];
        rank = 1;
    }
    cVar* r = new cVar(kind, t, rank, sizes, &errorCode);
    if (!r) errorCode = errMemory;
    else if (isStopping(errorCode)) { delete r; return nullptr; }
    return r;
}
