// Printing of document pages: the page range, the switch of the formatting context from the
// screen's metrics to the printer's for the job, and each page drawn by the screen's paint
// driver with the main text at the top margin and the header and footer bands around it,
// whether or not the view shows the margins.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocLayout.h"
#include "doceditor/docPrintClient.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"

namespace {
// The metrics of the formatting context a print job changes.
struct displayMetrics {
    double docOriginX = 0, docOriginY = 0, hScale = 0, vScale = 0;
    int32_t deviceOriginX = 0, deviceOriginY = 0;
    bool specialChars = false;
    cColorEntry colors[3];
    zDisplay* currentDisplay = nullptr;

    // The copy and applyTo must cover the same fields. Anything more that switchToPrinterMetrics
    // changes in these metrics has to be added to both, or the screen would keep the printer's
    // value.
    static displayMetrics of(const cDocInfo& info) {
        displayMetrics m;
        m.docOriginX = info.docOriginX, m.docOriginY = info.docOriginY;
        m.hScale = info.hScale, m.vScale = info.vScale;
        m.deviceOriginX = info.deviceOriginX, m.deviceOriginY = info.deviceOriginY;
        m.specialChars = info.specialChars;
        for (int i = 0; i < 3; ++i) m.colors[i] = info.colors.at(i);
        m.currentDisplay = info.currentDisplay;
        return m;
    }
    void applyTo(cDocInfo& info) const {
        info.docOriginX = docOriginX, info.docOriginY = docOriginY;
        info.hScale = hScale, info.vScale = vScale;
        info.deviceOriginX = deviceOriginX, info.deviceOriginY = deviceOriginY;
        info.specialChars = specialChars;
        for (int i = 0; i < 3; ++i)
            if (cColorEntry* e = info.colors.entry(i)) *e = colors[i];
        info.currentDisplay = currentDisplay;
    }
};
}  // namespace

// Lives from onPrintBegin to endPrinting and carries the job's state from band to band. The
// request holds a pointer to the context beside it, so the two must stay together at one address.
struct cDocLayout::cPrintState {
    displayMetrics screen;  // in force again after the job
    bool switched = false;

    zDisplay* printer = nullptr;
    std::unique_ptr<cLineDisplay> ownLine;  // the printer's side when the layout has none on it
    cLineContext context;
    cParaPaintRequest request;
    zRect clip{};
    // The part of the paper being drawn, in paper y. The header and footer steps narrow it for
    // their own painting and then put it back.
    double rangeTop = 0, rangeBottom = 0;
};

void cDocLayout::cPrintStateDeleter::operator()(cPrintState* state) const { delete state; }

int32_t cDocLayout::setPrintRange(int32_t all, int32_t currentOnly, int32_t from, int32_t to) {
    // At least one page is assumed, so the upper bounds below never become negative, even when
    // there are no pages yet.
    const int32_t count = std::max(pages_.count(), 1);
    if (all) {
        firstPrintPage_ = 0;
        lastPrintPage_ = count - 1;
    } else if (currentOnly) {
        firstPrintPage_ = lastPrintPage_ = std::clamp(window().caretPage(), 0, count - 1);
    } else {
        firstPrintPage_ = std::clamp(from, 0, count - 1);
        // An end outside the document means its last page. With 5 pages, from 7 becomes 4, and to
        // 9 or -1 also becomes 4.
        lastPrintPage_ = to >= 0 && to < count ? to : count - 1;
    }
    window().updateWindowNow();
    return firstPrintPage_;
}

void cDocLayout::onPrintBegin(zDisplay& printer) {
    if (!print_) print_.reset(new cPrintState);
    cPrintState& st = *print_;
    // The copy must be taken before the switch below, or the end of the job would restore the
    // printer's values to the screen.
    st.screen = displayMetrics::of(info());

    currentPrintPage_ = firstPrintPage_;
    // Layout y at which the first printed page's text starts. With a shown top margin of 1, a
    // pitch of 11 and first page 2, it is 23.
    printPageOrigin_ = shownTopMargin() + firstPrintPage_ * pagePitch();
    footerLimit_ = info().paperHeight - info().margins[3];
    printer.setBkMode(zGdi::transparent);

    // The printer side of the layout draws when it stands on this display; otherwise the job
    // gets its own, which keeps its own font state.
    st.printer = &printer;
    // The job works on a copy, so setting the printer's side in it leaves the layout's own context
    // as it was.
    st.context = lineContext_;
    cLineDisplay* side = lineContext_.device;
    if (!side || !side->isPrinterSide() || &side->display() != &printer) {
        st.ownLine = std::make_unique<cLineDisplay>(printer, info(), *installedFonts_, true);
        side = st.ownLine.get();
    }
    st.context.device = st.context.drawing = side;
    st.request = cParaPaintRequest();
    st.request.lineContext = &st.context;
    st.request.doc = &info();
    st.request.painter = &painter_;
    st.request.drawFrames = 0;

    switchToPrinterMetrics(printer);
    info().currentFont = -1;
    printing_ = 1;
}

void cDocLayout::switchToPrinterMetrics(zDisplay& printer) {
    info().currentDisplay = &printer;
    // Device row 0 is the first printable row, not the paper's edge. With an unprintable 0.25 and
    // a scale of 600, paper y 1.25 falls on row 600.
    info().docOriginX = unprintable_[0];
    info().docOriginY = unprintable_[1];
    info().deviceOriginX = info().deviceOriginY = 0;
    info().specialChars = false;
    info().hScale = printer.caps().dpiX * inverseInch;
    info().vScale = printer.caps().dpiY * inverseInch;
    const zColor text = printer.textColor(), back = printer.bkColor();
    auto set = [&](int i, zColor c) {
        if (cColorEntry* e = info().colors.entry(i)) {
            // The colour holds red in its low byte, then green, then blue.
            e->r = uint8_t(c), e->g = uint8_t(c >> 8), e->b = uint8_t(c >> 16);
            if (i == 2) e->spare = 0;
        }
    };
    set(0, text);
    set(1, back);
    set(2, zRgb(128, 128, 128));
    if (print_) print_->switched = true;
}

void cDocLayout::restoreScreenMetrics() {
    // Without a switch in force there is nothing to undo, so repeated calls do no harm to metrics
    // the screen has changed since.
    if (!print_ || !print_->switched) return;
    print_->screen.applyTo(info());
    print_->switched = false;
}

// Within a job, true brings the screen's metrics back for a while and false returns to the
// printer's. The screen values come from the copy made at the start of the job, and returning to
// the printer does not renew it.
void cDocLayout::pausePrinterMetrics(bool on) {
    if (!printing_ || !print_ || !print_->printer) return;
    if (on) restoreScreenMetrics();
    else switchToPrinterMetrics(*print_->printer);
}

// Draws just the part of the current page inside the band. The page index stays as it is, so one
// page may come in several bands until onNextPage moves on.
int32_t cDocLayout::onPrintPage(zDisplay& printer, const zRect& band) {
    if (!print_ || currentPrintPage_ > lastPrintPage_ || currentPrintPage_ >= pages_.count()) return 1;
    cPrintState& st = *print_;
    st.clip = band.intersect(printer.clipBox());
    if (st.clip.isEmpty()) return 1;
    // Paper y of the band: device rows count from the printable area's top.
    st.rangeTop = std::max(0.0, (st.clip.top + 0.5) / info().vScale + info().docOriginY);
    // Half a row is added so that the limits fall on row centres. With a scale of 600 and an
    // origin of 0.25, rows 0 to 1200 give about 0.2508 to 2.2508.
    st.rangeBottom = std::max(0.0, (st.clip.bottom + 0.5) / info().vScale + info().docOriginY);
    if (st.rangeBottom <= st.rangeTop) return 1;
    const zRegion region(st.clip);
    printer.selectClipRegion(&region);
    printer.setBkMode(zGdi::transparent);
    cParaPaintRequest& req = st.request;
    req.pageIndex = currentPrintPage_;
    req.areaLeft = st.clip.left, req.areaTop = st.clip.top, req.areaRight = st.clip.right, req.areaBottom = st.clip.bottom;

    const double topMargin = info().margins[1];
    // Header and footer come before the main text because they share its request. The main text
    // sets its own offset and clip limits afterwards.
    if (st.rangeTop < topMargin) printHeaderBand();
    if (footerLimit_ < st.rangeBottom) printFooterBand();

    // The main text of every page starts at the top margin, whatever the view shows.
    const cPageRecord& page = pages_.at(currentPrintPage_);
    // On the last page this is -1, which no paragraph index matches, so the loop below ends at the
    // band's bottom or where the paragraphs run out.
    const int32_t nextFirst = currentPrintPage_ + 1 < pages_.count() ? pages_.at(currentPrintPage_ + 1).firstPara : -1;
    const int32_t nextFirstLine = nextFirst >= 0 ? pages_.at(currentPrintPage_ + 1).firstLine : -1;
    // Added to a layout y, this gives the paper y. With a top margin of 1 and a page origin of 23,
    // layout y 24 prints at 2.
    const double bandOrigin = topMargin - printPageOrigin_;
    req.yOffset = bandOrigin;
    req.clipTop = st.rangeTop;
    req.clipBottom = st.rangeBottom;
    int32_t para = page.firstPara;
    while (para != nextFirst && paraSpec(para) && paraSpec(para)->bottomY + bandOrigin < st.rangeTop) ++para;
    if (para == nextFirst && para != page.firstPara) {
        printer.selectClipRegion(nullptr);
        return 1;
    }
    // The page's first paragraph may have begun on an earlier page, so it starts at the line the
    // page record names. Later paragraphs start at their first line.
    req.startLine = para == page.firstPara ? page.firstLine : 0;
    for (;;) {
        cParaSpec* spec = paraSpec(para);
        cEditLine* line = paragraphLine(para);
        if (!spec || !line) break;
        // A paragraph shared with the next page stops at the line that page begins with, so no
        // line prints twice. -1 sets no such limit.
        req.stopLine = para == nextFirst ? nextFirstLine : -1;
        if (st.rangeBottom < bandOrigin + spec->topY && req.startLine == 0) break;
        req.paragraphIndex = para;
        // A continued paragraph is placed at the page origin, which the offset turns into the top
        // margin: 23 + (1 - 23) = 1.
        req.paragraphTop = req.startLine == 0 ? spec->topY : printPageOrigin_;
        paintParagraph(cParaView::of(*line), req);
        if (req.startLine == req.stopLine || para == nextFirst) break;
        req.startLine = 0;
        ++para;
    }
    printer.selectClipRegion(nullptr);
    return 1;
}

bool cDocLayout::onNextPage() {
    // The origin and the page index must advance together, since onPrintPage derives the paper
    // position of the index's page from this origin.
    printPageOrigin_ += pagePitch();
    info().currentFont = -1;
    ++currentPrintPage_;
    return currentPrintPage_ <= lastPrintPage_;
}

void cDocLayout::endPrinting() {
    if (!printing_) return;
    // This has to precede the reset, because the saved screen metrics are part of the print state.
    restoreScreenMetrics();
    printing_ = 0;
    print_.reset();
}

void cDocLayout::printHeaderBand() {
    cPrintState& st = *print_;
    const double keptBottom = st.rangeBottom;
    // The header may not reach below the top margin, where the main text starts.
    st.rangeBottom = std::min(st.rangeBottom, info().margins[1]);
    const int32_t v = headerSectionForPage(currentPrintPage_);
    paintSectionBandOnPrinter(v, sections()[v].distance, info().margins[1]);
    st.rangeBottom = keptBottom;
}

void cDocLayout::printFooterBand() {
    cPrintState& st = *print_;
    const double keptTop = st.rangeTop;
    // Footer paragraphs that end above the bottom margin's start are left out, even when the
    // footer is taller than the margin allows.
    st.rangeTop = std::max(st.rangeTop, footerLimit_);
    const int32_t v = footerSectionForPage(currentPrintPage_);
    const double bandBottom = info().paperHeight - sections()[v].distance;
    // The footer stands on its lower edge and grows upwards. Paper height 11, distance 0.5 and
    // text height 0.4 give a band from 10.1 to 10.5.
    paintSectionBandOnPrinter(v, bandBottom - sections()[v].area.endY, bandBottom);
    st.rangeTop = keptTop;
}

void cDocLayout::paintSectionBandOnPrinter(int32_t section, double bandTop, double bandBottom) {
    cPrintState& st = *print_;
    if (!(st.rangeTop <= bandBottom && bandTop <= st.rangeBottom)) return;
    zDisplay& printer = *st.printer;
    auto row = [&](double y) {
        // The value is limited before the cast because converting a double outside the int32_t
        // range is undefined.
        return info().deviceOriginY + int32_t(std::clamp(std::floor((y - info().docOriginY) * info().vScale), -1e9, 1e9));
    };
    zRect clip = st.clip;
    clip.top = row(bandTop);
    clip.bottom = row(bandBottom);
    clip = clip.intersect(st.clip);
    if (clip.isEmpty()) return;
    const zRegion region(clip);
    printer.selectClipRegion(&region);

    const double top = std::max(st.rangeTop, bandTop), bottom = std::min(st.rangeBottom, bandBottom);
    cParaPaintRequest& req = st.request;
    // Only these three values need keeping. The main text sets the line limits, index and top
    // again for each paragraph it paints.
    const double keptOffset = req.yOffset, keptTop = req.clipTop, keptBottom = req.clipBottom;
    // The section's paragraphs are measured from the top of its own area, so the band's top is the
    // whole offset. The tests in the loop subtract it for the same reason.
    req.yOffset = bandTop;
    req.clipTop = top;
    req.clipBottom = bottom;
    req.stopLine = -1;
    for (int32_t para = sections()[section].area.firstPara;; ++para) {
        cParaSpec* spec = paraSpec(para);
        cEditLine* line = paragraphLine(para);
        if (!spec || !line) break;
        if (spec->bottomY < top - bandTop) continue;
        if (spec->topY > bottom - bandTop) break;
        req.paragraphIndex = para;
        req.paragraphTop = spec->topY;
        req.startLine = 0;
        paintParagraph(cParaView::of(*line), req);
    }
    req.yOffset = keptOffset;
    req.clipTop = keptTop;
    req.clipBottom = keptBottom;
    // The main text and a following footer need the whole band again, not the narrower region of
    // this section.
    const zRegion whole(st.clip);
    printer.selectClipRegion(&whole);
}

bool cDocLayout::printOn(zPrinterDisplay& printer, const std::string& title) {
    cDocPrintClient client(*this);
    zPrJobDlg job(client, printer, title, nullptr);
    const bool printed = job.start();
    // Runs whatever the result, so a job that failed after it began still gives the screen its
    // metrics back. If it never began, the call does nothing.
    endPrinting();
    return printed;
}
