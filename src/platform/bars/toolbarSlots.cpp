// Ordered slots of a tool-bar strip and their placement.
#include "platform/bars/toolbarSlots.h"

#include <algorithm>

void toolbarSlots::add(int32_t key, int32_t width, int32_t height, const void* window) {
    // Finds the first slot with a greater key: a new key 3 among 1, 3, 5 goes just before the 5.
    // This keeps the list sorted, which the search itself relies on.
    auto at = std::upper_bound(slots_.begin(), slots_.end(), key, [](int32_t k, const slot& s) { return k < s.key; });
    slots_.insert(at, {key, std::max<int32_t>(0, width), std::max<int32_t>(0, height), window});
}

bool toolbarSlots::removeWindow(const void* window) {
    // Spacers hold null, so a null window would otherwise erase them all.
    if (!window) return false;
    return std::erase_if(slots_, [window](const slot& s) { return s.window == window; }) > 0;
}

std::vector<zRect> toolbarSlots::place() const {
    std::vector<zRect> rects;
    rects.reserve(slots_.size());
    int32_t x = 0;
    for (const slot& s : slots_) {
        // Keys fix only the order: after widths 24 and 8 the third slot starts at 32.
        rects.push_back({x, 0, x + s.width, s.height});
        x += s.width;
    }
    return rects;
}

zRect toolbarSlots::windowRect(const void* window) const {
    const std::vector<zRect> rects = place();
    for (size_t i = 0; i < slots_.size(); ++i)
        if (window && slots_[i].window == window) return rects[i];
    return {};
}
