// A bitmap's pixels into a real matrix: one row per pixel row (top first), one element per
// pixel holding R·65536 + G·256 + B.
#include "platform/zBitmap.h"
#include "values/cDataArray.h"
#include "values/runErrors.h"

void cDataArray::fromBitmap(const zBitmap* bitmap, int32_t* status) {
    if (isStopping(*status)) return;
    if (!bitmap || bitmap->isEmpty()) {
        *status = errMemory;
        return;
    }
    const int32_t h = bitmap->height();
    const int32_t w = bitmap->width();
    for (int32_t y = 0; y < h && uint32_t(y) < countFor(nullptr); ++y) {
        double* row = sub_[y] ? sub_[y]->realBlock() : nullptr;
        if (!row) continue;
        for (int32_t x = 0; x < w; ++x) row[x] = double(bitmap->pixel(x, y));
    }
}
