// Stacking of margin bands above and below an MDI area.
#include "platform/bars/marginStack.h"

#include <algorithm>

marginStack::handle marginStack::add(bool bottom, int32_t height) {
    // Handles count up from 1 and are not reused after a removal, so a stale handle matches no
    // band.
    bands_.push_back({next_, bottom, std::max<int32_t>(0, height)});
    return next_++;
}

void marginStack::remove(handle h) {
    std::erase_if(bands_, [h](const band& b) { return b.id == h; });
}

void marginStack::setHeight(handle h, int32_t height) {
    for (band& b : bands_)
        if (b.id == h) b.height = std::max<int32_t>(0, height);
}

int32_t marginStack::height(handle h) const {
    for (const band& b : bands_)
        if (b.id == h) return b.height;
    return 0;
}

bool marginStack::contains(handle h) const {
    return std::any_of(bands_.begin(), bands_.end(), [h](const band& b) { return b.id == h; });
}

marginStack::placement marginStack::place(zSize client) const {
    placement p;
    // One rectangle per band from the start, so indexes match `bands_` in both passes and bands
    // skipped below keep an empty rectangle.
    p.bands.resize(bands_.size());
    const int32_t width = std::max<int32_t>(0, client.width);
    int32_t top = 0;
    int32_t bottom = std::max<int32_t>(0, client.height);
    for (size_t i = 0; i < bands_.size(); ++i) {
        const band& b = bands_[i];
        if (b.bottom || b.height == 0) continue;
        // In a client 100 high, top bands of 30 and 80 get 0 to 30 and 30 to 100; later bands get
        // nothing.
        const int32_t h = std::min(b.height, bottom - top);
        if (h > 0) p.bands[i] = {0, top, width, top + h};
        top += h;
    }
    for (size_t i = 0; i < bands_.size(); ++i) {
        const band& b = bands_[i];
        if (!b.bottom || b.height == 0) continue;
        // `top` is final here. With 100 high and 30 taken at the top, bottom bands of 20 and 60
        // get 80 to 100 and 30 to 80, leaving an area of height 0.
        const int32_t h = std::min(b.height, bottom - top);
        if (h > 0) p.bands[i] = {0, bottom - h, width, bottom};
        bottom -= h;
    }
    p.area = {0, top, width, bottom};
    return p;
}

zRect marginStack::bandRect(handle h, zSize client) const {
    const placement p = place(client);
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].id == h) return p.bands[i];
    return {};
}
