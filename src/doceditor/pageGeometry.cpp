// Page geometry of a document: paper, margins, page height and gap, the two view scales, the
// printer's physical page, the header and footer areas of each page, and page navigation.
#include <algorithm>
#include <climits>
#include <cmath>

#include "doceditor/cDocLayout.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"
#include "shell/cPrintManager.h"

namespace {
// The page's height in the view with its margins shown, in whole device units.
double paperHeightInView(const cDocInfo& info) {
    // The three parts are rounded up separately, as computePageGeometry does for the margins, so
    // the sum can exceed the rounded paper height by a few device units.
    const double* m = info.margins;
    return info.ceilToDevice(info.paperHeight - m[3] - m[1]) + info.ceilToDevice(m[1]) + info.ceilToDevice(m[3]);
}

int32_t clampToInt(double v) {
    // Only NaN differs from itself. It and values beyond the int range are caught here because
    // converting them to int32_t is undefined.
    if (!(v == v)) return 0;
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v);
}
}  // namespace

cDocLayout::cDocLayout() {
    // The first two section records start enabled; the others stay off until something enables
    // them.
    for (int32_t i = 0; i < sectionRecordCount; ++i) sections()[i].enabled = i < 2 ? 1 : 0;
    pages_.reset();
    // The pass and the line context hold plain pointers to this layout's own data, so they are
    // valid only while the layout exists.
    pass().context = &lineContext_;
    lineContext_.info = &info();
}

cDocLayout::~cDocLayout() {
    // The context may still point at the printer's line display, which is destroyed with this
    // object, so it goes back to the drawing display first.
    if (lineContext_.device == printerLine_.get()) lineContext_.device = lineContext_.drawing;
}

void cDocLayout::screenDpi(double& x, double& y) const {
    const zDisplay* d = info().screenDisplay ? info().screenDisplay
                        : lineContext_.drawing ? &lineContext_.drawing->display()
                                              : nullptr;
    // A missing display or a resolution of zero counts as 96, so callers can divide by the result.
    x = d && d->caps().dpiX > 0 ? d->caps().dpiX : 96;
    y = d && d->caps().dpiY > 0 ? d->caps().dpiY : 96;
}

int32_t cDocLayout::rowOf(double y) const {
    return clampToInt(info().deviceOriginY + std::floor((y - info().docOriginY) * info().vScale));
}

void cDocLayout::computePageGeometry() {
    double* m = info().margins;  // left, top, right, bottom
    // Paper too small for its margins grows until 10 mm of text area remain; the margins are not
    // touched. Margins of 25 and 25 on a height of 50 make the height 60.
    if (info().paperHeight - m[1] - m[3] < 10.0) info().paperHeight = m[1] + m[3] + 10.0;
    if (info().paperWidth - m[2] - m[0] < 10.0) info().paperWidth = m[0] + m[2] + 10.0;
    // The side margins take effect in both views; only the top and bottom ones depend on
    // viewMargins_.
    info().marginsInEffect[0] = m[0];
    info().marginsInEffect[2] = m[2];
    if (viewMargins_) {
        // The margins are rounded up to whole device units just as in paperHeightInView, so the
        // page height below is the exact sum of its parts.
        info().marginsInEffect[1] = info().ceilToDevice(m[1]);
        info().marginsInEffect[3] = info().ceilToDevice(m[3]);
        info().pageHeightInView = paperHeightInView(info());
        info().pageGap = info().ceilToDevice(4.0001);
    } else {
        info().marginsInEffect[1] = info().marginsInEffect[3] = 0;
        // With the margins hidden a page is only its text area, and the gap between pages shrinks
        // from about 4 to about 1.
        info().pageHeightInView = info().ceilToDevice(info().paperHeight - m[3] - m[1]);
        info().pageGap = info().ceilToDevice(1.0001);
    }
}

// Sets the scales from the screen's resolution, then has the window remeasure, update its scroll
// ranges and scroll. The scales must be in place before those calls, and pageGap must already come
// from computePageGeometry.
void cDocLayout::computeNormalViewScale() {
    info().wholePageView = false;
    double dpiX, dpiY;
    screenDpi(dpiX, dpiY);
    info().vScale = dpiY * inverseInch;
    info().hScale = dpiX * inverseInch;
    info().pageGapDerived = info().pageGap / info().vScale;
    window().remeasureObjects();
    window().updateHorzScrollRange();
    window().updateScrollRange();
    // Without a scroll step of its own the view uses a quarter inch across and half an inch down:
    // 24 and 48 units at 96 dpi.
    const int32_t hUnit = info().hScrollStep > 0 ? info().hScrollStep : clampToInt(dpiX / 4);
    const int32_t vUnit = info().scrollStep > 0 ? info().scrollStep : clampToInt(dpiY / 2);
    // Scroll positions count steps, not device units. With a left margin of 20, a scale of 4 and a
    // step of 24, (20 + 5) * 4 / 24 is 4.17, which scrolls to step 4. restoreScrollPosition
    // computes the same targets, so the two must change together.
    if (hUnit > 0) window().scrollHorzTo(clampToInt(std::floor((info().marginsInEffect[0] + 5.0) * info().hScale / hUnit)));
    if (vUnit > 0) window().scrollVertTo(clampToInt(std::floor((info().docOriginY + 5.0) * info().vScale / vUnit)));
}

void cDocLayout::computeViewScale() {
    // The flag was set by whichever of the two ran last, so this repeats the current view's
    // calculation after its inputs change.
    if (info().wholePageView) computePageViewScale();
    else computeNormalViewScale();
}

// Finds one scale pair that fits the paper's height and another that fits its width, and takes the
// smaller. With 594 units of usable height for 297 mm the first gives 2; 315 units for a width of
// 210 mm give 1.5, so at equal resolutions 1.5 is used.
void cDocLayout::computePageViewScale() {
    info().wholePageView = true;
    // The old scales are kept to tell at the end whether anything changed.
    const double oldH = info().hScale, oldV = info().vScale;
    double dpiX, dpiY;
    screenDpi(dpiX, dpiY);
    const int32_t hUnit = info().hScrollStep > 0 ? info().hScrollStep : clampToInt(dpiX / 4);
    const int32_t vUnit = info().scrollStep > 0 ? info().scrollStep : clampToInt(dpiY / 2);
    const zRect r = window().getClientTextRect();
    // One scroll step is left free in each direction.
    const double usableHeight = double(r.bottom) - vUnit - r.top;
    const double usableWidth = double(r.right) - hUnit - r.left;

    // The paper whole, margins shown or not: the view's scale does not change with the margins
    // view, whose switch keeps the scale, so it is the same whichever was switched first.
    const double paperInView = paperHeightInView(info());
    double v = paperInView > 0 ? usableHeight / paperInView : 1.0;
    if (v < 1.0) v = 1.0;
    // The horizontal scale follows from the vertical one by the ratio of the resolutions, which
    // keeps the page's proportions.
    double h = v * dpiX / dpiY;
    // Neither scale may fall below 1. Raising both by the same factor keeps their ratio: at 72 by
    // 96 dpi, v = 1 gives h = 0.75, which becomes h = 1 and v = 1.33.
    if (h < 1.0) {
        v = v / h;
        h = 1.0;
    }
    double s = info().paperWidth > 0 ? usableWidth / info().paperWidth : 1.0;
    if (s < 1.0) s = 1.0;
    double t = s * dpiY / dpiX;
    if (t < 1.0) {
        s = s / t;
        t = 1.0;
    }
    // The width is the tighter limit here, so its pair replaces both values; mixing the pairs
    // would distort the page.
    if (h > s) {
        h = s;
        v = t;
    }
    // Equal inputs give exactly equal results, so comparing doubles with == works here and spares
    // the remeasuring and scrolling.
    if (h == oldH && v == oldV) return;
    info().hScale = h;
    info().vScale = v;
    info().pageGapDerived = info().pageGap / info().vScale;
    window().remeasureObjects();
    window().updateHorzScrollRange();
    window().updateScrollRange();
    window().scrollHorzTo(0);
    // This rounds to the nearest step, where the normal view rounds down.
    if (vUnit > 0) window().scrollVertTo(clampToInt(std::floor((info().docOriginY + 5.0) * info().vScale / vUnit + 0.5)));
}

void cDocLayout::usePrinterDisplay(zDisplay* printer) {
    // A printer that is already recorded but has no line display, because no fonts were installed
    // at the time, falls through and gets one now.
    if (printer && info().printerDisplay == printer && printerLine_) return;
    // The context must leave the old line display before reset destroys it.
    if (lineContext_.device == printerLine_.get()) lineContext_.device = lineContext_.drawing;
    printerLine_.reset();
    info().printerDisplay = printer;
    // Without installed fonts the printer is still recorded, but lines go on being measured on the
    // drawing display.
    if (printer && installedFonts_) {
        printerLine_ = std::make_unique<cLineDisplay>(*printer, info(), *installedFonts_, true);
        lineContext_.device = printerLine_.get();
    }
}

// Takes page size, borders and scales from the printer, or defaults when none is ready. Returns
// true when the paper size in use changed or another printer, or none, is now named.
bool cDocLayout::readPrinterPageSize() {
    const std::string keptName = printerName_;
    bool changed = false;
    cPrinterDisplay* printer = printManager_ && printManager_->status() == 0 ? printManager_->printer() : nullptr;
    if (printer && printer->caps().dpiX > 0 && printer->caps().dpiY > 0) {
        const double dpiX = printer->caps().dpiX, dpiY = printer->caps().dpiY;
        zPoint size, offset;
        // If the printer does not answer, its printable area counts as the whole page with no
        // offset, which makes all four borders zero.
        if (!printer->escape(12, &size)) size = {printer->caps().width, printer->caps().height};
        if (!printer->escape(13, &offset)) offset = {0, 0};
        // Device units become millimetres: 2480 units at 300 dpi are about 209.97 mm.
        const double width = size.x * 25.4 / dpiX, height = size.y * 25.4 / dpiY;
        const double printableWidth = printer->caps().width * 25.4 / dpiX;
        const double printableHeight = printer->caps().height * 25.4 / dpiY;
        double borders[4];
        borders[0] = offset.x * 25.4 / dpiX;
        borders[1] = offset.y * 25.4 / dpiY;
        // The right and bottom borders are what remains: a width of 210 with 5 on the left and 200
        // printable leaves 5.
        borders[2] = width - borders[0] - printableWidth;
        borders[3] = height - borders[1] - printableHeight;
        // This must be compared before the paper size is overwritten below, or no change would
        // show.
        changed = usePrinterPage_ && (width != info().paperWidth || height != info().paperHeight);
        physicalWidth_ = width;
        physicalHeight_ = height;
        std::copy(borders, borders + 4, unprintable_.begin());
        usePrinterDisplay(printer);
        printerName_ = printer->deviceName();
        info().printerHScale = dpiX * inverseInch;
        info().printerVScale = dpiY * inverseInch;
        if (usePrinterPage_) {
            std::copy(borders, borders + 4, info().printerOffsets);
            info().paperWidth = width;
            if (info().paperHeight != height) {
                // The new height is stored first because computePageGeometry reads it, and may
                // enlarge it again if the margins leave too little room.
                info().paperHeight = height;
                computePageGeometry();
            }
            window().invalidateRuler();
        }
    } else {
        // Without a printer the physical page is 210 by 297 mm with no borders, and the printer
        // scales come from the screen. The document's own paper size stays as it is.
        unprintable_.fill(0.0);
        physicalWidth_ = 210;
        physicalHeight_ = 297;
        usePrinterDisplay(nullptr);
        printerName_.clear();
        double dpiX, dpiY;
        screenDpi(dpiX, dpiY);
        info().printerHScale = dpiX * inverseInch;
        info().printerVScale = dpiY * inverseInch;
    }
    return changed || printerName_ != keptName;
}

void cDocLayout::restoreScrollPosition() {
    // The whole page view has its own scroll position, set by computePageViewScale.
    if (info().wholePageView) return;
    double dpiX, dpiY;
    screenDpi(dpiX, dpiY);
    const int32_t hUnit = info().hScrollStep > 0 ? info().hScrollStep : clampToInt(dpiX / 4);
    const int32_t vUnit = info().scrollStep > 0 ? info().scrollStep : clampToInt(dpiY / 2);
    if (hUnit > 0) window().scrollHorzTo(clampToInt(std::floor((info().marginsInEffect[0] + 5.0) * info().hScale / hUnit)));
    if (vUnit > 0) window().scrollVertTo(clampToInt(std::floor((info().docOriginY + 5.0) * info().vScale / vUnit)));
}

void cDocLayout::goToPage(int32_t page) {
    // Pages count from 0. The upper limit is applied first, so an empty page list gives -1, which
    // the next line turns into 0.
    if (page >= pages_.count()) page = pages_.count() - 1;
    if (page < 0) page = 0;
    window().moveCaretToPoint(0, shownTopMargin() + page * pagePitch());
    window().scrollCaretIntoView();
}

void cDocLayout::selectAll() {
    window().clearSelection();
    mouseSelecting_ = 1;
    // The small offset puts the point just inside the text area instead of on its edge; the end
    // point below uses the same offset from the bottom margin.
    window().moveCaretToPoint(0, shownTopMargin() + 0.001);
    window().anchorSelectionAtCaret();
    // The pointer is placed at the paper's right edge to match the caret's end point before the
    // selection's end is computed.
    pointerX_ = info().paperWidth;
    window().moveCaretToPoint(info().paperWidth, info().pageHeightInView + (pages_.count() - 1) * pagePitch() -
                                          (shownBottomMargin() + 0.001));
    window().computeSelectionEnd();
    window().updateSelectionToCaret();
    mouseSelecting_ = 0;
    // An empty document selects nothing: its caret, hidden while the selection was taken, shows.
    window().refreshCaret();
}

// Page numbers start at 0, so an odd index is an even page to the reader: index 1 is the second
// page. The first page's variant is tested first, and a disabled variant falls back to the default
// header.
int32_t cDocLayout::headerSectionForPage(int32_t page) const {
    const int32_t first = recordOrderOf(docSection::firstHeader), even = recordOrderOf(docSection::evenHeader);
    if (page == 0 && sections()[first].enabled) return first;
    if (page % 2 == 1 && sections()[even].enabled) return even;
    return recordOrderOf(docSection::defaultHeader);
}

// Follows the same order as headerSectionForPage but tests the footer records, so a page can have
// a first header and a default footer.
int32_t cDocLayout::footerSectionForPage(int32_t page) const {
    const int32_t first = recordOrderOf(docSection::firstFooter), even = recordOrderOf(docSection::evenFooter);
    if (page == 0 && sections()[first].enabled) return first;
    if (page % 2 == 1 && sections()[even].enabled) return even;
    return recordOrderOf(docSection::defaultFooter);
}

int32_t cDocLayout::sectionRecordOf(int32_t para) const {
    // Header and footer paragraphs come before the main text, so a paragraph from the first page's
    // start onward belongs to none of them.
    if (pages_.count() == 0 || para >= pages_.at(0).firstPara) return -1;
    int32_t record = -1;
    // The last section that starts at or before the paragraph wins, which relies on this list
    // being in the order of their first paragraphs. With starts 0 to 5, paragraph 3 ends up in the
    // default footer.
    for (docSection s : {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader, docSection::defaultFooter,
                         docSection::firstFooter, docSection::evenFooter})
        if (sections()[recordOrderOf(s)].area.firstPara <= para) record = recordOrderOf(s);
    return record;
}

// Gives the first page index on which the variant can appear. The default one starts at 0 without
// a first page variant, at 1 with one, and at 2 when the even variant takes page 1 as well. This
// must agree with headerSectionForPage and footerSectionForPage.
int32_t cDocLayout::variantFirstPage(int32_t record) const {
    const docSection s = sectionFromRecordOrder(record);
    if (s == docSection::firstHeader || s == docSection::firstFooter) return 0;
    if (s == docSection::evenHeader || s == docSection::evenFooter) return 1;
    const bool footer = s == docSection::defaultFooter;
    if (!sections()[recordOrderOf(footer ? docSection::firstFooter : docSection::firstHeader)].enabled) return 0;
    return sections()[recordOrderOf(footer ? docSection::evenFooter : docSection::evenHeader)].enabled ? 2 : 1;
}

double cDocLayout::headerAreaTop(int32_t page) const {
    return page * pagePitch() + sections()[headerSectionForPage(page)].distance;
}

double cDocLayout::footerAreaTop(int32_t page) const {
    const cSectionRecord& f = sections()[footerSectionForPage(page)];
    // Footers are placed upward from the page's bottom: a page height of 297, an area 10 high and
    // a distance of 12 put the top of page 0's footer at 275.
    return page * pagePitch() + info().pageHeightInView - f.area.endY - f.distance;
}

double cDocLayout::paragraphBottomOn(const cParaSpec& spec, int32_t inHeader, int32_t inFooter, int32_t page) const {
    // Header and footer paragraphs store their y relative to their area, so the page's area top is
    // added; for main text the stored y is already complete and page is ignored.
    return spec.bottomY + (inHeader ? headerAreaTop(page) : inFooter ? footerAreaTop(page) : 0.0);
}

double cDocLayout::paragraphTopY(int32_t para) {
    const cParaSpec* spec = paraSpec(para);
    return spec ? spec->topY : 0;
}

double cDocLayout::headerParagraphY(int32_t para, int32_t page) { return headerAreaTop(page) + paragraphTopY(para); }
double cDocLayout::footerParagraphY(int32_t para, int32_t page) { return footerAreaTop(page) + paragraphTopY(para); }

void cDocLayout::headerBand(int32_t page, double& top, double& bottom) const {
    top = page * pagePitch();
    bottom = top + shownTopMargin();
}

void cDocLayout::footerBand(int32_t page, double& top, double& bottom) const {
    bottom = page * pagePitch() + info().pageHeightInView;
    // The top is derived from the bottom, so the bottom has to be set first.
    top = bottom - shownBottomMargin();
}

int32_t cDocLayout::sectionFirstParagraph(docSection s) {
    if (s == docSection::main) return pages_.count() > 0 ? pages_.at(0).firstPara : 0;
    return sections()[recordOrderOf(s)].area.firstPara;
}
