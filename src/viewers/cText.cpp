// The number viewer: state, binding, Freeze Data, formatting, extent and drawing.
#include "viewers/cText.h"

#include <cmath>
#include <memory>

#include "graph/graphRecords.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "objects/cDrawInfo.h"
#include "objects/labelRenderer.h"
#include "objects/rendererText.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "values/typeCodes.h"
#include "viewers/viewerNumbers.h"
#include "viewers/viewerRtf.h"

namespace {
// Shows the value of one program variable inside a document's text, live or as a frozen copy. The
// room it takes comes from a gauge, a row of zeros as long as the chosen width, so the extent does
// not change with the value. Binding or a changed variable only sets the refresh mark; the next
// draw then calls format, which builds the text and tests it against the room computeExtent
// measured. boundVar_ is the variable shown, and while frozen it is the viewer's own copy, with
// liveVar_ holding the program's.
constexpr int32_t maxUsedWidth = 99;
// Room for the longest "%.*f" of a double.
constexpr size_t numberBufferSize = 512;

cString numberText(long double value, int32_t format, int32_t precision) {
    char b[numberBufferSize];
    const size_t n = formatViewerNumber(b, sizeof b, value, format, precision);
    return cString(b, n);
}
}  // namespace

// The two creators that take an owner differ in setUp: the last one runs reset for a viewer with
// default settings, the first does not.
cObjectKind numberViewerKind() {
    return {objectTypeNumber, [](cDocInfo* owner) -> cObject* { return new cText(owner, 0); },
            []() -> cObject* { return new cText(); }, nullptr,
            [](cDocInfo* owner) -> cObject* { return new cText(owner, 1); }};
}

cText::cText(cDocInfo* owner, int32_t setUp) : owner_(owner) {
    if (setUp) reset();
}

cText::cText() = default;

cText::~cText() { dropClone(); }

// A live variable belongs to the program, so only a frozen copy is deleted. The frozen flag is
// left as it is, and reset clears it afterwards.
void cText::dropClone() {
    if (isFrozen()) delete boundVar_;
    boundVar_ = nullptr;
    liveVar_ = nullptr;
}

void cText::reset() {
    // A viewer read anew lets go of a frozen copy it holds.
    dropClone();
    setWidthFixed(1);
    setHeightFixed(1);
    printerWidth = printerHeight = screenWidth = screenHeight = printerAscent = screenAscent = 0;
    setWidth(0);
    setHeight(0);
    // Must come after dropClone, which needs the frozen flag to know that the bound variable is
    // the viewer's to delete.
    viewerFlags = 0;
    formatMode = viewerFormatAuto;
    width = textDefaultWidth;
    precision = textDefaultPrecision;
    sign = 0;
    // Reads width, so it follows the default width set above; text then starts out as the row of
    // zeros.
    rebuildGauge();
    text = widthGauge;
    imagText.clear();
}

// Keeps the count between 0 and 99, so that the casts to size_t never see a negative number: -3
// gives 0 and 120 gives 99.
int32_t cText::usedWidth() const { return width < 0 ? 0 : width > maxUsedWidth ? maxUsedWidth : width; }

// A width of 5 gives "00000". It has to be rebuilt whenever width changes, because the measuring
// code passes usedWidth() as the length of this string.
void cText::rebuildGauge() { widthGauge = cString('0', size_t(usedWidth())); }

// Only single values are shown. An unbound name, a variable without storage or one with a rank
// above 0 leaves the gauge on view.
bool cText::showsValue() const {
    return boundVar_ && boundVar_->data && boundVar_->data->hasStorage() && boundVar_->rank == 0;
}

// Relies on the order of the type codes: numeric ones start at typeInteger, with strings and
// Booleans below.
bool cText::numericShown() const { return showsValue() && boundVar_->type >= typeInteger; }

cGraphFontSpec cText::fontSpec() const {
    cGraphFontSpec spec;
    if (!owner_) return spec;
    // The face the line engine chose for the text around the viewer, on the screen or the printer.
    spec.fontIndex = int16_t(owner_->lineFont);
    spec.pointSize = int8_t(owner_->requestedSize);
    // The document's style byte marks bold, italic and underline by clear bits.
    const int32_t s = owner_->lineStyle;
    if (!(s & 0x20)) spec.style |= fontSpecBold;
    if (!(s & 0x08)) spec.style |= fontSpecItalic;
    if (!(s & 0x02)) spec.style |= fontSpecUnderline;
    return spec;
}

// Starts from the gauge, which stays when there is nothing to show. Strings and Booleans return
// before the width test, so a long one is cut by the clipping in draw and not replaced by stars.
void cText::format() {
    text = widthGauge;
    imagText.clear();
    sign = 0;
    if (!showsValue() || boundVar_->type < typeString) return;
    const cData* d = boundVar_->data;
    if (boundVar_->type == typeString) {
        text = d->stringValue();
        return;
    }
    if (boundVar_->type == typeBool) {
        text = d->boolValue() ? "True" : "False";
        return;
    }
    long double re = d->realValue(), im = d->imagValue();
    // Any mode other than decimal and scientific counts as automatic. Only there does a zero
    // become a bare "0"; the other two modes format it with their precision.
    const bool automatic = formatMode != viewerFormatDecimal && formatMode != viewerFormatScientific;
    if (automatic && re == 0 && im == 0) {
        text = "0";
        return;
    }
    text.clear();
    // A zero real part is left out beside an imaginary one: 0 and 2 leave text empty and fill only
    // imagText. When both are zero, the real part is still written.
    if (re != 0 || im == 0) text = numberText(re, formatMode, precision);
    if (im != 0) {
        sign = complexSign(re, im);
        imagText = numberText(im, formatMode, precision);
    }
    if (!owner_) return;
    zDisplay* display = owner_->currentDisplay ? owner_->currentDisplay : owner_->measuringDisplay();
    if (!display) return;
    display->lock();
    const cGraphFontSpec spec = fontSpec();
    // Before the first computeExtent the stored width is 0, so the gauge is measured here instead.
    int32_t available = pixelWidth(*display);
    if (available == 0) available = measureTextRun(*owner_, spec, widthGauge.data(), usedWidth()).width;
    int32_t needed = text.length() ? measureNumberLabel(*owner_, spec, text.data()) : 0;
    // The room of " + " counts whenever there is an imaginary part, shown with a sign or not.
    if (imagText.length())
        needed += measureTextRun(*owner_, spec, " + ", 3).width + measureTextRun(*owner_, spec, "i", 1).width +
                  measureNumberLabel(*owner_, spec, imagText.data());
    display->unlock();
    // A number that does not fit is replaced whole, never cut: with width 5 and 46 pixels needed
    // where 40 are available, it becomes "*****". draw knows this case by the leading star.
    if (needed > available) {
        text = cString('*', size_t(usedWidth()));
        imagText.clear();
        sign = 0;
    }
}

void cText::setFrozen(int32_t on) {
    // Asking for the present state does nothing, so freezing twice does not replace the copy
    // already held.
    if ((on != 0) == isFrozen()) return;
    // A failed copy leaves the viewer live.
    if (on) {
        if (takeFrozenCopy(boundVar_, liveVar_, showsValue())) viewerFlags |= textFrozen;
    } else {
        viewerFlags &= uint8_t(~textFrozen);
        dropFrozenCopy(boundVar_, liveVar_);
    }
}

// Only sets the mark; the text is built at the next draw. A frozen viewer ignores changes in the
// program.
void cText::checkRefresh() {
    if (!isFrozen() && boundVar_ && (boundVar_->flags & varChangedView)) setFlag(objectNeedsRefresh, 1);
}

// The mark sits on the variable, which several viewers may show. Clear it only after all of them
// have run checkRefresh, or the later ones miss the change.
void cText::clearVariableMarks() {
    if (boundVar_) boundVar_->flags &= uint8_t(~varChangedView);
}

// While frozen only the live pointer moves, so the copy on view stays and no refresh is needed.
// Without a module or a name the pointer becomes null.
void cText::bindVariables(cExModule* module) {
    cVar* found = module && name.length() ? module->findVariable(name.data(), false) : nullptr;
    if (isFrozen()) {
        liveVar_ = found;
    } else {
        boundVar_ = found;
        setFlag(objectNeedsRefresh, 1);
    }
}

// A null variable matches every viewer.
int32_t cText::refersTo(const char* function, const char* variable) {
    return !variable || cGraphTrace::nameRefersTo(name, function, variable);
}

// Only windows use the screen figures; printers and metafiles both take the printer's.
int32_t cText::pixelWidth(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screenWidth : printerWidth;
}
int32_t cText::pixelHeight(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screenHeight : printerHeight;
}
int32_t cText::pixelAscent(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screenAscent : printerAscent;
}

// Measures the gauge and not the value, for printer and screen separately. Without an owner
// nothing is measured and the stored figures are handed back.
void cText::computeExtent(int32_t& printerW, int32_t& printerA, int32_t& printerDescent, int32_t& screenW,
                          int32_t& screenDescent) {
    if (owner_) {
        const cGraphFontSpec spec = fontSpec();
        // The printer's extent on the printer while one is set, else at its scale on the screen.
        const std::unique_ptr<zFont> pf(owner_->createFont(spec, 0, true));
        const rendererText printer(*owner_, owner_->printerDisplay);
        printerWidth = printer.extent(pf.get(), widthGauge.data(), usedWidth()).width;
        const zTextMetrics pm = printer.metrics(pf.get());
        printerHeight = pm.height;
        printerAscent = pm.ascent;
        const std::unique_ptr<zFont> sf(owner_->createFont(spec, 0, false));
        const rendererText screen(*owner_, nullptr);
        screenWidth = screen.extent(sf.get(), widthGauge.data(), usedWidth()).width;
        const zTextMetrics sm = screen.metrics(sf.get());
        screenHeight = sm.height;
        screenAscent = sm.ascent;
        // The size in millimetres is the one measured at the layout scale.
        const bool scaled = owner_->scaledView();
        owner_->atLayoutScale([&] {
            // In a scaled view the screen figures above belong to that scale, so the gauge is
            // measured again with a font created at the layout scale. Otherwise they are used
            // directly: 60 pixels at an hScale of 3 give a width of 20.
            int32_t w = screenWidth, h = screenHeight;
            if (scaled) {
                const std::unique_ptr<zFont> lf(owner_->createFont(spec, 0, false));
                w = screen.extent(lf.get(), widthGauge.data(), usedWidth()).width;
                h = screen.metrics(lf.get()).height;
            }
            setWidth(w > 0 && owner_->hScale > 0 ? w / owner_->hScale : 0);
            setHeight(h > 0 && owner_->vScale > 0 ? owner_->ceilToDevice(h / owner_->vScale) : 0);
        });
    }
    printerW = printerWidth;
    printerA = printerAscent;
    printerDescent = printerHeight - printerAscent;
    screenW = screenWidth;
    screenDescent = screenHeight - screenAscent;
}

void cText::draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t descent, const cDrawInfo& info, int32_t) {
    if (w < 1 || h < 1 || !info.doc || !info.doc->currentDisplay) return;
    // A pass for changed objects only skips a viewer without the refresh mark. A full paint goes
    // on and reuses the text made earlier.
    if (info.objectsOnly && !needsRefresh()) return;
    if (needsRefresh()) format();
    clearRefresh();
    cDocInfo& doc = *info.doc;
    zDisplay& d = *doc.currentDisplay;
    const bool screen = d.kind() == zDisplay::kindWindow, metafile = d.kind() == zDisplay::kindMetafile;
    // y is the bottom of the line box. With y 100, descent 4, ascent 12 and h 16, the baseline is
    // 96 and the box runs from 84 to 100.
    const int32_t baseline = y - descent;
    const zRect box{x, baseline - pixelAscent(d), x + w, baseline - pixelAscent(d) + h};
    int32_t saved = 0;
    if (!metafile) {
        saved = d.saveDC();
        d.intersectClipRect(box);
    }
    // Clears the old value first, since the new one may be shorter.
    if (screen && d.brush()) d.fillRect(box, *d.brush());
    const cGraphFontSpec spec = fontSpec();
    const std::unique_ptr<zFont> font(doc.createFont(spec, 0, false));
    const rendererText out(doc, &d);
    // A metafile takes the ascent as four fifths of the height and not from font metrics: with h
    // 20 the text starts 16 above the baseline.
    const int32_t top = metafile ? baseline - (4 * h) / 5 : baseline - out.metrics(font.get()).ascent;
    // Draws s so that it ends at right and returns its width, by which the caller moves its cursor
    // left.
    auto plainRight = [&](const cString& s, int32_t right) {
        const int32_t tw = out.extent(font.get(), s.data(), int32_t(s.length())).width;
        out.draw(font.get(), right - tw, top, s.data(), int32_t(s.length()));
        return tw;
    };
    // Strings and Booleans start at the left edge; numbers, and the gauge when there is no value,
    // end at the right.
    if (showsValue() && boundVar_->type < typeInteger) {
        out.draw(font.get(), x, top, text.data(), int32_t(text.length()));
    } else {
        // A number is laid down from right to left: for 3 - 2i first "i", then 2, then the sign
        // with its spaces, then 3. Each part moves the cursor for the next.
        int32_t cursor = x + w;
        if (imagText.length()) {
            if (imagText[0] == '*') {
                cursor -= plainRight(imagText, cursor);
            } else {
                cursor -= plainRight(cString("i"), cursor);
                cursor -= drawNumberLabel(doc, d, spec, cursor, top, 1, imagText.data());
            }
        }
        if (sign) {
            const char run[3] = {' ', sign, ' '};
            cursor -= plainRight(cString(run, 3), cursor);
        }
        if (text.length()) {
            if (text[0] == '*') plainRight(text, cursor);
            else drawNumberLabel(doc, d, spec, cursor, top, 1, text.data());
        }
    }
    if (!metafile) d.restoreDC(saved);
    // Comes after restoreDC, so the frame is not cut by the clip to the box.
    if (screen) drawSelectionFrame(d, box.left, box.right, box.top, box.bottom, w, h);
}
