// A hashed index of a symbol list's names: for each name, the first symbol of the list that bears
// it. Open addressing with linear probing; the slot table comes from the global heap, so running
// out of memory is a false return and never an exception.
#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/records.h"

struct cNameIndex {
    struct Slot {
        cSymbol* symbol;   // null: empty
        const char* name;  // the symbol's name, held here to spare a memory load per probe
        uint32_t hash;
    };
    Slot* slots = nullptr;
    uint32_t mask = 0;   // capacity - 1; capacity is a power of two
    uint32_t used = 0;
    bool duplicates = false;  // some name has been entered twice (only the first is indexed)

    static cNameIndex* create(uint32_t expected);
    static void destroy(cNameIndex* index);

    static uint32_t hashName(const char* name, size_t length);
    static const char* nameOf(const cSymbol* s) { return s->name ? s->name : ""; }

    cSymbol* find(const char* name) const;
    // The same for a text of `length` bytes (not necessarily NUL-terminated).
    cSymbol* find(const char* text, size_t length) const;
    // Indexes s unless a symbol of that name is indexed already. False when the table could not
    // grow (the index is then incomplete and must be dropped).
    bool enter(cSymbol* s);
    // Removes s when it is the indexed symbol of its name; true when it was.
    bool remove(const cSymbol* s);

private:
    bool grow();
    void place(const Slot& entry);
};
