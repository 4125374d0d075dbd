// A table of entries by a small non-negative number, kept beside a compiler list. Its memory
// comes from the global heap: a failed growth is a false return, never an exception.
#pragma once
#include <cstdint>

// Entries by a small non-negative number (function numbers, slots, pool indexes); the first entry
// for each number is kept, and `duplicates` tells that a later one was refused.
struct cNumberTable {
    static constexpr int32_t limit = 65536;  // numbers travel in 16-bit operands
    void** slots = nullptr;
    int32_t capacity = 0;
    bool duplicates = false;

    // Numbers outside [0, limit) are not entered. False when the table could not grow.
    bool enter(int32_t number, void* entry);
    void* get(int32_t number) const { return number >= 0 && number < capacity ? slots[number] : nullptr; }
    void reset();
};
