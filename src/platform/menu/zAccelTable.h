// Accelerator tables: virtual key and modifiers to a command id.
#pragma once
#include <cstdint>
#include <vector>

struct zAccel {
    int32_t vk = 0;
    uint32_t modifiers = 0;  // zShift | zCtrl | zAlt
    int32_t id = 0;
};

class zAccelTable {
public:
    zAccelTable() = default;
    // Loads an accelerator resource (see zResources); an unknown id gives an empty table.
    explicit zAccelTable(int32_t resourceId);

    void add(int32_t vk, uint32_t modifiers, int32_t id);
    void clear() { entries_.clear(); }
    // The command of the key, or 0.
    int32_t find(int32_t vk, uint32_t modifiers) const;
    const std::vector<zAccel>& entries() const { return entries_; }

private:
    std::vector<zAccel> entries_;
};
