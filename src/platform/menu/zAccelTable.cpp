// Accelerator tables: lookups by key and exact modifiers.
#include "platform/menu/zAccelTable.h"

#include "platform/core/zResources.h"

zAccelTable::zAccelTable(int32_t resourceId) {
    if (const auto* t = zResources::accelTable(resourceId)) entries_ = *t;
}

void zAccelTable::add(int32_t vk, uint32_t modifiers, int32_t id) { entries_.push_back({vk, modifiers, id}); }

int32_t zAccelTable::find(int32_t vk, uint32_t modifiers) const {
    // Modifiers must match exactly: an entry for zCtrl is not found with zCtrl | zShift. Nothing
    // rejects duplicates, so the earliest of two equal entries wins.
    for (const auto& a : entries_)
        if (a.vk == vk && a.modifiers == modifiers) return a.id;
    return 0;
}
