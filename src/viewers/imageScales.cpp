// The image viewer's scales, natural size, window fitting and zoom.
#include <algorithm>
#include <cmath>

#include "interp/cVar.h"
#include "viewers/cImage.h"

namespace {
// Just below the largest double, about 1.8e308, so a clamped value stays finite when converted
// from long double.
constexpr long double valueLimit = 1e308L;
// Zoom stays within what the dialog offers; windows within what a bitmap can hold.
constexpr int32_t zoomLimit = 99;

long double clampValue(long double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -valueLimit, valueLimit);
}

// Takes 64 bits so that a cell count times the zoom can be passed in before it is cut to the
// limit.
int32_t clampWindow(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, cImage::windowLimit)); }

// The zoom that brings a ratio of window to cells nearest: n for magnification, -n for reduction.
}  // namespace

// A ratio of 2.6 gives 3, and 0.3 gives -3 because 1 / 0.3 rounds to 3. Ratios a little under 1
// give -1, which has the same factor as 1. A ratio of 0 divides to infinity and ends at -99.
int32_t cImage::zoomForRatio(double r) {
    if (r == 1) return 1;
    const double z = r > 1 ? std::floor(r + 0.5) : -std::floor(1 / r + 0.5);
    return int32_t(std::clamp(z, double(-zoomLimit), double(zoomLimit)));
}

// Units per millimetre, or 0 without an owner, so callers must test before dividing.
double cImage::unitsX() const { return owner_ ? owner_->hScale : 0; }
double cImage::unitsY() const { return owner_ ? owner_->vScale : 0; }

// Sets the range and step that drawing uses for one axis. An automatic scale takes them from the
// data; a manual one uses its own numbers, repaired first and stored back.
void cImage::updateAxisScale(bool vertical) {
    cGraphScale& s = vertical ? yAxes.scale : xAxes.scale;
    // Low above high stands for an empty range; the automatic branch below recognises it by that
    // order.
    long double lo = 1, hi = -1, step = 1;
    if (vertical) trace.yRange(lo, hi, orientation);
    else trace.xRange(lo, hi, orientation);
    const bool automatic = s.flags & scaleAutomatic;
    if (!automatic) {
        lo = s.from;
        hi = s.to;
        step = s.step;
        if (hi < lo) {
            std::swap(lo, hi);
            s.from = lo;
            s.to = hi;
        }
        // Equal limits would make a range of no length, so it is opened by a tenth on each side: 5
        // becomes 4.5 to 5.5 with a step of 0.5. Zero becomes -1 to 1.
        if (lo == hi) {
            const long double d = lo == 0 ? 1 : 0.1L * std::fabs(lo);
            lo -= d;
            hi += d;
            step = d;
            s.from = lo;
            s.to = hi;
        }
        // The step is worked out after the limits are sorted and opened, so it suits the range
        // really shown.
        if (s.flags & scaleAutoStep) step = autoStep(vertical, lo, hi);
        s.step = step;
    } else {
        lo = clampValue(lo);
        hi = clampValue(hi);
        if (lo <= hi) {
            s.flags |= scaleRangeValid;
        } else {
            // Without a data range the axis becomes 0 to 0. updateFactors then yields a factor of
            // 0, and drawGrid returns early on it.
            s.flags &= uint8_t(~scaleRangeValid);
            lo = hi = 0;
        }
    }
    long double& from = vertical ? yFrom : xFrom;
    long double& to = vertical ? yTo : xTo;
    long double& by = vertical ? yStep : xStep;
    if (automatic) {
        // The window's length in millimetres, from which the automatic scaling picks its step; 0
        // when there is no window size or no owner.
        const double length = vertical ? (windowHeight > 0 && owner_ && unitsY() > 0
                                              ? owner_->ceilToDevice(windowHeight / unitsY())
                                              : 0)
                                       : (windowWidth > 0 && unitsX() > 0 ? windowWidth / unitsX() : 0);
        s.autoScale(lo, hi, length, vertical ? 1 : 0, vertical ? 0 : 1);
        // The range shown is exactly the data's; only the step comes from the automatic scaling.
        s.effFrom = lo;
        s.effTo = hi;
        from = s.from = lo;
        to = s.to = hi;
        by = s.step = s.effStep;
    } else {
        from = lo;
        to = hi;
        by = s.step;
    }
}

void cImage::updateXScale() { updateAxisScale(false); }
void cImage::updateYScale() { updateAxisScale(true); }

// Finds the step automatic scaling would choose for the given limits without changing the scale's
// effective range. An automatic scale simply returns the step it already has.
long double cImage::autoStep(bool vertical, long double from, long double to) {
    cGraphScale& s = vertical ? yAxes.scale : xAxes.scale;
    if (s.flags & scaleAutomatic) return s.effStep;
    if (vertical) {
        from = (long double)double(from);
        to = (long double)double(to);
    }
    if (to < from) std::swap(from, to);
    // autoScale leaves its result in the scale itself, so the three effective values are saved
    // here and put back once the step has been read.
    const long double savedFrom = s.effFrom, savedTo = s.effTo, savedStep = s.effStep;
    const double length = vertical ? (windowHeight > 0 && owner_ && unitsY() > 0
                                          ? owner_->ceilToDevice(windowHeight / unitsY())
                                          : 0)
                                   : (windowWidth > 0 && unitsX() > 0 ? windowWidth / unitsX() : 0);
    s.autoScale(from, to, length, vertical ? 1 : 0, vertical ? 0 : 1);
    const long double step = s.effStep;
    s.effFrom = savedFrom;
    s.effTo = savedTo;
    s.effStep = savedStep;
    return step;
}

long double cImage::xAutoStep(long double from, long double to) { return autoStep(false, from, to); }
long double cImage::yAutoStep(long double from, long double to) { return autoStep(true, from, to); }

// A manual colour range is just put in ascending order. An automatic one follows the data; without
// usable data from and to keep their last values, while the effective range becomes 0 and is
// marked invalid.
void cImage::updateValueRange() {
    cGraphScale& s = colorScale;
    if (!(s.flags & scaleAutomatic)) {
        if (s.from > s.to) std::swap(s.from, s.to);
        return;
    }
    const bool usable = trace.usable(imageData);
    if (usable) {
        long double lo = 1, hi = -1;
        trace.valueRange(lo, hi);
        lo = clampValue(lo);
        hi = clampValue(hi);
        s.from = s.effFrom = lo;
        s.to = s.effTo = hi;
    } else {
        s.effFrom = s.effTo = 0;
    }
    if (usable) s.flags |= scaleRangeValid;
    else s.flags &= uint8_t(~scaleRangeValid);
}

void cImage::updateScales(int32_t outputScaling) {
    // Both ranges must be current before the layout, which places axis lines and measures end
    // numbers from them.
    updateXScale();
    updateYScale();
    layout(outputScaling);
}

// Gives the cell counts as shown on screen. Without usable data it also clears the remembered
// size, so needsResize stays quiet until data with cells arrives.
void cImage::dataSize(int32_t& w, int32_t& h) {
    const cVar* v = trace.vars[imageData];
    if (!trace.usable(imageData)) {
        w = h = 0;
        lastDataWidth = lastDataHeight = 0;
        return;
    }
    // Orientations 0 and 2 take the width from the second dimension; the others swap the two.
    // Dimensions of 100 and 200 show as 200 wide by 100 high, or as 100 by 200.
    const bool upright = orientation == 0 || orientation == 2;
    w = int32_t(std::min<uint32_t>(v->dims[upright ? 1 : 0], INT32_MAX));
    h = int32_t(std::min<uint32_t>(v->dims[upright ? 0 : 1], INT32_MAX));
}

// The size at one unit per cell, for the range a manual scale shows. For 100 cells over 0 to 10, a
// scale from 2 to 4.5 gives 25 and one from 0 to 20 gives 200.
void cImage::naturalSize(int32_t& w, int32_t& h) {
    if (!trace.usable(imageData)) {
        w = h = 256;
        return;
    }
    dataSize(w, h);
    // Computed in 64 bits and long double: a narrow range over a huge span must not wrap.
    auto stretch = [](int32_t n, const cGraphScale& s, long double lo, long double hi) {
        const long double cells = std::ceil(n * std::fabs(s.to - s.from) / (hi - lo));
        return int32_t(std::clamp<long double>(std::isnan(cells) ? 0 : cells, 0, INT32_MAX));
    };
    if (!(xAxes.scale.flags & scaleAutomatic)) {
        long double lo = 1, hi = -1;
        trace.xRange(lo, hi, orientation);
        if (hi - lo > 0) w = stretch(w, xAxes.scale, lo, hi);
    }
    if (!(yAxes.scale.flags & scaleAutomatic)) {
        long double lo = 1, hi = -1;
        trace.yRange(lo, hi, orientation);
        if (hi - lo > 0) h = stretch(h, yAxes.scale, lo, hi);
    }
}

int32_t cImage::needsResize() {
    int32_t w = 0, h = 0;
    dataSize(w, h);
    return w != lastDataWidth || h != lastDataHeight;
}

// Fits zoom and window when the data's size has changed; otherwise the window stays and just the
// scales and layout are redone.
int32_t cImage::updateSize() {
    int32_t dw = 0, dh = 0;
    dataSize(dw, dh);
    if (dw != lastDataWidth || dh != lastDataHeight) {
        int32_t nw = 0, nh = 0;
        naturalSize(nw, nh);
        // The zoom starts from the height: a window 250 high over 100 rows gives 2.5, rounded to
        // 3. A window without a height aims for 256.
        const double r = nh <= 0 ? 1 : windowHeight > 0 ? double(windowHeight) / nh : 256.0 / nh;
        zoom = int16_t(zoomForRatio(r));
        updateZoomFactor();
        const double page = owner_ ? owner_->paperWidth - owner_->margins[0] - owner_->margins[2] : 0;
        if (zoom != 0) {
            const int64_t t = int64_t(std::floor(double(nw) * zoomFactor));
            const int64_t m = page > 0 ? int64_t(std::ceil(0.9999 * unitsX() * page)) : 0;
            if (t > m && nw > 0) {
                const double q = double(m) / nw;
                // Finds the largest zoom whose width fits the page, rounding towards smaller. With
                // 640 units of page, 300 cells give 2, and 1000 cells give -2, since 1 / 0.64 is
                // rounded up.
                int32_t zf = q > 1 ? int32_t(std::min(std::floor(q), double(zoomLimit))) : q == 1 ? 1
                             : q > 0 ? -int32_t(std::min(std::ceil(1 / q), double(zoomLimit)))
                                     : -zoomLimit;
                if (windowWidth > 0) {
                    const int32_t zw = zoomForRatio(double(windowWidth) / nw);
                    // The page's zoom wins if the old window was no wider than that. A wider old
                    // window keeps its own zoom, provided this is below the one found from the
                    // height.
                    if (zw <= zf) zoom = int16_t(zf);
                    else if (zw < zoom) zoom = int16_t(zw);
                }
                updateZoomFactor();
            }
        }
        if (zoom > 0) {
            windowWidth = clampWindow(int64_t(nw) * zoom);
            windowHeight = clampWindow(int64_t(nh) * zoom);
        } else if (zoom < 0) {
            // Integer division drops a partial cell: 100 cells at zoom -3 give 33. A zoom of 0
            // leaves the window unchanged.
            windowWidth = clampWindow(nw / -zoom);
            windowHeight = clampWindow(nh / -zoom);
        }
        // Recorded once the window is set, so that later calls with the same data keep a window
        // size changed in the meantime.
        lastDataWidth = dw;
        lastDataHeight = dh;
        windowWidthF = windowWidth;
        windowHeightF = windowHeight;
    }
    updateScales(1);
    return 1;
}

// Zoom 3 gives 3, -4 gives 0.25 and 0 gives 0. Call this after each change of zoom, since the
// factor is kept separately.
void cImage::updateZoomFactor() { zoomFactor = zoom > 0 ? zoom : zoom < 0 ? 1.0 / -zoom : 0; }

void cImage::updateFactors() {
    // Units per data unit: a plot 200 wide over 0 to 50 gives 4. An empty range gives 0 rather
    // than a division by zero, and users of the factors test for that.
    xFactor = xTo != xFrom ? (plotRect_.right - plotRect_.left) / (xTo - xFrom) : 0;
    yFactor = yTo != yFrom ? (plotRect_.bottom - plotRect_.top) / (yTo - yFrom) : 0;
}

void cImage::readNumbers() {
    yAxes.readNumbers();
    xAxes.readNumbers();
    colorScale.readNumbers();
}
