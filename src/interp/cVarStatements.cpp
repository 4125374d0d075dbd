// Statements on whole variables: assignment and masked assignment, sized declarations, the
// vector and matrix markers, array literals, append, element reads and sub-array selection.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "platform/heap.h"
#include "values/runErrors.h"

using namespace varel;

namespace {
void fail(int32_t* status, const char** nameOut, int32_t code, const cVar* at) {
    if (isStopping(*status)) return;
    *status = code;
    if (nameOut) *nameOut = at ? at->messageName() : nullptr;
}

bool sameShape(const cVar* a, const cVar* b) { return cVar::shapeDiffers(a, b) == 0; }

// Whether a value is zero, false or the empty string throughout (a scalar fill value).
bool isZeroFill(const cVar* v) {
    // The value must be defined, as its data is read unchecked. declareSized uses the answer to
    // skip filling a freshly allocated value, which already starts out zero.
    switch (v->type) {
    case typeString: return v->data->stringValue().length() == 0;
    case typeBool: return v->data->boolValue() == 0;
    case typeComplex: return v->data->realValue() == 0.0 && v->data->imagValue() == 0.0;
    default: return v->data->realValue() == 0.0;
    }
}

// The shape of a variable is set from a size table (rank entries); the old value goes.
bool setShape(cVar* v, int8_t rank, const uint32_t* sizes, int32_t* status) {
    // Only the size table is set up here; callers follow with allocData. The old value is gone
    // even when allocDims then fails.
    v->releaseData();
    v->rank = rank;
    v->allocDims(status);
    if (isStopping(*status)) return false;
    if (rank > 0) std::memcpy(v->dims, sizes, size_t(rank) * sizeof(uint32_t));
    return true;
}

// Checks of the items of a concatenation (deepest first): present, defined, of types that go
// together, of rank 0 or 1. Gives the common type and the total length.
bool concatCheck(cVar* const* items, int32_t count, int8_t* type, uint64_t* total, int32_t* status,
                 const char** nameOut) {
    *total = 0;
    *type = 0;
    for (int32_t i = 0; i < count; ++i) {
        const cVar* v = items[i];
        if (!v) { fail(status, nameOut, errStack, nullptr); return false; }
        if (!v->data) { fail(status, nameOut, errUndefined, v); return false; }
        // Each item is tested against the first item's type, not the running common type. The
        // common type turns complex as soon as one accepted item differs from it.
        if (i == 0) *type = v->type;
        else if (!typeAccepts(items[0]->type, v->type)) { fail(status, nameOut, errType, v); return false; }
        else if (v->type != *type) *type = typeComplex;
        if (v->rank > 1) { fail(status, nameOut, errDimension, v); return false; }
        *total += v->rank == 0 ? 1 : v->dims[0];
    }
    // The total is summed in 64 bits and checked here, so concatInto can narrow it to 32 bits. The
    // last item is named as the one at fault.
    if (*total > varMaxElements) { fail(status, nameOut, errCapacity, items[count - 1]); return false; }
    return true;
}

// Builds the concatenation of the items into target (kind 2, rank 1).
void concatInto(cVar* target, cVar* const* items, int32_t count, int32_t* status, const char** nameOut) {
    // The target must not be among the items: setShape releases its value before the items are
    // copied. appendValues therefore joins into a separate variable.
    int8_t type = 0;
    uint64_t total = 0;
    if (!concatCheck(items, count, &type, &total, status, nameOut)) return;
    const uint32_t size = uint32_t(total);
    target->kind = varComputed;
    target->type = type;
    if (!setShape(target, 1, &size, status)) return;
    target->allocData(status);
    if (isStopping(*status)) return;
    // The write position runs on across items: a scalar 5 followed by the vector 1, 2, 3 fills
    // position 0 and then 1 to 3, for a total of 4.
    uint32_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        const cVar* v = items[i];
        const uint32_t n = v->rank == 0 ? 1 : v->dims[0];
        for (uint32_t j = 0; j < n; ++j) target->data->setAtFromElement(at++, v->data, j);
    }
    target->flags |= varChanged;
}

// The items of the top `count` stack entries, deepest first; null when fewer are there.
cVar* const* topItems(cExStack* stack, int32_t count) {
    if (count <= 0 || stack->size() < count) return nullptr;
    // items[top] is the topmost entry, so top = 4 and count = 3 give a pointer to entry 2, with 3
    // and 4 after it. The pointer looks into the stack itself and is good only until the entries
    // are popped.
    return stack->items + (stack->top - count + 1);
}

// Checks a subscript value: defined (26), numeric (14), whole (14), inside [0, size) after
// subtracting the first index (15). Gives the position.
bool subscriptPosition(const cVar* sub, double value, uint32_t size, int32_t firstIndex, uint32_t* pos,
                       int32_t* status, const char** nameOut) {
    // NaN fails this test because it differs from itself; an infinite value passes it and fails
    // the range test below.
    if (std::floor(value) != value) { fail(status, nameOut, errIndexNotInteger, sub); return false; }
    // With firstIndex 1 and size 3, the value 3 gives position 2, while 4 gives 3 and is out of
    // range. Comparing as double keeps a negative position from wrapping in the unsigned cast.
    const double p = value - double(firstIndex);
    if (p < 0 || p >= double(size)) { fail(status, nameOut, errIndexRange, sub); return false; }
    *pos = uint32_t(p);
    return true;
}
}  // namespace

// Takes the value from the stack top and stores it by the cheapest way that fits: overwrite a
// scalar in place, take over a temporary, copy elements into a value of the same type and shape,
// or copy the whole variable. The value is popped in each case, after errors too, unless the stack
// was empty.
void cVar::assign(cExStack* stack, int32_t* status, const char** nameOut) {
    cVar* v = stack->peek();
    if (!v) { fail(status, nameOut, errStack, nullptr); return; }
    if (!isStopping(*status)) {
        if (nameOut) *nameOut = nullptr;
        if (!v->data) fail(status, nameOut, errUndefined, v);
        else if (!typeAccepts(type, v->type)) fail(status, nameOut, errType, v);
        else if (v != this) {
            if (type <= 0) type = v->type;
            // Strings are left out of this shortcut and go through the branches below.
            if (data && rank == 0 && v->rank == 0 && type == v->type && type != typeString) {
                data->assignFromElement(v->data, 0);
            } else if (isTemporary(v)) {
                moveFrom(v);
            } else if (data && type == v->type && sameShape(this, v)) {
                copyElements(data, v->data, dims, rank);
                // The target does not become a constant by receiving one: varConstant turns into
                // varComputed, while other kinds carry over.
                kind = v->kind == varConstant ? int8_t(varComputed) : v->kind;
            } else {
                copyFrom(v, status);
            }
            flags |= varChanged;
        }
    }
    stack->pop();
}

// The value is on the stack top and the mask directly below it. A nonzero `where` stores at the
// true elements of the mask, zero at the false ones. A scalar value goes to each selected element;
// otherwise value and mask must agree in rank and shape, and so must a variable that already has a
// value.
void cVar::assignMasked(cExStack* stack, int32_t* status, const char** nameOut, int where) {
    cVar* v = stack->peek();
    cVar* m = stack->peekAt(1);
    if (!v || !m) { fail(status, nameOut, errStack, nullptr); return; }
    if (!isStopping(*status)) {
        if (nameOut) *nameOut = nullptr;
        if (!v->data) fail(status, nameOut, errUndefined, v);
        else if (data && !typeAccepts(type, v->type)) fail(status, nameOut, errType, v);
        else if (!m->data) fail(status, nameOut, errUndefined, m);
        else if (m->type != typeBool) fail(status, nameOut, errType, m);
        else if (v->rank > 0 && v->rank != m->rank) fail(status, nameOut, errDimension, v);
        else if (v->rank > 0 && !sameShape(v, m)) fail(status, nameOut, errLengthMismatch, v);
        else if (data && rank != m->rank) fail(status, nameOut, errDimension, this);
        else if (data && !sameShape(this, m)) fail(status, nameOut, errLengthMismatch, this);
        else {
            const cMaskSelect sel = where ? cMaskSelect::onTrue : cMaskSelect::onFalse;
            if (!data && v->rank > 0) {
                // The variable becomes the value, then loses the elements the mask leaves out.
                if (isTemporary(v)) moveFrom(v);
                else copyFrom(v, status);
                // The opposite selection is cleared: value 5, 6, 7 with mask true, false, true and
                // a nonzero `where` leaves 5, 0, 7.
                if (!isStopping(*status) && data)
                    data->zeroMasked(dims, m->data, where ? cMaskSelect::onFalse : cMaskSelect::onTrue);
            } else {
                // An undefined variable given a scalar takes its shape from the mask and starts as
                // zeros, so 5 under true, false, true gives 5, 0, 5.
                if (!data) {
                    kind = varComputed;
                    type = v->type;
                    if (setShape(this, m->rank, m->dims, status)) allocData(status);
                }
                // The variable is widened before the store so that the imaginary parts have a
                // place to go. Widening can fail, hence the new status test on the next step.
                if (!isStopping(*status) && type != typeComplex && v->type == typeComplex) convertToComplex(status);
                if (!isStopping(*status)) data->assignMasked(v->data, dims, m->data, sel);
            }
            flags |= varChanged;
        }
    }
    // Only the value is popped; the mask stays on the stack for the caller.
    stack->pop();
}

// Gives the variable the sizes in `sizes` and fills it with the scalar on the stack top. All
// checks come before the variable is touched, so a rejected size or fill value leaves the old
// contents in place. A declaredRank above 0 must match the number of sizes and makes the kind
// linear.
void cVar::declareSized(cExStack* stack, const cIndexEntry* sizes, int32_t* status, const char** nameOut,
                        int declaredRank) {
    if (isStopping(*status)) { stack->pop(); return; }
    if (nameOut) *nameOut = nullptr;
    cVar* v = stack->peek();
    if (!sizes) { fail(status, nameOut, errIndex, nullptr); stack->pop(); return; }
    if (declaredRank > 0 && declaredRank != sizes->count) {
        fail(status, nameOut, errDimension, this);
        stack->pop();
        return;
    }
    if (!v) { fail(status, nameOut, errStack, nullptr); return; }
    if (!v->data) { fail(status, nameOut, errUndefined, v); stack->pop(); return; }
    if ((data && !typeAccepts(type, v->type)) || !typeAccepts(v->type, type > 0 ? type : v->type)) {
        fail(status, nameOut, errType, v);
        stack->pop();
        return;
    }
    if (v->rank > 0) { fail(status, nameOut, errDimension, v); stack->pop(); return; }
    if (v == this) {
        // The fill value must survive the reshaping of the variable itself.
        cVar* copy = clone(status);
        if (!copy) { stack->pop(); return; }
        // The copy takes over the top slot, so the closing pop drops the copy, and v no longer
        // points to the variable whose value is about to be released.
        stack->items[stack->top] = copy;
        v = copy;
    }
    // The sizes are copied out here first, so releasing the variable's own value later cannot
    // disturb them.
    uint32_t wanted[8] = {};
    const int8_t count = int8_t(sizes->count);
    for (int i = 0; i < count; ++i) {
        // Static, because the caller keeps this pointer through nameOut after the function has
        // returned.
        static const char star[] = "'*'";
        const cVar* s = sizes->subscripts[i];
        if (!s) {
            if (!isStopping(*status)) { *status = errDimension; if (nameOut) *nameOut = star; }
            stack->pop();
            return;
        }
        // n is loaded inside the chain of tests, once the subscript is known to be a defined real
        // scalar, and the later tests rely on it. Zero is an accepted size; NaN fails the
        // whole-number test.
        double n = 0;
        if (!s->data) fail(status, nameOut, errUndefined, s);
        else if (!isNumericType(s->type) || s->type == typeComplex) fail(status, nameOut, errIndexNotInteger, s);
        else if (s->rank != 0) fail(status, nameOut, errDimension, s);
        else if (n = s->data->realValue(); std::floor(n) != n) fail(status, nameOut, errIndexNotInteger, s);
        else if (n < 0) fail(status, nameOut, errIndexRange, s);
        else if (n >= double(varMaxElements)) fail(status, nameOut, errCapacity, s);
        if (isStopping(*status)) { stack->pop(); return; }
        wanted[i] = uint32_t(n);
    }
    // Each size passed the limit alone, but their product can still exceed it.
    if (elementCount(wanted, count) > varMaxElements) {
        fail(status, nameOut, errCapacity, sizes->subscripts[count - 1]);
        stack->pop();
        return;
    }
    // A value of another shape, or of a type the fill value does not keep, is made anew.
    bool reuse = data && rank == count && std::equal(wanted, wanted + count, dims) &&
                 (type == v->type || (type == typeNumeric && v->type == typeComplex));
    // A numeric variable of the right shape with a complex fill value counts as reusable and is
    // widened in place; other type differences lead to a new value of the fill's type.
    if (!reuse) {
        releaseData();
        rank = count;
        type = v->type;
        allocDims(status);
        if (!isStopping(*status) && count > 0) std::memcpy(dims, wanted, size_t(count) * sizeof(uint32_t));
        if (!isStopping(*status)) allocData(status);
    } else if (type == typeNumeric && v->type == typeComplex) {
        convertToComplex(status);
    }
    kind = declaredRank > 0 ? int8_t(varLinear) : int8_t(varComputed);
    if (!isStopping(*status) && data) {
        // A fresh value is already zero, so a zero fill needs work only when the old elements were
        // kept.
        if (!isZeroFill(v)) data->fillFrom(dims, v->data);
        else if (reuse) data->zero(dims);
    }
    flags |= varChanged;
    stack->pop();
}

// On a rank mismatch the variable also loses its value, so it is left undefined as well as
// reported.
void cVar::markVectorOrMatrix(int32_t* status, const char** nameOut, int8_t wantedRank) {
    if (isStopping(*status)) return;
    if (rank == wantedRank) {
        kind = varLinear;
        return;
    }
    fail(status, nameOut, errDimension, this);
    releaseData();
}

void cVar::makeVectorLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut) {
    cVar* const* items = topItems(stack, count);
    if (!items) {
        fail(status, nameOut, errStack, nullptr);
    } else if (!isStopping(*status)) {
        if (nameOut) *nameOut = nullptr;
        concatInto(this, items, count, status, nameOut);
    }
    // The items are read straight from the stack, so they are popped only after the concatenation.
    // This also runs on failure, which callers such as assignLiteral count on.
    stack->popN(count);
}

// Stacks items of equal rank along a new first dimension, so `count` vectors become a matrix with
// `count` rows. Scalars have rank 0 and give a plain vector.
void cVar::makeNestedLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut) {
    cVar* const* items = topItems(stack, count);
    if (!items) { fail(status, nameOut, errStack, nullptr); stack->popN(count); return; }
    if (isStopping(*status)) { stack->popN(count); return; }
    if (nameOut) *nameOut = nullptr;
    int8_t common = 0;
    uint32_t sizes[8] = {};
    const int8_t itemRank = items[0] ? items[0]->rank : 0;
    for (int32_t i = 0; i < count && !isStopping(*status); ++i) {
        const cVar* v = items[i];
        if (!v) fail(status, nameOut, errStack, nullptr);
        else if (!v->data) fail(status, nameOut, errUndefined, v);
        else if (i > 0 && !typeAccepts(items[0]->type, v->type)) fail(status, nameOut, errType, v);
        else if (v->rank != itemRank || itemRank >= varMaxRank) fail(status, nameOut, errDimension, v);
        else {
            common = i == 0 ? v->type : (v->type == common ? common : int8_t(typeComplex));
            // Each dimension takes the largest size found among the items: rows of length 2 and 3
            // give a matrix of 3 columns. Index k + 1 leaves slot 0 for the item count.
            for (int k = 0; k < itemRank; ++k) sizes[k + 1] = std::max(sizes[k + 1], v->dims[k]);
        }
    }
    sizes[0] = uint32_t(count);
    const int8_t newRank = int8_t(itemRank + 1);
    // The check uses the padded shape, which can hold more elements than the items do together.
    if (!isStopping(*status) && elementCount(sizes, newRank) > varMaxElements)
        fail(status, nameOut, errCapacity, items[count - 1]);
    if (!isStopping(*status)) {
        kind = varComputed;
        type = common;
        if (setShape(this, newRank, sizes, status)) allocData(status);
    }
    if (!isStopping(*status)) {
        // Each item fills its own row; a shorter item leaves the rest of the row zero.
        for (int32_t i = 0; i < count; ++i) {
            const cVar* v = items[i];
            uint32_t pos[8] = {};
            pos[0] = uint32_t(i);
            if (itemRank == 0) {
                data->setAtFromElement(uint32_t(i), v->data, 0);
                continue;
            }
            // The item's own last size is used, not the result's, so copying stops where a shorter
            // item ends.
            const uint32_t last = v->dims[itemRank - 1];
            forEachPosition(v->dims, itemRank - 1, [&](const uint32_t* p) {
                // The item's position moves one place right, behind the row number: element (2, j)
                // of item 1 lands at (1, 2, j).
                std::copy(p, p + itemRank - 1, pos + 1);
                cData* d = leafOf(data, pos, newRank);
                const cData* s = leafOf(v->data, p, itemRank);
                if (!d || !s) return;
                for (uint32_t j = 0; j < last; ++j) d->setAtFromElement(j, s, j);
            });
        }
        flags |= varChanged;
    }
    stack->popN(count);
}

// Builds the literal as a single vector, pushes it and hands over to an ordinary assignment. A
// negative `where` means no mask. Otherwise the mask must lie just below the literal's items, so
// that it is directly under the pushed vector when assignMasked looks for it.
void cVar::assignLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut, int where) {
    if (isStopping(*status)) { stack->popN(count); return; }
    cVar* list = new cVar;
    if (!list) { fail(status, nameOut, errMemory, nullptr); stack->popN(count); return; }
    list->makeVectorLiteral(stack, count, status, nameOut);
    // makeVectorLiteral has already popped the items, so the error paths from here on must not pop
    // them again.
    if (isStopping(*status)) { delete list; return; }
    // Once pushed, the list belongs to the stack and the assignment pops it; only a failed push
    // leaves it to be deleted here.
    if (!stack->push(list)) {
        delete list;
        fail(status, nameOut, errStack, nullptr);
        return;
    }
    if (where < 0) assign(stack, status, nameOut);
    else assignMasked(stack, status, nameOut, where);
}

void cVar::appendValues(cExStack* stack, int32_t count, int32_t* status, const char** nameOut) {
    cVar* const* items = topItems(stack, count);
    if (!items) { fail(status, nameOut, errStack, nullptr); stack->popN(count); return; }
    if (isStopping(*status)) { stack->popN(count); return; }
    if (nameOut) *nameOut = nullptr;
    if (data && rank > 1) { fail(status, nameOut, errDimension, this); stack->popN(count); return; }
    // Missing and undefined items are passed over here and reported by concatCheck, which tests
    // for them itself.
    for (int32_t i = 0; i < count; ++i)
        if (items[i] && items[i]->data && !typeAccepts(type, items[i]->type)) {
            fail(status, nameOut, errType, items[i]);
            stack->popN(count);
            return;
        }
    // The variable's own elements come first, then the values.
    cVar* local[9];
    // The local array holds up to 8 values plus the variable itself; longer lists get a heap array
    // of count + 1 pointers.
    cVar** all = count < 9 ? local : static_cast<cVar**>(globalAlloc(size_t(count + 1) * sizeof(cVar*), false));
    if (!all) { fail(status, nameOut, errMemory, nullptr); stack->popN(count); return; }
    int32_t n = 0;
    if (data) all[n++] = this;
    for (int32_t i = 0; i < count; ++i) all[n++] = items[i];
    // The join goes into a separate variable because this one may be among the items being read.
    // If it fails, the variable keeps its old value.
    cVar* joined = new cVar;
    if (!joined) fail(status, nameOut, errMemory, nullptr);
    else concatInto(joined, all, n, status, nameOut);
    if (all != local) globalFree(all);
    if (joined && !isStopping(*status)) {
        // The kind is noted before moveFrom takes over the joined value and put back afterwards,
        // so a variable marked linear stays linear when it grows.
        const int8_t keptKind = kind == varLinear ? int8_t(varLinear) : int8_t(varComputed);
        moveFrom(joined);
        kind = keptKind;
        flags |= varChanged;
    }
    delete joined;
    stack->popN(count);
}

// Copies one element of the source into this variable, which must already have a value to receive
// it. There must be one subscript per source dimension, and a missing one is an error here,
// whereas cVarFromSubscripts takes it as the whole dimension.
void cVar::readElement(const cVar* source, const cIndexEntry* entry, int32_t firstIndex, int32_t* status,
                       const char** nameOut) {
    if (isStopping(*status)) return;
    if (!source->data) { fail(status, nameOut, errUndefined, source); return; }
    if (!entry || entry->count != source->rank) { fail(status, nameOut, errDimension, source); return; }
    uint32_t pos[8] = {};
    for (int k = 0; k < source->rank; ++k) {
        const cVar* s = entry->subscripts[k];
        if (!s) { fail(status, nameOut, errDimension, source); return; }
        if (!s->data) { fail(status, nameOut, errUndefined, s); return; }
        if (!isNumericType(s->type) || s->type == typeComplex) { fail(status, nameOut, errIndexNotInteger, s); return; }
        if (!subscriptPosition(s, s->data->realValue(), source->dims[k], firstIndex, &pos[k], status, nameOut))
            return;
    }
    const cData* leaf = leafOf(source->data, pos, source->rank);
    if (!leaf) { fail(status, nameOut, errInternal, source); return; }
    // leafOf finds the run along the last dimension and the last position picks the element in it.
    // A scalar source has no subscripts and uses element 0.
    data->assignFromElement(leaf, source->rank > 0 ? pos[source->rank - 1] : 0);
}

// Returns a new variable owned by the caller, or null on failure. A missing subscript keeps the
// whole dimension, a scalar fixes a position and drops the dimension, and a vector picks positions
// in its own order. On a 4 by 5 source, a scalar followed by a missing subscript gives a vector of
// 5.
cVar* cVar::cVarFromSubscripts(const cVar* source, const cIndexEntry* entry, int32_t firstIndex, int32_t* status,
                               const char** nameOut) {
    if (isStopping(*status)) return nullptr;
    if (!source->data) { fail(status, nameOut, errUndefined, source); return nullptr; }
    if (!entry || entry->count != source->rank) { fail(status, nameOut, errDimension, source); return nullptr; }
    const int rank = source->rank;
    // Per source dimension: the fixed position, or the result dimension that drives it.
    uint32_t fixed[8] = {};
    // -1 marks a fixed dimension; otherwise this is the index of the result counter that moves the
    // source dimension.
    int driver[8];
    uint32_t resultDims[8] = {};
    int resultRank = 0;
    uint32_t* tables[8] = {};
    auto freeTables = [&]() {
        for (auto*& t : tables) { globalFree(t); t = nullptr; }
    };
    for (int k = 0; k < rank; ++k) {
        const cVar* s = entry->subscripts[k];
        driver[k] = -1;
        if (!s) {
            driver[k] = resultRank;
            resultDims[resultRank++] = source->dims[k];
            continue;
        }
        if (!s->data) { fail(status, nameOut, errUndefined, s); freeTables(); return nullptr; }
        if (!isNumericType(s->type) || s->type == typeComplex) {
            fail(status, nameOut, s->rank == 0 ? errType : errIndexNotInteger, s);
            freeTables();
            return nullptr;
        }
        if (s->rank > 1) { fail(status, nameOut, errDimension, s); freeTables(); return nullptr; }
        if (s->rank == 0) {
            if (!subscriptPosition(s, s->data->realValue(), source->dims[k], firstIndex, &fixed[k], status, nameOut)) {
                freeTables();
                return nullptr;
            }
            continue;
        }
        // A vector subscript: a repeat of an earlier one follows its counter (a diagonal).
        int repeatOf = -1;
        // The comparison is by pointer, so two separate vectors with equal contents are not a
        // repeat. With one vector 1, 3 in both places of a matrix, the result has rank 1 and holds
        // elements (1, 1) and (3, 3).
        for (int j = 0; j < k; ++j)
            if (entry->subscripts[j] == s) repeatOf = j;
        const uint32_t n = s->dims[0];
        // At least one entry is requested because a null table stands for a whole dimension in
        // sourcePositions. An empty vector thus gives a result dimension of size 0. A repeat gets
        // its own table too, since its positions are checked against a different source dimension.
        tables[k] = static_cast<uint32_t*>(globalAlloc(std::max<size_t>(n, 1) * sizeof(uint32_t), false));
        if (!tables[k]) { fail(status, nameOut, errMemory, nullptr); freeTables(); return nullptr; }
        for (uint32_t i = 0; i < n; ++i)
            if (!subscriptPosition(s, s->data->realAt(i), source->dims[k], firstIndex, &tables[k][i], status,
                                   nameOut)) {
                freeTables();
                return nullptr;
            }
        if (repeatOf >= 0) {
            driver[k] = driver[repeatOf];
        } else {
            driver[k] = resultRank;
            resultDims[resultRank++] = n;
        }
    }
    cVar* r = new cVar;
    if (!r) { fail(status, nameOut, errMemory, nullptr); freeTables(); return nullptr; }
    r->type = source->type;
    r->kind = (source->kind == varLinear && resultRank > 0) ? int8_t(varLinear) : int8_t(varComputed);
    r->rank = int8_t(resultRank);
    r->allocDims(status);
    if (!isStopping(*status) && resultRank > 0) std::memcpy(r->dims, resultDims, size_t(resultRank) * sizeof(uint32_t));
    if (!isStopping(*status)) r->allocData(status);
    if (isStopping(*status)) {
        // A failed allocation is not the fault of a particular variable, so no name is reported.
        if (nameOut) *nameOut = nullptr;
        delete r;
        freeTables();
        return nullptr;
    }
    uint32_t src[8] = {};
    auto sourcePositions = [&](const uint32_t* counters) {
        // Turns result counters into a source position: fixed dimensions ignore the counters,
        // vector subscripts look theirs up in the table, and whole dimensions use the counter as
        // it is.
        for (int k = 0; k < rank; ++k) {
            if (driver[k] < 0) src[k] = fixed[k];
            else if (tables[k]) src[k] = tables[k][counters[driver[k]]];
            else src[k] = counters[driver[k]];
        }
    };
    if (resultRank == 0) {
        // With result rank 0 each driver is -1, so the null counters are not read.
        sourcePositions(nullptr);
        const cData* leaf = leafOf(source->data, src, rank);
        if (leaf) r->data->assignFromElement(leaf, rank > 0 ? src[rank - 1] : 0);
    } else {
        // All result dimensions are walked, the last one included, because neighbouring result
        // elements may come from different source leaves.
        forEachPosition(resultDims, resultRank, [&](const uint32_t* counters) {
            sourcePositions(counters);
            const cData* leaf = leafOf(source->data, src, rank);
            cData* dst = leafOf(r->data, counters, resultRank);
            if (leaf && dst) dst->setAtFromElement(counters[resultRank - 1], leaf, src[rank - 1]);
        });
    }
    freeTables();
    return r;
}
