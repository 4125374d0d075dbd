// The image viewer's layout: image area, axis lines, room for ticks and tick numbers, title
// bands, frame, border and shadow, and the object's size from them.
#include <algorithm>
#include <cmath>

#include "objects/labelRenderer.h"
#include "viewers/cImage.h"

namespace {
// The factor 0.9999 keeps a product a hair above a whole number from rounding up by a full unit:
// 10.0005 gives 10, not 11. Zero, negative and NaN lengths give 0.
int32_t ceilUnits(double mm, double units) { return mm > 0 ? int32_t(std::ceil(mm * 0.9999 * units)) : 0; }

// Room outside the axis line that a side's outward ticks take.
int32_t tickRoom(const cGraphAxis& side, const cGraphFrame& frame, double units) {
    if (!(side.flags & axisShown)) return 0;
    // The longer of the shown outward ticks counts, plus the half of the axis line that lies
    // outside. A 2 mm major tick, a 1 mm minor tick and a 0.5 mm line need 2.25 mm, or 9 units at
    // 4 units per mm.
    double t = side.ticks & 0x02 ? frame.majorTickSize : 0;
    if ((side.ticks & 0x08) && frame.minorTickSize > t) t = frame.minorTickSize;
    t += 0.5 * frame.axisWidth;
    return ceilUnits(t, units);
}

int32_t clampOffset(long double v, int64_t lo, int64_t hi) {
    // std::clamp would hand a NaN through, and converting that to an integer is undefined.
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp<long double>(v, lo, hi));
}
}  // namespace

// Lays the image out twice when output scaling is on and the owner's view is scaled, otherwise
// once. Callers need the ranges from updateXScale and updateYScale beforehand, as updateScales
// arranges.
void cImage::layout(int32_t outputScaling) {
    if (!outputScaling || !owner_ || !owner_->scaledView()) {
        layoutAtScale(outputScaling);
        return;
    }
    // The object's size is the one its layout makes at the layout scale; the rectangles are the
    // current view's.
    double w = 0, h = 0;
    owner_->atLayoutScale([&] {
        layoutAtScale(outputScaling);
        w = width();
        h = height();
    });
    // This pass sets width and height again from the view's own rounding, so the sizes kept from
    // the first pass must be put back after it.
    layoutAtScale(outputScaling);
    setWidth(w);
    setHeight(h);
}

void cImage::layoutAtScale(int32_t outputScaling) {
    // Without an owner the units are 0; taking 1 instead keeps the divisions at the end valid.
    const double ux = unitsX() > 0 ? unitsX() : 1, uy = unitsY() > 0 ? unitsY() : 1;
    const int32_t mmX = int32_t(std::ceil(0.9999 * ux)), mmY = int32_t(std::ceil(0.9999 * uy));
    int64_t w = windowWidth, h = windowHeight;
    if (outputScaling && owner_ && owner_->layoutScale > 0 && owner_->vScale != owner_->layoutScale) {
        // Both sides follow the vertical scale ratio and round to the nearest unit: a width of 101
        // at a ratio of 1.5 is 151.5 and becomes 152.
        const double r = owner_->vScale / owner_->layoutScale;
        w = int64_t(std::floor(windowWidth * r + 0.5));
        h = int64_t(std::floor(windowHeight * r + 0.5));
    }
    // The plot starts at the origin, and the other rectangles grow outward from it into negative
    // coordinates until the shift near the end. A window without a size is laid out as 256 by 256.
    plotRect_ = windowWidth > 0 && windowHeight > 0 ? zRect{0, 0, int32_t(w), int32_t(h)} : zRect{0, 0, 256, 256};
    // Must follow the new plot rectangle: the axis line positions below are computed with these
    // factors.
    updateFactors();
    const zRect& p = plotRect_;

    const cGraphAxis& left = yAxes.first;
    const cGraphAxis& right = yAxes.second;
    const cGraphAxis& bottom = xAxes.first;
    const cGraphAxis& top = xAxes.second;
    // The position of an axis line in data units: at its edge, or at its "At" value.
    auto position = [](const cGraphAxis& a, const cGraphScale& crossing, long double edge, long double lo,
                       long double hi) {
        // An axis that is hidden or has no "At" value stays at its edge. Otherwise the value is
        // held within the range, whichever way lo and hi run, so the line cannot leave the plot.
        if (!(a.flags & axisShown) || !(a.flags & axisAtValue)) return edge;
        if ((crossing.flags & scaleAutomatic) && !(crossing.flags & scaleRangeValid)) return 0.0L;
        return std::clamp(a.at, std::min(lo, hi), std::max(lo, hi));
    };
    const long double posL = position(left, yAxes.scale, xFrom, xFrom, xTo);
    const long double posR = position(right, yAxes.scale, xTo, xFrom, xTo);
    const long double posB = position(bottom, xAxes.scale, yFrom, yFrom, yTo);
    const long double posT = position(top, xAxes.scale, yTo, yFrom, yTo);
    const bool leftInside = (left.flags & axisShown) && posL > xFrom;
    const bool rightInside = (right.flags & axisShown) && posR < xTo;
    const bool bottomInside = (bottom.flags & axisShown) && posB > yFrom;
    const bool topInside = (top.flags & axisShown) && posT < yTo;
    const int32_t tickL = tickRoom(left, frame, ux), tickR = tickRoom(right, frame, ux);
    const int32_t tickB = tickRoom(bottom, frame, uy), tickT = tickRoom(top, frame, uy);

    // Tick numbers: widths beside the left and right axes, a line of text under and over the
    // bottom and top ones, and half a number over each end of those.
    const int32_t points = frame.labelFont.pointSize;
    // A point is 25.4 / 72 mm. Ten points at 4 units per mm make 14.1, so a line of text takes 14
    // units.
    const int32_t fontH = points > 0 ? int32_t(std::floor(25.4 / 72 * uy * points + 0.5)) : 0;
    int32_t halfFont = 0;
    auto shows = [](const cGraphAxis& a) { return (a.flags & axisShown) && (a.label.flags & labelShown); };
    int32_t leftMargin = tickL, rightMargin = tickR;
    if (shows(left)) {
        leftMargin += mmX + verticalLabelWidth(left.label);
        // Numbers beside a vertical axis are centred on their ticks, so the ones at its ends stick
        // out by half a line. That half is needed as room above and below the plot.
        halfFont = fontH / 2;
    }
    if (shows(right)) {
        rightMargin += mmX + verticalLabelWidth(right.label);
        halfFont = fontH / 2;
    }
    // Tells which end of the X range lies on the left, because the two end numbers can differ in
    // width. The flip flag has the opposite sense for orientations above 1.
    const bool flipX = orientation <= 1 ? (flags & imageFlipH) != 0 : (flags & imageFlipH) == 0;
    int32_t overL = 0, overR = 0;
    // Returns the room needed below or above the plot, and as a side effect widens overL and overR
    // for the end numbers. With a tick of 9, text of 14, 4 units per mm and half a line of 7, the
    // gap becomes 7 and the room 30.
    auto horizontalSide = [&](const cGraphAxis& a, bool inside, int32_t tick, int32_t& gap) {
        gap = mmY;
        if (!shows(a)) return tick;
        if (!inside && mmY < halfFont) gap = halfFont;
        overL = std::max(overL, horizontalLabelWidth(a.label, flipX ? xTo : xFrom) / 2);
        overR = std::max(overR, horizontalLabelWidth(a.label, flipX ? xFrom : xTo) / 2);
        return tick + fontH + gap;
    };
    int32_t gapB = mmY, gapT = mmY;
    int32_t bottomMargin = horizontalSide(bottom, bottomInside, tickB, gapB);
    int32_t topMargin = horizontalSide(top, topInside, tickT, gapT);
    // Has to wait for both horizontal sides, since either may have raised overL and overR.
    leftMargin = std::max(leftMargin, overL);
    rightMargin = std::max(rightMargin, overR);
    bottomMargin = std::max(bottomMargin, halfFont);
    topMargin = std::max(topMargin, halfFont);

    // A millionth of a unit, expressed in data units. It keeps an offset such as 49.9999995 from
    // being cut to 49 when converted to an integer.
    const long double epsX = xFactor > 0 ? 1e-06L / xFactor : 0, epsY = yFactor > 0 ? 1e-06L / yFactor : 0;
    auto xOffset = [&](long double pos) {
        return clampOffset((pos - xFrom + epsX) * xFactor, int64_t(p.right) - INT32_MAX, INT32_MAX - int64_t(p.left));
    };
    auto yOffset = [&](long double pos, long double eps) {
        return clampOffset((pos - yFrom + eps) * yFactor, int64_t(p.top) - INT32_MAX, INT32_MAX - int64_t(p.bottom));
    };
    axisLineRect = p;
    // A hidden axis gets its line next to the opposite edge. The tests in drawGrid then find no
    // line on its own edge and do not shorten the grid there.
    axisLineRect.left = !(left.flags & axisShown) ? p.right - 1 : leftInside ? p.left + xOffset(posL) : p.left;
    axisLineRect.right = !(right.flags & axisShown) ? p.left + 1 : rightInside ? p.left + xOffset(posR) : p.right;
    axisLineRect.bottom =
        !(bottom.flags & axisShown) ? p.top + 1 : bottomInside ? p.bottom - yOffset(posB, 0) : p.bottom;
    axisLineRect.top = !(top.flags & axisShown) ? p.bottom - 1 : topInside ? p.bottom - yOffset(posT, epsY) : p.top;
    numberRect = {axisLineRect.left - tickL - mmX + 1, axisLineRect.top - tickT - gapT + 1,
                  axisLineRect.right + tickR + mmX - 1, axisLineRect.bottom + tickB + gapB - 1};

    // An axis inside the plot has its numbers there too, so that side needs room just for the
    // overhang of the crossing axes' numbers.
    labelRect = {p.left - (leftInside ? overL : leftMargin), p.top - (topInside ? halfFont : topMargin),
                 p.right + (rightInside ? overR : rightMargin), p.bottom + (bottomInside ? halfFont : bottomMargin)};
    const int32_t mm2X = int32_t(std::ceil(1.9998 * ux)), mm2Y = int32_t(std::ceil(1.9998 * uy));
    // Title bands: a title's text plus 2 mm, turned titles by their height.
    auto band = [&](uint8_t shown, const cString& text, int32_t angle, bool across, int32_t mm2) {
        if (!(titles.flags & shown) || text.length() == 0 || !owner_) return 0;
        zRect box{};
        measureRichLabel(*owner_, frame.titleFont, angle, text.c_str(), box);
        return (across ? box.right - box.left : box.bottom - box.top) + mm2;
    };
    const bool leftUp = titles.flags & titleLeftUpright, rightUp = titles.flags & titleRightUpright;
    titleRect = {labelRect.left - band(titleLeftShown, titles.left, leftUp ? 0 : 900, leftUp, mm2X),
                 labelRect.top - band(titleTopShown, titles.top, 0, false, mm2Y),
                 labelRect.right + band(titleRightShown, titles.right, rightUp ? 0 : 2700, rightUp, mm2X),
                 labelRect.bottom + band(titleBottomShown, titles.bottom, 0, false, mm2Y)};
    frameRect = {titleRect.left - mm2X, titleRect.top - mm2Y, titleRect.right + mm2X, titleRect.bottom + mm2Y};

    const double borderMm = frame.border == borderThin ? 0.25 : frame.border == borderMedium ? 1.0
                            : frame.border == borderThick                                    ? 2.0
                                                                                             : 0.0;
    borderWidth = int16_t(ceilUnits(borderMm, ux));
    shadowWidth = int16_t(frame.flags & frameShadow ? mmX : 0);
    // Moves everything so that the frame begins right after the border. With frameRect.left at -40
    // and a border of 2, dx is 42 and the plot's left edge lands on 42.
    const int32_t dx = borderWidth - frameRect.left, dy = borderWidth - frameRect.top;
    for (zRect* r : {&frameRect, &labelRect, &titleRect, &numberRect, &axisLineRect, &plotRect_}) *r = r->offset(dx, dy);
    cellRect = plotRect_;
    // Raised after the frame has been fixed, so this half millimetre does not enlarge the object.
    labelRect.top -= int32_t(std::ceil(0.49995 * uy));

    // The border counts on both sides and the shadow once: a frame of 200 with a border of 2 and a
    // shadow of 4 makes 208. The sum is taken in 64 bits so that extreme rectangles do not
    // overflow it.
    const int64_t fullW = int64_t(frameRect.width()) + 2 * borderWidth + shadowWidth;
    const int64_t fullH = int64_t(frameRect.height()) + 2 * borderWidth + shadowWidth;
    setWidth(fullW > 0 ? double(fullW) / ux : 0);
    setHeight(fullH > 0 && owner_ ? owner_->ceilToDevice(double(fullH) / uy) : fullH > 0 ? double(fullH) / uy : 0);
}
