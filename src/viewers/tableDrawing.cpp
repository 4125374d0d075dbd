// Measuring the table and drawing it: frame, shadow, double rules, title rule, grid lines,
// titles and cells, on screen through the object's cached bitmap; and the number cell texts.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "interp/cVar.h"
#include "objects/cDrawInfo.h"
#include "objects/labelRenderer.h"
#include "objects/rendererText.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zPen.h"
#include "platform/zBitmap.h"
#include "values/typeCodes.h"
#include "viewers/cTable.h"
#include "viewers/viewerNumbers.h"

namespace {
// Lengths are in millimetres and become pixels through dev(); rowFactor is a plain multiplier of
// the line height. measure() and drawContent() share these values, so a change moves both the
// reserved size and the drawing.
constexpr double rulePairSpacing = 0.5, ruleWidth = 0.1, titleGap = 3.0, titleRuleWidth = 0.3125;
constexpr double gridLineWidth = 0.25, columnAddition = 0.25, shadowWidth = 1.0, rowFactor = 1.5;
constexpr double verticalAllowance = 4.375, frameGap = 1.5;
constexpr int32_t emptyTableChars = 16;
constexpr size_t numberBufferSize = 512;

// An unknown border code counts as no border, and a width of 0 also removes the gap between frame
// and rules.
double borderWidthOf(uint8_t border) {
    switch (border) {
        case tableBorderThin: return 0.25;
        case tableBorderMedium: return 1.0;
        case tableBorderThick: return 2.0;
        default: return 0;
    }
}

// dev(v, s): ceil(0.9999 × s × v) for a positive length, else 0.
int32_t dev(double v, double s) { return objectPixelLength(v, s); }

zColor rgbOf(const cColorEntry& e) { return zRgb(e.r, e.g, e.b); }

// Grey is used unless one of the first two colours is that same grey; then it is light grey on a
// black second colour and black otherwise. The result always differs from the second colour, the
// paper.
zColor shadowColor(const cColorTable& colors) {
    const zColor grey = zRgb(128, 128, 128);
    const zColor first = rgbOf(colors.at(0)), second = rgbOf(colors.at(1));
    if (first != grey && second != grey) return grey;
    return second == zRgb(0, 0, 0) ? zRgb(192, 192, 192) : zRgb(0, 0, 0);
}

cString numberText(long double value, uint8_t format, int32_t precision) {
    char b[numberBufferSize];
    return cString(b, formatViewerNumber(b, sizeof b, value, format, precision));
}

void line(zDisplay& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    d.moveTo(x0, y0);
    d.lineTo(x1, y1);
}

bool textType(const cVar* v) { return v->type == typeString || v->type == typeBool; }

// The cell of element i in a column whose values are a scalar (rank 0) or one row.
long double realOf(const cData* d, bool scalar, uint32_t i) { return scalar ? d->realValue() : d->realAt(i); }
long double imagOf(const cData* d, bool scalar, uint32_t i) { return scalar ? d->imagValue() : d->imagAt(i); }
}  // namespace

// Widths here count characters, not pixels. The value becomes a real text, an imaginary text and a
// sign, which drawContent() places from right to left. A value too wide for the column is shown as
// asterisks rather than cut, so that no wrong number can be read.
void cTable::formatNumber(const cTableCol& column, long double re, long double im, cString& real, cString& imag,
                          char& sign) {
    real.clear();
    imag.clear();
    sign = 0;
    const int32_t avail = int32_t(column.width) - int32_t(column.padding);
    const int32_t q = std::min<int32_t>(column.precision, viewerMaxPrecision);
    // With two parts each gets half the space less 2, as " + " and "i" together take 4 characters:
    // 20 available leave 8 for each part.
    const int32_t room = re != 0 && im != 0 ? avail / 2 - 2 : avail;
    if (room < 1) {
        real = "*";
        return;
    }
    // A purely imaginary value has no real text, while a plain zero still shows its real part.
    if (!(re == 0 && im != 0)) real = numberText(re, column.format, q);
    if (im != 0) {
        sign = complexSign(re, im);
        imag = numberText(im, column.format, q);
    }
    // A text with an E is drawn as a power of ten, so it is counted two characters wider.
    auto counted = [](const cString& s) { return int32_t(s.length()) + (s.contains("E") ? 2 : 0); };
    int32_t needed = counted(real);
    if (imag.length()) needed += counted(imag) + 4;
    // For 10 characters, "1.5" and "2.25" need 3 + 4 + 4 = 11, so both parts become "***". The
    // leading asterisk later tells drawContent() to leave out the "i".
    if (avail < needed) {
        real = cString('*', size_t(room));
        if (imag.length()) imag = cString('*', size_t(room));
    }
}

// The height is that of the union of all title rectangles, not of the tallest title, because
// titles share one baseline: extents of -10 to 2 and -8 to 5 need 15. The result is in pixels at
// the document's current scale, so measure() and drawContent() can get different values.
int32_t cTable::titleHeight() const {
    if (!owner_ || columnCount_ == 0) return 0;
    const cGraphFontSpec spec = fontSpec();
    bool any = false;
    zRect u{};
    for (int32_t i = 0; i < columnCount_; ++i) {
        zRect r{};
        measureRichLabel(*owner_, spec, 0, columns_[i].title.data(), r);
        // An empty title must not take part, or its rectangle could stretch the union.
        if (r.isEmpty()) continue;
        if (!any) u = r;
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
        any = true;
    }
    return any ? u.height() : 0;
}

// Compares the printer and the scales with those stored by measure(). Changes to columns, rows or
// font are not noticed here.
bool cTable::measuringSituationChanged() const {
    if (!measured_ || !owner_) return true;
    const zDisplay* p = owner_->printerDisplay;
    // Without a printer the name is empty and the resolution 0, the same values measure() stores
    // in that case.
    const std::string device = p ? p->caps().deviceName : std::string();
    return measurePrinter.str() != device || measureDpiX != (p ? p->caps().dpiX : 0) ||
           measureDpiY != (p ? p->caps().dpiY : 0) || measuredHScale_ != owner_->hScale ||
           measuredVScale_ != owner_->vScale;
}

// Works out the table's size in millimetres from printer font metrics, then converts it to printer
// and screen pixels. The terms added here must match the space drawContent() uses up, or rows and
// columns no longer fit the frame.
void cTable::measure() {
    if (!owner_) return;
    cDocInfo& doc = *owner_;
    const double px = doc.printerHScale, py = doc.printerVScale, sx = doc.hScale, sy = doc.vScale;
    const std::unique_ptr<zFont> font(doc.createFont(fontSpec(), 0, true));
    const rendererText printer(doc, doc.printerDisplay);
    // Column widths are multiples of the printer's "0": 50 pixels at 25 per millimetre make a
    // character 2 mm wide.
    const int32_t zero = printer.extent(font.get(), "0", 1).width;
    const zTextMetrics tm = printer.metrics(font.get());
    charWidth = zero >= 1 && px > 0 ? zero / px : 0;
    const double bw = borderWidthOf(border), g = bw > 0 ? frameGap : 0;
    double w = 0;
    for (int32_t i = 0; i < columnCount_; ++i) w += columns_[i].width * charWidth;
    if (columnCount_ == 0) w = emptyTableChars * charWidth;
    // Vertical lines stand on both sides of every column, so three columns add four times the line
    // allowance.
    if (style & tableVerticalLines) w += (columnCount_ + 1) * columnAddition;
    w += 2 * bw + 2 * g;
    // The shadow falls on one side only, so it is added once, unlike border and gap.
    if (style & tableShadow) w += shadowWidth;
    printWidth = dev(w, px);
    screenWidth = dev(w, sx);
    setWidth(w);
    // The titles' height is measured at the layout scale, as the table's other measures come
    // from the printer: the whole-page view's coarse pixels would give the table another height.
    double t = 0;
    doc.atLayoutScale([&] {
        const int32_t th = titleHeight();
        t = th > 0 && doc.vScale > 0 ? doc.ceilToDevice(th / doc.vScale) : 0;
    });
    const int32_t lineHeight = tm.height + tm.externalLeading;
    rowHeight = lineHeight > 0 && py > 0 ? rowFactor * doc.ceilToDevice(lineHeight / py) : 0;
    // A table without rows still gets the height of one; drawContent() applies the same minimum.
    const int32_t n = rowCount < 1 ? 1 : rowCount;
    double h = 2 * g + t + verticalAllowance + n * rowHeight;
    // Lines run only between rows: five rows have four.
    if (style & tableHorizontalLines) h += (n - 1) * gridLineWidth;
    h += 2 * bw;
    if (style & tableShadow) h += shadowWidth;
    printHeight = dev(h, py);
    screenHeight = dev(h, sy);
    setHeight(h);
    const zDisplay* p = doc.printerDisplay;
    measurePrinter = p ? cString(p->caps().deviceName.c_str()) : cString();
    measureDpiX = int16_t(p ? p->caps().dpiX : 0);
    measureDpiY = int16_t(p ? p->caps().dpiY : 0);
    measureScaleX = int16_t(std::lround(sx));
    measureScaleY = int16_t(std::lround(sy));
    // The scales are kept at full precision because measuringSituationChanged() compares them
    // exactly; the rounded ones above take no part in that test.
    measuredHScale_ = sx;
    measuredVScale_ = sy;
    measured_ = true;
}

void cTable::computeExtent(int32_t& printerW, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenW,
                           int32_t& screenDescent) {
    // Measures again only when the situation changed. The whole height is then reported as ascent
    // with no descent, so the table stands on the bottom of the line.
    if (measuringSituationChanged()) measure();
    printerW = printWidth;
    printerAscent = printHeight;
    printerDescent = 0;
    screenW = screenWidth;
    screenDescent = 0;
}

// The table stands on the line's bottom, as graphs and images do and as the editor frames a
// selected object of its kind: not on the text's baseline.
void cTable::draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, const cDrawInfo& info, int32_t) {
    if (w <= 0 || h <= 0 || !info.doc || !info.doc->currentDisplay) return;
    // A pass for objects only skips a table that has nothing new to show.
    if (info.objectsOnly && !needsRefresh()) return;
    zDisplay& d = *info.doc->currentDisplay;
    const bool screen = d.kind() == zDisplay::kindWindow;
    const int32_t bottom = y;
    // Both sizes are positive here, so the unsigned product is correct, and 64 bits keep it from
    // overflowing for a very long table.
    if (screen && uint64_t(w) * uint64_t(h) > maxCachedPixels) {
        drawVisiblePart(x, bottom, w, h, info);
        return;
    }
    zBitmap* bitmap = cachedBitmap();
    const bool sized = bitmap && bitmap->width() == w && bitmap->height() == h;
    // On screen a cached bitmap of the right size is reused until a refresh is asked for. Other
    // displays have no such picture and are painted on each full pass.
    const bool paint = needsRefresh() || (!info.objectsOnly && (!screen || !sized));
    std::unique_ptr<zBitmapDisplay> onBitmap;
    if (paint) {
        if (screen && !sized) {
            // Without a bitmap the table is painted straight onto the screen.
            auto* fresh = new (std::nothrow) zBitmap(w, h);
            if (fresh && fresh->isEmpty()) {
                delete fresh;
                fresh = nullptr;
            }
            setCachedBitmap(fresh);
            bitmap = fresh;
        }
        if (screen && bitmap) {
            // The display on the bitmap is declared outside this block because drawCached() still
            // needs it below; it stays null when nothing was painted into the bitmap.
            onBitmap = std::make_unique<zBitmapDisplay>(*bitmap, &d);
            drawContent(0, 0, w, h, *onBitmap, true);
        } else {
            // drawContent() changes the text colour of the display it is given, so the caller's
            // colours are put back after painting directly.
            const zColor text = d.textColor(), back = d.bkColor();
            drawContent(x, bottom - h, x + w, bottom, d, false);
            d.setTextColor(text);
            d.setBkColor(back);
        }
        clearRefresh();
    }
    if (screen) drawCached(onBitmap.get(), info, x, bottom, w, h);
}

// A long table keeps no picture of itself: its memory would grow with its length and font size.
// It is drawn straight onto the screen, only the rows inside the visible area, over the same
// white ground and paper corners the picture has.
void cTable::drawVisiblePart(int32_t x, int32_t bottom, int32_t w, int32_t h, const cDrawInfo& info) {
    setCachedBitmap(nullptr);
    zDisplay& d = *info.doc->currentDisplay;
    const int32_t top = bottom - h;
    const zRect visible = zRect{x, top, x + w, bottom}.intersect(
        zRect{info.areaLeft, info.areaTop, info.areaRight, info.areaBottom});
    if (!visible.isEmpty()) {
        const int32_t saved = d.saveDC();
        d.intersectClipRect(visible);
        // drawContent() fills the ground with the display's selected brush, so white is selected
        // first. restoreDC() then brings back the former brush and clip.
        d.selectBrush(zBrush::stockWhite());
        // The flag is true although this is the screen, because it also makes drawContent() paint
        // the two paper corners beside the shadow.
        drawContent(x, top, x + w, bottom, d, true);
        d.restoreDC(saved);
    }
    clearRefresh();
    drawCached(nullptr, info, x, bottom, w, h);
}

// Lays the table out from the outer rectangle inwards: ground, border, shadow, double rules, title
// rule, grid, then the texts. Positions are whole pixels, each taken from the edges found before
// it, so the order of the calculations matters.
void cTable::drawContent(int32_t L, int32_t T, int32_t R, int32_t B, zDisplay& d, bool intoBitmap) {
    if (!owner_) return;
    cDocInfo& doc = *owner_;
    // Drawing into the screen's bitmap measures on that bitmap, in the screen's scales.
    zDisplay* keptDisplay = doc.currentDisplay;
    // Text measuring follows the document's current display, so it is redirected until the last
    // line of the method. A return added in between would leave the document pointing at a display
    // that may no longer exist.
    doc.currentDisplay = &d;
    const double sx = doc.hScale, sy = doc.vScale;
    const cColorTable& colors = doc.colors;
    const zColor first = rgbOf(colors.at(0)), second = rgbOf(colors.at(1));
    d.fillRect(zRect{L, T, R, B}, d.brush() ? *d.brush() : *zBrush::stockWhite());

    const double bwMm = borderWidthOf(border), g = bwMm > 0 ? frameGap : 0;
    const int32_t bw = dev(bwMm, sx), sh = (style & tableShadow) ? dev(shadowWidth, sx) : 0;
    // The inner edges exclude the border on all sides and the shadow on the right and bottom. From
    // 0 to 200 with a border of 2 and a shadow of 4, they are 2 and 194.
    const int32_t IL = L + bw, IT = T + bw, IR = R - sh - bw, IB = B - sh - bw;
    if (bw > 0) {
        const zBrush frame(first);
        // The top and bottom strips include the corners, and the side strips fit between them.
        d.fillRect(zRect{IL - bw, IT - bw, IR + bw, IT}, frame);
        d.fillRect(zRect{IL - bw, IB, IR + bw, IB + bw}, frame);
        d.fillRect(zRect{IL - bw, IT, IL, IB}, frame);
        d.fillRect(zRect{IR, IT, IR + bw, IB}, frame);
    }
    if (sh > 0) {
        const zBrush shadow(shadowColor(colors));
        // The shadow starts its own width below the top and right of the left edge, which leaves
        // two corner squares uncovered.
        d.fillRect(zRect{IR + bw, IT + sh, IR + bw + sh, IB + bw + sh}, shadow);
        d.fillRect(zRect{IL + sh, IB + bw, IR + bw + sh, IB + bw + sh}, shadow);
        // Those two corners would otherwise keep the white ground, so they are filled with the
        // paper colour.
        if (intoBitmap) {
            const zBrush paper(second);
            d.fillRect(zRect{IL - bw, IB + bw, IL + sh, IB + bw + sh}, paper);
            d.fillRect(zRect{IR + bw, IT - bw, IR + bw + sh, IT + sh}, paper);
        }
    }

    // The double rules above and below.
    const int32_t gy = dev(g, sy), gx = dev(g, sx), dd = dev(g + rulePairSpacing, sy);
    // A pen wider than one pixel is centred on its line, so half its width is added to keep the
    // stroke inside the intended edge.
    const int32_t lw = std::max(1, dev(ruleWidth, sx)), h = lw / 2;
    zPen rule(zGdi::psSolid, lw, first);
    d.pushPen(&rule);
    const int32_t x1 = IL + gx + (lw - h), x2 = IR - gx - (lw - h);
    // Each pair has one rule at the gap and one half a millimetre further in. The lower pair is
    // one pixel higher because the bottom edge lies outside the rectangle.
    for (int32_t yy : {IT + gy + h, IT + dd - h, IB - gy - h - 1, IB - dd + h - 1}) line(d, x1, yy, x2, yy);
    d.popPen();

    // The rule under the titles; the rows below it.
    const int32_t t3 = dev(titleGap, sy), th = titleHeight();
    const int32_t lw2 = std::max(1, dev(titleRuleWidth, sy)), h2 = lw2 / 2;
    zPen titleRule(zGdi::psSolid, lw2, first);
    d.pushPen(&titleRule);
    // The title rule lies below the inner upper rule, the title gap and the titles, and is lowered
    // by half its own thickness.
    const int32_t ty = IT + dd + t3 + th + h2;
    line(d, IL + gx + lw2 + 1 - h2, ty, IR - gx - lw2 - 1 + h2, ty);
    d.popPen();
    const int32_t RT = IT + dd + t3 + th + lw2, RB = IB - dd - 1;
    const int32_t n = rowCount < 1 ? 1 : rowCount;
    // Rows have a whole number of pixels, so the remainder stays empty below the last one: 205
    // pixels for 10 rows give 20 each and leave 5.
    const int32_t p = (RB - RT) / n;
    const int32_t lw3 = std::max(1, dev(gridLineWidth, sy)), h3 = lw3 / 2;
    // On screen the rows outside the clip are left out: a long table draws only what shows.
    // Printers, metafiles and pictures take every row.
    int32_t firstShown = 0, endShown = n;
    if (d.kind() == zDisplay::kindWindow && p > 0) {
        const zRect clip = d.clipBox();
        // One extra row is taken on either side of the clip to cover rounding. With rows of 20
        // pixels, a clip from 95 to 195 below the first row's top gives rows 3 up to but not
        // including 11.
        firstShown = std::clamp((clip.top - RT) / p - 1, 0, n);
        endShown = std::clamp((clip.bottom - RT) / p + 2, 0, n);
    }
    if ((style & tableHorizontalLines) && n > 1) {
        zPen grid(zGdi::psSolid, lw3, first);
        d.pushPen(&grid);
        // Line k is the top of row k, so counting starts at 1, the title rule already standing
        // above row 0. The extra step at the end draws the line under the last shown row.
        for (int32_t k = std::max(firstShown, 1); k < std::min(endShown + 1, n); ++k)
            line(d, IL + gx + (lw3 - h3), RT + k * p, IR - gx - (lw3 - h3), RT + k * p);
        d.popPen();
    }
    double a = 0;
    int32_t lv = 0;
    if (style & tableVerticalLines) {
        // The allowance is added to each column's width below, so that the cells advance by the
        // same steps as the lines.
        a = columnAddition;
        const int32_t lw4 = std::max(1, dev(gridLineWidth, sx)), h4 = lw4 / 2;
        lv = lw4;
        zPen grid(zGdi::psSolid, lw4, first);
        d.pushPen(&grid);
        const int32_t xl = IL + gx + (lw4 - h4), xr = IR - gx - (lw4 - h4);
        const int32_t top = IT + dd + h4, bottom = RB - h4;
        line(d, xl, top, xl, bottom);
        int32_t xs = xl;
        for (int32_t i = 0; i + 1 < columnCount_; ++i) {
            // Must round exactly like the cell width further down; rounding the sum of the widths
            // instead would let lines and cells drift apart.
            xs += dev(columns_[i].width * charWidth + columnAddition, sx);
            line(d, xs, top, xs, bottom);
        }
        // The last line is placed from the right edge, not by adding widths, so rounding
        // differences end up in the last column.
        line(d, xr - 1, top, xr - 1, bottom);
        d.popPen();
    }

    // Titles and cells, each column clipped to its own cell.
    const cGraphFontSpec spec = fontSpec();
    const std::unique_ptr<zFont> font(doc.createFont(spec, 0, false));
    const rendererText out(doc, &d);
    const zTextMetrics tm = out.metrics(font.get());
    const int32_t plusWidth = out.extent(font.get(), " + ", 3).width, minusWidth = out.extent(font.get(), " - ", 3).width;
    const int32_t iWidth = out.extent(font.get(), "i", 1).width;
    d.setTextColor(rgbOf(colors.at(textColor)));
    d.setBkMode(zGdi::transparent);
    zRect titles{};
    bool anyTitle = false;
    for (int32_t i = 0; i < columnCount_; ++i) {
        zRect r{};
        measureRichLabel(doc, spec, 0, columns_[i].title.data(), r);
        if (r.isEmpty()) continue;
        // Only the highest top is needed, as all titles are drawn at one common height.
        titles.top = anyTitle ? std::min(titles.top, r.top) : r.top;
        anyTitle = true;
    }
    // Subtracting the highest top, which is negative for text above its origin, puts that title
    // half a title gap below the inner rule.
    const int32_t titleY = IT + dd + t3 / 2 - titles.top;
    int32_t x = IL + lv + gx;
    for (int32_t i = 0; i < columnCount_; ++i) {
        const cTableCol& c = columns_[i];
        const int32_t cw = dev(c.width * charWidth + a, sx);
        const int32_t saved = d.saveDC();
        // Long contents are cut at the cell edge instead of running into the next column. Each
        // column needs its own save and restore, because clips only intersect and the second
        // column would otherwise be left with nothing.
        d.intersectClipRect(zRect{x + 1, IT, x + cw - lv - 1, IB});
        if (c.title.length()) {
            zRect r{};
            measureRichLabel(doc, spec, 0, c.title.data(), r);
            // The label's own left offset is taken out when centring. In a cell 80 wide at 100, a
            // label from -3 to 37 is drawn at 123 and so covers 120 to 160.
            drawRichLabel(doc, d, spec, 0, c.title.data(), x + (cw - lv) / 2 - r.width() / 2 - r.left, titleY);
        }
        const uint32_t m = c.valueCount();
        const cData* values = c.values();
        // The comparison with firstRow must come before the subtraction below, which is unsigned.
        // With 50 values from row 45 and 10 rows, five are filled and the rest stay blank.
        if (values && m > firstRow && rowCount > 0) {
            const uint32_t rows = std::min<uint32_t>(m - firstRow, uint32_t(rowCount));
            const bool scalar = c.var->rank == 0;
            const int32_t pad = dev(c.padding * charWidth, sx);
            // Numbers end at this right edge, while strings and truth values start at the left
            // padding.
            const int32_t xe = x + cw - pad - lv;
            cString real, imag;
            char sign = 0;
            for (uint32_t k = uint32_t(firstShown); k < std::min(rows, uint32_t(endShown)); ++k) {
                const uint32_t v = firstRow + k;
                // The row's spare height is split evenly above and below the text.
                const int32_t top = RT + (p - tm.height - tm.externalLeading) / 2 + int32_t(k) * p;
                if (textType(c.var)) {
                    if (c.var->type == typeBool) {
                        const bool b = scalar ? values->boolValue() : values->boolAt(v);
                        out.draw(font.get(), x + pad, top, b ? "True" : "False", b ? 4 : 5);
                    } else {
                        const cString& s = scalar ? values->stringValue() : values->stringAt(v);
                        out.draw(font.get(), x + pad, top, s.data(), int32_t(s.length()));
                    }
                    continue;
                }
                formatNumber(c, realOf(values, scalar, v), imagOf(values, scalar, v), real, imag, sign);
                // The cell is built from right to left: "i", imaginary part, sign, real part. The
                // cursor is the left edge of what has been drawn so far, so the order of these
                // steps cannot be changed.
                int32_t cursor = xe;
                // Texts without a power of ten are plain runs in the table font.
                auto piece = [&](const cString& s) {
                    if (s.length() && s[0] != '*' && s.contains("E")) {
                        // The returned value moves the cursor just as the width of a plain run
                        // does.
                        cursor -= drawNumberLabel(doc, d, spec, cursor, top, 1, s.data());
                        return;
                    }
                    const int32_t wdt = out.extent(font.get(), s.data(), int32_t(s.length())).width;
                    cursor -= wdt;
                    out.draw(font.get(), cursor, top, s.data(), int32_t(s.length()));
                };
                if (imag.length()) {
                    if (imag[0] != '*') {
                        cursor -= iWidth;
                        out.draw(font.get(), cursor, top, "i", 1);
                    }
                    piece(imag);
                }
                if (sign) {
                    cursor -= sign == '+' ? plusWidth : minusWidth;
                    out.draw(font.get(), cursor, top, sign == '+' ? " + " : " - ", 3);
                }
                piece(real);
            }
        }
        d.restoreDC(saved);
        x += cw;
    }
    doc.currentDisplay = keptDisplay;
}
