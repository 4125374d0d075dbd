// Objects of the interpreter live in global-heap blocks, so that allocation failures can be
// injected in tests and every failure is a null result rather than an exception.
#pragma once
#include <new>
#include <utility>

#include "platform/heap.h"

template <class T, class... Args>
T* heapNew(Args&&... args) {
    void* block = globalAlloc(sizeof(T), true);
    if (!block) return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}

template <class T>
void heapDelete(T* object) {
    if (!object) return;
    object->~T();
    globalFree(object);
}

// A zero-filled array of n trivially constructible items; null on failure (or for n == 0).
template <class T>
T* heapArray(size_t n) {
    if (n == 0 || n > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(globalAlloc(n * sizeof(T), true));
}
