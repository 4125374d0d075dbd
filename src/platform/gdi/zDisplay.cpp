// The display's state and its mapping of every call to device pixels. Devices only rasterise;
// all the rules of coverage, stacks, saved states, mapping and clipping live here, so every
// display kind follows them alike.
#include "platform/gdi/zDisplay.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/font/zFontFace.h"
#include "platform/gdi/zDisplayDevice.h"

namespace {

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// round(v * num / den) with halves going up, as the mapping rounds.
int32_t scaleRound(int64_t v, int64_t num, int64_t den) {
    // floorDiv needs a positive divisor, so a negative extent hands its sign to the numerator; the
    // quotient is the same.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    // Adding den before dividing by twice den rounds to the nearest, halves upwards on both sides
    // of zero: 3 * 1 / 2 gives floor(8 / 4) = 2, and -3 * 1 / 2 gives floor(-4 / 4) = -1.
    return int32_t(floorDiv(2 * v * num + den, 2 * den));
}

// The object in force is the uppermost entry that is not null. Null entries stand for objects that
// could not be used, and the one beneath them stays in force.
template <class T> T* topOf(const std::vector<T*>& stack) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

}  // namespace

// What saveDC copies and restoreDC brings back. The copies share pens, brushes and fonts by
// pointer; only the clip is cloned. The device and the system clip live outside and are not saved.
struct zDisplay::State {
    std::vector<zPen*> pens;
    std::vector<zBrush*> brushes;
    std::vector<zFont*> fonts;
    zColor text = 0;
    zColor bk = 0xFFFFFF;
    int32_t bkMode = zGdi::opaque;
    int32_t rop2 = zGdi::r2CopyPen;
    uint32_t align = 0;
    int32_t stretch = zGdi::blackOnWhite;
    int32_t polyFill = zGdi::alternate;
    int32_t mapMode = zGdi::mmText;
    zPoint windowOrg, viewportOrg;
    zSize windowExt{1, 1}, viewportExt{1, 1};
    std::unique_ptr<zRegion> clip;  // device pixels; null: none
    zPoint current;

    State() = default;
    // Written out because a unique_ptr cannot be copied. A field added to State must be added here
    // as well, or a saved state would hold its default instead of its value.
    State(const State& o)
        : pens(o.pens), brushes(o.brushes), fonts(o.fonts), text(o.text), bk(o.bk), bkMode(o.bkMode), rop2(o.rop2),
          align(o.align), stretch(o.stretch), polyFill(o.polyFill), mapMode(o.mapMode), windowOrg(o.windowOrg),
          viewportOrg(o.viewportOrg), windowExt(o.windowExt), viewportExt(o.viewportExt),
          clip(o.clip ? std::make_unique<zRegion>(*o.clip) : nullptr), current(o.current) {}
};

zDisplay::zDisplay(int32_t kind, zDisplayDevice* device, const zDisplayCaps& caps)
    : kind_(kind), device_(device), caps_(caps) {
    resetState();
}

// Gives each stack a stock object as its bottom entry, which popFrom never removes, so the lookups
// always have something to fall back on. Saved states are dropped, while the system clip stays.
void zDisplay::resetState() {
    state_ = std::make_unique<State>();
    state_->pens.push_back(zPen::stockBlack());
    state_->brushes.push_back(zBrush::stockWhite());
    state_->fonts.push_back(zFont::stockDeviceDefault());
    saved_.clear();
    clipChanged();
}

zDisplay::~zDisplay() = default;

// The display only borrows the device. A new one is given the clip in force at once; with null,
// drawing calls do nothing.
void zDisplay::setDevice(zDisplayDevice* device) {
    device_ = device;
    clipChanged();
}

// ---- Caps.

int32_t zDisplay::getDeviceCaps(int32_t index) const {
    const int32_t w = caps_.width, h = caps_.height;
    switch (index) {
    case zGdi::logPixelsX: return caps_.dpiX;
    case zGdi::logPixelsY: return caps_.dpiY;
    case zGdi::horzRes: return w;
    case zGdi::vertRes: return h;
    // Millimetres in integer arithmetic, 25.4 per inch being written as 254 / 10: 960 pixels at 96
    // dpi give 960 * 254 / 960 = 254. A resolution of zero gives 0 instead of a division by zero.
    case zGdi::horzSize: return caps_.dpiX ? int32_t(int64_t(w) * 254 / (caps_.dpiX * 10)) : 0;
    case zGdi::vertSize: return caps_.dpiY ? int32_t(int64_t(h) * 254 / (caps_.dpiY * 10)) : 0;
    case zGdi::bitsPixel: return caps_.bitsPerPixel;
    case zGdi::planes: return 1;
    case zGdi::physicalWidth: return kind_ == kindPrinter ? caps_.physicalWidth : 0;
    case zGdi::physicalHeight: return kind_ == kindPrinter ? caps_.physicalHeight : 0;
    case zGdi::physicalOffsetX: return kind_ == kindPrinter ? caps_.offsetX : 0;
    case zGdi::physicalOffsetY: return kind_ == kindPrinter ? caps_.offsetY : 0;
    default: return 0;
    }
}

// Returns 1 with out filled. Another kind of display, a null out or a code not handled here gives
// 0 and leaves out untouched.
int32_t zDisplay::escape(int32_t code, zPoint* out) const {
    if (kind_ != kindPrinter || !out) return 0;
    if (code == zGdi::getPhysPageSize) {
        *out = {caps_.physicalWidth, caps_.physicalHeight};
        return 1;
    }
    if (code == zGdi::getPrintingOffset) {
        *out = {caps_.offsetX, caps_.offsetY};
        return 1;
    }
    return 0;
}

// ---- Saved states.

int32_t zDisplay::saveDC() {
    // The copy is stored and the current state stays in force. The depth returned is the positive
    // level that restoreDC takes to come back to this point.
    saved_.push_back(std::make_unique<State>(*state_));
    return int32_t(saved_.size());
}

bool zDisplay::restoreDC(int32_t level) {
    const int32_t depth = int32_t(saved_.size());
    // A negative level counts back from the newest: at depth 3, -1 gives 3 and -3 gives 1. Zero
    // would come out as depth + 1, which names no saved state.
    const int32_t target = level > 0 ? level : depth + level + 1;  // the saved level to return to
    if (level == 0 || target < 1 || target > depth) return false;
    // Moved out before the resize, which discards this entry and every level saved after it. A
    // level can therefore be restored only once.
    state_ = std::move(saved_[size_t(target - 1)]);
    saved_.resize(size_t(target - 1));
    // The restored state brings its own clip, so the cached region and the device's clip are out
    // of date.
    clipChanged();
    return true;
}

// ---- Object stacks.

namespace {
// An unusable object is pushed as null instead of being skipped, so the caller's matching pop
// removes this entry and not the one below it.
template <class T> void pushOn(std::vector<T*>& stack, T* object, bool usable) {
    stack.push_back(object && usable ? object : nullptr);
}
// The bottom entry stays and gives null. Null also comes back when the entry removed was a null
// one. The object is handed back undeleted.
template <class T> T* popFrom(std::vector<T*>& stack) {
    if (stack.size() <= 1) return nullptr;
    T* top = stack.back();
    stack.pop_back();
    return top;
}
// Overwrites the top entry even if that is null, but returns the object that was in force, which
// may lie further down. A null result means the new object was refused and nothing changed.
template <class T> T* selectOn(std::vector<T*>& stack, T* object, bool usable) {
    if (!object || !usable) return nullptr;
    T* previous = topOf(stack);
    stack.back() = object;
    return previous;
}
// The displaced top is deleted unless it is null, a stock object or the new object itself. It must
// therefore have been made with new, and nobody may go on using it.
template <class T> void replaceOn(std::vector<T*>& stack, T* object, bool usable) {
    if (!object || !usable) return;
    if (stack.size() <= 1) {  // the bottom entry is the stock object: never deleted
        stack.push_back(object);
        return;
    }
    T* top = stack.back();
    stack.back() = object;
    if (top && !top->isStock() && top != object) delete top;
}
}  // namespace

void zDisplay::pushPen(zPen* p) { pushOn(state_->pens, p, true); }
zPen* zDisplay::popPen() { return popFrom(state_->pens); }
zPen* zDisplay::selectPen(zPen* p) { return selectOn(state_->pens, p, true); }
void zDisplay::replacePen(zPen* p) { replaceOn(state_->pens, p, true); }
void zDisplay::pushBrush(zBrush* b) { pushOn(state_->brushes, b, true); }
zBrush* zDisplay::popBrush() { return popFrom(state_->brushes); }
zBrush* zDisplay::selectBrush(zBrush* b) { return selectOn(state_->brushes, b, true); }
void zDisplay::replaceBrush(zBrush* b) { replaceOn(state_->brushes, b, true); }
// An invalid font goes on the stack as a null entry, so popFont still balances; selectFont and
// replaceFont ignore such a font instead.
void zDisplay::pushFont(zFont* f) { pushOn(state_->fonts, f, f && f->isValid()); }
zFont* zDisplay::popFont() { return popFrom(state_->fonts); }
zFont* zDisplay::selectFont(zFont* f) { return selectOn(state_->fonts, f, f && f->isValid()); }
void zDisplay::replaceFont(zFont* f) { replaceOn(state_->fonts, f, f && f->isValid()); }
zPen* zDisplay::pen() const { return topOf(state_->pens); }
zBrush* zDisplay::brush() const { return topOf(state_->brushes); }
zFont* zDisplay::font() const { return topOf(state_->fonts); }

// ---- Attributes.

zColor zDisplay::setTextColor(zColor c) { return std::exchange(state_->text, c & 0xFFFFFF); }
zColor zDisplay::setBkColor(zColor c) { return std::exchange(state_->bk, c & 0xFFFFFF); }
// A mode outside the accepted set gives 0 and changes nothing; the setters for the raster
// operation, stretching and polygon filling work the same way.
int32_t zDisplay::setBkMode(int32_t mode) {
    if (mode != zGdi::transparent && mode != zGdi::opaque) return 0;
    return std::exchange(state_->bkMode, mode);
}
int32_t zDisplay::setROP2(int32_t rop2) {
    if (rop2 < 1 || rop2 > 16) return 0;
    return std::exchange(state_->rop2, rop2);
}
// Accepts any bits, since drawTextRun masks out the ones it acts on.
uint32_t zDisplay::setTextAlign(uint32_t align) { return std::exchange(state_->align, align); }
int32_t zDisplay::setStretchBltMode(int32_t mode) {
    if (mode < 1 || mode > 4) return 0;
    return std::exchange(state_->stretch, mode);
}
int32_t zDisplay::setPolyFillMode(int32_t mode) {
    if (mode != zGdi::alternate && mode != zGdi::winding) return 0;
    return std::exchange(state_->polyFill, mode);
}
zColor zDisplay::textColor() const { return state_->text; }
zColor zDisplay::bkColor() const { return state_->bk; }
int32_t zDisplay::bkMode() const { return state_->bkMode; }
int32_t zDisplay::rop2() const { return state_->rop2; }
uint32_t zDisplay::textAlign() const { return state_->align; }
int32_t zDisplay::stretchBltMode() const { return state_->stretch; }
int32_t zDisplay::polyFillMode() const { return state_->polyFill; }

// ---- Mapping.

int32_t zDisplay::setMapMode(int32_t mode) {
    if (mode != zGdi::mmText && mode != zGdi::mmAnisotropic) return 0;
    const int32_t old = state_->mapMode;
    state_->mapMode = mode;
    // In text mode one unit is one pixel, so the extents go back to 1 while the origins stay.
    // Switching to anisotropic mode keeps the extents until they are set.
    if (mode == zGdi::mmText) state_->windowExt = state_->viewportExt = {1, 1};
    return old;
}
zPoint zDisplay::setWindowOrg(int32_t x, int32_t y) { return std::exchange(state_->windowOrg, zPoint{x, y}); }
zPoint zDisplay::setViewportOrg(int32_t x, int32_t y) { return std::exchange(state_->viewportOrg, zPoint{x, y}); }
zSize zDisplay::setWindowExt(int32_t cx, int32_t cy) {
    const zSize old = state_->windowExt;
    // A zero extent is refused because each extent is a divisor, in the mapping or in its inverse.
    // In text mode the call changes nothing but still returns the extent in force.
    if (state_->mapMode == zGdi::mmAnisotropic && cx != 0 && cy != 0) state_->windowExt = {cx, cy};
    return old;
}
zSize zDisplay::setViewportExt(int32_t cx, int32_t cy) {
    const zSize old = state_->viewportExt;
    if (state_->mapMode == zGdi::mmAnisotropic && cx != 0 && cy != 0) state_->viewportExt = {cx, cy};
    return old;
}
int32_t zDisplay::mapMode() const { return state_->mapMode; }
zPoint zDisplay::windowOrg() const { return state_->windowOrg; }
zSize zDisplay::windowExt() const { return state_->windowExt; }
zPoint zDisplay::viewportOrg() const { return state_->viewportOrg; }
zSize zDisplay::viewportExt() const { return state_->viewportExt; }

// The window origin is taken off in 64 bits, the rest is scaled and the viewport origin added.
// With window origin 10, window extent 100, viewport extent 50 and viewport origin 5, x = 31 gives
// 21 * 50 / 100 = 10.5, rounded to 11, then 16.
int32_t zDisplay::mapX(int32_t x) const {
    const State& s = *state_;
    return scaleRound(int64_t(x) - s.windowOrg.x, s.viewportExt.width, s.windowExt.width) + s.viewportOrg.x;
}
int32_t zDisplay::mapY(int32_t y) const {
    const State& s = *state_;
    return scaleRound(int64_t(y) - s.windowOrg.y, s.viewportExt.height, s.windowExt.height) + s.viewportOrg.y;
}
// Lengths ignore the origins and lose their sign, so a mirrored mapping still gives a positive
// width. The result may differ from the distance between two mapped points: at half scale a width
// of 1 gives 1, while the points 1 and 2 both map to 1.
int32_t zDisplay::mapWidth(int32_t w) const {
    const int32_t v = scaleRound(w, state_->viewportExt.width, state_->windowExt.width);
    return v < 0 ? -v : v;
}
int32_t zDisplay::mapHeight(int32_t h) const {
    const int32_t v = scaleRound(h, state_->viewportExt.height, state_->windowExt.height);
    return v < 0 ? -v : v;
}
// The same scaling with the extents swapped. Rounding means that a round trip need not return the
// number it began with: at half scale 3 becomes 2 pixels, which come back as 4.
int32_t zDisplay::unmapWidth(int32_t w) const {
    const int32_t v = scaleRound(w, state_->windowExt.width, state_->viewportExt.width);
    return v < 0 ? -v : v;
}
int32_t zDisplay::unmapHeight(int32_t h) const {
    const int32_t v = scaleRound(h, state_->windowExt.height, state_->viewportExt.height);
    return v < 0 ? -v : v;
}

zPoint zDisplay::lpToDp(zPoint p) const { return {mapX(p.x), mapY(p.y)}; }
// Undoes mapX and mapY step by step in reverse: viewport origin off, extents swapped, window
// origin added.
zPoint zDisplay::dpToLp(zPoint p) const {
    const State& s = *state_;
    return {scaleRound(int64_t(p.x) - s.viewportOrg.x, s.windowExt.width, s.viewportExt.width) + s.windowOrg.x,
            scaleRound(int64_t(p.y) - s.viewportOrg.y, s.windowExt.height, s.viewportExt.height) + s.windowOrg.y};
}
// Extents of opposite sign swap the corners, so they are sorted again here. Callers that need to
// know about the swap, such as transfer, map the points themselves.
zRect zDisplay::lpToDp(const zRect& r) const {
    const zPoint a = lpToDp(zPoint{r.left, r.top}), b = lpToDp(zPoint{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
zRect zDisplay::dpToLp(const zRect& r) const {
    const zPoint a = dpToLp(zPoint{r.left, r.top}), b = dpToLp(zPoint{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// ---- Clipping.

void zDisplay::setSystemClip(const zRegion* region) {
    systemClip_.reset(region ? new zRegion(*region) : nullptr);
    clipChanged();
}

// Must run after every change to either clip or to the device. It drops the cached region and
// passes the new one on at once, so that the device never draws with an old clip.
void zDisplay::clipChanged() {
    clipCacheValid_ = false;
    if (device_) device_->setClip(effectiveClip());
}

// Worked out on first use after a change and then cached. Null means no restriction at all, which
// differs from an empty region, where nothing may be drawn. The pointer belongs to the cache, so
// do not keep it across a clip change.
const zRegion* zDisplay::effectiveClip() const {
    if (!clipCacheValid_) {
        const zRegion* user = state_->clip.get();
        const zRegion* sys = systemClip_.get();
        if (user && sys) {
            clipCache_ = std::make_unique<zRegion>();
            clipCache_->combine(*user, *sys, zGdi::rgnAnd);
        } else if (user || sys) {
            clipCache_ = std::make_unique<zRegion>(user ? *user : *sys);
        } else {
            clipCache_.reset();
        }
        clipCacheValid_ = true;
    }
    return clipCache_.get();
}

bool zDisplay::hasClip() const { return state_->clip != nullptr; }

zRect zDisplay::clipBox() const {
    const zRegion* clip = effectiveClip();
    zRect box = {0, 0, caps_.width, caps_.height};
    // Caps without a size fall back on the size the device reports.
    if (device_ && box.isEmpty()) {
        const zSize size = device_->size();
        box = {0, 0, size.width, size.height};
    }
    // A clip replaces the surface box and is not cut to it, so the result can reach beyond the
    // surface.
    if (clip) box = clip->bounds();
    return dpToLp(box);
}

namespace {
int32_t kindOf(const zRegion* r) { return r ? r->kind() : zGdi::simpleRegion; }
}  // namespace

// The region is taken in device pixels and copied, whereas the two methods below map a logical
// rectangle. Null removes only this clip; a system clip still counts in the kind returned.
int32_t zDisplay::selectClipRegion(const zRegion* region) {
    state_->clip.reset(region ? new zRegion(*region) : nullptr);
    clipChanged();
    return kindOf(effectiveClip());
}

int32_t zDisplay::intersectClipRect(const zRect& r) {
    const zRegion rect(lpToDp(r));
    if (state_->clip) {
        zRegion narrowed;
        narrowed.combine(*state_->clip, rect, zGdi::rgnAnd);
        *state_->clip = narrowed;
    } else {
        // With no clip so far the rectangle itself becomes the clip.
        state_->clip = std::make_unique<zRegion>(rect);
    }
    clipChanged();
    return kindOf(effectiveClip());
}

int32_t zDisplay::excludeClipRect(const zRect& r) {
    const zRegion rect(lpToDp(r));
    // Having no clip means the whole plane, but a difference needs a region to cut from, so a huge
    // rectangle serves. Halving the limits keeps its width within int32: 1073741823 + 1073741824 =
    // 2147483647.
    zRegion base = state_->clip ? *state_->clip : zRegion(zRect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
    zRegion cut;
    cut.combine(base, rect, zGdi::rgnDiff);
    state_->clip = std::make_unique<zRegion>(cut);
    clipChanged();
    return kindOf(effectiveClip());
}

// ---- Device state.

void zDisplay::deviceState(zDeviceState& out) const {
    const State& s = *state_;
    const zPen* p = pen();
    out.penStyle = p->style();
    // Thin pens all reach the device as width 0: logical widths up to 1 whatever the scale, and
    // wider ones that shrink to a single pixel, such as width 3 at one third scale.
    out.penWidth = p->width() <= 1 ? 0 : mapWidth(p->width());
    if (out.penWidth == 1) out.penWidth = 0;
    out.penColor = p->color();
    out.brush = brush();
    out.textColor = s.text;
    out.bkColor = s.bk;
    out.bkMode = s.bkMode;
    out.rop2 = s.rop2;
    out.polyFillMode = s.polyFill;
    out.stretchMode = s.stretch;
}

// ---- Lines and shapes.

zPoint zDisplay::moveTo(int32_t x, int32_t y) { return std::exchange(state_->current, zPoint{x, y}); }
zPoint zDisplay::currentPosition() const { return state_->current; }

void zDisplay::lineTo(int32_t x, int32_t y) {
    const zPoint from = state_->current;
    // The position advances before the device is tested, so it is tracked on a display without one
    // too.
    state_->current = {x, y};
    if (!device_) return;
    const zPoint pts[2] = {lpToDp(from), lpToDp(zPoint{x, y})};
    zDeviceState s;
    deviceState(s);
    device_->polyline(pts, 2, s);
}

// Unlike lineTo, this neither uses nor moves the current position.
void zDisplay::polyline(const zPoint* points, int32_t count) {
    if (!device_ || !points || count < 2) return;
    std::vector<zPoint> pts(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) pts[size_t(i)] = lpToDp(points[i]);
    zDeviceState s;
    deviceState(s);
    device_->polyline(pts.data(), count, s);
}

void zDisplay::polygon(const zPoint* points, int32_t count) {
    if (!device_ || !points || count < 2) return;
    std::vector<zPoint> pts(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) pts[size_t(i)] = lpToDp(points[i]);
    zDeviceState s;
    deviceState(s);
    device_->polygon(pts.data(), count, s);
}

void zDisplay::rectangle(const zRect& r) {
    if (!device_) return;
    const zRect d = lpToDp(r);
    // A rectangle that is not empty in logical units can still round to nothing in pixels, so the
    // test comes after the mapping.
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    device_->rectangle(d, s);
}

void zDisplay::ellipse(const zRect& r) {
    if (!device_) return;
    const zRect d = lpToDp(r);
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    device_->ellipse(d, s);
}

void zDisplay::fillRect(const zRect& r, const zBrush& b) {
    if (!device_) return;
    const zRect d = lpToDp(r);
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    // The brush replaces the selected one in this local copy only; the display's brush stack is
    // untouched.
    s.brush = &b;
    device_->patBlt(d, zGdi::patCopy, s);
}

void zDisplay::frameRect(const zRect& r, const zBrush& b) {
    if (!device_) return;
    const zRect d = lpToDp(r);
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    s.brush = &b;
    // Sides are one device pixel thick whatever the mapping. The vertical ones leave out the rows
    // the horizontal ones cover: in a frame from 0,0 to 10,6 they take rows 1 to 4.
    const zRect sides[4] = {{d.left, d.top, d.right, d.top + 1},
                            {d.left, d.bottom - 1, d.right, d.bottom},
                            {d.left, d.top + 1, d.left + 1, d.bottom - 1},
                            {d.right - 1, d.top + 1, d.right, d.bottom - 1}};
    for (const zRect& side : sides)
        if (!side.isEmpty()) device_->patBlt(side, zGdi::patCopy, s);
}

void zDisplay::invertRect(const zRect& r) {
    if (!device_) return;
    const zRect d = lpToDp(r);
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    device_->patBlt(d, zGdi::dstInvert, s);
}

void zDisplay::patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    if (!device_) return;
    // A negative width or height is allowed because lpToDp sorts the corners: at 1:1, x = 10 with
    // w = -4 covers 6 to 10.
    const zRect d = lpToDp(zRect{x, y, x + w, y + h});
    if (d.isEmpty()) return;
    zDeviceState s;
    deviceState(s);
    device_->patBlt(d, rop, s);
}

// The region is in device pixels, like the clip regions, and is not mapped.
void zDisplay::fillRegion(const zRegion& region, const zBrush& b) {
    if (!device_) return;
    zDeviceState s;
    deviceState(s);
    s.brush = &b;
    device_->fillRegion(region, s);
}

void zDisplay::invertRegion(const zRegion& region) {
    if (!device_) return;
    zDeviceState s;
    deviceState(s);
    // Relies on the region's rectangles not overlapping: a pixel in two of them would be inverted
    // twice and look unchanged.
    for (const zRect& r : region.rects()) device_->patBlt(r, zGdi::dstInvert, s);
}

namespace {
// The surface is tested first, so a missing clip still refuses points outside it.
bool insideClip(const zRegion* clip, zPoint p, zSize size) {
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return false;
    return !clip || clip->contains(p);
}
}  // namespace

zColor zDisplay::setPixel(int32_t x, int32_t y, zColor c) {
    if (!device_) return zGdi::invalidColor;
    const zPoint d = lpToDp(zPoint{x, y});
    if (!insideClip(effectiveClip(), d, device_->size())) return zGdi::invalidColor;
    device_->setPixel(d.x, d.y, c & 0xFFFFFF);
    // Reports what the device now holds, which may not be exactly the colour asked for.
    return device_->pixel(d.x, d.y);
}

zColor zDisplay::getPixel(int32_t x, int32_t y) {
    // Only window and bitmap displays can be read, the same two kinds that transfer accepts as a
    // source.
    if (!device_ || (kind_ != kindWindow && kind_ != kindBitmap)) return zGdi::invalidColor;
    const zPoint d = lpToDp(zPoint{x, y});
    if (!insideClip(effectiveClip(), d, device_->size())) return zGdi::invalidColor;
    return device_->pixel(d.x, d.y);
}

// ---- Block transfers.

bool zDisplay::bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                      uint32_t rop) {
    return transfer(x, y, w, h, source, sx, sy, w, h, rop);
}

bool zDisplay::stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh, uint32_t rop) {
    return transfer(x, y, w, h, source, sx, sy, sw, sh, rop);
}

bool zDisplay::transfer(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                        int32_t sw, int32_t sh, uint32_t rop) {
    // Without a device, metafile and printer displays report success although nothing is copied;
    // other kinds report failure.
    if (!device_) return kind_ == kindMetafile || kind_ == kindPrinter;
    zDeviceState s;
    deviceState(s);
    // Operations without a source need none.
    if (rop == zGdi::patCopy || rop == zGdi::patInvert || rop == zGdi::dstInvert || rop == zGdi::blackness ||
        rop == zGdi::whiteness) {
        const zRect d = lpToDp(zRect{x, y, x + w, y + h});
        if (!d.isEmpty()) device_->patBlt(d, rop, s);
        return true;
    }
    zDisplayDevice* src = source.device();
    if (!src || (source.kind() != kindWindow && source.kind() != kindBitmap)) return false;
    // Corners mapped one by one, so a mirrored mapping or a negative size mirrors the copy.
    const zPoint d0 = lpToDp(zPoint{x, y}), d1 = lpToDp(zPoint{x + w, y + h});
    const zPoint s0 = source.lpToDp(zPoint{sx, sy}), s1 = source.lpToDp(zPoint{sx + sw, sy + sh});
    const zRect dst{d0.x, d0.y, d1.x, d1.y};
    const zRect srcRect{s0.x, s0.y, s1.x, s1.y};
    // Equal sides are tested instead of isEmpty, because a mirrored rectangle has its left edge
    // beyond its right one and must still be copied. Having nothing to copy counts as success.
    if (dst.left == dst.right || dst.top == dst.bottom || srcRect.left == srcRect.right || srcRect.top == srcRect.bottom)
        return true;
    device_->blt(dst, *src, srcRect, rop, s);
    return true;
}

// ---- Text.

const zFontInstance* zDisplay::fontInstance() const {
    const zFont* f = font();
    if (!f || !f->face()) return nullptr;
    int32_t em;
    // Adding 36, half of 72, rounds to the nearest pixel: 300 dpi gives 3636 / 72 = 50.
    if (f->isDeviceDefault() && kind_ == kindPrinter) {
        // 12 points at the printer's resolution, whichever catalogue made the font and
        // whatever mapping is set: the stock font is realised in device pixels.
        em = (12 * caps_.dpiY + 36) / 72;
    } else {
        const int32_t h = f->height();
        // In GDI the sign of a height tells em size from cell height, and mapHeight drops it, so
        // it is put back: -12 at double scale is passed on as -24.
        em = f->emPixels(h < 0 ? -mapHeight(-h) : mapHeight(h));
    }
    return &f->face()->at(em);
}

zSize zDisplay::getTextExtent(const char* text, int32_t count) const {
    const zFontInstance* fi = fontInstance();
    if (!fi) return {};
    // As GDI does for synthesized faces, a run's extent carries the overhang once.
    const int32_t w = text && count > 0 ? fi->extent(text, count) + fi->metrics.overhang : 0;
    // Measured in pixels and converted last, so the width is rounded once and not per character.
    // Empty or null text still gets the line height.
    return {unmapWidth(w), unmapHeight(fi->metrics.height)};
}

bool zDisplay::getTextMetrics(zTextMetrics& out) const {
    const zFontInstance* fi = fontInstance();
    if (!fi) return false;
    // Only the copy is converted to logical units; the font instance keeps its pixel values.
    out = fi->metrics;
    const zFont* f = font();
    out.underlined = f->underline() ? 1 : 0;
    out.struckOut = f->strikeOut() ? 1 : 0;
    // Weight 0 means no preference, and is reported as the normal 400.
    out.weight = f->weight() ? f->weight() : 400;
    // Each length is rounded by itself, so sums may be off by one: with one pixel to half a unit,
    // ascent 11 and descent 3 become 6 and 2, but a height of 14 becomes 7.
    out.height = unmapHeight(out.height);
    out.ascent = unmapHeight(out.ascent);
    out.descent = unmapHeight(out.descent);
    out.internalLeading = unmapHeight(out.internalLeading);
    out.externalLeading = unmapHeight(out.externalLeading);
    out.aveCharWidth = unmapWidth(out.aveCharWidth);
    out.maxCharWidth = unmapWidth(out.maxCharWidth);
    out.digitizedAspectX = caps_.dpiX;
    out.digitizedAspectY = caps_.dpiY;
    return true;
}

bool zDisplay::getCharWidths(uint8_t first, uint8_t last, int32_t* widths) const {
    const zFontInstance* fi = fontInstance();
    if (!fi || !widths || last < first) return false;
    // The counter is an int because a uint8_t would wrap after 255 and the loop would never end.
    // The caller's array needs last - first + 1 entries.
    for (int b = first; b <= last; ++b) widths[b - first] = unmapWidth(fi->advance[b]);
    return true;
}

std::string zDisplay::getTextFace() const {
    const zFont* f = font();
    return f && f->face() ? f->face()->info().name : std::string();
}

bool zDisplay::textOut(int32_t x, int32_t y, const char* text, int32_t count) {
    return drawTextRun(x, y, 0, nullptr, text, count, nullptr);
}

bool zDisplay::extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text,
                          int32_t count, const int32_t* dx) {
    return drawTextRun(x, y, options, rect, text, count, dx);
}

// Finds where each character starts in device pixels, shifts the run for its alignment, moves the
// current position if asked, then paints background and text. Without a device all but the
// painting still happens.
bool zDisplay::drawTextRun(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text,
                           int32_t count, const int32_t* dx) {
    if (count < 0 || (count > 0 && !text)) return false;
    const zFontInstance* fi = fontInstance();
    if (!fi) return false;
    State& st = *state_;
    const bool updateCp = (st.align & zGdi::taUpdateCp) != 0;
    // With taUpdateCp the x and y passed in are ignored and the text starts at the current
    // position.
    const zPoint origin = updateCp ? st.current : zPoint{x, y};

    // Positions in logical units relative to the origin, then in device pixels.
    std::vector<int32_t> pos(static_cast<size_t>(count) + 1);
    int32_t logicalWidth = 0;
    if (dx) {
        for (int32_t i = 0; i < count; ++i) {
            pos[size_t(i)] = logicalWidth;
            logicalWidth += dx[i];
        }
        pos[size_t(count)] = logicalWidth;
    }
    const zPoint o = lpToDp(origin);
    // One entry more than there are characters: the last holds the end of the run, from which the
    // width and the background cell are taken.
    std::vector<int32_t> devX(static_cast<size_t>(count) + 1);
    int32_t width;
    if (dx) {
        // Each running total is mapped afresh, so rounding errors do not add up: at half scale
        // from origin 0, three steps of 1 end at round(1.5) = 2, where adding mapped steps would
        // give 3.
        for (int32_t i = 0; i <= count; ++i) devX[size_t(i)] = mapX(origin.x + pos[size_t(i)]) - o.x;
        width = devX[size_t(count)];
        logicalWidth = logicalWidth < 0 ? -logicalWidth : logicalWidth;
    } else {
        int32_t at = 0;
        for (int32_t i = 0; i < count; ++i) {
            devX[size_t(i)] = at;
            // The cast is needed because char may be signed, and bytes from 128 up would then
            // index before the table.
            at += fi->advance[uint8_t(text[i])];
        }
        devX[size_t(count)] = at;
        width = at;
        logicalWidth = unmapWidth(width);
    }
    int32_t shift = 0;
    switch (st.align & zGdi::taHorizontalMask) {
    case zGdi::taRight: shift = -width; break;
    case zGdi::taCenter: shift = -width / 2; break;
    default: break;
    }
    for (int32_t& v : devX) v += o.x + shift;
    // The device is given a baseline, so the other alignments are converted: with ascent 12,
    // descent 3 and y = 100, top alignment gives 112 and bottom alignment gives 97.
    int32_t baseline;
    switch (st.align & zGdi::taVerticalMask) {
    case zGdi::taBaseline: baseline = o.y; break;
    case zGdi::taBottom: baseline = o.y - fi->metrics.descent; break;
    default: baseline = o.y + fi->metrics.ascent; break;
    }
    // Moves in logical units so that the next call continues from here: left-aligned text advances
    // the position, right-aligned text takes it back, centred text leaves it.
    if (updateCp) {
        switch (st.align & zGdi::taHorizontalMask) {
        case zGdi::taRight: st.current.x -= logicalWidth; break;
        case zGdi::taCenter: break;
        default: st.current.x += logicalWidth; break;
        }
    }
    if (!device_) return true;

    zDeviceState s;
    deviceState(s);
    const zRect devRect = rect ? lpToDp(*rect) : zRect{};
    const bool clipped = (options & zGdi::etoClipped) && rect;
    if (clipped) {
        // Only the device's clip is narrowed. The state and the cached region stay as they are, so
        // the normal clip can be handed back afterwards.
        zRegion narrowed(devRect);
        if (const zRegion* c = effectiveClip()) narrowed.combine(*c, zRegion(devRect), zGdi::rgnAnd);
        device_->setClip(&narrowed);
    }
    // The option's rectangle takes the background colour whatever the mode; in opaque mode
    // the text's cell (extent x height) takes it as well.
    if ((options & zGdi::etoOpaque) && rect && !devRect.isEmpty()) {
        // Painted before the text, which it would otherwise cover, and with its own copy of the
        // state so that the text call keeps the selected brush.
        const zBrush background(st.bk);
        zDeviceState fill = s;
        fill.brush = &background;
        device_->patBlt(devRect, zGdi::patCopy, fill);
    }
    zRect cell;
    const zRect* opaque = nullptr;
    if (st.bkMode == zGdi::opaque && count > 0) {
        const int32_t top = baseline - fi->metrics.ascent;
        // Negative steps or a mirrored mapping can put the end of the run left of its start, so
        // the two are sorted.
        cell = {std::min(devX[0], devX[size_t(count)]), top, std::max(devX[0], devX[size_t(count)]),
                top + fi->metrics.height};
        opaque = &cell;
    }
    const zFont* f = font();
    device_->text(*fi, f->underline(), f->strikeOut(), o, baseline, text, devX.data(), count, opaque,
                  f->escapement(), s);
    // Without this, later drawing would stay confined to the rectangle.
    if (clipped) device_->setClip(effectiveClip());
    return true;
}
