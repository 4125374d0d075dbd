/*
 * Allocates and empties the value stack and the index stack, and moves scalar temporaries between
 * use and three pools for Boolean, real and complex values. A popped value goes through the inline
 * recycle, which pools real scalars itself and hands other temporaries to recycleTemporary;
 * takeTemp gives them out again. create must succeed before values are pushed or pools refilled.
 * Subscripts leave the value stack through pushIndexList, belong to their index entry from then
 * on, and go back through releaseIndexEntry.
 */
#include "interp/cExStack.h"

#include "interp/cVar.h"
#include "interp/heapObject.h"
#include "values/runErrors.h"

namespace {
// takeTemp hands a pooled variable out without allocating, so one that has lost its data block
// must not get in.
bool isPoolable(const cVar* v) {
    return v->rank == 0 && v->data && (v->type == typeBool || v->type == typeNumeric || v->type == typeComplex);
}
}  // namespace

cIndexStack::~cIndexStack() { globalFree(entries); }

bool cIndexStack::create(int32_t entryCount) {
    globalFree(entries);
    entries = heapArray<cIndexEntry>(size_t(entryCount > 0 ? entryCount : 1));
    // The highest index, not the number of entries: 10 entries give 9, and 0 entries give -1, with
    // which pushIndexList refuses the first list.
    capacity = entries ? entryCount - 1 : -1;
    top = -1;
    return entries != nullptr;
}

cExStack::~cExStack() {
    // Must come before the pools are deleted, since it puts temporaries from the stack into them.
    clear();
    cVar** pools[3] = {boolPool, realPool, complexPool};
    int32_t tops[3] = {boolTop, realTop, complexTop};
    for (int p = 0; p < 3; ++p)
        for (int32_t i = 0; pools[p] && i <= tops[p]; ++i) delete pools[p][i];
    globalFree(items);
    globalFree(boolPool);
    globalFree(realPool);
    globalFree(complexPool);
}

bool cExStack::create(int32_t cap) {
    if (cap < 0) cap = 0;
    capacity = cap;
    poolCapacity = cap + poolReserve;
    // One slot more than cap, because push refuses only when top has reached capacity: with cap 4
    // the slots 0 to 4 are used. The pools follow the same rule.
    items = heapArray<cVar*>(size_t(cap) + 1);
    boolPool = heapArray<cVar*>(size_t(poolCapacity) + 1);
    realPool = heapArray<cVar*>(size_t(poolCapacity) + 1);
    complexPool = heapArray<cVar*>(size_t(poolCapacity) + 1);
    top = boolTop = realTop = complexTop = -1;
    return items && boolPool && realPool && complexPool;
}

void cExStack::recycleTemporary(cVar* v) {
    if (isPoolable(v)) {
        v->displayName = nullptr;   // a name lent for messages must not outlive this use
        int32_t* poolTop = nullptr;
        cVar** pool = poolFor(v->type, &poolTop);
        if (pool && *poolTop < poolCapacity) {
            pool[++*poolTop] = v;
            return;
        }
    }
    delete v;
}

void cExStack::popN(int32_t n) {
    while (n-- > 0 && top >= 0) pop();
}

void cExStack::clear() { popN(top + 1); }

void cExStack::recycleList(int32_t* count, cVar** list) {
    for (int32_t i = 0; i < *count; ++i) recycle(list[i]);
    *count = 0;
}

void cExStack::refillPools() {
    const int types[3] = {typeBool, typeNumeric, typeComplex};
    for (int type : types) {
        int32_t* poolTop = nullptr;
        cVar** pool = poolFor(type, &poolTop);
        if (!pool) continue;
        // The difference of the capacities is poolReserve, so filling stops at index 9. That
        // leaves capacity + 1 free slots, enough for a full stack of temporaries of one type.
        while (*poolTop < poolCapacity - capacity - 1) {
            int32_t status = 0;
            cVar* v = new cVar(2, int8_t(type), 0, nullptr, &status);
            if (!v || status != 0) { delete v; break; }
            pool[++*poolTop] = v;
        }
    }
}

int32_t cExStack::pushIndexList(cExStack* stack, cIndexStack* indexStack, int32_t n, int32_t* status) {
    if (stack->size() < n) { *status = errStack; return 0; }
    if (n <= 0) return 0;
    // A list longer than an entry holds would write past it.
    if (n > 8) { *status = errIndex; return -1; }
    if (indexStack->top >= indexStack->capacity) { *status = errIndex; return -1; }
    cIndexEntry& e = indexStack->entries[++indexStack->top];
    e.count = uint8_t(n);
    e.allScalar = 1;
    // The last subscript lies on top, so the entry is filled from the back: of two, the top one
    // goes to place 1 and the one below it to place 0.
    for (int32_t j = n - 1; j >= 0; --j) {
        cVar* v = stack->take();
        if (!v || v->rank != 0) e.allScalar = 0;
        e.subscripts[j] = v;
    }
    for (int32_t j = n; j < 8; ++j) e.subscripts[j] = nullptr;
    return 0;
}

void releaseIndexEntry(cIndexEntry* entry, cExStack* stack) {
    if (!entry) return;
    // Clearing the slots and the count makes a second release of the same entry do nothing.
    for (int i = 0; i < entry->count; ++i) {
        stack->recycle(entry->subscripts[i]);
        entry->subscripts[i] = nullptr;
    }
    entry->count = 0;
}
