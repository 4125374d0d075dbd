/*
 * Fills an array indexed directly by number and grown by doubling, in which a null slot means that
 * no entry has been kept for that number.
 */
#include "compiler/numberTable.h"

#include <cstddef>

#include "platform/heap.h"

bool cNumberTable::enter(int32_t number, void* entry) {
    if (number < 0 || number >= limit) return true;
    if (number >= capacity) {
        // Doubling from 64 stops at the first size above number: 200 gives 256.
        int32_t grown = capacity ? capacity : 64;
        while (grown <= number) grown *= 2;
        void* p = globalReAlloc(slots, sizeof(void*) * size_t(grown));  // growth is zero-filled
        if (!p) return false;
        slots = static_cast<void**>(p);
        capacity = grown;
    }
    if (slots[number]) duplicates = true;
    else slots[number] = entry;
    return true;
}

void cNumberTable::reset() {
    globalFree(slots);
    slots = nullptr;
    capacity = 0;
    duplicates = false;
}
