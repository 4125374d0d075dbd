// The graph's drawing pass: change detection, relayout and the repaint mode, the screen cache
// against direct drawing on printers and metafiles, the background, frame, border and shadow,
// and the layers in their order under their clips.
#include <algorithm>
#include <iterator>
#include <new>

#include "graph/cGraph.h"
#include "graph/graphPaint.h"
#include "objects/cDrawInfo.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/zBitmap.h"

namespace {
// Paints a graph on the document's current display. The draw method compares the laid-out frame,
// the cached bitmap and the pending flags with what is asked for, lays out the affected parts
// again and notes in redrawLevel how much to repaint. It then paints from back to front:
// background or frame, grids, traces, titles, axes, legend. A window is served through the cached
// bitmap when one can be made, other displays directly. Layout, scales and factors are members
// that every target shares, so the screen's values are set aside before drawing elsewhere and put
// back at the next window drawing.
constexpr zColor grey = zRgb(128, 128, 128);

zColor entryColor(const cColorTable& colors, int32_t index) {
    const cColorEntry& e = colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

// Pen and brush share the colour, so the outline merges with the filling and the box looks solid
// to its edge.
void fillBox(zDisplay& d, zColor c, const zRect& r) {
    pushedPen pen(d, zGdi::psSolid, 0, c);
    pushedBrush brush(d, c);
    d.rectangle(r);
}
}  // namespace

zColor cGraphPaint::color(int32_t index) const { return entryColor(doc.colors, index); }

// Rounds up, but the factor 0.9999 keeps a product that is a hair too large from costing a whole
// unit: 2.0001 becomes 1.9999 and gives 2, not 3. Zero and negative sizes give 1, so a thin line
// never vanishes.
int32_t cGraphPaint::atLeastOne(double mm, double scale) {
    const long double v = std::ceil(0.9999L * mm * scale);
    return std::max(clampToI32(v), 1);
}

// Grey unless one of the two colours is itself grey. Then the choice depends on entry 1, the page
// colour: light grey on a black page, black on any other.
zColor shadowColor(const cColorTable& colors, zColor a, zColor b) {
    if (a != grey && b != grey) return grey;
    return entryColor(colors, 1) == zRgb(0, 0, 0) ? zRgb(192, 192, 192) : zRgb(0, 0, 0);
}

// The first rectangle uses the pen and brush that draw has already selected, so the caller must
// set the background first. Border and shadow lie outside the frame rectangle.
void cGraph::drawFrame(cGraphPaint& p) {
    zDisplay& d = p.display;
    const zRect& f = layout[layoutFrameRect];
    d.rectangle(f);
    const int32_t b = borderWidth, s = shadowOffset;
    const int32_t L = f.left, T = f.top, R = f.right, B = f.bottom;
    // The top and bottom strips include the corners, and the side strips fill only the height
    // between them.
    if (b > 0) {
        const zColor c = p.color(0);
        for (const zRect& r : {zRect{L - b, T - b, R + b, T}, zRect{L - b, B, R + b, B + b}, zRect{L - b, T, L, B},
                               zRect{R, T, R + b, B}})
            fillBox(d, c, r);
    }
    if (s >= 1) {
        const zColor c = shadowColor(p.doc.colors, p.color(0), p.color(1));
        // The shadow starts at the border's outer edge: with R = 100, a border of 2 and a shadow
        // of 3, the right strip runs from 102 to 105.
        const int32_t R2 = R + b, B2 = B + b;
        fillBox(d, c, zRect{R2, T + s, R2 + s, B2 + s});
        fillBox(d, c, zRect{L + s, B2, R2 + s, B2 + s});
        // In the screen cache the corners beside the shadow show the page.
        if (p.onBitmap) {
            const zColor page = p.color(1);
            fillBox(d, page, zRect{L - b, B2, L + s, B2 + s});
            fillBox(d, page, zRect{R2, T - b, R2 + s, T + s});
        }
    }
}

// Only the first call stores anything. Several drawings elsewhere may follow one another, and a
// second save would replace the screen's layout with that of another display.
void cGraph::keepScreenLayout() {
    if (screenLayout_) return;
    cScreenLayout& k = screenLayout_.emplace();
    k.x = xAxes.scale, k.y = yAxes.scale;
    std::copy(std::begin(layout), std::end(layout), k.rects);
    k.xFactor = xFactor, k.yFactor = yFactor;
    k.border = borderWidth, k.shadow = shadowOffset;
    k.redrawLevel = redrawLevel;
    // Drawing clears these flags and the refresh request, so both are noted here while they still
    // stand for the screen.
    k.rescale = graphFlags & (graphRescaleY | graphRescaleX);
    k.refresh = needsRefresh();
}

// Does nothing unless a layout was kept. Dropping the kept copy at the end lets the next drawing
// elsewhere save afresh.
void cGraph::restoreScreenLayout() {
    if (!screenLayout_) return;
    const cScreenLayout& k = *screenLayout_;
    xAxes.scale = k.x, yAxes.scale = k.y;
    std::copy(std::begin(k.rects), std::end(k.rects), layout);
    xFactor = k.xFactor, yFactor = k.yFactor;
    borderWidth = k.border, shadowOffset = k.shadow;
    redrawLevel = k.redrawLevel;
    // What came due while the graph was laid out elsewhere is still due on the screen.
    graphFlags |= k.rescale;
    if (k.refresh) checkRefresh();
    screenLayout_.reset();
}

// The graph covers x to x + width and y - height to y, so y is its bottom edge. An empty size, or
// no document or display, draws nothing.
void cGraph::draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t, const cDrawInfo& info, int32_t) {
    if (width < 1 || height < 1) return;
    cDocInfo* doc = owner_ ? owner_ : info.doc;
    if (!doc || !doc->currentDisplay) return;
    zDisplay& target = *doc->currentDisplay;
    const bool onScreen = target.kind() == zDisplay::kindWindow;

    // This must come before the comparisons below, which would otherwise measure the window
    // against another display's layout. Without a cached bitmap there is no screen layout to keep.
    if (onScreen) restoreScreenLayout();
    else if (cachedBitmap()) keepScreenLayout();

    // What changed since the last drawing.
    bool stale = false, widthChanged = false, heightChanged = false;
    // A pass for objects only skips the size checks and goes on just for a pending refresh.
    // Otherwise any target but a window counts as stale and is painted in full.
    if (!info.objectsOnly) {
        const zBitmap* bm = cachedBitmap();
        stale = !bm || !onScreen || bm->width() != width || bm->height() != height;
        // Border and shadow are taken off the outer size: a width of 200 with a border of 2 and a
        // shadow of 3 calls for a frame 193 wide. An edit empties the frame rectangle so that this
        // comparison fails.
        const int32_t m = 2 * borderWidth + shadowOffset;
        const zRect& f = layout[layoutFrameRect];
        widthChanged = f.width() != width - m;
        heightChanged = f.height() != height - m;
    } else if (!needsRefresh()) {
        return;
    }

    zBitmapDisplay* bitmapDisplay = nullptr;
    if (needsRefresh() || stale || widthChanged || heightChanged) {
        const bool yTicks = heightChanged || ((graphFlags & graphRescaleY) && (yAxes.scale.flags & scaleAutomatic));
        const bool xTicks = widthChanged || ((graphFlags & graphRescaleX) && (xAxes.scale.flags & scaleAutomatic));
        // Both requests are used up here, also for a scale that is not automatic and therefore
        // keeps its ticks.
        graphFlags &= uint8_t(~(graphRescaleY | graphRescaleX));
        bool relayout = yTicks || xTicks || widthChanged || heightChanged;

        if (onScreen && stale) {
            setCachedBitmap(nullptr);
            auto* bm = new (std::nothrow) zBitmap(width, height);
            if (bm && bm->isEmpty()) {
                delete bm;
                bm = nullptr;
            }
            // A null bitmap makes this drawing go directly to the window, and the next full pass
            // finds the cache stale and tries again.
            setCachedBitmap(bm);
        }
        const bool direct = !(onScreen && cachedBitmap());
        int32_t savedLegend[4] = {legend.xOffset, legend.yOffset, legend.width, legend.height};
        if (!direct) {
            bitmapDisplay = new (std::nothrow) zBitmapDisplay(*cachedBitmap(), &target);
            if (!bitmapDisplay) {
                setCachedBitmap(nullptr);
            } else {
                if (stale) relayout = true;
                // The bitmap has its own origin at 0, 0; the position x, y matters only when
                // drawCached is called.
                if (relayout) layoutFrame(zRect{0, 0, width, height});
            }
        }
        zDisplay& d = bitmapDisplay ? *bitmapDisplay : target;
        if (!bitmapDisplay) {
            // Off the screen the legend is measured on this display for this drawing.
            if (!onScreen) remeasureLegend();
            if (relayout) {
                layoutFrame(zRect{x, y - height, x + width, y});
            } else {
                const zRect& f = layout[layoutFrameRect];
                // Moves the old layout to the new place: with x = 50, a border of 2 and the frame
                // at 12, dx is 40. Both offsets are computed before the loop, because f refers to
                // one of the rectangles being moved.
                const int32_t dx = x + borderWidth - f.left, dy = y - height + borderWidth - f.top;
                for (zRect& r : layout) r = r.offset(dx, dy);
            }
        }
        // Staleness or a new size repaints everything, new ticks alone the axes area, and anything
        // else only the clip area with the data.
        redrawLevel = stale || widthChanged || heightChanged ? repaintAll : !yTicks && !xTicks ? repaintData : repaintAxes;

        if (relayout) {
            if (redrawLevel == repaintAll) layoutTitles();
            if (yTicks) layoutYTicks();
            if (xTicks) layoutXTicks();
            layoutPlot();
            // Each empty rectangle takes over the one around it. The order matters, since the plot
            // may need the axes rectangle just filled in, and the clip the plot.
            if (layout[layoutAxesRect].isEmpty()) layout[layoutAxesRect] = layout[layoutFrameRect];
            if (layout[layoutPlotRect].isEmpty()) layout[layoutPlotRect] = layout[layoutAxesRect];
            if (layout[layoutClipRect].isEmpty()) layout[layoutClipRect] = layout[layoutPlotRect];
        }

        // Text for a metafile is measured on the document's measuring display; if there is none,
        // the drawing display serves.
        zDisplay* measurer = target.kind() == zDisplay::kindMetafile ? doc->measuringDisplay() : &d;
        cGraphPaint p{*doc, d, measurer ? *measurer : d};
        p.mode = redrawLevel;
        p.onScreen = onScreen;
        p.onBitmap = bitmapDisplay != nullptr;
        p.hs = doc->hScale;
        p.vs = doc->vScale;
        p.background = p.color(frame.backgroundColor);
        const zColor savedText = target.textColor(), savedBack = target.bkColor();
        {
            pushedPen pen(d, zGdi::psSolid, 0, p.background);
            pushedBrush brush(d, p.background);
            d.setBkColor(p.background);
            if (redrawLevel == repaintData) {
                if (brush.brush()) d.fillRect(layout[layoutClipRect], *brush.brush());
            } else if (redrawLevel == repaintAxes) {
                const zRect& a = layout[layoutAxesRect];
                // Clears a little above the axes rectangle as well: with p.vs = 4 the product is
                // 1.9998, which rounds up to 2.
                const int32_t raise = clampToI32(std::ceil(0.49995L * p.vs));
                if (brush.brush()) d.fillRect(zRect{a.left, a.top - raise, a.right + 1, a.bottom + 1}, *brush.brush());
            } else {
                drawFrame(p);
            }
            // Without positive factors values cannot be placed, so only the background or frame
            // appears.
            if (xFactor > 0 && yFactor > 0) {
                // Intersecting can only shrink a clip, so the state is saved first and restored
                // before the wider frame clip is set.
                int32_t level = d.saveDC();
                d.intersectClipRect(layout[layoutClipRect]);
                drawXGrid(p);
                drawYGrid(p);
                drawTraces(p);
                d.restoreDC(level);
                level = d.saveDC();
                d.intersectClipRect(layout[layoutFrameRect]);
                // The smaller repaints do not clear the area of the titles, so those stay as they
                // were.
                if (redrawLevel == repaintAll) drawTitles(p);
                drawAxes(p);
                const zRect& lg = layout[layoutLegendRect];
                if (lg.right > lg.left) {
                    // A legend outside the frame would be cut away by the frame's clip, so that
                    // clip is lifted first.
                    if (!(legend.flags & legendInside)) {
                        d.restoreDC(level);
                        level = d.saveDC();
                    }
                    d.intersectClipRect(lg);
                    drawLegend(p);
                }
                d.restoreDC(level);
            }
        }
        // The legend keeps its screen measurement whatever was drawn elsewhere.
        if (!onScreen) {
            legend.xOffset = savedLegend[0], legend.yOffset = savedLegend[1];
            legend.width = savedLegend[2], legend.height = savedLegend[3];
        }
        if (!bitmapDisplay) {
            target.setTextColor(savedText);
            target.setBkColor(savedBack);
        }
        clearRefresh();
    }
    // Runs even when nothing was repainted; bitmapDisplay is then null. The display is still
    // needed here and is released only afterwards.
    if (onScreen) drawCached(bitmapDisplay, info, x, y, width, height);
    if (bitmapDisplay) bitmapDisplay->release();
    delete bitmapDisplay;
}
