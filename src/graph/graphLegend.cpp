// Legend measurement: which traces have an entry, the size of the box around the entries on
// the document's display, and the box's shift from its anchor.
#include <algorithm>
#include <cmath>
#include <memory>

#include "graph/graphRecords.h"
#include "objects/labelRenderer.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace {
int32_t ceilPixels(double v) {
    if (!(v > 0)) return 0;
    const double c = std::ceil(v);
    return c >= 2147483647.0 ? 2147483647 : int32_t(c);
}
// A signed length in millimetres as pixels, rounded away from zero.
int32_t signedPixels(double mm, double scale) {
    if (mm > 0) return ceilPixels(mm * 0.9999 * scale);
    if (mm < 0) return -ceilPixels(-mm * 0.9999 * scale);
    return 0;
}
}  // namespace

void cGraphLegend::measure(const cDocInfo& doc, const cGraphTrace* traces, const cGraphLineStyle* styles,
                           int32_t count) {
    width = 0;
    height = 0;
    const bool vertical = flags & legendVertical;
    int32_t entries = 0;
    int64_t w = 0, h = 0;
    for (int32_t i = 0; i < count && i < 16; ++i) {
        if (traces[i].legend.length() == 0 || !styles[i].showsSomething()) continue;
        zRect box;
        measureRichLabel(doc, font, 0, traces[i].legend.data(), box);
        const int64_t bw = box.width(), bh = box.bottom - box.top;
        if (vertical) {
            w = std::max(w, bw);
            h += bh;
        } else {
            w += bw;
            h = std::max(h, bh);
        }
        ++entries;
    }
    if (entries == 0) return;

    int32_t lineHeight = 0;
    if (zDisplay* display = doc.measuringDisplay()) {
        std::unique_ptr<zFont> f(doc.createFont(font, 0, false));
        if (f) display->pushFont(f.get());
        zTextMetrics tm;
        if (display->getTextMetrics(tm)) lineHeight = tm.height + tm.externalLeading;
        if (f) display->popFont();
    }
    const double hs = doc.hScale, vs = doc.vScale;
    const int64_t gap = ceilPixels(0.9999 * hs);
    int64_t sample = ceilPixels(9.999 * hs);
    if (sample < 2 * int64_t(lineHeight)) sample = 2 * int64_t(lineHeight);
    if (vertical) {
        w += gap + sample;
    } else {
        w += entries * (gap + sample) + gap / 2;
    }
    h += lineHeight / 2;
    const double b = borderWidth();
    if (border < borderNone && b > 0) {
        const int64_t d = ceilPixels(b * 0.9999 * hs);
        w += 2 * d;
        h += 2 * d;
    }
    if (flags & legendShadow) {
        const int64_t d = ceilPixels(0.49995 * hs);
        w += d;
        h += d;
    }
    // Sizes beyond the 32-bit range are clamped before they are stored.
    width = int32_t(std::min<int64_t>(w, INT32_MAX));
    height = int32_t(std::min<int64_t>(h, INT32_MAX));
    // Offsets near the range's ends move by the size in 64 bits and are clamped back.
    int64_t x = signedPixels(horzOffset, hs);
    int64_t y = -int64_t(signedPixels(vertOffset, vs));
    if (!(flags & legendInside)) {
        if (vertical || vertPos == 1) {
            if (horzPos == 0) x -= width;
            else if (horzPos == 2) x += width;
        }
        if (!(vertical && horzPos != 1)) {
            if (vertPos == 0) y -= height;
            else if (vertPos == 2) y += height;
        }
    }
    xOffset = int32_t(std::clamp<int64_t>(x, -INT32_MAX, INT32_MAX));
    yOffset = int32_t(std::clamp<int64_t>(y, -INT32_MAX, INT32_MAX));
}
