// What a paint hands to every object it draws: the area being painted (device units), which
// clips, the document context whose current display is the target, and the paint's switches.
// The line painter's record extends it with the line's own fields.
#pragma once
#include <cstdint>

class cDocInfo;

struct cDrawInfo {
    int32_t pageIndex = 0;
    int32_t paragraphIndex = 0;
    int32_t areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    cDocInfo* doc = nullptr;
    int32_t selectionMode = 0;
    // Nonzero: objects are drawn although text painting is off (refresh passes). Callers that
    // draw an object for RTF or the clipboard pass 0 here and paint text 1.
    int32_t objectsOnly = 0;
    int32_t eraseFirst = 0;
    int32_t paintText = 1;
};
