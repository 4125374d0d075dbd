// The slots of a tool-bar strip: each holds a window or is an empty spacer, has a width and a
// height, and is keyed by a position. Slots lie left to right by ascending key; gaps between
// keys mean nothing, and equal keys keep the order they were added in.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/zGeometry.h"

class toolbarSlots {
public:
    struct slot {
        int32_t key = 0;
        int32_t width = 0;
        int32_t height = 0;
        const void* window = nullptr;  // null for a spacer
    };

    void add(int32_t key, int32_t width, int32_t height, const void* window);
    // Takes out the slot holding the window; false when none does.
    bool removeWindow(const void* window);
    void clear() { slots_.clear(); }

    // In layout order.
    const std::vector<slot>& entries() const { return slots_; }
    // The rectangle of each slot, in layout order, from the strip's left edge and top.
    std::vector<zRect> place() const;
    // The rectangle of the window's slot, or an empty one.
    zRect windowRect(const void* window) const;

private:
    std::vector<slot> slots_;
};
