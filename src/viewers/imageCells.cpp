// The image viewer's cell painter: values mapped to grey levels, a colour table or packed RGB
// colours, laid out by orientation and flips, one square of zoom x zoom pixels per cell.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "interp/cVar.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "viewers/cImage.h"

namespace {
enum class tableKind { none, scalar, grey, rows };

uint8_t toByte(double v) {
    if (std::isnan(v)) return 0;
    return uint8_t(std::clamp(std::trunc(v), 0.0, 255.0));
}

struct colorMap {
    tableKind kind = tableKind::none;
    uint32_t n = 256;
    const cData* table = nullptr;
    long double from = 0, span = 0;

    uint32_t index(double v) const {
        if (std::isnan(v)) return n - 1;
        if (!(span > 0 && v > from)) return 0;
        if (v >= from + span) return n - 1;
        const long double i = std::floor((v - from) / span * n);
        return uint32_t(std::min<long double>(i, n - 1));
    }

    zColor colorOf(double v, bool rgb) const {
        if (rgb) {
            // Huge or non-finite values are black rather than undefined conversions.
            const int64_t t = std::isfinite(v) && std::fabs(v) < 9.2e18 ? int64_t(v) : 0;
            return zRgb(uint8_t(t >> 16), uint8_t(t >> 8), uint8_t(t));
        }
        const uint32_t i = index(v);
        uint8_t g = 0;
        switch (kind) {
        case tableKind::none: g = uint8_t(i); break;
        case tableKind::scalar: g = n >= 256 ? uint8_t(i) : n <= 1 ? 0 : uint8_t(i * 255 / (n - 1)); break;
        case tableKind::grey: g = toByte(table->realAt(i)); break;
        case tableKind::rows: {
            const cData* row = table->elementValue(i);
            return zRgb(toByte(row->realAt(0)), toByte(row->realAt(1)), toByte(row->realAt(2)));
        }
        }
        return zRgb(g, g, g);
    }
};
}  // namespace

void cImage::paintCells(zDisplay& d) {
    const cVar* image = trace.vars[imageData];
    if (!trace.usable(imageData)) {
        const std::string text = "undefined image " + trace.names[imageData].str();
        d.textOut(cellRect.left + 4, (cellRect.top + cellRect.bottom) / 2 - 10, text.data(), int32_t(text.size()));
        return;
    }
    const uint32_t d0 = image->dims[0], d1 = image->dims[1];
    const bool upright = orientation == 0 || orientation == 2;
    const uint32_t columns = upright ? d1 : d0, rows = upright ? d0 : d1;
    const bool flipH = flags & imageFlipH, flipV = flags & imageFlipV;
    const bool rightToLeft = orientation < 2 ? flipH : !flipH;
    const bool bottomToTop = orientation == 0 || orientation == 3 ? !flipV : flipV;
    if (columns < 1 || rows < 1 || windowWidth < 1 || windowHeight < 1 || zoom <= 0) return;

    colorMap map;
    map.from = colorScale.from;
    map.span = colorScale.to - colorScale.from;
    const cVar* ct = trace.vars[imageColors];
    if (!(flags & imageRgb) && imageVarUsable(ct)) {
        if (ct->rank == 0) {
            // A count beyond what a colour index can reach is the full grey scale.
            const double c = ct->data->realAt(0);
            map.kind = tableKind::scalar;
            map.n = std::isfinite(c) && c >= 0 && c < 256 ? uint32_t(c) : 256;
            if (map.n == 0) map.n = 1;
        } else if (ct->rank == 1 && ct->dims[0] > 0) {
            map.kind = tableKind::grey;
            map.n = ct->dims[0];
            map.table = ct->data;
        } else if (ct->rank == 2 && ct->dims[0] > 0 && ct->dims[1] == 3) {
            map.kind = tableKind::rows;
            map.n = ct->dims[0];
            map.table = ct->data;
        }
    }

    const int32_t z = zoom;
    const int32_t top = cellRect.bottom - int32_t(rows) * z;
    zColor cached = 0xFFFFFFFF;
    zBrush* brush = nullptr;
    for (uint32_t r = 0; r < rows; ++r) {
        // Device row 0 is the top one.
        const uint32_t rowIndex = bottomToTop ? rows - 1 - r : r;
        for (uint32_t c = 0; c < columns; ++c) {
            const uint32_t colIndex = rightToLeft ? columns - 1 - c : c;
            const uint32_t first = upright ? rowIndex : colIndex, second = upright ? colIndex : rowIndex;
            const double v = image->data->elementValue(first)->realAt(second);
            const zColor color = map.colorOf(v, flags & imageRgb);
            if (color != cached) {
                delete brush;
                brush = new zBrush(color);
                cached = color;
            }
            const int32_t x = cellRect.left + int32_t(c) * z, y = top + int32_t(r) * z;
            d.fillRect({x, y, x + z, y + z}, *brush);
        }
    }
    delete brush;
}
