/*
 * Finds symbols by name through an open-addressing hash table with linear probing. Each slot keeps
 * the symbol, its name pointer and the full hash, so growing and removing need not hash the stored
 * names again. A null symbol marks a free slot and ends a probe, which is why the table is kept
 * partly empty and removal closes the gap it makes.
 */
#include "compiler/nameIndex.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

namespace {
constexpr uint32_t minCapacity = 64;
}

// Picks a power of two with room for twice the expected names: 100 gives 256. Returns null, with
// nothing left allocated, when either allocation fails.
cNameIndex* cNameIndex::create(uint32_t expected) {
    uint32_t capacity = minCapacity;
    while (capacity < expected * 2 && capacity < (1u << 30)) capacity <<= 1;
    void* p = globalAlloc(sizeof(cNameIndex), true);
    if (!p) return nullptr;
    cNameIndex* index = new (p) cNameIndex();
    index->slots = static_cast<Slot*>(globalAlloc(sizeof(Slot) * capacity, true));
    if (!index->slots) {
        globalFree(p);
        return nullptr;
    }
    // Works as a modulo only because the capacity is a power of two.
    index->mask = capacity - 1;
    return index;
}

void cNameIndex::destroy(cNameIndex* index) {
    if (!index) return;
    globalFree(index->slots);
    globalFree(index);
}

// FNV-1a over the name's bytes.
uint32_t cNameIndex::hashName(const char* name, size_t length) {
    uint32_t h = 2166136261u;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    for (size_t i = 0; i < length; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

cSymbol* cNameIndex::find(const char* name) const { return find(name, std::strlen(name)); }

cSymbol* cNameIndex::find(const char* text, size_t length) const {
    uint32_t h = hashName(text, length);
    for (uint32_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (!slot.symbol) return nullptr;
        // Comparing the hashes first spares most string comparisons; the text needs no terminator,
        // as its length is checked.
        if (slot.hash == h && std::strlen(slot.name) == length && std::memcmp(slot.name, text, length) == 0)
            return slot.symbol;
    }
}

// Checks neither for duplicates nor for room; the callers see to both.
void cNameIndex::place(const Slot& entry) {
    uint32_t i = entry.hash & mask;
    while (slots[i].symbol) i = (i + 1) & mask;
    slots[i] = entry;
    ++used;
}

bool cNameIndex::grow() {
    uint32_t oldCapacity = mask + 1;
    if (oldCapacity >= (1u << 30)) return false;
    // Allocated before anything changes, so a failure leaves the old table usable.
    Slot* fresh = static_cast<Slot*>(globalAlloc(sizeof(Slot) * oldCapacity * 2, true));
    if (!fresh) return false;
    Slot* old = slots;
    slots = fresh;
    mask = oldCapacity * 2 - 1;
    used = 0;
    for (uint32_t i = 0; i < oldCapacity; ++i)
        if (old[i].symbol) place(old[i]);
    globalFree(old);
    return true;
}

// A name already present keeps its first symbol; the call only sets duplicates and still answers
// true. False means the table could not grow.
bool cNameIndex::enter(cSymbol* s) {
    const char* name = nameOf(s);
    if (find(name)) {
        duplicates = true;
        return true;
    }
    // At most half full, so probes stay short.
    if ((used + 1) * 2 > mask + 1 && !grow()) return false;
    place(Slot{s, name, hashName(name, std::strlen(name))});
    return true;
}

// Searches by symbol, not by name, so a symbol refused as a duplicate gives false. Its name must
// be the one it was entered under, or the probe starts elsewhere.
bool cNameIndex::remove(const cSymbol* s) {
    const char* name = nameOf(s);
    uint32_t h = hashName(name, std::strlen(name));
    uint32_t i = h & mask;
    while (slots[i].symbol != s) {
        if (!slots[i].symbol) return false;
        i = (i + 1) & mask;
    }
    // Backward-shift deletion: move later entries of the probe run into the hole when their home
    // slot does not lie cyclically between the hole and their position.
    uint32_t hole = i;
    for (uint32_t j = (i + 1) & mask; slots[j].symbol; j = (j + 1) & mask) {
        uint32_t home = slots[j].hash & mask;
        // With the hole at 5 and an entry at 7, home 6 stays and home 5 moves. The second form
        // covers a run that wraps past the last slot.
        bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        slots[hole] = slots[j];
        hole = j;
    }
    slots[hole] = Slot{};
    --used;
    return true;
}
