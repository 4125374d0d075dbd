// The image viewer's drawing, editing and RTF entry points.
#include "util/cTape.h"
#include "viewers/cImage.h"

void cImage::draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) {
    if (pending & imagePendingValues) updateValueRange();
    if (pending & (imagePendingX | imagePendingY)) updateScales(0);
    pending = 0;
    clearRefresh();
}

int32_t cImage::edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) { return 0; }

int32_t cImage::writeRtf(cTape& out) {
    out.write("CANNOT DRAW IMAGE", 17);
    return out.good();
}
