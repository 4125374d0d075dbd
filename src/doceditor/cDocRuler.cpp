// The ruler band: painting in the button colours with the digit strip, the scale, markers and
// tab stops, snapping, and the drags of margins, indents and tab stops drawn in NOT-XOR pairs
// that wait for each repaint, so that every drawing is taken away again exactly.
#include "doceditor/cDocRuler.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "doceditor/cDocEditor.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/buttonRecolor.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zPen.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/zBitmap.h"
#include "shell/buttonArt.h"

namespace {
// Null until setFactory is called; create then falls back to a plain cDocRuler.
cDocRuler::factory installed = nullptr;

// Takes the colour as 0xRRGGBB: 0xFF8000 becomes zRgb(255, 128, 0).
zColor colorOf(uint32_t rgb) { return zRgb(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// The pens of one paint in the button colours.
struct rulerPens {
    zPen face, shadow, highlight, black;
    zBrush faceBrush, shadowBrush;
    explicit rulerPens(const buttonColors& c)
        : face(colorOf(c.face)), shadow(colorOf(c.shadow)), highlight(colorOf(c.highlight)), black(zRgb(0, 0, 0)),
          faceBrush(colorOf(c.face)), shadowBrush(colorOf(c.shadow)) {}
};

// The end point is not drawn, so callers pass one pixel more: x - 1 to x + 2 sets three pixels.
// The earlier pen is put back, which lets callers keep one selected for tabMark and boxOutline.
void line(zDisplay& d, zPen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    zPen* old = d.selectPen(&pen);
    d.moveTo(x1, y1);
    d.lineTo(x2, y2);
    d.selectPen(old);
}

// A raised box seven pixels square from x - 3, with a short dark mark across its middle.
void raisedBox(zDisplay& d, rulerPens& p, int32_t x, int32_t top, bool mixed) {
    const zRect box{x - 3, top, x + 4, top + 7};
    d.fillRect(box, mixed ? p.shadowBrush : p.faceBrush);
    // A mixed value gets a flat box in the shadow colour, without the raised edges.
    if (!mixed) {
        line(d, p.highlight, box.left, box.top, box.right - 1, box.top);
        line(d, p.highlight, box.left, box.top, box.left, box.bottom - 1);
        line(d, p.shadow, box.right - 1, box.top, box.right - 1, box.bottom);
        line(d, p.shadow, box.left, box.bottom - 1, box.right - 1, box.bottom - 1);
    }
    line(d, p.black, x - 1, top + 3, x + 2, top + 3);
}

// The outline of a marker box, the form a dragged marker takes. Each pixel is drawn once.
void boxOutline(zDisplay& d, int32_t x, int32_t top) {
    // The fifth point closes the outline. A polyline leaves out its last pixel, so the first
    // corner is not set twice; in NOT-XOR mode a second pass would cancel it.
    const zPoint points[5] = {{x - 3, top}, {x + 3, top}, {x + 3, top + 6}, {x - 3, top + 6}, {x - 3, top}};
    d.polyline(points, 5);
}

// A tab stop of its kind at device x: a small triangle, a stem and the foot.
void tabMark(zDisplay& d, int32_t x, uint8_t kind) {
    // Rows of 1, 3 and 5 pixels at y 15 to 17, in whatever pen and mode the caller has selected,
    // so the same code serves the plain band and the drag.
    for (int32_t row = 0; row < 3; ++row) {
        d.moveTo(x - row, 15 + row);
        d.lineTo(x + row + 1, 15 + row);
    }
    d.moveTo(x, 18);
    // Kind 1 has no foot, so its stem runs down to row 20. For kinds 0 and 2 it stops at row 19
    // and the foot sets the pixel at x on row 20, so no pixel is drawn twice.
    d.lineTo(x, kind == 1 ? 21 : 20);
    if (kind == 0) {
        d.moveTo(x, 20);
        d.lineTo(x + 5, 20);
    } else if (kind == 2) {
        d.moveTo(x - 4, 20);
        d.lineTo(x + 1, 20);
    }
}

// A margin's bracket of four nested lines, open towards the text.
void marginBracket(zDisplay& d, int32_t x, bool left) {
    // The sign mirrors the bracket. Its four strokes share no pixel, which lets a second NOT-XOR
    // drawing take it away completely.
    const int32_t dir = left ? 1 : -1;
    d.moveTo(x, 2);
    d.lineTo(x, 20);
    d.moveTo(x + dir, 3);
    d.lineTo(x + dir, 19);
    d.moveTo(x + 2 * dir, 2);
    d.lineTo(x + 4 * dir, 2);
    d.moveTo(x + 2 * dir, 19);
    d.lineTo(x + 4 * dir, 19);
}

// All four edges count as inside, unlike in fillRect, so a hit rectangle from x - 3 to x + 3
// covers seven columns.
bool inside(const zRect& r, int32_t x, int32_t y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
}  // namespace

void cDocRuler::setFactory(factory f) { installed = f; }

// Null comes back when the installed factory returns it or when the allocation fails, so callers
// must check. The fallback ruler is a plain new object that its receiver has to delete.
cDocRuler* cDocRuler::create(cDocEditor& editor) {
    if (installed) return installed(editor);
    return new (std::nothrow) cDocRuler(editor, editor.doc().info());
}

// Editor and document are kept as references and must outlive the ruler.
cDocRuler::cDocRuler(cDocEditor& editor, cDocInfo& doc, int32_t h) : height(h), editor_(editor), doc_(doc) {
    // Until the pane tells it a paragraph, the ruler shows the inherit markers' zero indents.
    setParaAttrs(cParaAttr());
    auto digits = std::make_unique<zBitmap>();
    // digits_ is set only after a successful load of a bitmap that is not empty. While it is null,
    // show(true) keeps the ruler hidden and drawScale draws nothing.
    if (zResourceBitmaps::load(digitBitmapId, *digits) && !digits->isEmpty()) {
        recolorButtonBitmap(*digits);
        digits_ = std::move(digits);
    }
}

cDocRuler::~cDocRuler() = default;

void cDocRuler::setParaAttrs(const cParaAttr& para) {
    attributes = para;
    // Inherited indents become zero here, so the position sums elsewhere can add and subtract them
    // without testing for the marker.
    for (float* v : {&attributes.leftIndent, &attributes.rightIndent, &attributes.firstIndent})
        if (paraMarker::isIndentInherited(*v)) *v = 0;
}

void cDocRuler::setMargins(const double m[4]) {
    for (int i = 0; i < 4; ++i) margins[i] = m[i];
}

int32_t cDocRuler::update(const cParaAttr& para, uint16_t mixedFlags, const double m[4]) {
    // The old values are compared with the new ones after setParaAttrs has replaced the inherit
    // markers; otherwise an inherited indent would differ from the stored zero on every call.
    cParaAttr shown = attributes;
    setParaAttrs(para);
    int32_t changed = shown.leftIndent != attributes.leftIndent || shown.rightIndent != attributes.rightIndent ||
                      shown.firstIndent != attributes.firstIndent || shown.tabs.differs(attributes.tabs) ||
                      mixed != mixedFlags;
    mixed = mixedFlags;
    // Only the left (0) and right (2) margins place anything on the band, so a difference in the
    // other two alone neither copies nor repaints.
    if (m[0] != margins[0] || m[2] != margins[2]) {
        setMargins(m);
        changed = 1;
    }
    if (changed) invalidate(0);
    return changed;
}

zRect cDocRuler::bandRect(int32_t top) const {
    return zRect{0, top, std::max(width, editor_.clientRect().width()), height};
}

// The band repaints with the pane's next paint; it is never erased, since a drag's drawings
// must stay under the next one that takes them away.
void cDocRuler::invalidate(int32_t) {
    if (!visible) return;
    // mouseMove holds back every move while this is set and paint clears it, so it is set only
    // together with a real request to repaint.
    repaintPending = 1;
    editor_.invalidate(bandRect(0), false);
}

// Tab stops are drawn from row 15 down, so this strip is enough after one has been dropped.
void cDocRuler::invalidateTabRow() {
    if (!visible) return;
    repaintPending = 1;
    editor_.invalidate(bandRect(lowerRowY), false);
}

// Millimetres to pixels, rounded down: with hScale 4, no scroll and a device origin of 20, 25.4 mm
// gives 101.6, so column 121.
int32_t cDocRuler::deviceX(double mm) const {
    // Far outside any window, but never past what a column can hold.
    const double column = std::clamp(std::floor((mm - doc_.docOriginX) * doc_.hScale), -1e6, 1e6);
    return doc_.deviceOriginX + int32_t(column);
}

// The reverse of deviceX, then rounded to the nearest grid step. At hScale 4 with zero origins,
// column 41 is 10.25 mm, which snaps to 10 mm, or to 8 * 1.27 = 10.16 mm in inch units. hScale
// must not be zero.
double cDocRuler::snapX(int32_t column) const {
    const double x = (column - doc_.deviceOriginX) / doc_.hScale + doc_.docOriginX;
    const double grid = doc_.inchUnits ? 1.27 : 1.0;
    return std::round(x / grid) * grid;
}

// Needs a drag in progress: with no margin or marker set it reads the tab stop at draggedTab. The
// first line is measured from the left indent, so margin 20, indent 10 and first line -5 give 25
// mm.
double cDocRuler::itemX() const {
    const double pageWidth = doc_.paperWidth;
    if (draggedMargin == 0) return margins[0];
    if (draggedMargin == 1) return pageWidth - margins[2];
    switch (draggedMarker) {
        case 1: return margins[0] + attributes.leftIndent + attributes.firstIndent;
        case 2: case 3: return margins[0] + attributes.leftIndent;
        case 4: return pageWidth - margins[2] - attributes.rightIndent;
        default: break;
    }
    return margins[0] + attributes.tabs.at(draggedTab).position;
}

// --- Painting ------------------------------------------------------------------------------------

void cDocRuler::paint(zDisplay& d, const zRect& update) {
    // Cleared before the early return too, or a drag would wait for ever for a paint that has
    // nothing to do.
    repaintPending = 0;
    if (!visible || update.top >= height) return;
    const bool drag = dragging();
    // Outside a drag, or after a scroll, the whole band is painted. In the rest of a drag the
    // band's pixels are left alone and only the dragged item is inverted over them.
    if (!drag || scrollState == 1) {
        paintBand(d, update);
        if (drag) {
            // The band is whole again; the next paint draws the dragged item afresh.
            scrollState = -1;
            // paintBand has covered the old drawing, so the next paint must draw once without
            // first taking one away.
            drawCount = -1;
            invalidate(0);
        }
        return;
    }
    // With a black pen this mode inverts the pixels beneath, so the same drawing made twice
    // restores them.
    d.setROP2(zGdi::r2NotXorPen);
    zPen* old = d.selectPen(zPen::stockBlack());
    const bool tab = draggedTab >= 0;
    // The first drawing of a drag has nothing to take away. A dragX of -1 means the item has not
    // moved yet and starts from itemX; real positions are never below 0.
    if (drawCount < 0) {
        const double x = dragX > -0.5 ? dragX : itemX();
        if (!tab || tabDragState == 0 || tabDragState == 2) drawDragged(d, x);
        previousDragX = dragX = x;
        // mouseDown sets 0 for a new tab stop, and mouseMove ignores moves until this turns it to
        // -1, once the stop has been drawn.
        if (scrollState == 0) scrollState = -1;
    } else if (drawCount > 0) {
        // Off the band a tab stop is neither taken away nor drawn.
        if (!tab || tabDragState == 0 || tabDragState == 1) drawDragged(d, previousDragX);
        if (!tab || tabDragState == 0 || tabDragState == 2) drawDragged(d, dragX);
    }
    // Zero means drawn with no move waiting. A further paint in this state draws nothing, since
    // one extra pass would wipe the item out.
    drawCount = 0;
    d.selectPen(old);
    d.setROP2(zGdi::r2CopyPen);
}

// Used both to draw and to take away, so for the same x it must touch the same pixels. The scroll
// origin and scale must therefore not change between the two calls; scrollDuringDrag has the band
// repainted instead.
void cDocRuler::drawDragged(zDisplay& d, double x) {
    const int32_t dx = deviceX(x);
    if (draggedMargin >= 0) marginBracket(d, dx, draggedMargin == 0);
    else if (draggedMarker == 1) boxOutline(d, dx, 1);
    else if (draggedMarker >= 2) boxOutline(d, dx, 14);
    else tabMark(d, dx, attributes.tabs.at(draggedTab).kind);
}

void cDocRuler::paintBand(zDisplay& d, const zRect& update) {
    rulerPens p(systemButtonColors());
    d.setROP2(zGdi::r2CopyPen);
    const int32_t clientWidth = std::max(width, update.right);
    const int32_t pageLeft = deviceX(0) - 1, pageRight = deviceX(doc_.paperWidth) + 2;
    // The page clipped to the strip being updated. Beside the page left is not less than right,
    // and the face fill is skipped.
    const int32_t left = std::max({pageLeft, update.left, 0}), right = std::min({pageRight, update.right, clientWidth});
    if (pageLeft > 0) d.fillRect(zRect{0, 0, std::min(pageLeft, clientWidth), height - 1}, p.shadowBrush);
    if (pageRight < clientWidth) d.fillRect(zRect{std::max(pageRight, 0), 0, clientWidth, height - 1}, p.shadowBrush);
    if (left < right) d.fillRect(zRect{left, 0, right, 21}, p.faceBrush);

    // These columns and the zones below are what mouseDown tests against, so hits follow the last
    // painted band.
    leftMarginX = deviceX(margins[0]);
    rightMarginX = deviceX(doc_.paperWidth - margins[2]);
    const int32_t printLeft = deviceX(doc_.printerOffsets[0]);
    const int32_t printRight = deviceX(doc_.paperWidth - doc_.printerOffsets[2]);
    // The band's top and bottom edges run over the page only: a repainted strip beside the page
    // has left past right, and a line drawn backwards would still set its first pixel there.
    if (left < right) line(d, p.highlight, left, 0, right, 0);
    line(d, p.highlight, leftMarginX + 1, lowerRowY, rightMarginX, lowerRowY);
    line(d, p.highlight, rightMarginX, 7, rightMarginX, lowerRowY);
    line(d, p.highlight, printLeft, 0, printLeft, height);
    if (left < right) line(d, p.shadow, left, 21, right, 21);
    line(d, p.shadow, leftMarginX, topRowY, rightMarginX, topRowY);
    line(d, p.shadow, leftMarginX, topRowY, leftMarginX, lowerRowY);
    line(d, p.shadow, printRight, 0, printRight, height);
    line(d, p.black, 0, height - 1, clientWidth, height - 1);

    leftMarginZone = zRect{leftMarginX - 6, 2, leftMarginX + 2, lowerRowY};
    rightMarginZone = zRect{rightMarginX - 2, 2, rightMarginX + 6, lowerRowY};
    // The scale comes first: its digits are copied as solid cells on rows 8 to 13 and would cover
    // the left indent's pointer on rows 11 to 13.
    drawScale(d);
    drawMarkers(d);
    drawTabs(d);
}

// Each digit is a cell 5 wide and 6 high in the strip, so 7 starts at column 35. digits_ must be
// loaded; drawScale checks that.
void cDocRuler::drawDigit(zDisplay& d, int32_t x, int32_t digit) {
    zBitmapDisplay source(*digits_, &d);
    d.bitBlt(x, 8, 5, 6, source, digit * 5, 0, zGdi::srcCopy);
}

void cDocRuler::drawScale(zDisplay& d) {
    if (!digits_) return;
    zPen black(zRgb(0, 0, 0));
    const double unit = doc_.inchUnits ? 25.4 : 10.0;
    // Under 20 pixels a unit, only every second mark gets a label: at hScale 1.5 a centimetre is
    // 15 pixels, so the labels run 0, 2, 4.
    const bool crowded = unit * doc_.hScale < 20;
    const int32_t step = crowded ? 2 : 1;
    const int32_t centre = (topRowY + lowerRowY) / 2;
    // The first mark at or right of the scroll origin, on the step so that labels stay even.
    int32_t k = int32_t(std::ceil(doc_.docOriginX / unit - 1e-9));
    if (k < 0) k = 0;
    if (k % step) ++k;
    // The 0.1 mm keeps the last mark when the paper width falls just short of it, such as 209.95
    // for the mark at 210.
    for (; k * unit <= doc_.paperWidth + 0.1; k += step) {
        const int32_t x = deviceX(k * unit);
        const int32_t label = k % 100;
        if (label < 10) {
            drawDigit(d, x - 2, label);
        } else {
            const int32_t tens = label / 10, ones = label % 10;
            // For 25 the cells start at x - 5 and x + 1, a pixel apart; a 1 in either place lets
            // the other digit move one pixel inwards.
            drawDigit(d, ones == 1 ? x - 4 : x - 5, tens);
            drawDigit(d, tens == 1 ? x : x + 1, ones);
        }
        // Ticks belong to the label on their right: for 3 cm the half tick is at 25 mm and the
        // quarters at 22.5 and 27.5. When crowded, the half tick of label 4 falls at 30 mm, in
        // place of the label left out.
        const double half = k * unit - step * unit / 2;
        const int32_t hx = deviceX(half);
        if (half >= 0) line(d, black, hx, crowded ? centre : centre - 1, hx, crowded ? centre + 2 : centre + 3);
        if (crowded) continue;
        for (double q : {half - unit / 4, half + unit / 4}) {
            if (q < 0) continue;
            const int32_t qx = deviceX(q);
            line(d, black, qx, centre, qx, centre + 2);
        }
    }
}

void cDocRuler::drawMarkers(zDisplay& d) {
    rulerPens p(systemButtonColors());
    const double lm = margins[0];
    const int32_t first = deviceX(lm + attributes.leftIndent + attributes.firstIndent);
    const int32_t leftX = deviceX(lm + attributes.leftIndent);
    const int32_t rightX = deviceX(doc_.paperWidth - margins[2] - attributes.rightIndent);
    // Recorded for mouseDown, with the last pixel included. The right indent's area starts at row
    // 11, three rows above its box.
    firstLineRect = zRect{first - 3, 1, first + 3, 7};
    leftBoxRect = zRect{leftX - 3, 14, leftX + 3, 21};
    leftPointerRect = zRect{leftX - 3, 9, leftX + 3, 13};
    rightIndentRect = zRect{rightX - 3, 11, rightX + 3, 21};
    zPen* old = d.selectPen(&p.black);
    // attributes change only in mouseUp, so during a drag this outline marks where the item came
    // from.
    if (draggedMarker == 1) boxOutline(d, first, 1);
    else raisedBox(d, p, first, 1, mixed & rulerMixedFirst);
    if (draggedMarker == 2 || draggedMarker == 3) {
        boxOutline(d, leftX, 14);
    } else {
        raisedBox(d, p, leftX, 14, mixed & rulerMixedLeft);
        // The pointer above the box, which drags the first line along.
        zPen& pen = mixed & rulerMixedLeft ? p.shadow : p.black;
        for (int32_t row = 0; row < 3; ++row) line(d, pen, leftX - row, 11 + row, leftX + row + 1, 11 + row);
    }
    if (draggedMarker == 4) boxOutline(d, rightX, 14);
    else raisedBox(d, p, rightX, 14, mixed & rulerMixedRight);
    d.selectPen(old);
}

void cDocRuler::drawTabs(zDisplay& d) {
    rulerPens p(systemButtonColors());
    const double lm = margins[0], rightEdge = doc_.paperWidth - margins[2];
    zPen* old = d.selectPen(mixed & rulerMixedTabs ? &p.shadow : &p.black);
    double lastTab = 0;
    const cTabArray& tabs = attributes.tabs;
    for (int i = 0; i < tabs.count(); ++i) {
        const double x = lm + tabs.at(i).position;
        // The dragged stop is drawn by drawDragged; painting it here as well would leave a copy
        // behind at its old place.
        if (i == draggedTab) continue;
        if (x < 0 || x < lm || x > rightEdge) continue;
        lastTab = std::max(lastTab, double(tabs.at(i).position));
        tabMark(d, deviceX(x), tabs.at(i).kind);
    }
    d.selectPen(old);
    const double interval = doc_.defaultTabInterval;
    if (!(interval > 0)) return;
    // Default stops start past the last stop drawn above, or 1 mm right of the smaller of the left
    // and first line positions: indent 10, first line -5 and a stop at 30 give 30.
    const double from = std::max(std::min(attributes.leftIndent, attributes.leftIndent + attributes.firstIndent) + 1.0,
                                 lastTab);
    const double to = std::min(doc_.paperWidth - margins[2] - attributes.rightIndent - 1.0 - lm,
                               doc_.paperWidth - doc_.printerOffsets[2] - lm);
    if (!(doc_.hScale > 0)) return;
    // The stops are counted by their index and only across the band, at least a pixel apart:
    // stepping by a stored length could take for ever (a damaged file's 1e-300 mm).
    const double bandFrom = (0 - doc_.deviceOriginX) / doc_.hScale + doc_.docOriginX - lm;
    const double bandTo = (width - doc_.deviceOriginX) / doc_.hScale + doc_.docOriginX - lm;
    // An interval of 12.5 mm at hScale 4 is 50 pixels and gives 1; one of 0.1 mm is 0.4 pixels and
    // gives 3, so every third stop is drawn.
    const double stride = std::max(1.0, std::ceil(1.0 / (interval * doc_.hScale)));
    // From 30 with an interval of 12.5 this is index 3, at 37.5 mm. The index stays a double
    // because a tiny interval would overflow an integer.
    double k = std::ceil(from / interval - 1e-9);
    if (bandFrom > from) k = std::max(k, std::floor(bandFrom / interval / stride) * stride);
    const double kEnd = std::min(to, bandTo + interval) / interval;
    for (int32_t n = 0; k < kEnd && n <= width + 2; ++n, k += stride) {
        const double t = k * interval;
        if (t <= 0 && from > 0) continue;
        const int32_t x = deviceX(lm + t);
        line(d, p.black, x - 1, 16, x + 2, 16);
        line(d, p.black, x, 17, x, 19);
    }
}

// --- Drags -----------------------------------------------------------------------------------------

int32_t cDocRuler::mouseDown(const zMouseEvt& e) {
    if (!visible || e.button != 1 || e.y < 0 || e.y >= height) return 0;
    const int32_t x = e.x, y = e.y;
    draggedMargin = draggedMarker = draggedTab = -1;
    if (y > lowerRowY && x >= leftMarginZone.left && x <= rightMarginZone.right) {
        const cTabArray& tabs = attributes.tabs;
        for (int i = 0; i < tabs.count() && draggedTab < 0; ++i)
            if (std::abs(deviceX(margins[0] + tabs.at(i).position) - x) <= 2) draggedTab = i;
    }
    if (draggedTab < 0) {
        if (inside(firstLineRect, x, y)) draggedMarker = 1;
        else if (inside(leftBoxRect, x, y)) draggedMarker = 2;
        else if (inside(leftPointerRect, x, y)) draggedMarker = 3;
        else if (inside(rightIndentRect, x, y)) draggedMarker = 4;
        else if (x < leftMarginX + 2) draggedMargin = 0;
        else if (x > rightMarginX - 2) draggedMargin = 1;
    }
    newTab = 0;
    const double snapped = snapX(x);
    if (!dragging() && snapped > 0 && snapped < doc_.paperWidth && y > lowerRowY) {
        // The new stop is parked at page position -1, off the page, until mouseUp moves it: with a
        // left margin of 20 it is stored as -21.
        const int index = attributes.tabs.setTab(uint8_t(doc_.tabKind), float(-1 - margins[0]), 0.1f);
        if (index < 0) return 0;  // the tab stops are full
        draggedTab = index;
        newTab = 1;
        scrollState = 0;
    }
    if (!dragging()) return 0;
    previousDragX = dragX = newTab ? snapped : -1;
    drawCount = -1;
    tabDragState = 0;
    // mouseMove takes any x beyond width as a wish to scroll, so width must not stay zero.
    if (width <= 0) width = editor_.clientRect().width();
    editor_.setCapture();
    invalidate(0);
    return 1;
}

// Scrolls by one column and moves x by the same distance, so the item keeps its place on the
// screen. At the end of the scroll range it returns false and leaves x as it was.
bool cDocRuler::scrollDuringDrag(bool right, double& x) {
    cPaneScroller& s = editor_.scroller();
    const int32_t before = s.leftColumn;
    // Set first: a repaint the scroll brings paints the whole band.
    scrollState = 1;
    right ? s.columnRight() : s.columnLeft();
    if (s.leftColumn == before) {
        scrollState = -1;
        return false;
    }
    editor_.syncHorzOrigin(false);
    const double stepMm = editor_.horzUnit() / doc_.hScale;
    x = right ? dragX + stepMm : dragX - stepMm;
    return true;
}

int32_t cDocRuler::mouseMove(const zMouseEvt& e) {
    if (!dragging()) return 0;
    if (repaintPending) {
        // The move waits for the repaint; the pane is asked for it now.
        editor_.update();
        return 1;
    }
    // A move counts only once the item has been drawn and the last step shown; otherwise
    // previousDragX would be replaced before its drawing was taken away.
    if (scrollState != -1 || drawCount > 0 || dragX < -0.5) return 1;
    double x = dragX;
    bool scrolled = false;
    if (e.x < 0) scrolled = scrollDuringDrag(false, x);
    else if (e.x > width) scrolled = scrollDuringDrag(true, x);
    else x = snapX(e.x);
    const double pageWidth = doc_.paperWidth;
    // The margins stay at least 10 mm apart: on a 210 mm page with a right margin of 20, the left
    // one stops at 180.
    if (draggedMargin == 0) x = std::min(x, pageWidth - margins[2] - 10);
    if (draggedMargin == 1) x = std::max(x, margins[0] + 10);
    x = std::clamp(x, 0.0, pageWidth);
    bool crossed = false;
    if (draggedTab >= 0) {
        const bool on = e.y >= 0 && e.y <= height + 5;
        const int16_t was = tabDragState;
        // States 1 and 2 are steps between on and off: leaving goes 0, 1, 3 and coming back 3, 2,
        // 0. Paint takes the stop away in 1 and draws it in 2, so both need a repaint even if x
        // has not changed.
        switch (tabDragState) {
            case 0: if (!on) tabDragState = 1; break;
            case 1: tabDragState = on ? 2 : 3; break;
            case 2: tabDragState = on ? 0 : 1; break;
            case 3: if (on) tabDragState = 2; break;
        }
        crossed = tabDragState != was && (tabDragState == 1 || tabDragState == 2);
    }
    if (std::fabs(x - dragX) > 0.1 || crossed || scrolled) {
        // After a scroll the whole band is painted, so the item is drawn afresh; otherwise paint
        // takes the old drawing away and sets the new one.
        drawCount = scrolled ? -1 : int16_t(std::min(drawCount + 1, 1));
        previousDragX = dragX;
        dragX = x;
        invalidate(0);
    }
    return 1;
}

// Stores the result in the ruler's own attributes or margins and leaves changeKind for the caller.
// The mixed flag of a changed value is cleared, since one value now stands for all the paragraphs.
int32_t cDocRuler::mouseUp(const zMouseEvt&) {
    if (!dragging()) {
        changeKind = 0;
        return 0;
    }
    bool tabRowOnly = false;
    changeKind = 1;
    const double lm = margins[0], pageWidth = doc_.paperWidth;
    if (draggedTab >= 0) {
        if (tabDragState == 1 || tabDragState == 3) {
            attributes.tabs.removeTab(draggedTab);
            // A new stop dropped off the band was never part of the paragraph, so there is nothing
            // to apply.
            if (newTab) changeKind = 0;
            else mixed &= uint16_t(~rulerMixedTabs);
        } else {
            const double x = std::clamp(dragX, lm, pageWidth - margins[2]);
            attributes.tabs.moveTab(draggedTab, float(x - lm));
            mixed &= uint16_t(~rulerMixedTabs);
            tabRowOnly = true;
        }
    } else if (draggedMarker == 1) {
        // With a left margin of 20 and a left indent of 10, a drop at 25 mm gives -5, a hanging
        // first line.
        attributes.firstIndent = float(dragX - attributes.leftIndent - lm);
        mixed &= uint16_t(~rulerMixedFirst);
    } else if (draggedMarker == 2) {
        const float old = attributes.leftIndent;
        attributes.leftIndent = float(dragX - lm);
        attributes.firstIndent -= attributes.leftIndent - old;
        mixed &= uint16_t(~(rulerMixedFirst | rulerMixedLeft));
    } else if (draggedMarker == 3) {
        attributes.leftIndent = float(dragX - lm);
        mixed &= uint16_t(~rulerMixedLeft);
    } else if (draggedMarker == 4) {
        attributes.rightIndent = float(pageWidth - dragX - margins[2]);
        mixed &= uint16_t(~rulerMixedRight);
    } else {
        changeKind = 2;
        if (draggedMargin == 0) margins[0] = dragX;
        else margins[2] = pageWidth - dragX;
    }
    editor_.releaseCapture();
    // Must follow the last use of dragX and draggedTab. With the drag over, the next paint takes
    // the full band path and covers the last drawing.
    endDrag();
    if (tabRowOnly) invalidateTabRow();
    else invalidate(0);
    return 1;
}

// Returns the drag state to its starting values. changeKind is left alone, so it can still be read
// after mouseUp.
void cDocRuler::endDrag() {
    draggedMargin = draggedMarker = draggedTab = -1;
    newTab = 0;
    drawCount = -1;
    tabDragState = 0;
    scrollState = -1;
    previousDragX = dragX = -1;
}
