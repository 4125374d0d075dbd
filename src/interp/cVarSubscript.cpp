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
    if (!(std::floor(value) == value)) { fail(status, nameOut, errIndexNotInteger, sub); return false; }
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
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        if (!s || !s->data || s->type != typeNumeric || s->rank != 0) return false;
    }
    uint32_t pos[8];
    bool inside = true;
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        if (!positionOf(s, s->data->realValue(), firstIndex, &pos[k], status, nameOut)) return true;
        if (pos[k] >= target->dims[k]) inside = false;
    }
    if (!inside) return false;
    if (cData* leaf = leafOf(target->data, pos, c)) leaf->setAtFromElement(pos[c - 1], value->data, 0);
    target->flags |= varChanged;
    return true;
}
}  // namespace

void cVar::storeSubArray(cVar* target, const cVar* value, const cIndexEntry* entry, int32_t firstIndex,
                         int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return;
    if (storeOneElement(target, value, entry, firstIndex, status, nameOut)) return;
    const int c = entry->count;
    const int vRank = value->rank;
    Sub subs[8];
    uint32_t freeLength[8] = {};
    int freeCount = 0;
    auto cleanup = [&]() {
        for (int k = 0; k < c; ++k)
            if (subs[k].form == Sub::vector) globalFree(subs[k].table);
    };

    // 1. Validation, subscripts in order.
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        Sub& sub = subs[k];
        if (!s) {
            if (!target->data || !target->dims || k >= target->rank) {
                fail(status, nameOut, errDimension, value);
                cleanup();
                return;
            }
            if (vRank > 0) {
                if (freeCount >= vRank) { fail(status, nameOut, errDimension, value); cleanup(); return; }
                if (target->dims[k] != value->dims[freeCount]) {
                    fail(status, nameOut, errLengthMismatch, value);
                    cleanup();
                    return;
                }
            }
            sub.form = Sub::whole;
            sub.free = freeCount;
            freeLength[freeCount++] = target->dims[k];
            sub.largest = target->dims[k] ? target->dims[k] - 1 : 0;
            continue;
        }
        if (!s->data) { fail(status, nameOut, errUndefined, s); cleanup(); return; }
        if (s->type != typeNumeric) { fail(status, nameOut, errIndexNotInteger, s); cleanup(); return; }
        if (s->rank == 0) {
            sub.form = Sub::scalar;
            continue;
        }
        int first = -1;
        for (int j = 0; j < k; ++j)
            if (entry->subscripts[j] == s) { first = j; break; }
        if (first >= 0) {
            sub.form = Sub::repeat;
            sub.free = subs[first].free;
            continue;
        }
        if (s->rank >= 2) { fail(status, nameOut, errDimension, s); cleanup(); return; }
        if (vRank > 0) {
            if (freeCount >= vRank) { fail(status, nameOut, errDimension, value); cleanup(); return; }
            if (s->dims[0] != value->dims[freeCount]) {
                fail(status, nameOut, errLengthMismatch, value);
                cleanup();
                return;
            }
        }
        sub.form = Sub::vector;
        sub.free = freeCount;
        freeLength[freeCount++] = s->dims[0];
    }
    if (vRank > 0 && vRank != freeCount) { fail(status, nameOut, errDimension, value); cleanup(); return; }

    // 2. Positions.
    for (int k = 0; k < c; ++k) {
        const cVar* s = entry->subscripts[k];
        Sub& sub = subs[k];
        if (sub.form == Sub::scalar) {
            if (!positionOf(s, s->data->realValue(), firstIndex, &sub.fixed, status, nameOut)) { cleanup(); return; }
            sub.largest = sub.fixed;
        } else if (sub.form == Sub::vector) {
            const uint32_t n = s->dims[0];
            sub.table = static_cast<uint32_t*>(globalAlloc(std::max<size_t>(n, 1) * sizeof(uint32_t), false));
            if (!sub.table) { fail(status, nameOut, errMemory, nullptr); cleanup(); return; }
            for (uint32_t i = 0; i < n; ++i) {
                if (!positionOf(s, s->data->realAt(i), firstIndex, &sub.table[i], status, nameOut)) {
                    cleanup();
                    return;
                }
                sub.largest = std::max(sub.largest, sub.table[i]);
            }
        }
    }
    for (int k = 0; k < c; ++k)
        if (subs[k].form == Sub::repeat) {
            for (int j = 0; j < k; ++j)
                if (entry->subscripts[j] == entry->subscripts[k]) {
                    subs[k].table = subs[j].table;
                    subs[k].largest = subs[j].largest;
                    break;
                }
        }

    // 3. Growth, or creation of a target without a value. An empty vector subscript selects
    // nothing and needs no room.
    uint32_t needed[8] = {};
    bool empty = false;
    for (int k = 0; k < c; ++k) {
        const Sub& sub = subs[k];
        if ((sub.form == Sub::vector || sub.form == Sub::repeat) && freeLength[sub.free] == 0) empty = true;
        needed[k] = sub.largest + 1;
        if (sub.form == Sub::whole) needed[k] = target->dims[k];
    }
    if (!target->data) {
        target->kind = (value->kind == varConstant || value->kind == varUnset) ? int8_t(varComputed) : value->kind;
        target->type = value->type;
        target->rank = int8_t(c);
        if (empty)
            for (int k = 0; k < c; ++k)
                if (subs[k].form != Sub::scalar) needed[k] = 0;
        if (elementCount(needed, c) > varMaxElements) { fail(status, nameOut, errCapacity, value); cleanup(); return; }
        target->allocDims(status);
        if (!isStopping(*status)) std::memcpy(target->dims, needed, size_t(c) * sizeof(uint32_t));
        if (!isStopping(*status)) target->allocData(status);
        if (isStopping(*status)) { cleanup(); return; }
    } else if (!empty) {
        bool grow = false;
        uint32_t newDims[8] = {};
        for (int k = 0; k < c; ++k) {
            newDims[k] = std::max(needed[k], target->dims[k]);
            if (newDims[k] != target->dims[k]) grow = true;
        }
        if (grow) {
            if (elementCount(newDims, c) > varMaxElements) {
                fail(status, nameOut, errCapacity, value);
                cleanup();
                return;
            }
            uint32_t* sizes = static_cast<uint32_t*>(globalAlloc(size_t(c) * sizeof(uint32_t), false));
            if (!sizes) { fail(status, nameOut, errMemory, nullptr); cleanup(); return; }
            std::memcpy(sizes, newDims, size_t(c) * sizeof(uint32_t));
            target->data->resizeWithTables(target->dims, sizes, c, target->type, status);
            if (isStopping(*status)) {
                globalFree(sizes);
                if (nameOut) *nameOut = nullptr;
                cleanup();
                return;
            }
            globalFree(target->dims);
            target->dims = sizes;
        }
    }

    // 4. Copy, the free dimensions in row-major order.
    if (!empty) {
        const int rank = target->rank;
        uint32_t pos[8] = {};
        auto store = [&](const uint32_t* counters) {
            for (int k = 0; k < c; ++k) {
                const Sub& sub = subs[k];
                switch (sub.form) {
                case Sub::scalar: pos[k] = sub.fixed; break;
                case Sub::whole: pos[k] = counters[sub.free]; break;
                default: pos[k] = sub.table[counters[sub.free]]; break;
                }
            }
            cData* leaf = leafOf(target->data, pos, rank);
            if (!leaf) return;
            const uint32_t at = rank > 0 ? pos[rank - 1] : 0;
            if (vRank == 0) {
                leaf->setAtFromElement(at, value->data, 0);
            } else {
                const cData* from = leafOf(value->data, counters, vRank);
                if (from) leaf->setAtFromElement(at, from, counters[vRank - 1]);
            }
        };
        if (freeCount == 0) {
            store(nullptr);
        } else {
            forEachPosition(freeLength, freeCount, store);
        }
    }
    cleanup();
    target->flags |= varChanged;
}

void cVar::assignSubscripted(cVar* target, cExStack* stack, const cIndexEntry* entry, int32_t firstIndex,
                             int32_t* status, const char** nameOut) {
    if (!isStopping(*status)) {
        if (nameOut) *nameOut = nullptr;
        cVar* v = stack->peek();
        if (!entry) fail(status, nameOut, errIndex, nullptr);
        else if (!v) fail(status, nameOut, errStack, nullptr);
        else if (!v->data) fail(status, nameOut, errUndefined, v);
        else if (!typeAccepts(target->type, v->type)) fail(status, nameOut, errType, v);
        else if (entry->count < v->rank) fail(status, nameOut, errDimension, v);
        else {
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
            if (target->data && target->rank != entry->count) target->releaseData();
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
    cVar* part = target->data ? cVarFromSubscripts(target, entry, firstIndex, status, nameOut) : new cVar;
    if (!part) {
        fail(status, nameOut, errMemory, nullptr);
        stack->pop();
        return;
    }
    part->assignMasked(stack, status, nameOut, 1 - flag);
    if (isStopping(*status)) { delete part; return; }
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
    list->makeVectorLiteral(stack, count, status, nameOut);
    if (isStopping(*status)) { delete list; return; }
    if (!stack->push(list)) { delete list; fail(status, nameOut, errStack, nullptr); return; }
    assignSubscripted(target, stack, entry, firstIndex, status, nameOut);
}

void cVar::assignSubscriptedListMasked(cVar* target, cExStack* stack, int32_t count, const cIndexEntry* entry,
                                       int32_t firstIndex, int32_t* status, const char** nameOut, int flag) {
    if (isStopping(*status)) { stack->popN(count); return; }
    cVar* list = new cVar;
    if (!list) { fail(status, nameOut, errMemory, nullptr); stack->popN(count); return; }
    list->makeVectorLiteral(stack, count, status, nameOut);
    if (isStopping(*status)) { delete list; return; }
    if (!stack->push(list)) { delete list; fail(status, nameOut, errStack, nullptr); return; }
    assignSubscriptedMasked(target, stack, entry, firstIndex, status, nameOut, flag);
}
