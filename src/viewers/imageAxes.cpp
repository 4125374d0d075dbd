// The decoration around an image's cells: the four titles, and each axis side with its line,
// major and minor ticks and tick numbers; and the widths of tick numbers the layout leaves
// room for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graph/graphPaint.h"
#include "objects/labelRenderer.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "viewers/cImage.h"
#include "viewers/imageAxes.h"

// Draws what surrounds an image's cells: the titles, and on each side an axis line with ticks and
// numbers. A side first goes through planSide, which paints the line and settles tick reach,
// thickness, minor offsets and font; a walk from the first tick then turns values into pixels with
// xAt or yAt. The walks use unreversed coordinates: fillSpan mirrors the rectangles, while a
// number has its position along the axis mirrored by the walk. The plot, axis line and number
// rectangles and the axis factors must be set beforehand. Measuring and drawing share
// imageTickText, so the room reserved follows the same formatting as the text drawn.
size_t formatAutoNumber(char* buffer, size_t size, long double value, int32_t precision) {
    const long double a = std::fabs(value);
    // %LG counts significant digits, so k adds the digits before the point and precision then
    // means decimals: 123.456 with precision 2 gets 5 digits and prints 123.46. From 100000 on k
    // is 1, which brings the exponent form: 1234567 prints as 1.23E+06.
    const int32_t k = a < 1 ? 0 : a < 10 ? 1 : a < 100 ? 2 : a < 1000 ? 3 : a < 10000 ? 4 : a < 100000 ? 5 : 1;
    const int n = std::snprintf(buffer, size, "%.*LG", precision + k, value);
    // snprintf returns the length the full text would need, so the result is limited to what the
    // buffer holds.
    return n < 0 ? 0 : std::min(size_t(n), size ? size - 1 : 0);
}

std::string imageTickText(const cGraphLabel& label, long double value, long double step, bool tick) {
    const int32_t p = std::min<int32_t>(label.precision, 16);
    // On a tick a value within a millionth of the step of zero is zero, and a scientific zero
    // is written in the fixed form.
    if (tick && label.format != 1 && std::fabs(value) < std::fabs(step) * 1e-6L) value = 0;
    // The factor comes after the zero test, which compares value and step in the same unit.
    value *= label.factor;
    char buffer[128];
    if (label.format == 0) formatAutoNumber(buffer, sizeof buffer, value, p);
    else if (label.format == 1 || (tick && value == 0)) std::snprintf(buffer, sizeof buffer, "%.*Lf", p, value);
    else std::snprintf(buffer, sizeof buffer, "%.*LE", p, value);
    return buffer;
}

// Pixel offsets of the n - 1 minor ticks within one major step, each rounded to the nearest pixel;
// the caller frees them with free. A step of 10 at factor 4.5 is 45 pixels, and n = 4 gives 11, 23
// and 34. Count stays 0 whenever null is returned, so loops over count need no null test.
int32_t* subTickOffsets(long double step, long double factor, int32_t n, int32_t& count) {
    count = 0;
    if (n <= 1 || step == 0) return nullptr;
    auto* offsets = static_cast<int32_t*>(std::calloc(size_t(n - 1), sizeof(int32_t)));
    if (!offsets) return nullptr;
    for (int32_t k = 1; k < n; ++k) offsets[k - 1] = clampToI32(std::trunc(k * step * factor / n + 0.5L));
    count = n - 1;
    return offsets;
}

cTickOffsets::~cTickOffsets() { std::free(offsets); }

void cTickOffsets::make(long double step, long double factor, int32_t n) {
    std::free(offsets);
    offsets = subTickOffsets(step, factor, n, count);
}

int32_t cImage::mmUnits(double mm, bool vertical) const {
    const double s = vertical ? unitsY() : unitsX();
    // A size of zero, a negative one or a NaN still gives one unit, so lines and ticks cannot
    // vanish.
    if (!(mm > 0)) return 1;
    return std::max(1, int32_t(std::ceil(0.9999 * s * mm)));
}

zColor cImage::tableColor(int32_t index) const {
    const cColorEntry& e = owner_->colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

int32_t cImage::xAt(long double t) const {
    // The added term amounts to a millionth of a pixel. It keeps a tick whose product comes out
    // just under a whole number, such as 99.99999999, from being floored to 99. xFactor must not
    // be zero.
    return plotRect_.left + clampToI32(std::floor((t - xFrom + 1e-6L / xFactor) * xFactor));
}

int32_t cImage::yAt(long double t) const {
    // Values grow upwards while pixel rows grow downwards, hence the subtraction from the bottom.
    return plotRect_.bottom - clampToI32(std::floor((t - yFrom + 1e-6L / yFactor) * yFactor));
}

bool cImage::reversedX() const {
    const bool flip = flags & imageFlipH;
    // Orientations 2 and 3 already run the axis backwards, so there a set flip flag restores the
    // forward direction.
    return orientation <= 1 ? flip : !flip;
}

bool cImage::reversedY() const {
    const bool flip = flags & imageFlipV;
    return orientation == 0 || orientation == 3 ? flip : !flip;
}

// The first multiple of by at or above from: a range of 3 to 27 by 5 starts at 5. A range no wider
// than one step, such as 3 to 7 by 5, starts at from itself, as does one without a positive step.
long double cImage::firstTick(long double from, long double to, long double by) {
    if (!(to - from > by) || by <= 0) return from;
    return std::ceil(from / by) * by;
}

void cImage::fillSpan(zDisplay& d, zRect r) const {
    if (reversedX()) {
        const int32_t s = plotRect_.left + plotRect_.right;
        // Mirroring exchanges the two edges, so they swap places to keep left below right; the
        // size test below would drop the span otherwise.
        r = {s - r.right, r.top, s - r.left, r.bottom};
    }
    if (reversedY()) {
        const int32_t s = plotRect_.top + plotRect_.bottom;
        r = {r.left, s - r.bottom, r.right, s - r.top};
    }
    if (r.right > r.left && r.bottom > r.top) d.rectangle(r);
}

// ---- widths the layout needs ----

int32_t cImage::verticalLabelWidth(const cGraphLabel& label) {
    if (!owner_) return 0;
    const long double step = yStep;
    long double v = yFrom;
    // A scale that is not automatic may begin between ticks, so measuring starts at the first
    // multiple of the step, as firstTick does for drawing.
    if (!(yAxes.scale.flags & scaleAutomatic) && step > 0 && yTo - yFrom > step) v = std::ceil(yFrom / step) * step;
    if (v > yTo) return 0;
    int32_t widest = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const std::string text = imageTickText(label, v, step, true);
        widest = std::max(widest, measureNumberLabel(*owner_, frame.labelFont, text.c_str()));
        if (v >= yTo || !(step > 0)) break;
        // The last value is clipped to yTo, so the end of the range is measured too: 0 to 1 by 0.3
        // measures 0, 0.3, 0.6, 0.9 and 1.
        const long double next = std::min(v + step, yTo);
        // A step too small to change v at this precision would repeat the same value until the
        // guard ran out.
        if (next <= v) break;
        v = next;
    }
    return widest;
}

int32_t cImage::horizontalLabelWidth(const cGraphLabel& label, long double value) {
    if (!owner_) return 0;
    // Step 0 with tick off measures the value as it stands, without snapping it to zero or writing
    // a scientific zero in fixed form.
    const std::string text = imageTickText(label, value, 0, false);
    return measureNumberLabel(*owner_, frame.labelFont, text.c_str());
}

// ---- titles ----

void cImage::drawImageTitles() {
    if (!display || !owner_) return;
    zDisplay& d = *display;
    const int32_t mode = d.setBkMode(zGdi::transparent);
    d.setTextColor(tableColor(frame.titleFont.colorIndex));
    const zRect& p = plotRect_;
    const zRect& t = titleRect;
    struct item {
        uint8_t shown;
        const cString* text;
        int32_t angle;
    };
    const bool leftUp = titles.flags & titleLeftUpright, rightUp = titles.flags & titleRightUpright;
    // Angles are in tenths of a degree: 900 reads upwards on the left, 2700 downwards on the
    // right.
    const item items[4] = {{titleLeftShown, &titles.left, leftUp ? 0 : 900},
                           {titleRightShown, &titles.right, rightUp ? 0 : 2700},
                           {titleBottomShown, &titles.bottom, 0},
                           {titleTopShown, &titles.top, 0}};
    for (int i = 0; i < 4; ++i) {
        const item& it = items[i];
        if (!(titles.flags & it.shown) || it.text->length() == 0) continue;
        zRect box{};
        measureRichLabel(*owner_, frame.titleFont, it.angle, it.text->c_str(), box);
        const int32_t w = box.right - box.left, h = box.bottom - box.top;
        int32_t x = 0, y = 0;
        switch (i) {
        case 0:
            if (leftUp) {
                x = t.left;
                y = p.top + (p.height() - h) / 2 + box.top;
            } else {
                x = t.left - box.top;
                // Text turned by 900 starts at the bottom and runs up, so its length w is centred
                // along the plot's height: with a height of 200 and a w of 80 it starts 60 above
                // the bottom.
                y = p.bottom - (p.height() - w) / 2;
            }
            break;
        case 1:
            if (rightUp) {
                x = t.right - w;
                y = p.top + (p.height() - h) / 2 + box.top;
            } else {
                x = t.right + box.top;
                // Turned by 2700 the text runs down, so the same margin is measured from the top.
                y = p.top + (p.height() - w) / 2;
            }
            break;
        case 2:
            x = p.left + (p.width() - w) / 2;
            y = t.bottom - box.bottom;
            break;
        default:
            x = p.left + (p.width() - w) / 2;
            y = t.top - box.top;
            break;
        }
        drawRichLabel(*owner_, d, frame.titleFont, it.angle, it.text->c_str(), x, y);
    }
    d.setBkMode(mode);
}

// ---- axes ----

void cImage::drawImageAxes() {
    drawYAxis(0);
    drawYAxis(1);
    drawXAxis(0);
    drawXAxis(1);
}

// The number font of one side, selected into the display for the side's walk.
struct imageNumberFont {
    std::unique_ptr<zFont> font;
    zDisplay* d = nullptr;
    int32_t height = 0;
    int32_t mode = 0;
    imageNumberFont(const cDocInfo& doc, zDisplay& display, const cGraphFontSpec& spec, zColor color) {
        font.reset(doc.createFont(spec, 0, false));
        // d stays null when no font could be made, and the destructor then has nothing to pop or
        // restore.
        if (!font) return;
        d = &display;
        display.setTextColor(color);
        mode = display.setBkMode(zGdi::transparent);
        display.pushFont(font.get());
        zTextMetrics tm;
        if (display.getTextMetrics(tm)) height = tm.height;
    }
    ~imageNumberFont() {
        if (!d) return;
        d->popFont();
        d->setBkMode(mode);
    }
    // A copy would pop the font and restore the background mode a second time.
    imageNumberFont(const imageNumberFont&) = delete;
    imageNumberFont& operator=(const imageNumberFont&) = delete;
};

void cImage::drawYTickNumber(long double value, int32_t y, int32_t side, const cGraphLabel& label) {
    const std::string text = imageTickText(label, value, yStep, true);
    if (side == 0) drawNumberLabel(*owner_, *display, frame.labelFont, numberRect.left, y, 1, text.c_str());
    else drawNumberLabel(*owner_, *display, frame.labelFont, numberRect.right + 1, y, 0, text.c_str());
}

void cImage::drawXTickNumber(long double value, int32_t x, int32_t y, const cGraphLabel& label) {
    const std::string text = imageTickText(label, value, xStep, true);
    drawNumberLabel(*owner_, *display, frame.labelFont, x, y, 2, text.c_str());
}

// What one axis side draws with: its line, the reach of its major and minor ticks across the
// axis, their thickness along it, the minor-tick offsets and the number font.
struct cImage::sidePlan {
    int32_t lw = 1, at = 0;              // line width and where the line starts across the axis
    int32_t majorLo = 0, majorHi = 0;    // major tick ends across the axis
    int32_t minorLo = 0, minorHi = 0;
    int32_t tw = 1, mw = 1;              // major and minor tick thickness along the axis
    bool major = false;
    cTickOffsets minor;
    std::unique_ptr<imageNumberFont> font;
};

// Paints the axis line at once and fills plan for the tick walk. False ends the side: before the
// line if the axis is hidden or there is no display or owner, after it if the scale has no
// positive factor.
bool cImage::planSide(bool vertical, int32_t side, const cGraphAxis& axis, sidePlan& plan) {
    // vertical: a left (0) or right (1) side, else a top (0) or bottom (1) side. Across a
    // vertical axis is x; outward is left or up for side 0, right or down for side 1.
    if (!(axis.flags & axisShown) || !display || !owner_) return false;
    zDisplay& d = *display;
    const zRect& p = plotRect_;
    const zRect& a = axisLineRect;
    // The line's thickness lies across the axis, so a vertical axis measures it in horizontal
    // units.
    plan.lw = mmUnits(frame.axisWidth, !vertical);
    // Centres the line on the rectangle's edge: a width of 1 or 2 starts on the edge, 3 or 4 one
    // pixel before it, 5 two before.
    plan.at = (vertical ? (side == 0 ? a.left : a.right) : (side == 0 ? a.top : a.bottom)) - (plan.lw - 1 - plan.lw / 2);
    if (vertical) fillSpan(d, {plan.at, p.top, plan.at + plan.lw, p.bottom + 1});
    else fillSpan(d, {p.left, plan.at, p.right + 1, plan.at + plan.lw});
    const long double factor = vertical ? yFactor : xFactor;
    if (!(factor > 0)) return false;
    // With at 50, lw 2, len 6 and side 0, an outward tick spans 44 to 50, an inward one 52 to 58,
    // and both together 44 to 58 across the line. With neither, lo is 52 and hi 50, an empty span
    // that fillSpan drops.
    auto ends = [&](bool out, bool in, int32_t len, int32_t& lo, int32_t& hi) {
        const bool towardsLo = side == 0 ? out : in, towardsHi = side == 0 ? in : out;
        lo = towardsLo ? plan.at - len : plan.at + plan.lw;
        hi = towardsHi ? plan.at + plan.lw + len : plan.at;
    };
    // Bits 1 and 2 of ticks ask for inward and outward major ticks, bits 4 and 8 for the same
    // minor ones.
    plan.major = axis.ticks & 0x03;
    plan.tw = mmUnits(frame.majorTickWidth, vertical);
    ends(axis.ticks & 0x02, axis.ticks & 0x01, mmUnits(frame.majorTickSize, !vertical), plan.majorLo, plan.majorHi);
    plan.mw = mmUnits(frame.minorTickWidth, vertical);
    ends(axis.ticks & 0x08, axis.ticks & 0x04, mmUnits(frame.minorTickSize, !vertical), plan.minorLo, plan.minorHi);
    const cGraphAxes& axes = vertical ? yAxes : xAxes;
    if ((axis.ticks & 0x0C) && axes.scale.subDivisions > 1)
        plan.minor.make(vertical ? yStep : xStep, factor, axes.scale.subDivisions);
    // True when this side's numbers lie inside the plot. With a nonzero drawState only such
    // numbers are drawn.
    const bool overPlot = vertical ? (side == 0 ? numberRect.left >= p.left : numberRect.right <= p.right)
                                   : (side == 0 ? numberRect.top >= p.top : numberRect.bottom <= p.bottom);
    if ((axis.label.flags & labelShown) &&
        (!(axes.scale.flags & scaleAutomatic) || (axes.scale.flags & scaleRangeValid)) && (drawState == 0 || overPlot)) {
        // Colour index 0 in the label font stands for the axis colour.
        const int16_t c = frame.labelFont.colorIndex ? frame.labelFont.colorIndex : frame.axisColor;
        plan.font = std::make_unique<imageNumberFont>(*owner_, d, frame.labelFont, tableColor(c));
        // A null font tells the walks to leave out the numbers while still drawing the ticks.
        if (!plan.font->font) plan.font.reset();
    }
    return true;
}

void cImage::drawYAxis(int32_t side) {
    const cGraphAxis& axis = side == 0 ? yAxes.first : yAxes.second;
    if (!display) return;
    zDisplay& d = *display;
    const zColor ink = tableColor(frame.axisColor);
    // Pen and brush have to be in place before planSide, which already paints the axis line with
    // them.
    pushedPen pen(d, zGdi::psSolid, 0, ink);
    pushedBrush brush(d, ink);
    sidePlan plan;
    if (!planSide(true, side, axis, plan)) return;
    const zRect& p = plotRect_;
    const zRect& a = axisLineRect;
    const cGraphLabel& label = axis.label;
    // Half the font height serves twice: it centres a number on its tick, and it is the distance
    // from a corner within which a number may be skipped.
    const int32_t h = plan.font ? plan.font->height / 2 : 0;
    const int32_t tw = plan.tw, mw = plan.mw;
    const cTickOffsets& minor = plan.minor;
    const long double t0 = firstTick(yFrom, yTo, yStep);
    long double t = t0;
    int32_t y = yAt(t);
    const int32_t topLimit = a.top == p.top ? p.top + 2 : p.top;
    // The walk draws minor ticks only above each major tick, so those between the plot's bottom
    // and the first major tick are drawn here.
    if (minor.count && p.bottom - y > 1)
        for (int32_t k = 0; k < minor.count; ++k) {
            const int32_t s = y + minor.offsets[k] - mw / 2;
            if (s < p.bottom - mw) fillSpan(d, {plan.minorLo, s, plan.minorHi, s + mw});
        }
    const bool bottomShown = xAxes.first.flags & axisShown, topShown = xAxes.second.flags & axisShown;
    int32_t previous = INT32_MIN;
    // Runs from the bottom up. One row beyond the top is accepted, so a last tick that rounds just
    // past the edge still gets its number.
    for (int guard = 0; guard < 1000000 && y >= p.top - 1; ++guard) {
        const int32_t da = std::abs(y - a.top), db = std::abs(y - a.bottom);
        if (plan.font) {
            const bool skip = ((label.flags & labelSkipFirst) && bottomShown && db < h) ||
                              ((label.flags & labelSkipSecond) && topShown && da < h);
            if (!skip) {
                // Numbers do not pass through fillSpan, so their position is mirrored here.
                const int32_t shownY = reversedY() ? p.top + p.bottom - y : y;
                drawYTickNumber(t, shownY - h, side, label);
            }
        }
        // A major tick within a pixel of either end of the axis rectangle is left out, as it would
        // fall on the edge there.
        if (plan.major && da > 1 && db > 1) fillSpan(d, {plan.majorLo, y - tw / 2, plan.majorHi, y - tw / 2 + tw});
        for (int32_t k = 0; k < minor.count; ++k) {
            // With mw 1 the extra 1 puts the span exactly on row y - offset.
            const int32_t c = y - minor.offsets[k] + mw / 2 + (mw == 1 ? 1 : 0);
            if (c >= topLimit) fillSpan(d, {plan.minorLo, c - mw, plan.minorHi, c});
        }
        // Also ends the walk when a step moves less than a pixel and two ticks share a row.
        if (y == p.top || y == previous) break;
        previous = y;
        if (yStep > 0) {
            t += yStep;
            y = yAt(t);
        } else {
            // Without a step the axis gets just two rounds, one at its start and one at yTo on the
            // top edge, where the test above stops it.
            t = yTo;
            y = p.top;
        }
    }
}

void cImage::drawXAxis(int32_t side) {
    // Side 0 is the top, side 1 the bottom; the records keep the bottom first.
    const cGraphAxis& axis = side == 0 ? xAxes.second : xAxes.first;
    if (!display) return;
    zDisplay& d = *display;
    const zColor ink = tableColor(frame.axisColor);
    pushedPen pen(d, zGdi::psSolid, 0, ink);
    pushedBrush brush(d, ink);
    sidePlan plan;
    if (!planSide(false, side, axis, plan)) return;
    const zRect& p = plotRect_;
    const zRect& a = axisLineRect;
    const cGraphLabel& label = axis.label;
    const int32_t fh = plan.font ? plan.font->height : 0;
    const int32_t tw = plan.tw, mw = plan.mw;
    const cTickOffsets& minor = plan.minor;
    const long double t0 = firstTick(xFrom, xTo, xStep);
    long double t = t0;
    int32_t x = xAt(t);
    const int32_t rightLimit = a.right == p.right ? p.right - 2 : p.right;
    // Minor ticks left of the first major tick, which the walk to the right would not reach.
    if (minor.count && x > p.left)
        for (int32_t k = 0; k < minor.count; ++k) {
            const int32_t e = x - minor.offsets[k] + mw / 2;
            if (e > p.left + mw) fillSpan(d, {e - mw, plan.minorLo, e, plan.minorHi});
        }
    const bool leftShown = yAxes.first.flags & axisShown, rightShown = yAxes.second.flags & axisShown;
    // Numbers hang from their top edge, so above the plot they start one font height higher.
    const int32_t numberY = side == 0 ? numberRect.top - fh : numberRect.bottom - 1;
    int32_t previous = INT32_MIN;
    for (int guard = 0; guard < 1000000 && x <= p.right + 1; ++guard) {
        const int32_t dl = std::abs(x - a.left), dr = std::abs(x - a.right);
        if (plan.font) {
            // Along x the skip distance is the whole font height, not half of it as on the
            // vertical sides.
            const bool skip = ((label.flags & labelSkipFirst) && leftShown && dl < fh) ||
                              ((label.flags & labelSkipSecond) && rightShown && dr < fh);
            if (!skip) drawXTickNumber(t, reversedX() ? p.left + p.right - x : x, numberY, label);
        }
        if (plan.major && dl > 1 && dr > 1) fillSpan(d, {x - tw / 2, plan.majorLo, x - tw / 2 + tw, plan.majorHi});
        for (int32_t k = 0; k < minor.count; ++k) {
            const int32_t s = x + minor.offsets[k] - mw / 2;
            if (s <= rightLimit) fillSpan(d, {s, plan.minorLo, s + mw, plan.minorHi});
        }
        // Stops at the right edge, or when a step is too small to move a pixel.
        if (x == p.right || x == previous) break;
        previous = x;
        if (xStep > 0) {
            t += xStep;
            x = xAt(t);
        } else {
            t = xTo;
            x = p.right;
        }
    }
}
