// The image viewer: its trace (bound names, binding, Freeze Data, data ranges), construction
// and the small object operations.
#include <cmath>
#include <utility>

#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "platform/gdi/zDisplay.h"
#include "values/typeCodes.h"
#include "viewers/cImage.h"
#include "viewers/viewerRtf.h"

// Holds an image viewer's bound variables, live or frozen, and derives from them the ranges that
// scaling needs. While traceHoldsCopies is set, vars owns copies and live keeps the program's
// variables; otherwise bind points vars straight at the program's variables. Binding, freezing and
// deletion consult that flag first, because it decides who owns the pointers in vars. The viewer
// mirrors it in imageFreezeData, collects changes as pending bits for a refresh, and turns its
// size into printer and screen pixels.
cObjectKind imageViewerKind() {
    return {objectTypeImage, [](cDocInfo* owner) -> cObject* { return new cImage(owner, 0); },
            []() -> cObject* { return new cImage(); }, nullptr,
            [](cDocInfo* owner) -> cObject* { return new cImage(owner, 1); }};
}

bool imageVarUsable(const cVar* v) {
    // The order of the type codes matters here: a code below typeInteger is refused.
    return v && v->data && v->data->hasStorage() && v->type >= typeInteger;
}

bool imageVarUsableAsImage(const cVar* v) { return imageVarUsable(v) && v->rank == 2 && v->dims; }

// ---- trace ----

cImageTrace::~cImageTrace() { dropCopies(); }

// Deletes only under the flag, since without it the pointers in vars came from findVariable and
// are not the trace's own. The flag stays set and live is left alone.
void cImageTrace::dropCopies() {
    if (!holdsCopies()) return;
    for (cVar*& v : vars) {
        delete v;
        v = nullptr;
    }
}

// Forgets the pointers without deleting them, so copies still held need another owner before this
// call or they leak.
void cImageTrace::detach() {
    for (int32_t i = 0; i < imageVarCount; ++i) vars[i] = live[i] = nullptr;
    flags &= uint8_t(~traceHoldsCopies);
}

bool cImageTrace::usable(int32_t which) const {
    return which == imageData ? imageVarUsableAsImage(vars[which]) : imageVarUsable(vars[which]);
}

// Cuts a member path off the name for the variable lookup. A point before a colon belongs to the
// qualifier, so "a.b:c.d" gives "a.b:c", while "c.d" gives "c" and "a.b:c" stays whole.
void cImageTrace::setName(int32_t which, const cString& text) {
    names[which] = text;
    const std::string& s = text.str();
    size_t point = s.find('.');
    if (point != std::string::npos) {
        const size_t colon = s.find(':', point);
        if (colon != std::string::npos) point = s.find('.', colon + 1);
    }
    varNames[which] = point == std::string::npos ? text : text.subString(0, point);
}

void cImageTrace::bind(cExModule* module) {
    for (int32_t i = 0; i < imageVarCount; ++i) {
        // An empty name, a null module or a failed lookup unbinds the entry. In a frozen trace
        // only live changes, so the copies stay on show.
        cVar* found = module && varNames[i].length() ? module->findVariable(varNames[i].data(), false) : nullptr;
        (holdsCopies() ? live[i] : vars[i]) = found;
    }
}

void cImageTrace::clearChangedMarks() {
    for (cVar* v : vars)
        if (v) v->flags &= uint8_t(~varChangedView);
}

int32_t cImageTrace::refersTo(const char* function, const char* variable) const {
    if (!variable) return 1;
    for (const cString& n : varNames)
        if (cGraphTrace::nameRefersTo(n, function, variable)) return 1;
    return 0;
}

void cImageTrace::setFrozen(int32_t on) {
    if ((on != 0) == holdsCopies()) return;
    if (!on) {
        flags &= uint8_t(~traceHoldsCopies);
        for (int32_t i = 0; i < imageVarCount; ++i) dropFrozenCopy(vars[i], live[i]);
        return;
    }
    // The pointers shown before the freeze, kept so that a failure halfway can put them back.
    cVar* shown[imageVarCount];
    for (int32_t i = 0; i < imageVarCount; ++i) {
        shown[i] = vars[i];
        if (!takeFrozenCopy(vars[i], live[i], usable(i))) {
            // A failed copy leaves the viewer live, as it was.
            for (int32_t j = 0; j < i; ++j) {
                // Only entries before i hold new copies. The loop stops short of i and so relies
                // on takeFrozenCopy leaving vars[i] unchanged when it fails.
                delete vars[j];
                vars[j] = shown[j];
            }
            for (cVar*& l : live) l = nullptr;
            return;
        }
    }
    flags |= traceHoldsCopies;
}

void cImageTrace::swapLive() {
    flags ^= traceHoldsCopies;
    for (int32_t i = 0; i < imageVarCount; ++i)
        if (live[i]) std::swap(vars[i], live[i]);
}

// The names move along with the variables, otherwise the next bind would undo the exchange.
void cImageTrace::swapXY() {
    std::swap(vars[imageX], vars[imageY]);
    std::swap(live[imageX], live[imageY]);
    std::swap(names[imageX], names[imageY]);
    std::swap(varNames[imageX], varNames[imageY]);
}

void cImageTrace::axisRange(int32_t which, long double& lo, long double& hi, uint8_t orientation, double& mn,
                            double& mx) {
    const cVar* v = vars[which];
    if (imageVarUsable(v)) {
        if (v->rank <= 1) v->data->minMax(v->dims, &mn, &mx);
        // lo above hi marks a range that nothing has entered yet, so it is replaced instead of
        // widened.
        if (lo > hi) {
            lo = mn;
            hi = mx;
        } else {
            lo = std::min<long double>(lo, mn);
            hi = std::max<long double>(hi, mx);
        }
        return;
    }
    const cVar* image = vars[imageData];
    if (!imageVarUsableAsImage(image)) return;
    // Along the width the columns count, along the height the rows; a quarter turn swaps them.
    const bool columns = (which == imageX) == (orientation == 0 || orientation == 2);
    // With dims {480, 640}, the x axis spans 0 to 640 at orientation 0 and 0 to 480 at orientation
    // 1.
    const long double n = image->dims[columns ? 1 : 0];
    lo = std::min<long double>(lo, 0);
    hi = std::max<long double>(hi, n);
    mn = double(lo);
    mx = double(hi);
}

void cImageTrace::xRange(long double& lo, long double& hi, uint8_t orientation) {
    axisRange(imageX, lo, hi, orientation, xMin, xMax);
}

void cImageTrace::yRange(long double& lo, long double& hi, uint8_t orientation) {
    axisRange(imageY, lo, hi, orientation, yMin, yMax);
}

void cImageTrace::valueRange(long double& lo, long double& hi) {
    const cVar* v = vars[imageData];
    if (!imageVarUsableAsImage(v)) return;
    v->data->minMax(v->dims, &valueMin, &valueMax);
    if (lo > hi) {
        lo = valueMin;
        hi = valueMax;
    } else {
        lo = std::min<long double>(lo, valueMin);
        hi = std::max<long double>(hi, valueMax);
    }
}

// ---- image ----

cImage::cImage(cDocInfo* owner, int32_t setUp) : owner_(owner) {
    setDefaultAxes();
    if (setUp) reset();
}

cImage::cImage() { setDefaultAxes(); }

cImage::~cImage() = default;

void cImage::setDefaultAxes() {
    for (cGraphAxes* a : {&yAxes, &xAxes}) {
        a->flags = 0;
        a->scale = cGraphScale();
        for (cGraphAxis* side : {&a->first, &a->second}) *side = cGraphAxis();
    }
    colorScale = cGraphScale();
}

void cImage::reset() {
    flags = 0;
    orientation = 0;
    zoom = 1;
    updateZoomFactor();
    frame.titleFont.colorIndex = 0;
    frame.labelFont.colorIndex = 0;
    borderWidth = shadowWidth = 0;
    xFactor = yFactor = 0;
    yAxes.second.label.flags &= uint8_t(~labelShown);
    xAxes.second.label.flags &= uint8_t(~labelShown);
    display = owner_ ? owner_->currentDisplay : nullptr;
    drawState = 0;
    printWidth = printHeight = screenWidth = screenHeight = 0;
    windowWidth = windowHeight = 256;
    windowWidthF = windowHeightF = 256.0;
    updateScales(1);
    setHeightFixed(1);
    setWidthFixed(1);
}

void cImage::setFrozen(int32_t on) {
    trace.setFrozen(on);
    // Freezing fails when a copy cannot be made, so the flag follows the state the trace ended in,
    // not the request.
    if (trace.holdsCopies()) flags |= imageFreezeData;
    else flags &= uint8_t(~imageFreezeData);
}

// Bit i of pending stands for trace entry i, so the imagePending bits have to keep the order of
// the trace. An entry that is unbound or unusable counts as changed on each call.
void cImage::checkRefresh() {
    if (isFrozen()) return;
    for (int32_t i = 0; i < imageVarCount; ++i) {
        const cVar* v = trace.vars[i];
        if (!trace.usable(i) || (v->flags & varChangedView)) {
            pending |= uint8_t(1 << i);
            setFlag(objectNeedsRefresh, 1);
        }
    }
}

void cImage::bindVariables(cExModule* module) {
    trace.bind(module);
    if (pending & (imagePendingX | imagePendingY | imagePendingValues)) updateScales(1);
}

void cImage::colorsChanged() {
    updateScales(1);
    pending |= imagePendingX | imagePendingY | imagePendingValues;
    setFlag(objectNeedsRefresh, 1);
}

// Answers the size stored by computeExtent, which therefore has to run first; a display that is
// not a window gets the printer size.
int32_t cImage::pixelWidth(const zDisplay& d) { return d.kind() == zDisplay::kindWindow ? screenWidth : printWidth; }
int32_t cImage::pixelHeight(const zDisplay& d) {
    return d.kind() == zDisplay::kindWindow ? screenHeight : printHeight;
}

void cImage::computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent,
                           int32_t& screenW, int32_t& screenDescent) {
    const double w = width(), h = height();
    auto extent = [](double length, double units) {
        // The factor 0.9999 keeps a rounding excess from costing a pixel: a product of 100.000001
        // shrinks to about 99.99 and ceil gives 100, not 101.
        return length > 0 && units > 0 ? int32_t(std::ceil(length * 0.9999 * units)) : 0;
    };
    const double px = owner_ ? owner_->printerHScale : 0, py = owner_ ? owner_->printerVScale : 0;
    const double sx = owner_ ? owner_->hScale : 0, sy = owner_ ? owner_->vScale : 0;
    printWidth = extent(w, px);
    printHeight = extent(h, py);
    screenWidth = extent(w, sx);
    screenHeight = extent(h, sy);
    printerWidth = printWidth;
    printerAscent = printHeight;
    printerDescent = 0;
    screenW = screenWidth;
    screenDescent = 0;
}

// plotRect_ counts its right and bottom pixels as part of the plot; the caller gets a rectangle
// whose right and bottom lie one past them.
void cImage::plotRect(zRect& rect) {
    rect = plotRect_;
    rect.right += 1;
    rect.bottom += 1;
}

void cImage::markUsedFontsAndColors() {
    if (owner_) frame.markUsedFontsAndColors(owner_->fonts, owner_->colors);
}
void cImage::remapFonts(const cFontTable& from, const cFontTable& to) { frame.remapFonts(from, to); }
void cImage::remapColors(const cColorTable& from, const cColorTable& to) { frame.remapColors(from, to); }
