// Subscripted assignment: A[i, j] = x, A[*, 2] = v, A[v, 3] = w and the list and masked forms.
// Every store writes element by element into the target's own value; the target grows (never
// shrinks) to take positions beyond its end, and is created when it has no value.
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
// Keeps the first error: once the status is stopping, neither it nor the reported name changes, so
// a later failure on the same path cannot hide the cause. A null `at` clears the name, for an
// error that belongs to no variable.
void fail(int32_t* status, const char** nameOut, int32_t code, const cVar* at) {
    if (isStopping(*status)) return;
    *status = code;
    if (nameOut) *nameOut = at ? at->messageName() : nullptr;
}

// One subscript of a store, after validation.
struct Sub {
    enum Form : uint8_t { whole, scalar, vector, repeat } form = whole;
    uint32_t fixed = 0;           // scalar: the position
    uint32_t* table = nullptr;    // vector: positions (owned), repeat: the first occurrence's
    int free = -1;                // the free dimension that drives it (whole, vector, repeat)
    uint32_t largest = 0;         // largest position selected
};

// A position from a subscript value: whole (14), at least the first index (15), below the
// capacity (27).
bool positionOf(const cVar* sub, double value, int32_t firstIndex, uint32_t* pos, int32_t* status,
                const char** nameOut) {
    // NaN is refused here too, because it compares unequal even to itself.
    if (!(std::floor(value) == value)) { fail(status, nameOut, errIndexNotInteger, sub); return false; }
    // The range tests run on the double, before the cast, so a huge value cannot wrap into a valid
    // position. With a first index of 1, subscript 3 gives position 2, while 0 gives -1 and
    // errIndexRange.
    const double p = value - double(firstIndex);
    if (p < 0) { fail(status, nameOut, errIndexRange, sub); return false; }
    if (p >= double(varMaxElements)) { fail(status, nameOut, errCapacity, sub); return false; }
    *pos = uint32_t(p);
    return true;
}

// A[i, j] = x with scalar subscripts inside the target's extent, the common case, without the
// general walk. Answers false to leave the store to it (growth, other subscript forms); true when
// done or failed with the general walk's error.
bool storeOneElement(cVar* target, const cVar* value, const cIndexEntry* entry, int32_t firstIndex,
                     int32_t* status, const char** nameOut) {
    const int c = entry->count;
    if (value->rank != 0 || !target->data || !target->dims || target->rank != c || c < 1 || c > 8) return false;
    // The form of all subscripts is checked before any position is computed, the same order as
    // validate() and positions() below. An undefined second subscript is therefore reported ahead
    // of a fractional first one on either route.
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        if (!s || !s->data || s->type != typeNumeric || s->rank != 0) return false;
    }
    uint32_t pos[8];
    bool inside = true;
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        // True ends the store here because the error is already recorded; false would send it
        // through the general walk.
        if (!positionOf(s, s->data->realValue(), firstIndex, &pos[k], status, nameOut)) return true;
        if (pos[k] >= target->dims[k]) inside = false;
    }
    if (!inside) return false;
    if (cData* leaf = leafOf(target->data, pos, c)) leaf->setAtFromElement(pos[c - 1], value->data, 0);
    target->flags |= varChanged;
    return true;
}

// The general store in its phases. It owns the subscripts' position tables; each phase answers
// false once it has failed with the store's error.
class cSubscriptStore {
public:
    // The caller must pass at most 8 subscripts, the length of subs_, freeLength_ and the position
    // arrays. The value must have data; assignSubscripted() tests that before it gets here.
    cSubscriptStore(cVar* target, const cVar* value, const cIndexEntry* entry, int32_t firstIndex, int32_t* status,
                    const char** nameOut)
        : target_(target), value_(value), entry_(entry), firstIndex_(firstIndex), status_(status),
          nameOut_(nameOut), c_(entry->count), vRank_(value->rank) {}
    ~cSubscriptStore() {
        // A repeat holds the same pointer as its first vector, so only the vector form is freed
        // and each table is released once.
        for (int k = 0; k < c_; ++k)
            if (subs_[k].form == Sub::vector) globalFree(subs_[k].table);
    }
    cSubscriptStore(const cSubscriptStore&) = delete;
    cSubscriptStore& operator=(const cSubscriptStore&) = delete;

    // Subscripts in order: their forms and the free dimensions they drive.
    bool validate() {
        // Free dimensions are numbered from left to right. In A[v, 3, *] = w, v drives dimension 0
        // and * dimension 1, so an array w must have rank 2, with the length of v and the extent
        // of the target's third dimension.
        for (int k = 0; k < c_; ++k) {
            const cVar* s = entry_->subscripts[k];
            Sub& sub = subs_[k];
            if (!s) {
                // A * takes its length from the target, so it needs a dimension that already
                // exists.
                if (!target_->data || !target_->dims || k >= target_->rank) return failed(errDimension, value_);
                if (!matchesValue(target_->dims[k])) return false;
                sub.form = Sub::whole;
                sub.free = freeCount_;
                freeLength_[freeCount_++] = target_->dims[k];
                sub.largest = target_->dims[k] ? target_->dims[k] - 1 : 0;
                continue;
            }
            if (!s->data) return failed(errUndefined, s);
            if (s->type != typeNumeric) return failed(errIndexNotInteger, s);
            if (s->rank == 0) {
                sub.form = Sub::scalar;
                continue;
            }
            // A variable used twice adds no free dimension: both subscripts move together. With v
            // holding 1 and 3, A[v, v] = x stores A[1, 1] and A[3, 3], where two separate vectors
            // would select four elements.
            const int first = firstUseOf(k);
            if (first >= 0) {
                sub.form = Sub::repeat;
                sub.free = subs_[first].free;
                continue;
            }
            if (s->rank >= 2) return failed(errDimension, s);
            if (!matchesValue(s->dims[0])) return false;
            sub.form = Sub::vector;
            sub.free = freeCount_;
            freeLength_[freeCount_++] = s->dims[0];
        }
        // matchesValue() stops a value with too few dimensions during the loop; this stops one
        // with too many. A scalar value passes and goes to every selected position.
        if (vRank_ > 0 && vRank_ != freeCount_) return failed(errDimension, value_);
        return true;
    }

    // The positions of scalar and vector subscripts; a repeated vector shares its first table.
    bool positions() {
        for (int k = 0; k < c_; ++k) {
            const cVar* s = entry_->subscripts[k];
            Sub& sub = subs_[k];
            if (sub.form == Sub::scalar) {
                if (!positionOf(s, s->data->realValue(), firstIndex_, &sub.fixed, status_, nameOut_)) return false;
                sub.largest = sub.fixed;
            } else if (sub.form == Sub::vector) {
                const uint32_t n = s->dims[0];
                // At least one element is requested, so an empty vector does not ask for zero
                // bytes and a null result can be read as lack of memory.
                sub.table = static_cast<uint32_t*>(globalAlloc(std::max<size_t>(n, 1) * sizeof(uint32_t), false));
                if (!sub.table) return failed(errMemory, nullptr);
                for (uint32_t i = 0; i < n; ++i) {
                    if (!positionOf(s, s->data->realAt(i), firstIndex_, &sub.table[i], status_, nameOut_)) return false;
                    sub.largest = std::max(sub.largest, sub.table[i]);
                }
            }
        }
        for (int k = 0; k < c_; ++k)
            if (subs_[k].form == Sub::repeat) {
                // The earliest use is a vector and never itself a repeat, so its table has been
                // filled by the loop above.
                const Sub& first = subs_[firstUseOf(k)];
                subs_[k].table = first.table;
                subs_[k].largest = first.largest;
            }
        return true;
    }

    // Growth, or creation of a target without a value. An empty vector subscript selects
    // nothing and needs no room.
    bool makeRoom() {
        uint32_t needed[8] = {};
        for (int k = 0; k < c_; ++k) {
            const Sub& sub = subs_[k];
            // Emptiness is read from the free length, because `largest` is 0 both for no positions
            // at all and for position 0.
            if ((sub.form == Sub::vector || sub.form == Sub::repeat) && freeLength_[sub.free] == 0) empty_ = true;
            // With a first index of 1, A[5, 2] = x on a 3 by 4 target needs 5 by 2, which grow()
            // turns into 5 by 4.
            needed[k] = sub.largest + 1;
            // A * keeps the extent as it is; `largest` + 1 would turn an extent of 0 into 1.
            if (sub.form == Sub::whole) needed[k] = target_->dims[k];
        }
        // An empty selection still creates a target that has no value, but leaves an existing one
        // alone.
        if (!target_->data) return create(needed);
        if (!empty_) return grow(needed);
        return true;
    }

    // The value's elements, the free dimensions in row-major order.
    void copy() {
        if (empty_) return;
        const int rank = target_->rank;
        uint32_t pos[8] = {};
        // Turns one setting of the free counters into a target position. For A[v, 3] = w with v
        // holding 5 and 2 and a first index of 1, counter 0 stores w's first element at position
        // (4, 2) and counter 1 its second at (1, 2). A position listed twice is written twice and
        // keeps the later element.
        auto store = [&](const uint32_t* counters) {
            for (int k = 0; k < c_; ++k) {
                const Sub& sub = subs_[k];
                switch (sub.form) {
                case Sub::scalar: pos[k] = sub.fixed; break;
                case Sub::whole: pos[k] = counters[sub.free]; break;
                default: pos[k] = sub.table[counters[sub.free]]; break;
                }
            }
            cData* leaf = leafOf(target_->data, pos, rank);
            if (!leaf) return;
            const uint32_t at = rank > 0 ? pos[rank - 1] : 0;
            if (vRank_ == 0) {
                leaf->setAtFromElement(at, value_->data, 0);
            } else {
                // The counters also serve as the position in the value, since validate() matched
                // its dimensions to the free ones in the same order.
                const cData* from = leafOf(value_->data, counters, vRank_);
                if (from) leaf->setAtFromElement(at, from, counters[vRank_ - 1]);
            }
        };
        // Scalar subscripts alone select one element. Null counters are enough, as neither the
        // scalar form nor a scalar value reads them, and validate() has refused an array value in
        // this case.
        if (freeCount_ == 0) store(nullptr);
        else forEachPosition(freeLength_, freeCount_, store);
    }

private:
    bool failed(int32_t code, const cVar* at) {
        fail(status_, nameOut_, code, at);
        return false;
    }
    // A free dimension of `length` against the value's next dimension (an array value only).
    bool matchesValue(uint32_t length) {
        if (vRank_ <= 0) return true;
        // freeCount_ is the number of dimensions matched so far and so the index of the next one;
        // validate() raises it only after this test.
        if (freeCount_ >= vRank_) return failed(errDimension, value_);
        if (length != value_->dims[freeCount_]) return failed(errLengthMismatch, value_);
        return true;
    }
    // The first subscript before k that is the same variable; -1 for none.
    int firstUseOf(int k) const {
        // Compares addresses, not contents: two vectors with equal elements stay independent
        // subscripts.
        for (int j = 0; j < k; ++j)
            if (entry_->subscripts[j] == entry_->subscripts[k]) return j;
        return -1;
    }
    bool create(uint32_t* needed) {
        // The kind of a constant is not passed on, so the new value of the target is an ordinary
        // computed one.
        target_->kind = (value_->kind == varConstant || value_->kind == varUnset) ? int8_t(varComputed) : value_->kind;
        target_->type = value_->type;
        target_->rank = int8_t(c_);
        // An empty vector came in with a needed extent of 1, so these dimensions are reset. With v
        // empty and a first index of 1, A[v, 3] = x changes 1 by 3 into 0 by 3.
        if (empty_)
            for (int k = 0; k < c_; ++k)
                if (subs_[k].form != Sub::scalar) needed[k] = 0;
        if (elementCount(needed, c_) > varMaxElements) return failed(errCapacity, value_);
        // Neither allocation call is given sizes, so the rank must be set before allocDims() and
        // the extents copied before allocData().
        target_->allocDims(status_);
        if (!isStopping(*status_)) std::memcpy(target_->dims, needed, size_t(c_) * sizeof(uint32_t));
        if (!isStopping(*status_)) target_->allocData(status_);
        return !isStopping(*status_);
    }
    bool grow(const uint32_t* needed) {
        bool larger = false;
        uint32_t newDims[8] = {};
        for (int k = 0; k < c_; ++k) {
            // Takes the larger extent, so a store at low positions leaves the rest of the array in
            // place.
            newDims[k] = std::max(needed[k], target_->dims[k]);
            if (newDims[k] != target_->dims[k]) larger = true;
        }
        if (!larger) return true;
        if (elementCount(newDims, c_) > varMaxElements) return failed(errCapacity, value_);
        // The new extents need their own table because resizeWithTables() takes the old and the
        // new side by side. The target's table is replaced only after the resize succeeds.
        uint32_t* sizes = static_cast<uint32_t*>(globalAlloc(size_t(c_) * sizeof(uint32_t), false));
        if (!sizes) return failed(errMemory, nullptr);
        std::memcpy(sizes, newDims, size_t(c_) * sizeof(uint32_t));
        target_->data->resizeWithTables(target_->dims, sizes, c_, target_->type, status_);
        if (isStopping(*status_)) {
            globalFree(sizes);
            if (nameOut_) *nameOut_ = nullptr;
            return false;
        }
        globalFree(target_->dims);
        target_->dims = sizes;
        return true;
    }

    cVar* target_;
    const cVar* value_;
    const cIndexEntry* entry_;
    int32_t firstIndex_;
    int32_t* status_;
    const char** nameOut_;
    const int c_;
    const int vRank_;
    Sub subs_[8];
    uint32_t freeLength_[8] = {};
    int freeCount_ = 0;
    bool empty_ = false;
};
}  // namespace

void cVar::storeSubArray(cVar* target, const cVar* value, const cIndexEntry* entry, int32_t firstIndex,
                         int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return;
    if (storeOneElement(target, value, entry, firstIndex, status, nameOut)) return;
    cSubscriptStore store(target, value, entry, firstIndex, status, nameOut);
    // The order is fixed: makeRoom() needs the largest positions found by the first two phases,
    // and copy() needs the room. Those two phases only read the target, so a bad subscript is
    // reported before anything grows.
    if (!store.validate() || !store.positions() || !store.makeRoom()) return;
    store.copy();
    target->flags |= varChanged;
}

void cVar::assignSubscripted(cVar* target, cExStack* stack, const cIndexEntry* entry, int32_t firstIndex,
                             int32_t* status, const char** nameOut) {
    // The value on top of the stack comes off on every path, also when the status was stopping on
    // entry.
    if (!isStopping(*status)) {
        if (nameOut) *nameOut = nullptr;
        cVar* v = stack->peek();
        if (!entry) fail(status, nameOut, errIndex, nullptr);
        else if (!v) fail(status, nameOut, errStack, nullptr);
        else if (!v->data) fail(status, nameOut, errUndefined, v);
        else if (!typeAccepts(target->type, v->type)) fail(status, nameOut, errType, v);
        else if (entry->count < v->rank) fail(status, nameOut, errDimension, v);
        else {
            // Growing or releasing the target would change the value while it is being read. The
            // copy takes over the stack slot, so the closing pop removes it and not the variable.
            if (v == target) {
                // A[*] = A works on a copy of A.
                cVar* copy = target->clone(status);
                if (!copy) {
                    if (nameOut) *nameOut = nullptr;
                    stack->pop();
                    return;
                }
                stack->items[stack->top] = copy;
                v = copy;
            }
            if (target->type <= 0) target->type = v->type;
            // A different number of subscripts starts a new array: with a first index of 1, a
            // vector A loses its elements in A[2, 3] = x and becomes 2 by 3. A * then fails in
            // validate(), having no extent to take.
            if (target->data && target->rank != entry->count) target->releaseData();
            // The whole target is converted before the first complex element is stored among its
            // existing ones.
            if (target->data && target->type < v->type && v->type == typeComplex) target->convertToComplex(status);
            if (!isStopping(*status)) storeSubArray(target, v, entry, firstIndex, status, nameOut);
        }
    }
    stack->pop();
}

void cVar::assignSubscriptedMasked(cVar* target, cExStack* stack, const cIndexEntry* entry, int32_t firstIndex,
                                   int32_t* status, const char** nameOut, int flag) {
    if (isStopping(*status)) { stack->pop(); return; }
    if (!entry) { fail(status, nameOut, errIndex, nullptr); stack->pop(); return; }
    // Read, change, write back: the selected part is fetched, assignMasked() works on it, and the
    // result is stored through the same subscripts. A target without a value starts from an empty
    // variable.
    cVar* part = target->data ? cVarFromSubscripts(target, entry, firstIndex, status, nameOut) : new cVar;
    if (!part) {
        // This changes nothing if cVarFromSubscripts() has already left a stopping error, so
        // errMemory covers only the case without one.
        fail(status, nameOut, errMemory, nullptr);
        stack->pop();
        return;
    }
    // No path after this call pops the original operand, so assignMasked() is relied on to take it
    // off the stack, on failure too.
    part->assignMasked(stack, status, nameOut, 1 - flag);
    if (isStopping(*status)) { delete part; return; }
    // Once pushed, the part is left to the stack and popped by assignSubscripted(); until then it
    // must be deleted here.
    if (!stack->push(part)) {
        delete part;
        fail(status, nameOut, errStack, nullptr);
        return;
    }
    assignSubscripted(target, stack, entry, firstIndex, status, nameOut);
}

void cVar::assignSubscriptedList(cVar* target, cExStack* stack, int32_t count, const cIndexEntry* entry,
                                 int32_t firstIndex, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) { stack->popN(count); return; }
    if (!entry) { fail(status, nameOut, errIndex, nullptr); stack->popN(count); return; }
    cVar* list = new cVar;
    if (!list) { fail(status, nameOut, errMemory, nullptr); stack->popN(count); return; }
    // Replaces the `count` stacked values by one vector. The paths before this call pop them with
    // popN(); those after it do not, as the literal has consumed them.
    list->makeVectorLiteral(stack, count, status, nameOut);
    if (isStopping(*status)) { delete list; return; }
    if (!stack->push(list)) { delete list; fail(status, nameOut, errStack, nullptr); return; }
    assignSubscripted(target, stack, entry, firstIndex, status, nameOut);
}

void cVar::assignSubscriptedListMasked(cVar* target, cExStack* stack, int32_t count, const cIndexEntry* entry,
                                       int32_t firstIndex, int32_t* status, const char** nameOut, int flag) {
    if (isStopping(*status)) { stack->popN(count); return; }
    // A null entry is not tested here: assignSubscriptedMasked() reports errIndex for it and pops
    // the list.
    cVar* list = new cVar;
    if (!list) { fail(status, nameOut, errMemory, nullptr); stack->popN(count); return; }
    list->makeVectorLiteral(stack, count, status, nameOut);
    if (isStopping(*status)) { delete list; return; }
    if (!stack->push(list)) { delete list; fail(status, nameOut, errStack, nullptr); return; }
    assignSubscriptedMasked(target, stack, entry, firstIndex, status, nameOut, flag);
}
