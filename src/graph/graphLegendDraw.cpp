// The texts around and inside the graph: the four titles and the legend box with a sample and
// the legend text of each trace.
#include <algorithm>
#include <cmath>

#include "graph/cGraph.h"
#include "graph/graphPaint.h"
#include "objects/dashPattern.h"
#include "objects/labelRenderer.h"
#include "objects/rendererText.h"

namespace {
// Tests whether the intersection of the two rectangles is non-empty; drawLegend uses it to tell
// whether a partial repaint reaches the legend.
bool meets(const zRect& a, const zRect& b) { return !a.intersect(b).isEmpty(); }

// Pen and brush share one colour, so the outline merges with the inside and the rectangle comes
// out flat. Both are popped when the function returns.
void box(zDisplay& d, zColor c, const zRect& r) {
    pushedPen pen(d, zGdi::psSolid, 0, c);
    pushedBrush brush(d, c);
    d.rectangle(r);
}
}  // namespace

void cGraph::drawTitles(cGraphPaint& p) {
    zDisplay& d = p.display;
    // The measurer stays locked until the unlock at the end. The loop leaves titles out with
    // continue, so the colour, the mode and the lock are all put back.
    p.measurer.lock();
    const zColor savedText = d.setTextColor(p.color(frame.titleFont.colorIndex));
    const int32_t savedMode = d.setBkMode(zGdi::transparent);
    const zRect& band = layout[layoutTitleRect];
    const zRect& plot = layout[layoutPlotRect];
    const int32_t midX = (plot.left + plot.right) / 2, midY = (plot.top + plot.bottom) / 2;
    // The order matches the flag bits: bit 0 shows the left title, bit 1 the bottom, bit 2 the
    // right and bit 3 the top.
    const cString* texts[4] = {&titles.left, &titles.bottom, &titles.right, &titles.top};
    for (int i = 0; i < 4; ++i) {
        if (!(titles.flags & (1 << i)) || texts[i]->length() == 0) continue;
        const bool upright = (i == 0 && (titles.flags & titleLeftUpright)) || (i == 2 && (titles.flags & titleRightUpright));
        // Angles are tenths of a degree: a left title reads upwards (900) and a right one
        // downwards (2700), unless its upright flag is set.
        const int32_t angle = (i == 0 || i == 2) && !upright ? (i == 0 ? 900 : 2700) : 0;
        zRect m;
        measureRichLabel(p.doc, frame.titleFont, angle, texts[i]->data(), m);
        if (m.isEmpty()) continue;
        // m runs along the text (left..right) and down its lines (top..bottom).
        int32_t x = 0, y = 0;
        switch (i) {
        case 0:
            // Upright text puts its left edge on the band and centres its lines on the plot.
            // Turned text runs upwards from its start, so it begins half its length below the
            // middle: with midY 200 and m from 0 to 80 it starts at 240 and ends at 160.
            if (upright) x = band.left - m.left, y = midY - (m.top + m.bottom) / 2;
            else x = band.left - m.top, y = midY + (m.left + m.right) / 2;
            break;
        case 2:
            // Turned text runs downwards here, so it starts half its length above the middle, and
            // its first line lies along the band's right edge.
            if (upright) x = band.right - m.right, y = midY - (m.top + m.bottom) / 2;
            else x = band.right + m.top, y = midY - (m.left + m.right) / 2;
            break;
        case 1: x = midX - (m.left + m.right) / 2, y = band.bottom - m.bottom; break;
        default: x = midX - (m.left + m.right) / 2, y = band.top - m.top; break;
        }
        drawRichLabel(p.doc, d, frame.titleFont, angle, texts[i]->data(), x, y);
    }
    d.setBkMode(savedMode);
    d.setTextColor(savedText);
    p.measurer.unlock();
}

void cGraph::drawLegend(cGraphPaint& p) {
    const zRect& r = layout[layoutLegendRect];
    if (!(legend.flags & legendInside)) {
        // Partial repaints leave an outside legend the repaint does not reach as it was.
        if (p.mode == repaintAxes && !meets(r, layout[layoutAxesRect]) && !meets(r, layout[layoutPlotRect])) return;
        // A data repaint is tested against the plot alone, an axes repaint against the axes
        // rectangle too.
        if (p.mode == repaintData && !meets(r, layout[layoutPlotRect])) return;
    }
    zDisplay& d = p.display;
    const double borderMm = legend.border <= borderThick ? legend.borderWidth() : 0;
    // The same rounding as in cGraphLegend::measure, so the border fits the box measured there.
    // The factor just below 1 keeps a whole product from gaining a pixel: 0.5 mm at 10 units per
    // mm is 4.9995, which gives 5.
    const int32_t b = borderMm > 0 ? clampToI32(std::ceil(0.9999L * p.hs * borderMm)) : 0;
    const int32_t s = (legend.flags & legendShadow) ? clampToI32(std::ceil(0.49995L * p.hs)) : 0;
    // The layout rectangle includes the shadow, so the box itself ends s short of it on the right
    // and at the bottom.
    const int32_t L = r.left, T = r.top, R = r.right - s, B = r.bottom - s;
    const zColor back = legend.backgroundColor == 1 ? p.background : p.color(legend.backgroundColor);
    box(d, back, zRect{L, T, R, B});
    const zColor borderColor = p.color(legend.borderColor);
    // The border is four filled strips inside the box. The side strips run between the top and
    // bottom ones, so the strips do not overlap at the corners.
    if (b > 0)
        for (const zRect& e : {zRect{L, T, R, T + b}, zRect{L, B - b, R, B}, zRect{L, T + b, L + b, B - b},
                               zRect{R - b, T + b, R, B - b}})
            box(d, borderColor, e);
    if (s > 0) {
        const zColor c = shadowColor(p.doc.colors, borderColor, p.background);
        // The shadow is two strips, right of the box and below it, starting s down and s across so
        // that it looks shifted.
        box(d, c, zRect{R, T + s, R + s, B + s});
        box(d, c, zRect{L + s, B, R + s, B + s});
    }

    const int32_t level = d.saveDC();
    // Samples and texts too large for the box are cut at the inner edge of the border; restoreDC
    // at the end lifts the clip.
    d.intersectClipRect(zRect{L + b, T + b, R - b, B - b});
    p.measurer.lock();
    callFont font = makeFont(p.doc, legend.font, 0);
    if (font) {
        d.pushFont(font.get());
        // The measurer can be the display itself; a second push would then need a second pop. The
        // pops at the end test the same conditions.
        if (&p.measurer != &d) p.measurer.pushFont(font.get());
    }
    zTextMetrics tm;
    p.measurer.getTextMetrics(tm);
    const zColor savedText = d.setTextColor(p.color(legend.font.colorIndex));
    const int32_t savedMode = d.setBkMode(zGdi::transparent);

    const int32_t h = tm.height + tm.externalLeading;
    const int32_t g = clampToI32(std::ceil(0.9999L * p.hs));
    // The sample column is about 10 mm wide but at least two line heights. At 10 units per mm and
    // h = 20, g is 10, S is 100 and the sample is 80 wide: it runs from L + b + 12 to L + b + 92,
    // and the text starts at L + b + 100.
    const int32_t S = std::max(clampToI32(std::ceil(9.999L * p.hs)), 2 * h);
    const int32_t sample = S - 2 * g;
    int32_t x0 = L + b + 2 + g, textX = L + b + S;
    const bool vertical = legend.flags & legendVertical;
    int32_t textTop = T + b + h / 4;
    const int32_t middle = (T + r.bottom) / 2;
    for (int32_t i = 0; i < traceCount(); ++i) {
        const cGraphTrace& t = traces()[i];
        const cGraphLineStyle& ls = lineStyles[i];
        // The same test as in measure, so the entries drawn are those the box was sized for.
        if (t.legend.length() == 0 || !ls.showsSomething()) continue;
        zRect m;
        measureRichLabel(p.doc, legend.font, 0, t.legend.data(), m);
        const int32_t textHeight = m.bottom - m.top;
        if (!vertical) textTop = middle - textHeight / 2;
        const int32_t centre = vertical ? textTop + textHeight / 2 : middle;
        const zColor lineColor = p.color(ls.lineColor);
        const bool lineOn = ls.flags & lineStyleLine;
        if (ls.traceType == traceTypeBar) {
            // Read before pushFillBrush, which may change the background colour for a hatch.
            const zColor savedBack = d.bkColor();
            std::unique_ptr<pushedBrush> brush = pushFillBrush(p, ls);
            pushedPen pen(d, zGdi::psSolid, std::max(clampToI32(std::ceil(0.09999L * p.vs)), 1), lineColor);
            // The bar fills the middle half of the sample. With a sample of 80 and a pen of 1, w
            // is 79 and q is 19, so it spans x0 + 19 to x0 + 60.
            const int32_t w = sample - pen.width(), q = w / 4;
            const int32_t top = centre - h / 4, bottom = centre + h / 4;
            if ((ls.flags & lineStyleFill) && brush->brush())
                d.fillRect(zRect{x0 + q, top, x0 + w - q, bottom + 1}, *brush->brush());
            // One path draws the base line, up and over the bar, and the base line again.
            if (lineOn) {
                d.moveTo(x0 + pen.width(), bottom);
                for (const zPoint& to : {zPoint{x0 + q, bottom}, zPoint{x0 + q, top}, zPoint{x0 + w - q, top},
                                         zPoint{x0 + w - q, bottom}, zPoint{x0 + w, bottom}})
                    d.lineTo(to.x, to.y);
            }
            brush.reset();
            d.setBkColor(savedBack);
        } else {
            if (lineOn) {
                int32_t w = clampToI32(std::ceil(0.9999L * p.vs * ls.lineWidth));
                // A thick line is held below half the line height and to a fifteenth of the
                // sample, then raised to at least 1: a width of 10 with h = 20 and a sample of 80
                // becomes min(10, 8, 5) = 5.
                w = std::max(std::min({w, h / 2 - 2, sample / 15}), 1);
                pushedPen pen(d, zGdi::psSolid, w, lineColor);
                const int32_t end = x0 + sample - w;
                d.moveTo(x0, centre);
                if (ls.lineStyle >= 1 && ls.lineStyle <= 4) {
                    cDashState dash;
                    // Dash lengths follow the trace's own width, taken as at least 0.25 mm, and
                    // not the reduced w.
                    initDashPattern(dash, ls.lineStyle, ls.lineWidth < 0.25f ? p.widthY(0.25) : p.widthY(ls.lineWidth), x0, centre);
                    dashedLineTo(dash, end, centre, d);
                } else {
                    d.lineTo(end, centre);
                }
            }
            if (ls.flags & lineStyleSymbols) {
                zColor outline, inner;
                symbolColors(p, ls, outline, inner);
                pushedBrush brush(d, inner);
                pushedPen pen(d, zGdi::psSolid, p.widthY(0.15), outline);
                const int32_t savedFill = d.setPolyFillMode(zGdi::winding);
                // Drawn after the line, so the symbol lies over it; the cap keeps a large symbol
                // within the line height.
                const int32_t half = std::min(symbolHalfSize(p, ls), h / 2 - 2);
                drawGraphSymbol(d, x0 + sample / 2, centre, ls.symbolStyle, half);
                d.setPolyFillMode(savedFill);
            }
        }
        drawRichLabel(p.doc, d, legend.font, 0, t.legend.data(), textX, textTop);
        if (vertical) {
            textTop += textHeight;
        } else {
            // A horizontal entry takes g + S plus its text width, the same step measure adds up
            // for the box.
            x0 += g + S + m.width();
            textX += g + S + m.width();
        }
    }
    d.setBkMode(savedMode);
    d.setTextColor(savedText);
    if (font) {
        if (&p.measurer != &d) p.measurer.popFont();
        d.popFont();
    }
    p.measurer.unlock();
    d.restoreDC(level);
}
