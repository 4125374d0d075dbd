// Margin frames beside an MDI area: fixed-height bands along the top and bottom of the frame's
// client area. Top bands stack downward in creation order, bottom bands upward from the bottom
// edge; a band of height 0 takes no room; the MDI area gets what is left.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/zGeometry.h"

class marginStack {
public:
    using handle = int32_t;

    struct placement {
        std::vector<zRect> bands;  // one per band, in creation order (empty rectangles for collapsed ones)
        zRect area;                // the MDI area
    };

    handle add(bool bottom, int32_t height);
    void remove(handle h);
    // Height 0 collapses the band; negative heights count as 0.
    void setHeight(handle h, int32_t height);
    int32_t height(handle h) const;
    bool contains(handle h) const;

    // The bands and the area in a client area of the given size. Bands that do not fit are cut,
    // top bands first having their room, and the area is never of negative height.
    placement place(zSize client) const;
    // Where a band lies in the client area, or an empty rectangle when it takes no room.
    zRect bandRect(handle h, zSize client) const;

private:
    struct band {
        handle id;
        bool bottom;
        int32_t height;
    };
    std::vector<band> bands_;
    handle next_ = 1;
};
