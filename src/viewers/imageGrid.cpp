// The image viewer's grid: lines over the cells at the major and minor ticks of each scale,
// solid as filled rectangles or dashed in software, left out where an axis line lies.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "graph/graphPaint.h"
#include "objects/dashPattern.h"
#include "platform/gdi/zDisplay.h"
#include "viewers/cImage.h"
#include "viewers/imageAxes.h"

namespace {
// One kind of grid line (major or minor): width, dash unit, style and its pen and brush.
struct gridLine {
    int32_t width = 1, unit = 1, style = 0;
    zColor color = 0;
    // The brush is pushed after the pen, so it has to go first. Members are destroyed in reverse
    // order, which keeps that nesting even without a call to pop.
    std::unique_ptr<pushedPen> pen;
    std::unique_ptr<pushedBrush> brush;
};
}  // namespace

// Walks the major ticks from the low end of the scale, drawing each major line and the minor lines
// that follow it; minor lines before the first major tick are drawn ahead of the loop. The layout
// must have set the plot rectangle, axis lines and factors.
void cImage::drawGrid(bool vertical) {
    // vertical: the Y scale's ticks, drawn as horizontal lines.
    if (!display || !owner_) return;
    const cGraphAxes& axes = vertical ? yAxes : xAxes;
    const long double by = vertical ? yStep : xStep;
    const long double factor = vertical ? yFactor : xFactor;
    const int32_t n = axes.scale.subDivisions;
    const bool majorOn = axes.flags & axesMajorGrid;
    const bool minorOn = (axes.flags & axesMinorGrid) && n > 1;
    // Written as negated comparisons so that a NaN step or factor also returns. A positive step is
    // what moves the loop below along the scale.
    if (!(by > 0) || !(factor > 0) || !(majorOn || minorOn)) return;
    zDisplay& d = *display;
    const zRect& p = plotRect_;
    const zRect& a = axisLineRect;
    // The lines run across the direction; where an axis line lies on the plot edge they stop at
    // it, so the axis stays visible.
    const int32_t fw = mmUnits(frame.axisWidth, !vertical);
    int32_t from = vertical ? p.left : p.top, to = vertical ? p.right : p.bottom;
    // The axis line is taken as centred on the plot edge. With a width of 3, the grid starts 2
    // units in at the near end and stops 1 unit short at the far end.
    if (vertical ? a.left == p.left : a.top == p.top) from += fw - fw / 2;
    if (vertical ? a.right == p.right : a.bottom == p.bottom) to -= fw / 2;

    const zColor background = tableColor(frame.backgroundColor);
    auto setUp = [&](gridLine& g, float widthMm, int16_t colorIndex, uint8_t style) {
        g.width = mmUnits(widthMm, vertical);
        // The dash unit does not go below 0.25 mm, so a 0.1 mm line still has dashes built from
        // 0.25 mm.
        g.unit = widthMm < 0.25f ? mmUnits(0.25, vertical) : g.width;
        g.style = style;
        g.color = tableColor(colorIndex);
        // A grid in the background colour of entry 2 would vanish: it takes entry 1.
        if (colorIndex == 2 && g.color == background) g.color = tableColor(1);
    };
    gridLine major, minor;
    setUp(major, frame.majorGridWidth, frame.majorGridColor, frame.majorGridStyle);
    setUp(minor, frame.minorGridWidth, frame.minorGridColor, frame.minorGridStyle);
    auto push = [&](gridLine& g) {
        // Dropping what is held first keeps a second push of the same line from nesting on its own
        // pen and brush.
        g.brush.reset();
        g.pen.reset();
        g.pen = std::make_unique<pushedPen>(d, zGdi::psSolid, g.style >= 1 && g.style <= 4 ? g.width : 0, g.color);
        g.brush = std::make_unique<pushedBrush>(d, g.color);
    };
    auto pop = [](gridLine& g) {
        g.brush.reset();
        g.pen.reset();
    };
    const bool minorOwn = !majorOn || frame.minorGridColor != frame.majorGridColor ||
                          frame.minorGridStyle != frame.majorGridStyle;
    // One pen and brush stay pushed through the loop: the major ones if shown, otherwise the minor
    // ones. Minor lines that differ in colour or style push their own on top for each group and
    // pop them after it.
    if (majorOn) push(major);
    else if (minorOn) push(minor);
    // If this allocation fails the pointer is null, and the dashed styles fall back to filled
    // rectangles.
    std::unique_ptr<cDashState> dash(new (std::nothrow) cDashState());

    // A line covering [start, start + w) along the direction of the ticks.
    auto line = [&](const gridLine& g, int32_t start) {
        const int32_t w = g.width;
        if (g.style >= 1 && g.style <= 4 && dash) {
            int32_t c = start + w / 2;
            // On a reversed scale the centre is mirrored inside the plot. For a plot from 0 to
            // 100, unit 10 becomes 0 + 100 - 10 - 1 = 89, as far from one edge as 10 is from the
            // other.
            if (vertical ? reversedY() : reversedX()) c = (vertical ? p.top + p.bottom : p.left + p.right) - c - 1;
            const int32_t s = from + w / 2, e = to - w / 2;
            if (vertical) {
                initDashPattern(*dash, g.style, g.unit, s, c);
                d.moveTo(s, c);
                dashedLineTo(*dash, e, c, d);
            } else {
                initDashPattern(*dash, g.style, g.unit, c, s);
                d.moveTo(c, s);
                dashedLineTo(*dash, c, e, d);
            }
        } else if (vertical) {
            fillSpan(d, {from, start, to, start + w});
        } else {
            fillSpan(d, {start, from, start + w, to});
        }
    };
    cTickOffsets offsets;
    if (minorOn) offsets.make(by, factor, n);
    const int32_t sw = minor.width;
    auto minorLines = [&](auto&& each) {
        if (!offsets.count) return;
        if (minorOwn && majorOn) push(minor);
        for (int32_t k = 0; k < offsets.count; ++k) each(offsets.offsets[k]);
        if (minorOwn && majorOn) {
            pop(minor);
        }
    };

    const long double lo = vertical ? yFrom : xFrom, hi = vertical ? yTo : xTo;
    long double t = firstTick(lo, hi, by);
    int32_t at = vertical ? yAt(t) : xAt(t);
    if (vertical) {
        if (offsets.count && p.bottom - at > 1)
            minorLines([&](int32_t dd) {
                // Larger rows mean smaller values, so adding the offset reaches the minor ticks
                // below the first major one. A width of 3 at row 95 starts at 94 and covers 94 to
                // 96.
                const int32_t s = at + dd - sw / 2;
                if (s < p.bottom - sw) line(minor, s);
            });
    } else if (offsets.count && at - p.left > 1) {
        minorLines([&](int32_t dd) {
            const int32_t e = at - dd + (sw - 1 - sw / 2);
            if (e > p.left + sw) line(minor, e - sw);
        });
    }
    const int32_t topLimit = a.top == p.top ? p.top + 2 : p.top;
    const int32_t rightLimit = a.right == p.right ? p.right - 2 : p.right;
    int32_t previous = INT32_MIN;
    // The guard bounds the number of ticks. The loop also ends once a line falls exactly on the
    // far edge, or when a step is too small to move the position by a whole unit.
    for (int guard = 0; guard < 1000000 && (vertical ? at >= p.top : at <= p.right); ++guard) {
        const int32_t gw = major.width;
        const bool onAxis = vertical ? std::abs(at - a.top) <= 1 || std::abs(at - a.bottom) <= 1
                                     : std::abs(at - a.left) <= 1 || std::abs(at - a.right) <= 1;
        // Centres the line on its tick: width 3 covers at - 1 to at + 1, and width 4 covers at - 1
        // to at + 2. A major line within one unit of an axis line is left out.
        if (majorOn && !onAxis) line(major, at - (gw - 1 - gw / 2));
        if (vertical) {
            minorLines([&](int32_t dd) {
                // Here c is the end of the line, not its start. The extra 1 puts a one-unit line
                // on its tick: with at 90 and an offset of 5, c is 86 and the line fills row 85,
                // where it would otherwise fill 84.
                const int32_t c = at - dd + sw / 2 + (sw == 1 ? 1 : 0);
                if (c >= topLimit) line(minor, c - sw);
            });
        } else {
            minorLines([&](int32_t dd) {
                const int32_t s = at + dd - (sw - 1 - sw / 2);
                if (s <= rightLimit) line(minor, s);
            });
        }
        if (at == (vertical ? p.top : p.right) || at == previous) break;
        previous = at;
        t += by;
        at = vertical ? yAt(t) : xAt(t);
    }
    // The minor pair may lie on top of the major one, so it is popped first. Popping a pair that
    // holds nothing has no effect.
    pop(minor);
    pop(major);
}

void cImage::drawXGrid() { drawGrid(false); }
void cImage::drawYGrid() { drawGrid(true); }
