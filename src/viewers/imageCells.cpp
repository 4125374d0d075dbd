// The image viewer's cell painter: values mapped to grey levels, a colour table or packed RGB
// colours, laid out by orientation and flips, one square of zoom x zoom pixels per cell.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "interp/cVar.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/zBitmap.h"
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

namespace {
// Fills device rectangles with the colours of values, changing the brush only with the colour.
class cellFiller {
public:
    cellFiller(zDisplay& d, const colorMap& map, bool rgb) : d_(d), map_(map), rgb_(rgb) {}
    ~cellFiller() { delete brush_; }
    cellFiller(const cellFiller&) = delete;
    cellFiller& operator=(const cellFiller&) = delete;
    void fill(double v, const zRect& r) { fillColor(map_.colorOf(v, rgb_), r); }
    void fillColor(zColor c, const zRect& r) {
        if (c != cached_ || !brush_) {
            delete brush_;
            brush_ = new zBrush(c);
            cached_ = c;
        }
        d_.fillRect(r, *brush_);
    }

private:
    zDisplay& d_;
    const colorMap& map_;
    bool rgb_;
    zColor cached_ = 0;
    zBrush* brush_ = nullptr;
};

// The share of each cell in a device unit along one direction, for a factor of f units per cell:
// unit p covers cells [p / f, (p + 1) / f), each weighted by the part of the unit it fills.
struct coverage {
    int64_t unit = 0;
    uint32_t first = 0, count = 0;
};

// Packed colour components; huge and non-finite values are black.
void unpack(double v, double& r, double& g, double& b) {
    const int64_t t = std::isfinite(v) && std::fabs(v) < 9.2e18 ? int64_t(v) : 0;
    r = double((t >> 16) & 0xFF);
    g = double((t >> 8) & 0xFF);
    b = double(t & 0xFF);
}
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
    const int64_t C = upright ? d1 : d0, R = upright ? d0 : d1;
    const bool flipH = flags & imageFlipH, flipV = flags & imageFlipV;
    const bool rightToLeft = orientation < 2 ? flipH : !flipH;
    const bool bottomToTop = orientation == 0 || orientation == 3 ? !flipV : flipV;
    if (C < 1 || R < 1 || windowWidth < 1 || windowHeight < 1) return;

    // The visible window of a fixed scale, and the empty cells before the data.
    auto visible = [](const cGraphScale& s, double mn, double mx, int64_t n, int64_t& lo, int64_t& hi, int64_t& skip) {
        lo = 0, hi = n, skip = 0;
        if ((s.flags & scaleAutomatic) || !(mx - mn > 0)) return;
        const long double k = n / ((long double)mx - mn);
        const long double a = std::floor((s.from - mn) * k), b = std::ceil((s.to - mn) * k);
        lo = std::isnan(a) ? 0 : int64_t(std::clamp<long double>(a, -4e18L, 4e18L));
        hi = std::isnan(b) ? n : int64_t(std::clamp<long double>(b, 0, n));
        if (lo < 0) {
            skip = -lo;
            lo = 0;
        }
        lo = std::min(lo, n);
    };
    int64_t c0, c1, cs, r0, r1, rs;
    visible(xAxes.scale, trace.xMin, trace.xMax, C, c0, c1, cs);
    visible(yAxes.scale, trace.yMin, trace.yMax, R, r0, r1, rs);
    if (c1 <= c0 || r1 <= r0) return;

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
    const bool rgb = flags & imageRgb;
    cellFiller filler(d, map, rgb);

    // The value of data column ci and row ri (in device terms).
    auto value = [&](int64_t ci, int64_t ri) {
        return upright ? image->data->elementValue(uint32_t(ri))->realAt(uint32_t(ci))
                       : image->data->elementValue(uint32_t(ci))->realAt(uint32_t(ri));
    };
    // Device column k from the left and row k from the top, as data indices.
    const int64_t cols = c1 - c0, rows = r1 - r0;
    auto column = [&](int64_t k) { return rightToLeft ? c1 - 1 - k : c0 + k; };
    auto row = [&](int64_t k) { return bottomToTop ? r1 - 1 - k : r0 + k; };

    // The screen, or the bitmap that caches the screen's picture.
    const bool raster = d.kind() == zDisplay::kindWindow || d.kind() == zDisplay::kindBitmap;
    const bool unscaled = owner_ && raster && owner_->vScale == owner_->layoutScale;
    if (unscaled && zoom > 0) {
        const int64_t z = zoom;
        const int64_t left = cellRect.left + cs * z, top = cellRect.bottom - (rs + rows) * z;
        // One pixel a cell in a bitmap, stretched onto the display in one transfer; cell by
        // cell when there is no memory for it.
        zBitmap cells;
        if (rows * z <= INT32_MAX && cols * z <= INT32_MAX && cells.create(int32_t(cols), int32_t(rows))) {
            uint32_t* bits = cells.bits();
            for (int64_t r = 0; r < rows; ++r)
                for (int64_t c = 0; c < cols; ++c) {
                    const zColor k = map.colorOf(value(column(c), row(r)), rgb);
                    // zColor is 0x00BBGGRR, bitmap words 0x00RRGGBB.
                    bits[size_t(r) * size_t(cols) + size_t(c)] = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
                }
            zBitmapDisplay source(cells, &d);
            if (d.stretchBlt(int32_t(left), int32_t(top), int32_t(cols * z), int32_t(rows * z), source, 0, 0,
                             int32_t(cols), int32_t(rows), zGdi::srcCopy))
                return;
        }
        for (int64_t r = 0; r < rows; ++r)
            for (int64_t c = 0; c < cols; ++c) {
                const int32_t x = int32_t(left + c * z), y = int32_t(top + r * z);
                filler.fill(value(column(c), row(r)), {x, y, int32_t(x + z), int32_t(y + z)});
            }
        return;
    }
    if (unscaled && zoom < 0) {
        // Blocks of n x n cells make one pixel: whole blocks inside a sub-array, and blocks
        // of up to n sub-arrays across them; the divisor stays n x n.
        const int64_t n = -int64_t(zoom);
        const int64_t inner = upright ? cols : rows, outer = upright ? rows : cols;
        const int64_t innerBlocks = inner / n, outerBlocks = (outer + n - 1) / n;
        const int64_t bw = upright ? innerBlocks : outerBlocks, bh = upright ? outerBlocks : innerBlocks;
        const int64_t left = cellRect.left + cs / n, top = cellRect.bottom - (rs + rows) / n;
        const double divisor = double(n) * double(n);
        // Blocks run in data order from the first visible index; reversal mirrors where they land.
        for (int64_t bj = 0; bj < bh; ++bj)
            for (int64_t bi = 0; bi < bw; ++bi) {
                double sum = 0, sr = 0, sg = 0, sb = 0;
                for (int64_t j = bj * n; j < std::min(rows, bj * n + n); ++j)
                    for (int64_t i = bi * n; i < std::min(cols, bi * n + n); ++i) {
                        const double v = value(c0 + i, r0 + j);
                        if (rgb) {
                            double r, g, b;
                            unpack(v, r, g, b);
                            sr += r, sg += g, sb += b;
                        } else {
                            sum += v;
                        }
                    }
                const int32_t x = int32_t(left + (rightToLeft ? bw - 1 - bi : bi));
                const int32_t y = int32_t(top + (bottomToTop ? bh - 1 - bj : bj));
                if (rgb)
                    filler.fillColor(zRgb(uint8_t(std::floor(sr / divisor + 0.5)), uint8_t(std::floor(sg / divisor + 0.5)),
                                          uint8_t(std::floor(sb / divisor + 0.5))),
                                     {x, y, x + 1, y + 1});
                else
                    filler.fill(sum / divisor, {x, y, x + 1, y + 1});
            }
        return;
    }
    if (unscaled || !(zoomFactor > 0)) return;

    // Any other device: by the zoom factor, each device unit weighting the cells it covers.
    const double f = zoomFactor;
    // Unit p spans [p, p + 1) and cell i spans [i f, (i + 1) f): the overlap is the cell's share.
    auto share = [f](int64_t p, int64_t i) {
        return std::max(0.0, std::min(double(p + 1), (i + 1) * f) - std::max(double(p), i * f));
    };
    auto covers = [f](int64_t p, int64_t limit, coverage& cv) {
        const int64_t first = std::max<int64_t>(0, int64_t(std::floor(p / f)));
        int64_t end = first;
        while (end < limit && end * f < p + 1) ++end;
        cv = {p, uint32_t(first), uint32_t(std::max<int64_t>(0, end - first))};
    };
    // Magnifying mixes only visible cells; reducing may take cells past the cut inside the data.
    const int64_t colLimit = f >= 1 ? cols : cols + std::min(cols, rightToLeft ? c0 : C - c1);
    const int64_t rowLimit = f >= 1 ? rows : rows + std::min(rows, bottomToTop ? r0 : R - r1);
    const int64_t width = int64_t(std::ceil(cols * f)), height = int64_t(std::ceil(rows * f));
    const int64_t x0 = int64_t(std::floor(cellRect.left + 0.5 + cs * f));
    const int64_t y0 = int64_t(std::floor(cellRect.bottom + 0.5 - (rs + rows) * f));
    std::vector<coverage> across(size_t(std::max<int64_t>(width, 0)));
    for (int64_t p = 0; p < width; ++p) covers(p, colLimit, across[size_t(p)]);
    coverage down, next;
    // A device row lying wholly inside one cell row looks like its neighbours that do: such rows
    // are computed once and filled together.
    auto whole = [&](const coverage& cv) { return cv.count == 1 && share(cv.unit, cv.first) >= 1.0; };
    for (int64_t q = 0; q < height; ++q) {
        covers(q, rowLimit, down);
        const int32_t y = int32_t(y0 + q);
        int32_t lineHeight = 1;
        if (whole(down))
            while (q + 1 < height) {
                covers(q + 1, rowLimit, next);
                if (!whole(next) || next.first != down.first) break;
                ++q;
                ++lineHeight;
            }
        // Runs of equal colour along the line are filled as one rectangle.
        int64_t runStart = 0;
        zColor runColor = 0;
        // Units wholly inside the cell of the unit before them take its colour.
        int64_t lastWholeCell = -1;
        for (int64_t p = 0; p <= width; ++p) {
            zColor c = 0;
            const bool inCell = p < width && whole(across[size_t(p)]);
            if (inCell && int64_t(across[size_t(p)].first) == lastWholeCell) {
                c = runColor;
            } else if (p < width) {
                const coverage& cv = across[size_t(p)];
                double sum = 0, sr = 0, sg = 0, sb = 0;
                for (uint32_t j = 0; j < down.count; ++j)
                    for (uint32_t i = 0; i < cv.count; ++i) {
                        const double w = share(down.unit, down.first + j) * share(cv.unit, cv.first + i);
                        const double v = value(column(cv.first + i), row(down.first + j));
                        if (rgb) {
                            double r, g, b;
                            unpack(v, r, g, b);
                            sr += w * r, sg += w * g, sb += w * b;
                        } else {
                            sum += w * v;
                        }
                    }
                c = rgb ? zRgb(uint8_t(std::min(255.0, std::floor(sr + 0.5))), uint8_t(std::min(255.0, std::floor(sg + 0.5))),
                               uint8_t(std::min(255.0, std::floor(sb + 0.5))))
                        : map.colorOf(sum, false);
            }
            lastWholeCell = inCell ? int64_t(across[size_t(p)].first) : -1;
            if (p == width || (p > runStart && c != runColor)) {
                if (p > runStart)
                    filler.fillColor(runColor, {int32_t(x0 + runStart), y, int32_t(x0 + p), y + lineHeight});
                runStart = p;
            }
            runColor = c;
        }
    }
}
