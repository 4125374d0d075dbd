// The graph's layout: border and shadow, titles and an outside legend, the ranges of both
// scales, the margins the tick labels need, the plot with its factors, the axis lines and an
// inside legend, all in device pixels of the owner's current display.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph/cGraph.h"
#include "objects/labelRenderer.h"
#include "util/numberText.h"

namespace {

// Device coordinates are int32: every conversion clamps first, and NaN counts as 0.
int32_t clampI32(long double v) {
    // NaN fails both comparisons below, so it must be caught before the conversion, which is
    // undefined for values outside the range.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0L) return 2147483647;
    if (v <= -2147483648.0L) return -2147483647 - 1;
    return int32_t(v);
}
int32_t truncI32(long double v) { return clampI32(std::trunc(v)); }
// The sum is formed in long double, so it cannot overflow before it is clamped.
int32_t addI32(int32_t a, long double b) { return clampI32(static_cast<long double>(a) + b); }

int32_t pixels(double mm, double ppm) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(mm > 0)) return 0;
    // Rounds up, so a thin line still gets a pixel: 0.25 mm at 4 pixels per mm give 0.9999, hence
    // 1. The factor keeps a tiny excess from adding one: 4.0001 becomes 3.9997 and then 4, not 5.
    return clampI32(std::ceil(static_cast<long double>(0.9999 * ppm * mm)));
}

bool shown(const cGraphAxis& a) { return a.flags & axisShown; }
bool labelsShown(const cGraphAxis& a) { return shown(a) && (a.label.flags & labelShown); }
bool placedAtValue(const cGraphAxis& a) { return a.flags & axisAtValue; }

// A number as the tick-label formats print it, for measuring.
void formatLabel(char* buf, size_t size, int format, int precision, long double value, bool log) {
    if (format == 0) {
        if (log) formatLogNumber(buf, size, value);
        else formatGeneralNumber(buf, size, value, precision);
    } else if (format == 1 || value == 0) {
        // Zero is printed this way in the exponent format too, as 0.00 with precision 2.
        std::snprintf(buf, size, "%.*Lf", precision, value);
    } else {
        std::snprintf(buf, size, "%.*LE", precision, value);
    }
}

}  // namespace

// Common quantities of the current display.
struct graphMetrics {
    // Pixels per millimetre in each direction.
    double xppm, yppm;
    int32_t mmX, mmY, labelHeight;
    // Without a document both scales are 0, and so are the pixel sizes derived from them.
    explicit graphMetrics(const cDocInfo* doc, const cGraphFrame& frame) {
        xppm = doc ? doc->hScale : 0;
        yppm = doc ? doc->vScale : 0;
        mmX = pixels(1.0, xppm);
        mmY = pixels(1.0, yppm);
        const int p = frame.labelFont.pointSize;
        // A point is 25.4 / 72 mm: 10 points at 4 pixels per mm are 14.11, rounded to 14. Sizes
        // below 1 count as no height.
        labelHeight = p < 1 ? 0 : clampI32(std::floor(p * 25.4 / 72 * yppm + 0.5));
    }
};

namespace {
// The tick reach of an axis in millimetres.
double tickReach(const cGraphFrame& frame, const cGraphAxis& a) {
    // Bit 0x02 counts the major ticks and 0x08 the minor ones, and the longer wins. Half the line
    // width is added: ticks of 2 and 1 mm on a 0.5 mm axis reach 2.25 mm.
    double reach = (a.ticks & 0x02) ? frame.majorTickSize : 0;
    if ((a.ticks & 0x08) && frame.minorTickSize > reach) reach = frame.minorTickSize;
    return reach + 0.5 * frame.axisWidth;
}
}  // namespace

// The first layout step, on which layoutTitles builds. The border is taken from four sides, the
// shadow from the right and bottom: a 200 by 100 rectangle at the origin with 4 pixels of each
// leaves 4, 4, 192, 92.
void cGraph::layoutFrame(const zRect& rect) {
    const graphMetrics m(owner_, frame);
    double mm = 0;
    switch (frame.border) {
    case borderThin: mm = 0.25; break;
    case borderMedium: mm = 1.0; break;
    case borderThick: mm = 2.0; break;
    default: mm = 0; break;
    }
    const int32_t border = pixels(mm, m.xppm);
    const int32_t shadow = (frame.flags & frameShadow) ? pixels(1.0, m.xppm) : 0;
    // The two fields are 16 bits wide, so larger values are cut instead of wrapping.
    borderWidth = int16_t(std::min(border, 32767));
    shadowOffset = int16_t(std::min(shadow, 32767));
    layout[layoutFrameRect] = zRect{rect.left + border, rect.top + border, rect.right - border - shadow,
                                    rect.bottom - border - shadow};
}

// Needs the frame rectangle from layoutFrame. It sets the rectangle for titles and the one left
// for the axes, and places a legend that stands outside the plot.
void cGraph::layoutTitles() {
    const graphMetrics m(owner_, frame);
    const int32_t gapX = clampI32(std::ceil(1.9998L * m.xppm)), gapY = clampI32(std::ceil(1.9998L * m.yppm));
    int32_t room[4] = {0, 0, 0, 0};  // left, bottom, right, top
    const cString* texts[4] = {&titles.left, &titles.bottom, &titles.right, &titles.top};
    for (int i = 0; i < 4; ++i) {
        // Bit i of the flags belongs to entry i of texts and room. A hidden or empty title leaves
        // its room at 0, without even the gap.
        if (!(titles.flags & (1 << i)) || texts[i]->length() == 0 || !owner_) continue;
        const bool side = i == 0 || i == 2;
        const bool upright = (i == 0 && (titles.flags & titleLeftUpright)) || (i == 2 && (titles.flags & titleRightUpright));
        const int32_t angle = !side || upright ? 0 : (i == 0 ? 900 : 2700);
        zRect box;
        measureRichLabel(*owner_, frame.titleFont, angle, texts[i]->data(), box);
        const int32_t h = box.bottom - box.top;
        // An upright side title takes up its text width, a turned one the height of its box.
        room[i] = side ? gapX + (upright ? box.width() : h) : gapY + h;
    }
    const zRect& f = layout[layoutFrameRect];
    zRect band{f.left + gapX, f.top + gapY, f.right - gapX, f.bottom - gapY};
    zRect& lg = layout[layoutLegendRect];
    // Clearing first removes the old place of a legend that is now hidden. One inside the plot is
    // placed later by layoutPlot.
    lg = zRect{};
    if ((legend.flags & legendShown) && legend.width >= 1 && !(legend.flags & legendInside)) {
        const int32_t fw = f.right - f.left, fh = f.bottom - f.top;
        const int32_t w = std::min(legend.width, fw - 2 * m.mmX), h = std::min(legend.height, fh - 2 * m.mmY);
        int32_t left = 0, top = 0;
        switch (legend.horzPos) {
        case 0:
            left = f.left + m.mmX;
            // At the left, a zero or negative offset pushes the titles and plot away from the
            // legend, a positive one moves the legend itself. With band.left at 12, an offset of
            // -80 moves it to 92, but not past the right end less one gap.
            if (legend.xOffset <= 0) band.left = std::min(band.left - legend.xOffset, band.right - gapX);
            else left += legend.xOffset;
            break;
        case 2:
            // The right side mirrors this: a negative offset moves the legend, others narrow the
            // band.
            left = f.right - m.mmX - w;
            if (legend.xOffset < 0) left += legend.xOffset;
            else band.right = std::max(band.right - legend.xOffset, band.left + gapX);
            break;
        default: left = f.left + (fw - w) / 2 + legend.xOffset; break;
        }
        // Keeps the legend a millimetre inside the frame. The left limit is applied last and wins
        // if both cannot hold.
        left = std::max(std::min(left, f.right - m.mmX - w), f.left + m.mmX);
        // The vertical placement follows the same rules, with top in the part of left.
        switch (legend.vertPos) {
        case 0:
            top = f.top + m.mmY;
            if (legend.yOffset <= 0) band.top = std::min(band.top - legend.yOffset, band.bottom - gapY);
            else top += legend.yOffset;
            break;
        case 2:
            top = f.bottom - m.mmY - h;
            if (legend.yOffset < 0) top += legend.yOffset;
            else band.bottom = std::max(band.bottom - legend.yOffset, band.top + gapY);
            break;
        default: top = f.top + (fh - h) / 2 + legend.yOffset; break;
        }
        top = std::max(std::min(top, f.bottom - m.mmY - h), f.top + m.mmY);
        lg = zRect{left, top, left + w, top + h};
    }
    layout[layoutTitleRect] = band;
    // The indexes follow the order of room: 0 left, 3 top, 2 right, 1 bottom.
    layout[layoutAxesRect] = zRect{band.left + room[0], band.top + room[3], band.right - room[2], band.bottom - room[1]};
}

// Settles one scale from the space in the axes rectangle, so layoutTitles must have run. A manual
// scale keeps its typed ends, put in ascending order; an automatic one takes its range from the
// traces.
void cGraph::layoutTicks(bool vertical) {
    cGraphScale& s = vertical ? yAxes.scale : xAxes.scale;
    auto length = [&](long double lo, long double hi) { return vertical ? yAxisLength(lo, hi) : xAxisLength(lo, hi); };
    if (!(s.flags & scaleAutomatic)) {
        if (s.to < s.from) std::swap(s.from, s.to);
        // The step text is refreshed before checkManualStep, which follows with the length of the
        // same range.
        if (s.flags & scaleAutoStep) s.stepText = longDoubleToString(autoStep(vertical, s.from, s.to), 0);
        s.checkManualStep(length(s.from, s.to));
        return;
    }
    // The range starts reversed, meaning empty, and each trace may widen it. If it is still
    // reversed after the loop, no trace had data.
    long double lo = 1, hi = -1;
    for (int32_t i = 0; i < traceCount_; ++i) {
        if (vertical) traces_[i].widenYRange(lo, hi);
        else traces_[i].widenXRange(lo, hi);
    }
    // Keeps infinities and extreme values within what a double can hold.
    lo = std::clamp(lo, -1e308L, 1e308L);
    hi = std::clamp(hi, -1e308L, 1e308L);
    if (hi < lo) {
        lo = hi = 0;
        // With this flag cleared, placeAxis puts an axis placed at a value at 0.
        s.flags &= uint8_t(~scaleRangeValid);
    } else {
        s.flags |= scaleRangeValid;
    }
    if (s.flags & scaleLogarithmic) {
        // Ends without a logarithm count as 1. The others widen to whole decades: 3 to 2500
        // becomes 0 to 4.
        if (lo <= 0) lo = 1;
        if (hi <= 0) hi = 1;
        lo = std::floor(std::log10(lo));
        hi = std::ceil(std::log10(hi));
    }
    s.autoScale(lo, hi, length(lo, hi), vertical ? 1 : 0, 0);
}

void cGraph::layoutYTicks() { layoutTicks(true); }
void cGraph::layoutXTicks() { layoutTicks(false); }

// Gives the length in millimetres left for the Y axis once the margins at its ends are taken off,
// or 0 when nothing is left. autoScale is given this length.
long double cGraph::yAxisLength(long double lo, long double hi) {
    const graphMetrics m(owner_, frame);
    const cGraphAxis &left = yAxes.first, &right = yAxes.second, &bottom = xAxes.first, &top = xAxes.second;
    // The labels at the ends of a Y axis stick out by half their height, so at least that much is
    // kept free even without an X axis there.
    const int32_t half = labelsShown(left) || labelsShown(right) ? m.labelHeight / 2 : 0;
    auto need = [&](const cGraphAxis& a, bool free) -> int64_t {
        if (!shown(a) || !free) return 0;
        int64_t n = pixels(tickReach(frame, a), m.yppm);
        if (labelsShown(a)) n += m.labelHeight + std::max(m.mmY, half);
        return n;
    };
    // An axis standing at a value inside the range needs no margin outside the plot. With lo = -5
    // and the bottom axis at 0, the need is 0.
    const int64_t bottomNeed = need(bottom, !placedAtValue(bottom) || !(bottom.at > lo));
    const int64_t topNeed = need(top, !placedAtValue(top) || !(hi > top.at));
    const zRect& area = layout[layoutAxesRect];
    const int64_t room = int64_t(area.bottom - area.top) - std::max<int64_t>(topNeed, half);
    const int64_t used = std::max<int64_t>(bottomNeed, half);
    if (used >= room || !(m.yppm > 0)) return 0;
    return owner_ ? owner_->ceilToDevice(double(room - used) / m.yppm) : double(room - used) / m.yppm;
}

long double cGraph::xAxisLength(long double lo, long double hi) {
    const graphMetrics m(owner_, frame);
    const cGraphAxis &left = yAxes.first, &right = yAxes.second, &bottom = xAxes.first, &top = xAxes.second;
    int32_t firstHalf = 0, lastHalf = 0;
    if (labelsShown(bottom) || labelsShown(top)) {
        // The first and last X labels are centred on the ends of the axis, so half of each sticks
        // out sideways.
        firstHalf = xLabelWidth(bottom.label, lo) / 2;
        lastHalf = xLabelWidth(bottom.label, hi) / 2;
    }
    auto need = [&](const cGraphAxis& a, bool free) -> int64_t {
        if (!shown(a) || !free) return 0;
        int64_t n = pixels(tickReach(frame, a), m.xppm);
        // maxYLabelWidth measures the labels of the present Y scale, so the Y ticks should be laid
        // out before the X ticks.
        if (labelsShown(a)) n += maxYLabelWidth(a.label) + m.mmX;
        return n;
    };
    const int64_t leftNeed = need(left, !placedAtValue(left) || !(lo < left.at));
    const int64_t rightNeed = need(right, !placedAtValue(right) || !(hi > right.at));
    const zRect& area = layout[layoutAxesRect];
    const int64_t room = int64_t(area.right - area.left) - std::max<int64_t>(rightNeed, lastHalf);
    const int64_t used = std::max<int64_t>(leftNeed, firstHalf);
    if (used < room && m.xppm > 0) return (long double)(room - used) / m.xppm;
    return 0;
}

// Finds the step an automatic scale would choose for the given ends. It runs autoScale on the
// scale itself and then restores the three effective values, so callers keep their state.
long double cGraph::autoStep(bool vertical, long double a, long double b) {
    cGraphScale& s = vertical ? yAxes.scale : xAxes.scale;
    // An automatic scale already has its step from layoutTicks.
    if (s.flags & scaleAutomatic) return s.effStep;
    const long double keep[3] = {s.effFrom, s.effTo, s.effStep};
    const long double lo = double(std::min(a, b)), hi = double(std::max(a, b));
    s.autoScale(lo, hi, vertical ? yAxisLength(lo, hi) : xAxisLength(lo, hi), vertical ? 1 : 0, 0);
    const long double step = s.effStep;
    s.effFrom = keep[0], s.effTo = keep[1], s.effStep = keep[2];
    return step;
}

long double cGraph::yAutoStep(long double a, long double b) { return autoStep(true, a, b); }
long double cGraph::xAutoStep(long double a, long double b) { return autoStep(false, a, b); }

int32_t cGraph::maxYLabelWidth(const cGraphLabel& label) {
    if (!owner_) return 0;
    const cGraphScale& s = yAxes.scale;
    long double start = s.from;
    const long double step = double(s.step);
    // A manual scale begins at the first multiple of the step: from = 1.5 with step 1 begins at 2.
    // If the step is not smaller than the range, it begins at from.
    if (!(s.flags & scaleAutomatic) && step > 0 && step < s.to - s.from) start = std::ceil(s.from / step) * step;
    // Repeated addition can leave a tiny remainder where 0 is meant, which would print as a long
    // number. Anything closer to 0 than a millionth of the step is measured as 0, except in format
    // 1.
    const long double near = 1e-6L * step;
    int32_t widest = 0;
    char buf[128];
    // A bound on the labels measured guards against a step too fine for the range.
    int guard = 0;
    for (long double v = start; v <= s.to && guard < 100000; ++guard) {
        tickLabelText(buf, sizeof buf, label, s, label.format != 1 && std::fabs(v) < near ? 0 : v);
        widest = std::max(widest, measureNumberLabel(*owner_, frame.labelFont, buf));
        if (v == s.to) break;
        const long double next = v + step;
        // A step that is zero or too small to change v would loop on the spot. The walk then jumps
        // to the upper end, measures that label and stops.
        if (next > v) v = next;
        else if (v < s.to) v = s.to;
        else break;
    }
    return widest;
}

int32_t cGraph::xLabelWidth(const cGraphLabel& label, long double value) {
    if (!owner_) return 0;
    const int precision = std::min<int>(label.precision, 16);
    char buf[128];
    if (xAxes.scale.flags & scaleLogarithmic) {
        // On a logarithmic scale the value is an exponent: 3 with a factor of 1 is measured as
        // 1000. The limits keep the power from running away.
        const long double n = std::trunc(std::clamp(value, -307.0L, 309.0L));
        const long double w = label.factor * std::pow(10.0L, n);
        if (label.format == 1 || (label.format == 0 && 1e-5L < w && w < 100000.0L)) std::snprintf(buf, sizeof buf, "%.0Lf", w);
        else std::snprintf(buf, sizeof buf, "%LE", w);
    } else {
        formatLabel(buf, sizeof buf, label.format, precision, value * label.factor, false);
        // formatLabel prints zero in fixed form, but here format 2 measures it as an exponent
        // number, 0.00E+00 with precision 2.
        if (label.format == 2 && value * label.factor == 0) std::snprintf(buf, sizeof buf, "%.*LE", precision, 0.0L);
    }
    return measureNumberLabel(*owner_, frame.labelFont, buf);
}

// Keeps the later divisions from meeting an empty range. Equal manual ends are opened by a tenth
// of their size: 5 becomes 4.5 to 5.5 with step 0.5, and 0 becomes -1 to 1. A logarithmic 2
// becomes 2 to 3.
void cGraph::effectiveRange(const cGraphAxes& axes, long double& from, long double& to, long double& step) {
    const cGraphScale& s = axes.scale;
    if (s.flags & scaleAutomatic) {
        from = s.effFrom, to = s.effTo, step = s.effStep;
        return;
    }
    from = s.from, to = s.to, step = s.step;
    if (from != to) return;
    if (s.flags & scaleLogarithmic) {
        to = from + 1;
        step = 1;
        return;
    }
    const long double d = from == 0 ? 1.0L : 0.1L * std::fabs(from);
    from -= d;
    to += d;
    step = d;
}

namespace {
// Where an axis stands in data units of the other direction, and whether that is inside.
struct axisPlace {
    long double position;
    bool inside;
};
axisPlace placeAxis(const cGraphAxis& a, const cGraphScale& own, long double start, long double end, bool atStart) {
    long double p = atStart ? start : end;
    if (shown(a) && placedAtValue(a)) {
        // Tests the axis's own scale: an automatic one without data gives the axis no usable
        // value, so it stands at 0.
        const bool valid = !(own.flags & scaleAutomatic) || (own.flags & scaleRangeValid);
        // In a range of 0 to 10, a left axis at 3 stands at 3 and is inside, while one at -2 is
        // drawn to 0 and counts as lying on the edge.
        p = valid ? std::clamp(a.at, std::min(start, end), std::max(start, end)) : 0;
    }
    return {p, atStart ? p > start : p < end};
}

// The factor (pixels per data unit) for a placement with an axis inside, limited so that the
// span between the two axes fits the room the margins leave.
long double insideFactor(int64_t size, int64_t a, int64_t b, long double range, long double span, int64_t d) {
    const int64_t w = size - a - b;
    // The first limit spreads the range over the pixels between the margins: 500 wide with margins
    // of 20 and a range of 10 gives 46.
    long double factor = w > 0 && range > 0 ? w / range : 0;
    // The second limit fits the part between the axes into the room d: 340 pixels for a span of 8
    // give 42.5, which then replaces the 46. When d is negative a result remains only if the axes
    // have changed sides, making both numbers negative.
    if (d > 0 && span > 0) factor = std::min(factor, d / span);
    else if (d == 0 && span > 0) factor = 0;
    else if (d < 0) factor = span < 0 ? std::min(factor, d / span) : 0;
    return factor > 0 ? factor : 0;
}
}  // namespace

// The last step, after the titles and both tick layouts. Margins come from ticks and labels, the
// plot from the margins, and then the factors, axis lines and inside legend from the plot.
void cGraph::layoutPlot() {
    const graphMetrics m(owner_, frame);
    cGraphScale &ys = yAxes.scale, &xs = xAxes.scale;
    // The result goes back into the scale's own from, to and step, which the measuring functions
    // below read.
    effectiveRange(yAxes, ys.from, ys.to, ys.step);
    effectiveRange(xAxes, xs.from, xs.to, xs.step);
    cGraphAxis &left = yAxes.first, &right = yAxes.second, &bottom = xAxes.first, &top = xAxes.second;
    // On a logarithmic scale an axis's position is the decade of its typed value.
    auto logAt = [](cGraphAxis& a) {
        if (!placedAtValue(a)) return;
        // The value is read from its text again because the line below replaces it with its
        // logarithm. Without this a second layout would take the logarithm twice; 100 must give 2
        // every time. A value that is not positive goes far below the range and is later clamped
        // to its lower end.
        a.readAt();
        a.at = a.at > 0 ? std::log10(a.at) : -1e309L;
    };
    // The Y axes stand at X values, so the X scale decides about left and right, and the Y scale
    // about bottom and top.
    if (xs.flags & scaleLogarithmic) logAt(left), logAt(right);
    if (ys.flags & scaleLogarithmic) logAt(bottom), logAt(top);

    const axisPlace pl = placeAxis(left, ys, xs.from, xs.to, true), pr = placeAxis(right, ys, xs.from, xs.to, false);
    const axisPlace pb = placeAxis(bottom, xs, ys.from, ys.to, true), pt = placeAxis(top, xs, ys.from, ys.to, false);

    int32_t half = 0;
    auto sideMargin = [&](const cGraphAxis& a) -> int64_t {
        if (!shown(a)) return 0;
        int64_t n = pixels(tickReach(frame, a), m.xppm);
        if (labelsShown(a)) {
            n += maxYLabelWidth(a.label) + m.mmX;
            half = m.labelHeight / 2;
        }
        return n;
    };
    // sideMargin also sets half when Y labels are shown, so both sides must be done before
    // endMargin reads it.
    const int64_t leftOwn = sideMargin(left), rightOwn = sideMargin(right);
    int64_t leftM = leftOwn, rightM = rightOwn;
    int32_t firstHalf = 0, lastHalf = 0;
    auto endMargin = [&](const cGraphAxis& a, bool inside, int32_t& gap) -> int64_t {
        gap = m.mmY;
        // At the edge of the plot, X labels keep clear of the lowest or highest Y label, which
        // reaches half its height past the end.
        if (!inside && half > gap) gap = half;
        if (!shown(a)) return 0;
        int64_t n = pixels(tickReach(frame, a), m.yppm);
        if (labelsShown(a)) {
            n += gap + m.labelHeight;
            lastHalf = std::max(lastHalf, xLabelWidth(a.label, xs.to) / 2);
            firstHalf = std::max(firstHalf, xLabelWidth(a.label, xs.from) / 2);
        }
        return n;
    };
    int32_t gapB = 0, gapT = 0;
    const int64_t bottomOwn = endMargin(bottom, pb.inside, gapB), topOwn = endMargin(top, pt.inside, gapT);
    // The half widths are known only after both endMargin calls. leftOwn stays apart, as it is
    // compared with the place of an inside axis later.
    leftM = std::max<int64_t>(leftM, firstHalf);
    rightM = std::max<int64_t>(rightM, lastHalf);
    const int64_t bottomM = std::max<int64_t>(bottomOwn, half), topM = std::max<int64_t>(topOwn, half);

    const zRect& area = layout[layoutAxesRect];
    const int64_t areaW = int64_t(area.right) - area.left, areaH = int64_t(area.bottom) - area.top;
    // Horizontal placement.
    const long double xRange = xs.to - xs.from;
    int32_t plotL, plotR;
    if (!pl.inside && !pr.inside) {
        plotL = addI32(area.left, leftM);
        // Margins wider than the area give a plot of width 0, not a reversed one.
        plotR = std::max(addI32(area.right, -rightM), plotL);
    } else {
        const long double factor = insideFactor(areaW, pl.inside ? firstHalf : leftM, pr.inside ? lastHalf : rightM,
                                                xRange, pr.position - pl.position, areaW - leftM - rightM);
        // A millionth of a pixel in data units, so that truncation does not lose a pixel to
        // rounding, as with 99.9999999.
        const long double eps = factor > 0 ? 1e-6L / factor : 0;
        if (!pl.inside) {
            plotL = addI32(area.left, leftM);
        } else {
            plotL = addI32(area.left, firstHalf);
            // The labels of an inside axis reach left of it and must still fit into the area. With
            // firstHalf 10 and the axis 30 pixels into the plot, t is 40; if the axis needs 55,
            // the plot moves right by 15.
            const int64_t t = firstHalf + truncI32((pl.position - xs.from + eps) * factor);
            if (t < leftOwn) plotL = addI32(plotL, leftOwn - t);
        }
        plotR = addI32(plotL, truncI32(factor * (xRange + eps)));
    }
    // Recomputed from the whole-pixel width so that both ends of the range fall exactly on the
    // plot's edges.
    xFactor = xRange > 0 ? (plotR - plotL) / xRange : 0;
    // Vertical placement.
    const long double yRange = ys.to - ys.from;
    // The same placement with Y growing upwards: it starts from the bottom edge and subtracts.
    int32_t plotB, plotT;
    if (!pb.inside && !pt.inside) {
        plotB = addI32(area.bottom, -bottomM);
        plotT = std::min(addI32(area.top, topM), plotB);
    } else {
        const long double factor = insideFactor(areaH, pb.inside ? half : bottomM, pt.inside ? half : topM, yRange,
                                                pt.position - pb.position, areaH - bottomM - topM);
        const long double eps = factor > 0 ? 1e-6L / factor : 0;
        if (!pb.inside) {
            plotB = addI32(area.bottom, -bottomM);
        } else {
            plotB = addI32(area.bottom, -half);
            const int64_t t = half + truncI32((pb.position - ys.from + eps) * factor);
            if (t < bottomOwn) plotB = addI32(plotB, -(bottomOwn - t));
        }
        plotT = addI32(plotB, -truncI32(factor * (yRange + eps)));
    }
    yFactor = yRange > 0 ? (plotB - plotT) / yRange : 0;
    layout[layoutPlotRect] = zRect{plotL, plotT, plotR, plotB};

    // Axis lines.
    const long double epsX = xFactor > 0 ? 1e-6L / xFactor : 0, epsY = yFactor > 0 ? 1e-6L / yFactor : 0;
    zRect& ax = layout[layoutAxisRect];
    // A hidden axis gets its line near the opposite edge. The legend code below then finds it far
    // from its own side and normally adds no gap there.
    ax.left = !shown(left) ? plotR - 1 : pl.inside ? addI32(plotL, truncI32(xFactor * (epsX + pl.position - xs.from))) : plotL;
    ax.right = !shown(right) ? plotL + 1 : pr.inside ? addI32(plotL, truncI32(xFactor * (epsX + pr.position - xs.from))) : plotR;
    ax.bottom = !shown(bottom) ? plotT + 1 : pb.inside ? addI32(plotB, -truncI32(yFactor * (pb.position - ys.from))) : plotB;
    ax.top = !shown(top) ? plotB - 1 : pt.inside ? addI32(plotB, -truncI32(yFactor * (epsY + pt.position - ys.from))) : plotT;

    // Inner edges of the tick labels.
    auto tickX = [&](const cGraphAxis& a) { return shown(a) ? pixels(tickReach(frame, a), m.xppm) : 0; };
    auto tickY = [&](const cGraphAxis& a) { return shown(a) ? pixels(tickReach(frame, a), m.yppm) : 0; };
    layout[layoutTickRect] = zRect{ax.left - tickX(left) - m.mmX + 1, ax.top - tickY(top) - gapT + 1,
                                   ax.right + tickX(right) + m.mmX - 1, ax.bottom + tickY(bottom) + gapB - 1};

    // A legend inside the plot.
    if ((legend.flags & legendShown) && legend.width > 0 && (legend.flags & legendInside)) {
        const int32_t pw = plotR - plotL, ph = plotB - plotT;
        const int32_t w = std::min(legend.width, pw - 2 * m.mmX), h = std::min(legend.height, ph - 2 * m.mmY);
        // The extra millimetre is kept only where an axis line lies closer than that to the plot's
        // edge.
        const int32_t minLeft = plotL + (ax.left - plotL < m.mmX ? m.mmX : 0);
        const int32_t maxLeft = plotR - w - (plotR - ax.right < m.mmX ? m.mmX : 0);
        const int32_t minTop = plotT + (ax.top - plotT < m.mmY ? m.mmY : 0);
        const int32_t maxTop = plotB - h - (plotB - ax.bottom < m.mmY ? m.mmY : 0);
        int32_t l = legend.xOffset + (legend.horzPos == 0 ? minLeft : legend.horzPos == 2 ? maxLeft : plotL + (pw - w) / 2);
        int32_t t = legend.yOffset + (legend.vertPos == 0 ? minTop : legend.vertPos == 2 ? maxTop : plotT + (ph - h) / 2);
        // The offset may not carry the legend out of the limits. If both cannot hold, the left one
        // wins, as does the top one below.
        l = std::max(std::min(l, maxLeft), minLeft);
        t = std::max(std::min(t, maxTop), minTop);
        layout[layoutLegendRect] = zRect{l, t, l + w, t + h};
    }
    // One pixel more to the right and below, so that points on plotR and plotB themselves are not
    // cut off.
    layout[layoutClipRect] = zRect{plotL, plotT, plotR + 1, plotB + 1};
}
