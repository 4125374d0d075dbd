// The graph's coordinate furniture: grid lines at the major and minor ticks, the four axis
// lines with their ticks, and the numbers beside the ticks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graph/cGraph.h"
#include "graph/graphPaint.h"
#include "objects/dashPattern.h"
#include "objects/labelRenderer.h"
#include "objects/rendererText.h"

namespace {
// Bits of an axis's ticks byte. When both bits of a pair are set, tickBox draws one box that runs
// right across the axis line.
enum : uint8_t { majorIn = 0x01, majorOut = 0x02, minorIn = 0x04, minorOut = 0x08 };

// On a logarithmic scale value is an exponent of ten, which tickLabelText raises before printing.
struct tick {
    int32_t p;
    long double value;
};

// The major tick positions along one axis. vertical: y positions from the plot's bottom
// upwards; else x positions from its left rightwards. A grid may not pass the far edge at all,
// ticks and labels by one unit. A walk whose positions stop advancing ends.
std::vector<tick> majorTicks(const cGraphScale& s, long double factor, const zRect& plot, bool vertical, bool grid) {
    std::vector<tick> out;
    // Written as a negation so that a NaN factor is refused along with zero and negative ones; the
    // next line divides by it.
    if (!(factor > 0)) return out;
    // Multiplied by factor again in place, this adds a millionth of a unit before the floor, so a
    // tick computed as 99.9999999 lands on 100 and not on 99.
    const long double eps = 0.000001L / factor;
    long double t = s.from;
    // A fixed scale starts at the first multiple of step, not at from: from 3, step 5, to 20 gives
    // ceil(0.6) * 5 = 5, then 10, 15 and 20. An automatic scale, or a step as large as the range,
    // starts at from itself.
    if (!(s.flags & scaleAutomatic) && s.step > 0 && s.step < s.to - s.from) t = std::ceil(s.from / s.step) * s.step;
    const int32_t near = vertical ? plot.bottom : plot.left, far = vertical ? plot.top : plot.right;
    auto place = [&](long double v) {
        const int32_t d = clampToI32(std::floor(factor * (v - s.from + eps)));
        return vertical ? near - d : near + d;
    };
    auto beyond = [&](int32_t p) {
        const int32_t slack = grid ? 0 : 1;
        return vertical ? p < far - slack : p > far + slack;
    };
    int32_t p = place(t);
    bool any = false;
    int32_t previous = 0;
    // A tick is stored before the end tests, so one on the far edge is kept, and a walk that stops
    // advancing leaves its last position in the list twice.
    while (!beyond(p)) {
        out.push_back({p, t});
        if (p == far || (any && p == previous)) break;
        any = true;
        previous = p;
        // Without a positive step the axis gets just its two ends, from and to. drawGrid returns
        // before it could meet this case, so it serves the ticks and labels.
        if (!(s.step > 0)) {
            out.push_back({far, s.to});
            break;
        }
        t += s.step;
        p = place(t);
    }
    return out;
}

int32_t near1(int32_t a, int32_t b) { return a - b <= 1 && b - a <= 1; }

// The pen a grid is drawn with, and how it is dashed.
struct gridPen {
    int32_t width = 1, unit = 1;
    uint8_t style = 0;
    zColor color = 0;
};

gridPen makeGridPen(const cGraphPaint& p, double mm, int16_t index, uint8_t style, bool vertical) {
    gridPen g;
    // The width lies across the line, so vertical lines take it in x units and horizontal ones in
    // y units.
    g.width = vertical ? p.widthX(mm) : p.widthY(mm);
    g.color = p.color(index);
    // A grid in colour index 2 would vanish on a background of the same colour, so it falls back
    // to index 1. Other indices are drawn as they are.
    if (index == 2 && g.color == p.background) g.color = p.color(1);
    g.style = style;
    // Pens thinner than 0.25 mm are dashed as if they were 0.25 mm wide, or the dashes would
    // shrink along with the pen.
    g.unit = mm < 0.25 ? (vertical ? p.widthX(0.25) : p.widthY(0.25)) : g.width;
    return g;
}

// One grid line, inset by half the pen's width at both ends.
void gridLine(cGraphPaint& p, const gridPen& g, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t h = g.width / 2;
    // The first point must be the lower coordinate, as drawGrid passes it; with the ends swapped
    // the inset would lengthen the line. Width 5 takes 2 units off each end, width 1 takes none.
    if (x0 == x1) y0 += h, y1 -= h;
    else x0 += h, x1 -= h;
    if (g.style == 0) {
        strokeLine(p.display, x0, y0, x1, y1);
        return;
    }
    cDashState dash;
    // The dash state is new for each line and starts at its inset end, so the pattern doesn't
    // carry over from one grid line to the next.
    initDashPattern(dash, g.style, g.unit, x0, y0);
    p.display.moveTo(x0, y0);
    dashedLineTo(dash, x1, y1, p.display);
}
}  // namespace

// Fills offsets with the distances in display units from a major tick to the minor ticks that
// follow it, and gives their number. u is the display units per scale unit. The count is held to
// 255, so the caller's array needs room for that many.
int32_t cGraph::minorTickOffsets(const cGraphAxes& axes, long double u, int32_t* offsets) {
    const cGraphScale& s = axes.scale;
    if (s.subDivisions < 2 || s.step == 0) return 0;
    int32_t count = s.subDivisions - 1;
    const bool log = s.flags & scaleLogarithmic;
    if (log) {
        // Over several decades the minor ticks fall on the whole decades between: step 3 with 10
        // sub-divisions cuts the count from 9 to 2. At step 1 a count above 1 becomes 8, one for
        // each multiple from 2 to 9.
        if (s.step > 1 && count >= s.step) count = clampToI32(std::trunc(s.step)) - 1;
        else if (s.step <= 1 && count > 1) count = 8;
    }
    count = std::clamp(count, 0, 255);
    if (log && s.step == 1) {
        if (count == 1) {
            // With u = 100 the single minor tick goes to 69, close to where 5 lies within a
            // decade.
            offsets[0] = clampToI32(std::trunc(0.699L * u));
        } else {
            // Logarithmic spacing: with u = 100 the multiples 2, 3 and 9 land at 30, 48 and 95.
            for (int32_t k = 2; k <= count + 1; ++k) offsets[k - 2] = clampToI32(std::trunc(u * std::log10((long double)k) + 0.5L));
        }
        return count;
    }
    // Equal spacing: u = 10, step 5 and 4 ticks give d = 10 and offsets 10, 20, 30, 40. Each
    // offset is rounded from its own product, so rounding errors don't add up.
    const long double d = u / (count + 1) * s.step;
    for (int32_t i = 0; i < count; ++i) offsets[i] = clampToI32(std::trunc((i + 1) * d + 0.5L));
    return count;
}

void cGraph::tickLabelText(char* buffer, size_t size, const cGraphLabel& label, const cGraphScale& scale,
                           long double value) {
    const int precision = std::min<int>(label.precision, 16);
    const bool log = scale.flags & scaleLogarithmic;
    // The tick's value is an exponent here, so 3 becomes 1000. The label's factor is applied
    // afterwards, to the power and not to the exponent.
    if (log) value = std::pow(10.0L, std::trunc(std::clamp(value, -307.0L, 309.0L)));
    value *= label.factor;
    if (label.format == 0) {
        if (log) formatLogNumber(buffer, size, value);
        else formatGeneralNumber(buffer, size, value, precision);
    } else if (label.format == 1 || value == 0) {
        // Zero is printed this way in the exponential format too, as 0.00 and not 0.00E+00 at
        // precision 2.
        std::snprintf(buffer, size, "%.*Lf", precision, value);
    } else {
        std::snprintf(buffer, size, "%.*LE", precision, value);
    }
}

namespace {
// The grid of one direction: vertical lines at the x ticks, or horizontal ones at the y ticks.
void drawGrid(cGraph& g, cGraphPaint& p, bool xGrid) {
    const cGraphAxes& axes = xGrid ? g.xAxes : g.yAxes;
    const cGraphScale& s = axes.scale;
    const long double factor = xGrid ? g.xFactor : g.yFactor;
    if (!(s.step > 0)) return;
    int32_t offsets[256];
    const bool major = axes.flags & axesMajorGrid;
    const int32_t minorCount = (axes.flags & axesMinorGrid) ? cGraph::minorTickOffsets(axes, factor, offsets) : 0;
    const bool minor = minorCount > 0;
    if (!major && !minor) return;
    const cGraphFrame& f = g.frame;
    const gridPen majorPen = makeGridPen(p, f.majorGridWidth, f.majorGridColor, f.majorGridStyle, xGrid);
    gridPen minorPen = makeGridPen(p, f.minorGridWidth, f.minorGridColor, f.minorGridStyle, xGrid);
    // Width is left out of the test: minor lines of the same colour and style are drawn with the
    // major pen even if their own width differs, which saves switching pens at each tick.
    const bool shared = major && f.minorGridColor == f.majorGridColor && f.minorGridStyle == f.majorGridStyle;
    zDisplay& d = p.display;
    std::unique_ptr<pushedPen> majorLine, minorLine;
    std::unique_ptr<pushedBrush> majorBrush;

    const zRect& plot = g.layout[layoutPlotRect];
    const zRect& ax = g.layout[layoutAxisRect];
    // The lines stop short of axis lines that lie on the plot's edges.
    int32_t lo, hi;
    if (xGrid) {
        const int32_t aw = p.widthY(f.axisWidth);
        // The bounds match the edges drawAxis gives its lines. With aw 5 a top axis covers top - 2
        // to top + 2, so the grid starts at top + 3. The formulas for the two directions differ
        // because an even width is split differently there.
        lo = ax.top == plot.top ? plot.top + aw - aw / 2 : plot.top;
        hi = ax.bottom == plot.bottom ? plot.bottom - aw / 2 : plot.bottom;
    } else {
        const int32_t aw = p.widthX(f.axisWidth);
        lo = ax.left == plot.left ? plot.left + aw / 2 + 1 : plot.left;
        hi = ax.right == plot.right ? plot.right - aw + aw / 2 + 1 : plot.right;
    }
    auto line = [&](const gridPen& pen, int32_t at) {
        if (xGrid) gridLine(p, pen, at, lo, at, hi);
        else gridLine(p, pen, lo, at, hi, at);
    };
    const std::vector<tick> ticks = majorTicks(s, factor, plot, !xGrid, true);
    if (ticks.empty()) return;

    // Pens are pushed on first use, and the other one is released before a switch, so the two are
    // never pushed together.
    auto useMajor = [&]() {
        if (majorLine) return;
        minorLine.reset();
        majorLine = std::make_unique<pushedPen>(d, zGdi::psSolid, majorPen.width, majorPen.color);
        if (majorPen.style == 0 && !majorBrush) majorBrush = std::make_unique<pushedBrush>(d, majorPen.color);
    };
    const gridPen& minorDrawn = shared ? majorPen : minorPen;
    auto useMinor = [&]() {
        if (shared) return useMajor();
        if (minorLine) return;
        majorLine.reset();
        minorLine = std::make_unique<pushedPen>(d, zGdi::psSolid, minorPen.width, minorPen.color);
    };
    // With the major pen serving both, the minor width still sets the inset and the dash unit.
    gridPen minorShape = minorDrawn;
    minorShape.width = minorPen.width;
    minorShape.unit = minorPen.unit;
    minorShape.style = minorDrawn.style;

    const int32_t first = ticks.front().p;
    const int32_t w = minorPen.width;
    if (minor) {
        // The same offsets, taken backwards from the first major tick, fill the stretch before it.
        // With the left edge at 0, first at 20, offsets 10, 20, 30 and a pen of width 1, one line
        // is drawn at 10 and the loop ends at 0.
        if (xGrid && first > plot.left + 1) {
            useMinor();
            for (int32_t i = 0; i < minorCount && first - offsets[i] > plot.left + w; ++i) line(minorShape, first - offsets[i]);
        } else if (!xGrid && first < plot.bottom - 1) {
            useMinor();
            for (int32_t i = 0; i < minorCount && first + offsets[i] < plot.bottom - w; ++i) line(minorShape, first + offsets[i]);
        }
    }
    for (const tick& t : ticks) {
        // A major line within one unit of an axis position is left out, whether or not that axis
        // is shown. The minor lines that follow the tick are still drawn.
        const bool clear = xGrid ? !near1(t.p, ax.left) && !near1(t.p, ax.right) : !near1(t.p, ax.top) && !near1(t.p, ax.bottom);
        if (major && clear) {
            useMajor();
            line(majorPen, t.p);
        }
        if (!minor) continue;
        useMinor();
        if (xGrid) {
            const int32_t limit = ax.right == plot.right ? plot.right - 2 : plot.right;
            for (int32_t i = 0; i < minorCount && t.p + offsets[i] < limit; ++i) line(minorShape, t.p + offsets[i]);
        } else {
            const int32_t limit = ax.top == plot.top ? plot.top + 2 : plot.top;
            for (int32_t i = 0; i < minorCount && t.p - offsets[i] > limit; ++i) line(minorShape, t.p - offsets[i]);
        }
    }
    // Pens and brush go in the order they were pushed.
    minorLine.reset();
    majorLine.reset();
    majorBrush.reset();
}
}  // namespace

void cGraph::drawXGrid(cGraphPaint& p) { drawGrid(*this, p, true); }
void cGraph::drawYGrid(cGraphPaint& p) { drawGrid(*this, p, false); }

// The order is left, bottom, top, right; where they cross, a later axis paints over an earlier
// one.
void cGraph::drawAxes(cGraphPaint& p) {
    drawYAxis(p, 0);
    drawXAxis(p, 1);
    drawXAxis(p, 0);
    drawYAxis(p, 1);
}

namespace {
// One axis: vertical for the y axes. second: the right or top one.
void drawAxis(cGraph& g, cGraphPaint& p, bool vertical, bool second) {
    const cGraphAxes& axes = vertical ? g.yAxes : g.xAxes;
    const cGraphAxis& axis = second ? axes.second : axes.first;
    if (!(axis.flags & axisShown)) return;
    const cGraphFrame& f = g.frame;
    const cGraphScale& s = axes.scale;
    const long double factor = vertical ? g.yFactor : g.xFactor;
    const zRect& plot = g.layout[layoutPlotRect];
    const zRect& ax = g.layout[layoutAxisRect];
    const zRect& anchor = g.layout[layoutTickRect];
    zDisplay& d = p.display;
    // Paired with the unlock at the end. The test for a hidden axis comes before it, and a new
    // early return further down would leave the measurer locked.
    p.measurer.lock();
    const zColor axisColor = p.color(f.axisColor);
    pushedPen pen(d, zGdi::psSolid, 0, axisColor);
    pushedBrush brush(d, axisColor);

    // The axis line, centred on its position; then ticks across it, as rectangles.
    const int32_t a = vertical ? (second ? ax.right : ax.left) : (second ? ax.top : ax.bottom);
    const int32_t w = vertical ? p.widthX(f.axisWidth) : p.widthY(f.axisWidth);
    int32_t e0, e1;  // the axis line's edges across it
    if (vertical) {
        // An even width can't be centred, and the extra unit goes to the right: w 4 at a = 100
        // gives 99 to 103. For the x axes it goes upwards, giving 98 to 102.
        e0 = a - (w - 1 - w / 2);
        e1 = e0 + w;
        d.rectangle(zRect{e0, plot.top, e1, plot.bottom + 1});
    } else {
        e0 = a - w / 2;
        e1 = e0 + w;
        d.rectangle(zRect{plot.left, e0, plot.right + 1, e1});
    }
    // On the left and top axes "Out" points to lower coordinates, on the others "In" does.
    const bool outIsLow = vertical ? !second : second;
    // Boxes start at the line's edges, not its centre. With e0 99, e1 103 and length 10, a low
    // tick spans 89 to 99, a high one 103 to 113 and a crossing one 89 to 113. At least one bit
    // must be set, as both callers check.
    auto tickBox = [&](bool inBit, bool outBit, int32_t length, int32_t at, int32_t thickness) {
        const bool low = outIsLow ? outBit : inBit, high = outIsLow ? inBit : outBit;
        const int32_t from = low ? e0 - length : e1, to = high ? e1 + length : e0;
        const int32_t c0 = at - thickness / 2, c1 = c0 + thickness;
        d.rectangle(vertical ? zRect{from, c0, to, c1} : zRect{c0, from, c1, to});
    };
    // Needed even with major ticks off, since minor ticks and labels are placed from these
    // positions.
    const std::vector<tick> ticks = majorTicks(s, factor, plot, vertical, false);
    const bool majorTicksOn = axis.ticks & (majorIn | majorOut);
    // Thickness runs along the axis and length across it, so they are converted with opposite
    // directions.
    const int32_t mt = vertical ? p.widthY(f.majorTickWidth) : p.widthX(f.majorTickWidth);
    const int32_t ml = vertical ? p.widthX(f.majorTickSize) : p.widthY(f.majorTickSize);
    if (majorTicksOn) {
        for (const tick& t : ticks) {
            if (vertical ? near1(t.p, ax.top) || near1(t.p, ax.bottom) : near1(t.p, ax.left) || near1(t.p, ax.right)) continue;
            tickBox(axis.ticks & majorIn, axis.ticks & majorOut, ml, t.p, mt);
        }
    }
    if ((axis.ticks & (minorIn | minorOut)) && s.subDivisions >= 2 && !ticks.empty()) {
        int32_t offsets[256];
        const int32_t n = cGraph::minorTickOffsets(axes, factor, offsets);
        const int32_t nt = vertical ? p.widthY(f.minorTickWidth) : p.widthX(f.minorTickWidth);
        const int32_t nl = vertical ? p.widthX(f.minorTickSize) : p.widthY(f.minorTickSize);
        const bool in = axis.ticks & minorIn, out = axis.ticks & minorOut;
        const int32_t p0 = ticks.front().p;
        // Minor ticks fill the axis before the first major tick and after each one.
        if (vertical) {
            if (p0 < plot.bottom - 1)
                for (int32_t i = 0; i < n && p0 + offsets[i] < plot.bottom - nt; ++i) tickBox(in, out, nl, p0 + offsets[i], nt);
            // Unlike in the grid, a tick on the limit itself is drawn: with the top axis at 20,
            // ticks may reach 22 while grid lines end at 23.
            const int32_t limit = ax.top == plot.top ? plot.top + 2 : plot.top;
            for (const tick& t : ticks)
                for (int32_t i = 0; i < n && t.p - offsets[i] >= limit; ++i) tickBox(in, out, nl, t.p - offsets[i], nt);
        } else {
            if (p0 > plot.left + 1)
                for (int32_t i = 0; i < n && p0 - offsets[i] > plot.left + nt; ++i) tickBox(in, out, nl, p0 - offsets[i], nt);
            const int32_t limit = ax.right == plot.right ? plot.right - 2 : plot.right;
            for (const tick& t : ticks)
                for (int32_t i = 0; i < n && t.p + offsets[i] <= limit; ++i) tickBox(in, out, nl, t.p + offsets[i], nt);
        }
    }

    // Tick labels: not on an automatic scale that found no data, and in a data-only repaint
    // not where the labels lie outside the repainted plot.
    const cGraphLabel& label = axis.label;
    const bool noData = (s.flags & scaleAutomatic) && !(s.flags & scaleRangeValid);
    bool labels = (label.flags & labelShown) && !noData;
    const int32_t ax0 = vertical ? (second ? anchor.right + 1 : anchor.left) : (second ? anchor.top : anchor.bottom - 1);
    if (labels && p.mode == repaintData) {
        const bool inside = vertical ? ax0 > plot.left && ax0 < plot.right : ax0 > plot.top && ax0 < plot.bottom;
        labels = inside;
    }
    if (labels) {
        callFont font = makeFont(p.doc, f.labelFont, 0);
        zTextMetrics tm;
        // Without a font of its own the label height is measured in whatever font the measurer
        // already has.
        if (font) p.measurer.pushFont(font.get());
        p.measurer.getTextMetrics(tm);
        if (font) p.measurer.popFont();
        const int32_t h = tm.height;
        const zColor savedText = d.setTextColor(p.color(f.labelFont.colorIndex < 1 ? f.axisColor : f.labelFont.colorIndex));
        const int32_t savedMode = d.setBkMode(zGdi::transparent);
        // Where the axes of the other direction cross, labels may stay away.
        const cGraphAxes& other = vertical ? g.xAxes : g.yAxes;
        // A label is dropped near a crossing axis only if that axis is shown. For the y axes,
        // first is the bottom axis and second the top one.
        const bool skipFirst = (label.flags & labelSkipFirst) && (other.first.flags & axisShown);
        const bool skipSecond = (label.flags & labelSkipSecond) && (other.second.flags & axisShown);
        const int32_t firstAt = vertical ? ax.bottom : ax.left, secondAt = vertical ? ax.top : ax.right;
        const int32_t room = vertical ? h / 2 : h;
        char text[160];
        for (const tick& t : ticks) {
            // Widened to 64 bits because the difference of two 32-bit positions can overflow.
            if (skipFirst && std::abs(int64_t(t.p) - firstAt) < room) continue;
            if (skipSecond && std::abs(int64_t(t.p) - secondAt) < room) continue;
            long double value = t.value;
            // Adding step repeatedly can leave a tiny remainder where the tick means zero, which
            // would print as a very small number. With step 0 the threshold is 0 and nothing
            // changes.
            if (label.format != 1 && std::fabs(value) < 0.000001L * s.step) value = 0;
            cGraph::tickLabelText(text, sizeof text, label, s, value);
            if (vertical) drawNumberLabel(p.doc, d, f.labelFont, ax0, t.p - h / 2, second ? 0 : 1, text);
            else drawNumberLabel(p.doc, d, f.labelFont, t.p, second ? ax0 - h : ax0, 2, text);
        }
        d.setBkMode(savedMode);
        d.setTextColor(savedText);
    }
    p.measurer.unlock();
}
}  // namespace

// Side 0 is the edge with the lower coordinate, left for y and top for x. As second means right or
// top, the two tests are opposite.
void cGraph::drawYAxis(cGraphPaint& p, int32_t side) { drawAxis(*this, p, true, side != 0); }
void cGraph::drawXAxis(cGraphPaint& p, int32_t side) { drawAxis(*this, p, false, side == 0); }
