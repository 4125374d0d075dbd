// Cascade, tile vertical and arrange icons for the children of an MDI area.
#include "platform/mdi/mdiArrange.h"

#include <algorithm>

namespace {

// Gives at least 1, even for an area narrower than one icon or an icon width of zero, because the
// callers divide by the result.
int32_t iconsPerRow(zSize area, const mdiArrangeMetrics& m) {
    return m.iconWidth > 0 ? std::max<int32_t>(1, area.width / m.iconWidth) : 1;
}

}  // namespace

int32_t mdiIconRowsHeight(zSize area, int32_t iconCount, const mdiArrangeMetrics& m) {
    if (iconCount <= 0) return 0;
    const int32_t perRow = iconsPerRow(area, m);
    // Rounds the row count up. An area 500 wide with icons of 160 holds 3 per row, so 7 icons give
    // (7 + 2) / 3 = 3 rows, 66 high with a caption of 22.
    return (iconCount + perRow - 1) / perRow * m.captionHeight;
}

std::vector<zRect> mdiArrangeIcons(zSize area, int32_t iconCount, const mdiArrangeMetrics& m) {
    std::vector<zRect> rects;
    if (iconCount <= 0) return rects;
    const int32_t perRow = iconsPerRow(area, m);
    rects.reserve(size_t(iconCount));
    for (int32_t i = 0; i < iconCount; ++i) {
        const int32_t left = i % perRow * m.iconWidth;
        // Rows are counted up from the bottom edge. With 3 per row, icon 4 lies in column 1 of row
        // 1, so its bottom is one caption height above the area's.
        const int32_t bottom = area.height - i / perRow * m.captionHeight;
        rects.push_back({left, bottom - m.captionHeight, left + m.iconWidth, bottom});
    }
    return rects;
}

std::vector<zRect> mdiCascade(zSize area, const std::vector<zSize>& sizes, const mdiArrangeMetrics& m) {
    std::vector<zRect> rects;
    rects.reserve(sizes.size());
    const int32_t step = std::max<int32_t>(1, m.captionHeight);
    int32_t offset = 0;
    for (const zSize& s : sizes) {
        // The inner max keeps the upper bound from falling below 1, since std::clamp needs ordered
        // bounds and the icon rows may have used up the whole height.
        int32_t w = std::clamp<int32_t>(s.width, 1, std::max<int32_t>(1, area.width));
        int32_t h = std::clamp<int32_t>(s.height, 1, std::max<int32_t>(1, area.height));
        if (offset > 0 && (offset + w > area.width || offset + h > area.height)) {
            // A window too large to step even once ends at the edge instead, as long as it keeps
            // half the area: started again at the corner it would hide the one below entirely.
            const bool tooLarge = w + step > area.width || h + step > area.height;
            // With a 400 x 300 area and a step of 22, a 390 x 200 window at offset 22 is cut to a
            // width of 378. At offset 154 only 146 of the height is left, less than half, so the
            // offset returns to 0.
            if (tooLarge && 2 * (area.width - offset) >= area.width && 2 * (area.height - offset) >= area.height) {
                w = std::min(w, area.width - offset);
                h = std::min(h, area.height - offset);
            } else {
                offset = 0;
            }
        }
        rects.push_back({offset, offset, offset + w, offset + h});
        offset += step;
    }
    return rects;
}

std::vector<zRect> mdiTileVertical(zSize area, int32_t count) {
    std::vector<zRect> rects;
    if (count <= 0) return rects;
    rects.reserve(size_t(count));
    const int32_t base = area.width / count;
    const int32_t extra = area.width % count;
    int32_t left = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A width of 100 in three columns gives base 33 and extra 1, hence widths of 34, 33 and
        // 33.
        const int32_t w = base + (i < extra ? 1 : 0);
        rects.push_back({left, 0, left + w, area.height});
        left += w;
    }
    return rects;
}
