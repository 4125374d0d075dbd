// The document pane's construction and destruction, its statuses and messages, the status
// line, the busy state, scrolling, and the layout's window effects on the pane's window.
#include "doceditor/cDocEditor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "docmodel/docOptions.h"
#include "doceditor/storedOptionColors.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/messageBox.h"
#include "shell/cStatusBar.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
// Sets up the document pane and keeps its window in step with the document: ruler band, scroll
// position, repaints, caret and status line. construct() works through its steps in order and
// clears constructionStatus_ only at the end, so an early return leaves the reason in it.
// Scrolling counts in rows and columns of vertUnit_ and horzUnit_ pixels, which the sync methods
// turn into the document's origin. Repaints pair invalidate() with update(), and some hold a flag
// for the painter just around that call. The status bar pointer is shared by all panes and may be
// null.
cProgStatusBar* statusBar = nullptr;

zColor entryColor(const cColorTable& colors, int i) {
    const cColorEntry& e = colors.at(i);
    return zRgb(e.r, e.g, e.b);
}
}  // namespace

void cDocEditor::setStatusBar(cProgStatusBar* bar) { statusBar = bar; }

cDocEditor::cDocEditor(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, zDisplay* screen)
    : cPane(parent, sizer) {
    doc().setWindow(this);
    construct(options, screen);
}

void cDocEditor::applySystemColors(const cDocumentOptions& options) {
    doc().setOptionColors(options.foreground, options.background);
    doc().applyFixedColors(storedOptionColors(options.foreground, options.background));
    invalidateAll();
}

void cDocEditor::construct(const cDocumentOptions& options, zDisplay* screen) {
    // Nonzero from the start, so that showRuler, called further down, leaves out the work on a
    // window that is not ready.
    constructionStatus_ = docStatusConstructing;
    editHistory_.init(10);
    keepUndoSteps(options.undoLevels);

    // A display passed in stays the caller's. Without one the pane owns a measuring display
    // through ownScreen_, and screen only points at it.
    if (!screen) {
        // The pane's own metrics, kept on a display that only measures.
        const zWindowDisplay probe(*this);
        ownScreen_ = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, probe.caps());
        screen = ownScreen_.get();
    }
    const int32_t dpiX = screen->caps().dpiX, dpiY = screen->caps().dpiY;
    // A row is half an inch and a column a quarter: at 96 dpi, 48 and 24 pixels.
    vertUnit_ = baseVertUnit_ = dpiY / 2;
    horzUnit_ = dpiX / 4;
    // Integer division gives 0 for a resolution below 2 or 4 dpi, and the units serve as divisors
    // later on.
    if (vertUnit_ < 1 || horzUnit_ < 1) {
        constructionStatus_ = docStatusBadMetrics;
        return;
    }

    textTop_ = 1;
    textLeft_ = 0;
    // The text's top is held in textTop_, in the document's device origin and in the scroller's
    // margin. They have to agree, and showRuler changes all three together.
    doc().info().deviceOriginY = textTop_;
    doc().info().deviceOriginX = textLeft_;
    doc().setUpDocument(options, *screen);
    selfErase_ = 1;

    ruler_.reset(cDocRuler::create(*this));
    if (!ruler_) {
        constructionStatus_ = docStatusNoRulerOrPage;
        return;
    }
    ruler_->setMargins(doc().info().marginsInEffect);
    if (doc().viewRuler()) {
        // showRuler does nothing when the state already matches. The setting is turned off first
        // so that the call really makes room for the band.
        doc().setViewRuler(false);
        showRuler(1);
    }
    scroller().rowHeight = vertUnit_;
    scroller().columnWidth = horzUnit_;
    scroller().leftMargin = textLeft_;
    scroller().topMargin = textTop_;
    resized();
    // The scales must be in place before the next call, which divides by them to get the origins.
    doc().takePrinterAndViewScales();
    syncScrollOrigin();
    setCursor(cursorIBeam);
    paneCursorId_ = cursorIBeam;
    if (!doc().appendPage()) {
        constructionStatus_ = docStatusNoRulerOrPage;
        return;
    }
    // Entry 0 of the colour table is the text and entry 1 the background.
    screen->setTextColor(entryColor(doc().info().colors, 0));
    screen->setBkColor(entryColor(doc().info().colors, 1));
    setBackground(entryColor(doc().info().colors, 1));
    constructionStatus_ = 0;
}

cDocEditor::~cDocEditor() {
    if (constructionStatus_ == 0) {
        setIdleProcessing(0);
    }
    destroyCaret();
    // ownScreen_ is destroyed after this body, so the document's pointers to displays and to this
    // window are cleared while it still exists.
    doc().lineContext().drawing = doc().lineContext().device = nullptr;
    doc().info().objects = nullptr;
    doc().info().screenDisplay = doc().info().currentDisplay = nullptr;
    doc().setWindow(nullptr);
}

// --- Messages and the status line ------------------------------------------------------------

void cDocEditor::showDocMessage(const char* text) {
    messageBoxes().show(text, "Cavorin", mbOk | mbIconExclamation, this);
}

void cDocEditor::setStatusText(const char* text) {
    if (statusBar) statusBar->setMessageText(text);
}

void cDocEditor::updateStatusText() {
    // The panes share one status bar, so only the active one may write to it.
    if (!isActivePane()) return;
    std::string text = isPlainDocument_ ? "Document" : isDraft_ ? "Draft" : "Report";
    if (caretInHeader_) text += " (Header)";
    else if (caretInFooter_) text += " (Footer)";
    const cParaPosInfo& caret = caretRecord_;
    if (caret.kindAtCaret == 3) {
        static const char* const kinds[] = {": Inside Field (Figure number)", ": Inside Field (Table number)",
                                            ": Inside Field (Reference number)", ": Inside Field (Equation number)"};
        // Codes 15 to 18 pick entries 0 to 3, so 16 gives the table number. Other codes add
        // nothing to the text.
        if (caret.fieldCode >= 15 && caret.fieldCode <= 18) text += kinds[caret.fieldCode - 15];
    } else if (objectSelected() && doc().info().objects) {
        if (cObject* object = doc().info().objects->object(selectedObjectIndex_)) {
            cString name;
            object->typeName(name);
            text += ": ";
            text += name.c_str();
        }
    }
    setStatusText(text.c_str());
    // Pages count from 0 inside: a caret on page 0 of three is shown as page 1 of 3.
    if (statusBar) statusBar->showPageOfPages(caret.page + 1, doc().pages().count());
}

// --- Ruler, text area and scrolling ----------------------------------------------------------

void cDocEditor::showRuler(int32_t on) {
    if ((on != 0) == (doc().viewRuler() != 0)) return;
    doc().setViewRuler(on != 0);
    textTop_ = 1 + (doc().viewRuler() ? cDocRuler::bandHeight : 0);
    doc().info().deviceOriginY = textTop_;
    scroller().topMargin = textTop_;
    if (ruler_) ruler_->show(doc().viewRuler() != 0);
    // During construction the margins are enough; construct() calls resized() itself and there is
    // no text to move yet.
    if (constructionStatus_ != 0) return;
    resized();
    // The text keeps its pixels and moves below (or back over) the band.
    const zRect client = clientRect();
    scrollWindow(0, doc().viewRuler() ? cDocRuler::bandHeight : -cDocRuler::bandHeight, &client, &client);
    showCaret();
}

zRect cDocEditor::getClientTextRect() {
    zRect r = clientRect();
    r.top = textTop_;
    r.left = textLeft_;
    return r;
}

zRect cDocEditor::getTextAreaRect() {
    zRect r = getClientTextRect();
    // Cuts the area down to the paper. With an origin of -5 and a scale of 2 the paper starts 10
    // pixels in; once the origin is positive the term turns negative and the client edge wins.
    r.left = std::max(r.left, textLeft_ + int32_t(std::floor(-doc().info().docOriginX * doc().info().hScale)));
    r.right = std::min(r.right, textLeft_ + int32_t(std::floor((doc().info().paperWidth - doc().info().docOriginX) * doc().info().hScale)));
    return r;
}

bool cDocEditor::syncVertOrigin() {
    // The 5 units taken off leave a strip above the first page. Row 0 gives -5; row 2 with
    // 48-pixel rows and a scale of 2 gives 96 / 2 - 5 = 43. The exact comparison works because
    // unchanged inputs give the same value again.
    const double origin = double(scroller().topRow) * vertUnit_ / doc().info().vScale - 5.0;
    if (origin == doc().info().docOriginY) return false;
    doc().info().docOriginY = origin;
    return true;
}

bool cDocEditor::syncHorzOrigin(bool refreshRuler) {
    const double origin = double(scroller().leftColumn) * horzUnit_ / doc().info().hScale - 5.0;
    if (origin == doc().info().docOriginX) return false;
    doc().info().docOriginX = origin;
    // The ruler follows the horizontal origin, so it is repainted at once when that moves.
    if (refreshRuler) {
        invalidateRuler();
        updateWindowNow();
    }
    return true;
}

bool cDocEditor::syncScrollOrigin() {
    // Both calls are made before the results are joined; written straight into the ||, a vertical
    // change would skip the horizontal one.
    const bool v = syncVertOrigin();
    const bool h = syncHorzOrigin(true);
    return v || h;
}

int32_t cDocEditor::pageAtY(double y) const {
    const double pitch = doc().pagePitch();
    if (!(pitch > 0)) return 0;
    // The 0.01 absorbs rounding at a page boundary: with a pitch of 800, y = 799.995 already
    // counts as page 1. The clamp below gives page 0 for a negative y or a document with no pages.
    const double page = std::floor((y + 0.01) / pitch);
    return int32_t(std::clamp(page, 0.0, double(std::max(doc().pages().count() - 1, 0))));
}

void cDocEditor::updateScrollRange() {
    const double total = (doc().pages().count() * doc().pagePitch() + 5.0) * doc().info().vScale;
    // The unit grows in whole multiples only when the rows would not fit in 31 bits.
    const int64_t base = std::max(baseVertUnit_, 1);
    // Starts from the base unit each time, so a shortened document gets its fine steps back. While
    // the rows fit, the division gives 0 and the multiple is 1.
    const int64_t multiple = int64_t(std::floor(total / double(base))) / 2147483647 + 1;
    vertUnit_ = int32_t(std::min<int64_t>(base * multiple, INT32_MAX));
    const double rows = std::ceil(total / vertUnit_);
    scroller().rowHeight = vertUnit_;
    scroller().setVertRange(int32_t(std::min(rows, 2147483647.0)));
    // The unit may have changed under the same row, which moves the origin.
    syncVertOrigin();
}

void cDocEditor::updateHorzScrollRange() {
    const double columns = std::ceil((doc().info().paperWidth + 5.0) * doc().info().hScale / std::max(horzUnit_, 1));
    scroller().setHorzRange(int32_t(std::min(columns, 2147483647.0)));
    syncHorzOrigin(true);
}

void cDocEditor::scrollHorzTo(int32_t position) {
    scroller().scrollHorzTo(position);
    // The origin comes from where the scroller now stands, not from the position asked for.
    syncHorzOrigin(true);
}

void cDocEditor::scrollVertTo(int32_t position) {
    scroller().scrollVertTo(position);
    syncVertOrigin();
}

int32_t cDocEditor::vertScrollPosition() { return scroller().topRow; }

// --- Invalidation -------------------------------------------------------------------------------

void cDocEditor::invalidateRect(const zRect& r) {
    if (selfErase_) {
        // The painter fills the background itself.
        invalidate(r, false);
        // Raised only while update() runs, to tell the painter that the background is its job this
        // time.
        eraseBackground_ = 1;
        update();
        eraseBackground_ = 0;
    } else {
        invalidate(r, true);
        update();
    }
}

void cDocEditor::invalidateErase(const zRect& r) {
    invalidate(r, true);
    update();
}

void cDocEditor::invalidateBand(const zRect& r) {
    zRect band = r;
    // Keeps the band clear of the ruler. A band lying wholly outside the text area ends up empty
    // and is dropped.
    band.top = std::max(band.top, getTextAreaRect().top);
    band.bottom = std::min(band.bottom, clientRect().bottom);
    if (band.isEmpty()) return;
    invalidate(band, true);
    update();
}

void cDocEditor::invalidateAll() {
    zRect r = clientRect();
    // Leaves the ruler's band out of the repaint; it has invalidateRuler for that.
    if (doc().viewRuler()) r.top += cDocRuler::bandHeight;
    invalidate(r, true);
    update();
}

void cDocEditor::invalidateTextArea() {
    invalidate(getTextAreaRect(), true);
    update();
}

void cDocEditor::invalidateTextAreaDirect() {
    if (hasSelection() || objectSelected()) {
        invalidateTextArea();
        return;
    }
    // A repaint already pending (the pane resized for the message area, a run's error box
    // answered) is painted whole first: joined to this one it would be painted objects-only over
    // its cleared background, and the pane stood blank.
    update();
    // Nothing is erased here, and directRepaint_ tells the painter so for this one update. A
    // selection took the erasing way above.
    invalidate(getTextAreaRect(), false);
    directRepaint_ = 1;
    update();
    directRepaint_ = 0;
}

void cDocEditor::updateWindowNow() {
    // The caret is placed by whoever asked for the repaint.
    caretRefreshAfterPaint_ = 0;
    update();
    caretRefreshAfterPaint_ = 1;
}

// The strip is both what moves and the clip, so pixels outside it stay put.
void cDocEditor::scrollStrip(const zRect& strip, int32_t dy) { scrollWindow(0, dy, &strip, &strip); }

void cDocEditor::invalidateRuler() {
    if (ruler_) ruler_->invalidate(0);
}

// --- Busy state ------------------------------------------------------------------------------------

void cDocEditor::beginBusy() {
    // The state is a flag, not a count: a second begin does nothing, and the first endBusy ends it
    // for both.
    if (busy_) return;
    busy_ = 1;
    setCursor(cursorWait);
    destroyCaret();
}

void cDocEditor::endBusy() {
    if (!busy_) return;
    busy_ = 0;
    showPaneCursor();
    showCaret();
}
