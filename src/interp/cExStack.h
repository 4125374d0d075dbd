// The value stack of a compiled function with its pools of scalar temporaries, and the index
// stack that holds subscript lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "interp/cVar.h"

// One subscript list: the subscripts taken over from the value stack, first subscript first.
struct cIndexEntry {
    uint8_t count = 0;
    uint8_t allScalar = 0;
    cVar* subscripts[8] = {};
};

class cIndexStack {
public:
    cIndexEntry* entries = nullptr;   // capacity + 1 entries
    int32_t capacity = -1;            // highest usable entry number
    int32_t top = -1;

    cIndexStack() = default;
    cIndexStack(const cIndexStack&) = delete;
    cIndexStack& operator=(const cIndexStack&) = delete;
    ~cIndexStack();
    // Room for `entryCount` entries; false when it cannot be allocated.
    bool create(int32_t entryCount);
    cIndexEntry* topEntry() { return top >= 0 ? &entries[top] : nullptr; }
};

class cExStack {
public:
    static constexpr int32_t poolReserve = 10;

    cVar** items = nullptr;
    cVar** boolPool = nullptr;
    cVar** realPool = nullptr;
    cVar** complexPool = nullptr;
    cVar* emptyCell = nullptr;   // always null: what a read below the bottom gives
    int32_t capacity = 0;
    int32_t poolCapacity = 0;
    int32_t top = -1;
    int32_t boolTop = -1, realTop = -1, complexTop = -1;

    cExStack() = default;
    cExStack(const cExStack&) = delete;
    cExStack& operator=(const cExStack&) = delete;
    ~cExStack();
    // Allocates the stack and its pools for `capacity` entries; false on failure.
    bool create(int32_t capacity);

    bool isFull() const { return top >= capacity; }
    int32_t size() const { return top + 1; }
    // Pushes a value; false when the stack is full (the caller reports 35).
    bool push(cVar* v) {
        if (top >= capacity) return false;
        items[++top] = v;
        return true;
    }
    cVar* peek() const { return top >= 0 ? items[top] : nullptr; }
    // The entry `depth` below the top (0 is the top); null past the bottom.
    cVar* peekAt(int32_t depth) const { return depth >= 0 && top - depth >= 0 ? items[top - depth] : nullptr; }
    // Takes the top off without releasing it.
    cVar* take() { return top >= 0 ? items[top--] : nullptr; }

    // Pops and releases the top: a temporary goes back to its pool or is destroyed.
    // (These run for nearly every operation: the common paths stay inline.)
    cVar* pop() {
        if (top < 0) return nullptr;
        cVar* v = items[top--];
        recycle(v);
        return v;
    }
    void popN(int32_t n);
    // A pooled scalar temporary of type 3, 5 or 7; null for other types or an empty pool.
    cVar* takeTemp(int type) {
        int32_t* poolTop = nullptr;
        cVar** pool = poolFor(type, &poolTop);
        if (!pool || *poolTop < 0) return nullptr;
        return pool[(*poolTop)--];
    }
    // Gives a temporary back: owned variables and null are ignored.
    __attribute__((always_inline)) void recycle(cVar* v) {
        if (!v || (v->flags & varOwnedBits) != 0) return;
        // A real scalar, the most common temporary, goes back to its pool here.
        if (v->type == typeNumeric && v->rank == 0 && v->data && realTop < poolCapacity) {
            v->displayName = nullptr;
            realPool[++realTop] = v;
            return;
        }
        recycleTemporary(v);
    }
    void recycleList(int32_t* count, cVar** list);
    // Fills each pool up to ten temporaries.
    void refillPools();
    // Moves the top n values into a new index-stack entry: 0, or -1 when the index stack is full.
    static int32_t pushIndexList(cExStack* stack, cIndexStack* indexStack, int32_t n, int32_t* status);
    // Empties the stack, releasing every temporary on it.
    void clear();

private:
    void recycleTemporary(cVar* v);
    cVar** poolFor(int type, int32_t** poolTop) {
        switch (type) {
        case typeBool: *poolTop = &boolTop; return boolPool;
        case typeNumeric: *poolTop = &realTop; return realPool;
        case typeComplex: *poolTop = &complexTop; return complexPool;
        default: return nullptr;
        }
    }
};

// A real scalar temporary as the pools hold them: computed, defined, nameless and unflagged but for
// the owner bits (nothing else of it differs from a fresh one). Every call and return asks: the
// four leading bytes (flags, kind, type, rank) are compared at once.
inline __attribute__((always_inline)) bool isPlainRealTemp(const cVar* v) {
    static_assert(offsetof(cVar, kind) == offsetof(cVar, flags) + 1 &&
                  offsetof(cVar, type) == offsetof(cVar, flags) + 2 &&
                  offsetof(cVar, rank) == offsetof(cVar, flags) + 3);
    if (!v) return false;
    constexpr uint8_t plainBytes[4] = {0, uint8_t(varComputed), uint8_t(typeNumeric), 0};
    constexpr uint8_t maskBytes[4] = {uint8_t(~varOwnedBits), 0xff, 0xff, 0xff};
    uint32_t head, plain, mask;
    std::memcpy(&head, &v->flags, sizeof head);
    std::memcpy(&plain, plainBytes, sizeof plain);
    std::memcpy(&mask, maskBytes, sizeof mask);
    return (head & mask) == plain && v->aux == 0 && v->data &&
           !(uintptr_t(v->dims) | uintptr_t(v->name) | uintptr_t(v->entryPoint));
}

// Gives the subscripts of an entry already taken off the index stack back to the value stack's
// pools (or destroys them) and sets its count to 0.
void releaseIndexEntry(cIndexEntry* entry, cExStack* stack);
