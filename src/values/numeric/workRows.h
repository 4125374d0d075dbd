// Work matrices of the numeric kernels: a table of row pointers over one global-heap block,
// so rows lie next to each other in memory and a failure leaves nothing behind.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/heap.h"

template <class T>
T** allocWorkRows(uint32_t rows, uint32_t cols) {
    if (rows == 0) rows = 1;
    auto** table = static_cast<T**>(globalAlloc(size_t(rows) * sizeof(T*), false));
    if (!table) return nullptr;
    size_t stride = cols ? cols : 1;
    auto* block = static_cast<T*>(globalAlloc(size_t(rows) * stride * sizeof(T), true));
    if (!block) {
        globalFree(table);
        return nullptr;
    }
    for (uint32_t i = 0; i < rows; ++i) table[i] = block + size_t(i) * stride;
    return table;
}

template <class T>
void freeWorkRows(T** table) {
    if (!table) return;
    globalFree(table[0]);
    globalFree(table);
}

template <class T>
T* allocWork(size_t count, bool zeroFill = false) {
    return static_cast<T*>(globalAlloc((count ? count : 1) * sizeof(T), zeroFill));
}
