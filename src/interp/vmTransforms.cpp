// Whole-array built-ins: the exchange of halves, Fourier transforms, linear algebra and the
// packing of complex arrays into interleaved real arrays. Checks name the failing argument;
// the numeric work is done by the value operations.
#include <cmath>

#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmHandlers.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
// Runs the array built-ins on the value stack: a handler peeks at its operands, checks them, lets
// the operand's or result's data object do the arithmetic and leaves the result in the first
// operand's entry. A failed check goes through fail into x.errorCode and x.errorVarName, and the
// handler still returns vmGoOn; later handlers see the stopping code at their first line and
// return without touching the stack. Function forms leave a named variable as it was, while
// statement forms write into the variable itself, mark it varChanged and pop it. New results are
// made before the stack entry changes, so a failure there can be dropped cleanly.
bool stopped(const cExecutor& x) { return isStopping(x.errorCode); }

// Records a failed check; the first failure wins.
bool fail(cExecutor& x, int32_t code, const cVar* v) {
    // Once a stopping code stands, both the code and the name stay as they are, so the message
    // keeps naming the argument that failed first.
    if (!stopped(x)) {
        x.errorCode = code;
        x.errorVarName = v ? v->messageName() : nullptr;
    }
    // The constant false lets a check end in "return fail(...)"; handlers discard it with the
    // comma operator and return vmGoOn.
    return false;
}

// Missing 35, undefined 26.
bool present(cExecutor& x, const cVar* v) {
    if (!v) return fail(x, errStack, nullptr);
    if (!v->data) return fail(x, errUndefined, v);
    return true;
}

// Integer-typed variables do not count here, unlike in the string built-ins' isReal, and get
// errType from the callers.
bool isNumeric(const cVar* v) { return v->type == typeNumeric || v->type == typeComplex; }

// A real scalar whole number.
bool isWholeScalar(const cVar* v) {
    // Type and rank are tested first because realValue is read as a single real number.
    if (v->type != typeNumeric || v->rank != 0) return false;
    const double d = v->data->realValue();
    // 3.0 passes and 2.5 does not. A NaN fails since it equals nothing, but an infinity passes, so
    // callers must bound the value themselves.
    return std::floor(d) == d;
}

// Depth counts down from the top entry, which is items[top] itself: with top 5, depth 1 is
// items[4]. The new variable is stored before the old one is recycled, so the entry does not refer
// to a recycled variable in between.
void replaceAt(cExStack* s, int32_t depth, cVar* r) {
    cVar*& slot = s->items[s->top - depth];
    cVar* old = slot;
    slot = r;
    s->recycle(old);
}

// A power of two has one bit set, which n - 1 clears: 8 & 7 is 0, but 6 & 5 is 4. Extents 0 and 1
// are refused by the lower bound.
bool isPowerOfTwo(uint32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// The dimension k of a dimension form: undefined 26, not real 25, not a whole scalar from 1
// to the rank of a 8. a has already passed its own checks.
bool checkDimension(cExecutor& x, const cVar* a, const cVar* k) {
    if (!k->data) return fail(x, errUndefined, k);
    if (k->type != typeNumeric) return fail(x, errType, k);
    if (k->rank != 0) return fail(x, errDimension, k);
    const double d = k->data->realValue();
    // The whole-number test also refuses a NaN, which both range comparisons would let through.
    // After this the callers can cast k to int32_t and use k - 1 as an index into a->dims.
    if (!isWholeScalar(k) || d < 1 || d > a->rank) return fail(x, errDimension, k);
    return true;
}

// Checks of a numeric array a and, for the dimension forms, of k above it.
bool checkArrayAndDim(cExecutor& x, cVar* a, cVar* k, bool withDim) {
    if (!a || (withDim && !k)) return fail(x, errStack, nullptr);
    // Both operands are tested for a value before either is tested for its type, so an undefined k
    // is reported ahead of an array of the wrong type.
    if (!a->data) return fail(x, errUndefined, a);
    if (withDim && !k->data) return fail(x, errUndefined, k);
    if (!isNumeric(a)) return fail(x, errType, a);
    if (withDim && k->type != typeNumeric) return fail(x, errType, k);
    if (a->rank == 0) return fail(x, errDimension, a);
    return !withDim || checkDimension(x, a, k);
}

// Exchange of halves along dimension k (1-based): the operation descends one dimension per
// level and exchanges where the level reaches the dimension.
void swapAlong(cVar* v, int32_t k) { v->data->swapHalvesAlong(v->rank - k + 1, v->rank, v->dims); }

}  // namespace

// Works in place for the statement forms and for temporaries. A function form applied to an owned
// variable writes the exchanged elements into a new variable instead, leaving the owned one
// unchanged.
int32_t vm::shift(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cExStack* s = x.valueStack;
    const bool withDim = x.opcode == opSHIFFT2 || x.opcode == opSHIFFT2_STMT;
    const bool statement = x.opcode == opSHIFFT_STMT || x.opcode == opSHIFFT2_STMT;
    cVar* k = withDim ? s->peekAt(0) : nullptr;
    cVar* a = s->peekAt(withDim ? 1 : 0);
    if (withDim) {
        // The form without a dimension does not test the rank, so a scalar is accepted there.
        // Since fail returns false, negating it records the error and makes the condition true in
        // one step.
        if (!checkArrayAndDim(x, a, k, true)) return vmGoOn;
    } else if (!present(x, a) || (!isNumeric(a) && !fail(x, errType, a))) {
        return vmGoOn;
    }
    // The number is read before k leaves the stack. After the pop a is the top entry, which the
    // replacement at depth 0 and the statement's pop below rely on.
    const int32_t dim = withDim ? int32_t(k->data->realValue()) : 0;
    if (withDim) s->pop();
    if (!statement && (a->flags & varOwned)) {
        cVar* r = cVar::cVarShapedLike(a, a->type, &x.errorCode);
        if (!r) return vmGoOn;
        // The level counts from the last dimension upwards: for rank 3, dimension 1 gives level 3
        // and dimension 3 gives level 1.
        if (withDim) r->data->swapHalvesAlongOf(a->data, a->rank - dim + 1, a->rank, a->dims);
        else r->data->swapHalvesOf(a->data, a->dims);
        replaceAt(s, 0, r);
        return vmGoOn;
    }
    if (withDim) swapAlong(a, dim);
    else a->data->swapHalves(a->dims);
    if (statement) {
        a->flags |= varChanged;
        s->pop();
    }
    return vmGoOn;
}

namespace {

// The variable a Fourier transform works on: a itself turned complex when it is a temporary
// or the statement's variable, else a complex computed copy.
cVar* transformTarget(cExecutor& x, cVar* a, bool statement) {
    if (statement || !(a->flags & varOwned)) {
        // A failed conversion shows in errorCode alone, which is why the next line tests it before
        // handing a back.
        if (a->type != typeComplex) a->convertToComplex(&x.errorCode);
        return stopped(x) ? nullptr : a;
    }
    cVar* r = cVar::cVarShapedLike(a, typeComplex, &x.errorCode);
    if (!r) return nullptr;
    // A linear variable gives a linear copy; every other kind, constants included, becomes a
    // computed value.
    r->kind = a->kind == varLinear ? varLinear : varComputed;
    r->data->assignMasked(a->data, a->dims, nullptr, cMaskSelect::onTrue);
    return r;
}

}  // namespace

int32_t vm::fourier(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cExStack* s = x.valueStack;
    // The three switches are read from the opcode's distance to opFFT, so the eight opcodes must
    // stay consecutive and in this order. Distance 6 gives direction 1, a dimension (6 / 2 is 3,
    // odd) and the statement form.
    const int rel = x.opcode - opFFT;   // FFT, IFFT, FFT2, IFFT2, then the statements
    const int32_t direction = rel % 2 == 0 ? 1 : -1;
    const bool withDim = (rel / 2) % 2 == 1;
    const bool statement = rel >= 4;
    const bool shifted = x.operand == 1;
    cVar* k = withDim ? s->peekAt(0) : nullptr;
    cVar* a = s->peekAt(withDim ? 1 : 0);
    if (!checkArrayAndDim(x, a, k, withDim)) return vmGoOn;
    const int32_t dim = withDim ? int32_t(k->data->realValue()) : 0;
    if (withDim) {
        // With a dimension just the transformed extent must be a power of two: a 3 by 8 array
        // passes for dimension 2, but fails in the form that transforms all dimensions.
        if (!isPowerOfTwo(a->dims[dim - 1])) return fail(x, errNotPowerOf2, a), vmGoOn;
    } else {
        for (int i = 0; i < a->rank; ++i)
            if (!isPowerOfTwo(a->dims[i])) return fail(x, errNotPowerOf2, a), vmGoOn;
    }
    // mathErrorCode outlives the call, so it is cleared before the conversion and the transform;
    // what it holds at the end then comes from this handler.
    mathErrorCode = 0;
    cVar* r = transformTarget(x, a, statement);
    if (!r) return vmGoOn;
    auto exchange = [&] {
        if (withDim) swapAlong(r, dim);
        else r->data->swapHalves(r->dims);
    };
    // The inverse exchanges halves before transforming and the forward transform does so
    // afterwards, so a shifted pair cancels out. This works because the extents are even: with 8
    // elements, index 0 goes to 4 and back to 0.
    if (shifted && direction < 0) exchange();
    if (withDim) r->data->fftAlong(dim, uint32_t(r->rank), r->dims, direction, &x.errorCode);
    else r->data->fft(uint32_t(r->rank), r->dims, direction, &x.errorCode);
    if (shifted && direction > 0 && x.errorCode <= errNumeric) exchange();
    // Until here both operands are still on the stack, so the early returns leave it as it was.
    // From here it gets its final form even if the transform reported an error; a temporary
    // transformed in place already sits in the right entry.
    if (withDim) s->pop();
    if (statement) {
        a->flags |= varChanged;
        s->pop();
    } else if (r != a) {
        replaceAt(s, 0, r);
    }
    // An error set by the transform itself takes precedence over mathErrorCode, and the FPU status
    // is looked at last, if nothing has stopped the run.
    if (mathErrorCode != 0 && !stopped(x)) x.errorCode = mathErrorCode;
    if (!stopped(x)) x.checkFpuStatus();
    return vmGoOn;
}

namespace {

void fpuAfter(cExecutor& x) {
    if (!stopped(x)) x.checkFpuStatus();
}

// A new variable; kind 1 (constant) results become computed values.
cVar* makeVar(cExecutor& x, int8_t kind, int8_t type, int8_t rank, const uint32_t* dims) {
    if (kind == varConstant || kind == varUnset) kind = varComputed;
    int32_t st = 0;
    cVar* r = new cVar(kind, type, rank, dims, &st);
    if (!r) st = errMemory;
    // The constructor reports trouble through st, so a variable that was only partly set up is
    // deleted here. Callers need to test for null alone, as the error is already recorded.
    if (st != 0) {
        delete r;
        fail(x, st, nullptr);
        return nullptr;
    }
    return r;
}

}  // namespace

// Moves the last dimension to the front and shifts the others back by one: 2 by 3 by 4 becomes 4
// by 2 by 3, and a matrix swaps rows and columns. There is no type check, and scalars and vectors
// stay on the stack unchanged.
int32_t vm::transpose(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cVar* a = x.valueStack->peek();
    if (!present(x, a) || a->rank < 2) return vmGoOn;
    uint32_t dims[varMaxRank];
    dims[0] = a->dims[a->rank - 1];
    for (int i = 1; i < a->rank; ++i) dims[i] = a->dims[i - 1];
    cVar* r = makeVar(x, a->kind, a->type, a->rank, dims);
    if (!r) return vmGoOn;
    cVar::fillTransposed(r, a);
    replaceAt(x.valueStack, 0, r);
    return vmGoOn;
}

// DET, INV and TRACE: a square numeric matrix.
int32_t vm::squareMatrix(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cVar* A = x.valueStack->peek();
    if (!present(x, A)) return vmGoOn;
    if (!isNumeric(A)) return fail(x, errType, A), vmGoOn;
    if (A->rank != 2) return fail(x, errDimension, A), vmGoOn;
    if (A->dims[0] != A->dims[1]) return fail(x, errNotSquare, A), vmGoOn;
    const bool inverse = x.opcode == opINV;
    // The inverse keeps the matrix's shape and kind. Determinant and trace are computed scalars of
    // the matrix's type, so a complex matrix gives a complex number.
    cVar* r = inverse ? makeVar(x, A->kind, A->type, 2, A->dims) : makeVar(x, varComputed, A->type, 0, nullptr);
    if (!r) return vmGoOn;
    if (x.opcode == opDET) r->data->det(A->data, A->dims, &x.errorCode);
    else if (inverse) r->data->invertOf(A->data, A->dims, &x.errorCode);
    else r->data->trace(A->data, A->dims);
    // A failed computation discards the result and leaves A in its entry.
    if (stopped(x)) {
        delete r;
        return vmGoOn;
    }
    replaceAt(x.valueStack, 0, r);
    fpuAfter(x);
    return vmGoOn;
}

// The argument is the highest index, not the size: with firstIndex 1, 3 gives a 3 by 3 matrix, and
// with firstIndex 0 it gives 4 by 4.
int32_t vm::identity(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cVar* n = x.valueStack->peek();
    if (!present(x, n)) return vmGoOn;
    if (n->type != typeNumeric) return fail(x, errType, n), vmGoOn;
    if (n->rank != 0) return fail(x, errDimension, n), vmGoOn;
    if (!isWholeScalar(n)) return fail(x, errIndexNotInteger, n), vmGoOn;
    const double m = n->data->realValue() - x.firstIndex;
    // This bound also refuses an infinity, which passes as a whole number, and keeps the casts
    // below in range. The element count is then formed in doubles, where it cannot wrap.
    if (m < 0 || m > double(varMaxElements)) return fail(x, errIndexRange, n), vmGoOn;
    if ((m + 1) * (m + 1) > double(varMaxElements)) return fail(x, errCapacity, n), vmGoOn;
    const uint32_t dims[2] = {uint32_t(m) + 1, uint32_t(m) + 1};
    cVar* r = makeVar(x, varLinear, typeNumeric, 2, dims);
    if (!r) return vmGoOn;
    r->data->setIdentity(r->dims);
    replaceAt(x.valueStack, 0, r);
    return vmGoOn;
}

// Touches neither the stack nor the error state, so it needs no test for a stopped run.
int32_t vm::nothing(cExecutor&, int32_t*) { return vmGoOn; }

// LINSOL and LINSOLSVD: A b -- x.
int32_t vm::linearSolve(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cExStack* s = x.valueStack;
    cVar* b = s->peekAt(0);
    cVar* A = s->peekAt(1);
    const bool bySvd = x.opcode == opLINSOLSVD;
    if (!b || !A) return fail(x, errStack, nullptr), vmGoOn;
    if (!present(x, A) || !present(x, b)) return vmGoOn;
    if (!isNumeric(A)) return fail(x, errType, A), vmGoOn;
    if (!isNumeric(b)) return fail(x, errType, b), vmGoOn;
    if (bySvd && A->type == typeComplex) return fail(x, errComplexIllegal, A), vmGoOn;
    if (bySvd && b->type == typeComplex) return fail(x, errComplexIllegal, b), vmGoOn;
    if (b->rank != 1) return fail(x, errDimension, b), vmGoOn;
    if (A->rank != 2) return fail(x, errDimension, A), vmGoOn;
    // The SVD form takes rectangular systems: a 5 by 3 matrix needs a b of 5 elements and gives an
    // x of 3, hence the extent taken from A->dims[1] below.
    if (!bySvd && A->dims[0] != A->dims[1]) return fail(x, errNotSquare, A), vmGoOn;
    if (A->dims[0] != b->dims[0]) return fail(x, errLengthMismatch, b), vmGoOn;
    cVar* r;
    if (bySvd) {
        r = makeVar(x, b->kind, b->type, 1, &A->dims[1]);
        if (r) r->data->linSolveSvd(A->data, b->data, A->dims, &x.errorCode);
    } else {
        // One complex operand is enough to make the solution complex.
        const int8_t type = (A->type == typeComplex || b->type == typeComplex) ? typeComplex : typeNumeric;
        r = makeVar(x, b->kind, type, 1, b->dims);
        if (r) r->data->linSolve(A->data, b->data, A->dims, &x.errorCode);
    }
    if (!r) return vmGoOn;
    if (stopped(x)) {
        delete r;
        return vmGoOn;
    }
    // The result goes into A's entry, one below the top, before b is popped; after the pop the
    // same entry would be at depth 0.
    replaceAt(s, 1, r);
    s->pop();
    fpuAfter(x);
    return vmGoOn;
}

int32_t vm::singularValues(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cVar* A = x.valueStack->peek();
    if (!present(x, A)) return vmGoOn;
    if (A->type == typeComplex) return fail(x, errComplexIllegal, A), vmGoOn;
    if (A->type != typeNumeric) return fail(x, errType, A), vmGoOn;
    if (A->rank != 2) return fail(x, errDimension, A), vmGoOn;
    // The result has rows + columns + 1 rows, so a 5 by 3 matrix needs 9 by 3. The sum is widened
    // to 64 bits so that it cannot wrap before the capacity test.
    const uint64_t rows = uint64_t(A->dims[0]) + A->dims[1] + 1;
    if (rows * A->dims[1] > varMaxElements) return fail(x, errCapacity, A), vmGoOn;
    const uint32_t dims[2] = {uint32_t(rows), A->dims[1]};
    cVar* r = makeVar(x, A->kind, A->type, 2, dims);
    if (!r) return vmGoOn;
    // The extents passed are those of the result, not of A.
    r->data->svd(A->data, r->dims, &x.errorCode);
    if (stopped(x)) {
        delete r;
        return vmGoOn;
    }
    replaceAt(x.valueStack, 0, r);
    fpuAfter(x);
    return vmGoOn;
}

namespace {

// Whether every extent but the last agrees and the real array's last extent is twice the
// complex one's: the pairs then map one to one.
bool packedShapesAgree(const cVar* c, const cVar* r) {
    // The caller must have checked that both ranks are equal and not zero, as c's rank is used to
    // index r's extents too.
    for (int i = 0; i + 1 < c->rank; ++i)
        if (c->dims[i] != r->dims[i]) return false;
    // A complex 4 by 3 array matches a real 4 by 6 one. Doubling in 64 bits keeps a huge extent
    // from wrapping into a false match.
    return uint64_t(c->dims[c->rank - 1]) * 2 == r->dims[r->rank - 1];
}

}  // namespace

// PACKCOMPLEX and UNPACKCOMPLEX: operand 0 the function form (x -- y), operand 1 the
// statement form whose top is the variable written.
int32_t vm::packing(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cExStack* s = x.valueStack;
    const bool pack = x.opcode == opPACKCOMPLEX;
    const bool statement = x.operand == 1;
    // The top entry is the source in the function form and the destination in the statement form.
    // It is therefore real for packing as a statement and unpacking as a function, and complex in
    // the other two cases.
    const int8_t topType = pack == statement ? typeNumeric : typeComplex;
    cVar* top = s->peekAt(0);
    // Unlike the other handlers here, a failed check takes the operands off the stack, one for the
    // function form and two for the statement.
    auto failed = [&](int32_t code, const cVar* v) {
        fail(x, code, v);
        s->popN(statement ? 2 : 1);
        return vmGoOn;
    };
    if (!top) return failed(errStack, nullptr);
    if (!top->data) return failed(errUndefined, top);
    if (top->rank == 0) return failed(errDimension, top);
    if (top->type != topType) return failed(errType, top);
    mathErrorCode = 0;
    if (!statement) {
        uint32_t dims[varMaxRank];
        for (int i = 0; i < top->rank; ++i) dims[i] = top->dims[i];
        uint32_t& last = dims[top->rank - 1];
        // Tested before the doubling, which therefore cannot wrap 32 bits. Halving rounds down: a
        // real extent of 7 gives 3 complex elements.
        if (pack && last >= 268435440u) return failed(errCapacity, top);
        last = pack ? last * 2 : last / 2;
        cVar* r = makeVar(x, top->kind, pack ? typeNumeric : typeComplex, top->rank, dims);
        // makeVar has normally recorded its own code already, which then stands; this call mainly
        // clears the stack.
        if (!r) return failed(errMemory, nullptr);
        // Packing is called on the real side and unpacking on the real side too, and both are
        // given the complex array's extents. The statement form below keeps to the same rule.
        if (pack) r->data->packComplexOf(top->data, top->dims);
        else top->data->unpackComplexInto(r->data, r->dims);
        replaceAt(s, 0, r);
        fpuAfter(x);
        return vmGoOn;
    }
    // The statement form writes into the existing array on top without reshaping it, so that array
    // must already have a value, the same rank and matching extents.
    cVar* other = s->peekAt(1);
    const int8_t otherType = topType == typeNumeric ? typeComplex : typeNumeric;
    if (!other) return failed(errStack, nullptr);
    if (!other->data) return failed(errUndefined, other);
    if (other->type != otherType) return failed(errType, other);
    if (other->rank != top->rank) return failed(errDimension, other);
    cVar* c = pack ? other : top;
    cVar* r = pack ? top : other;
    if (!packedShapesAgree(c, r)) return failed(errLengthMismatch, other);
    if (pack) r->data->packComplexOf(c->data, c->dims);
    else r->data->unpackComplexInto(c->data, c->dims);
    // Marked while the entry still refers to the variable, before both operands are popped.
    top->flags |= varChanged;
    s->popN(2);
    fpuAfter(x);
    return vmGoOn;
}

