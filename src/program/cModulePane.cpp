// Painting, selection, keys and editing of the Modules dialog's list.
#include "program/cModulePane.h"

#include "editor/cProgEditor.h"
#include "pane/cPaneScroller.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zPen.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"

// Shows a list of modules in rows and edits the program's own list in place. Positions come as an
// index into the list or as a row on the screen, and rowOf and indexOf convert between them; index
// -1 is the ".." row and index count the empty one. Selection changes go through select, which
// clamps, repaints and tells the dialog through events_. Moving a module that has an editor also
// leaves a code and index in programList_ before request_ is called. shown_ points at the window's
// own pointer, so opening another list changes it there too.
cModulePane::cModulePane(zWindow* dialog, const zRect& where, cModuleList** shown, cModuleList* programList,
                         eventHandler events, std::function<void()> request)
    : cPane(dialog, nullptr), shown_(shown), programList_(programList), events_(std::move(events)),
      request_(std::move(request)) {
    normal_ = std::make_unique<zFont>("MS Sans Serif", -11, 400);
    bold_ = std::make_unique<zFont>("MS Sans Serif", -11, 700);
    zDisplay measure(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    zTextMetrics tm{};
    measure.pushFont(normal_.get());
    const bool measured = measure.getTextMetrics(tm);
    measure.popFont();
    // One pixel more than the font's line: a height of 13 without external leading gives 14. If
    // measuring fails, the default of 16 stays.
    if (measured) rowHeight_ = tm.height + tm.externalLeading + 1;
    move(where);
    scroller().rowHeight = rowHeight_;
    scroller().leftMargin = 2;
    scroller().topMargin = 2;
    scroller().setVertRange(rowCount());
    // Set directly and not through select(), so no event goes out while the pane is being built.
    selection_ = showsProgramList() ? 0 : -1;
}

// Defined here, where zFont is complete; the header just declares it, and the unique_ptr members
// need its destructor.
cModulePane::~cModulePane() = default;

int32_t cModulePane::rowCount() const { return (list() ? list()->count : 0) + 1 + (showsProgramList() ? 0 : 1); }

// The rectangle reaches past the text row because the selection band does. With rows of 16, top
// row 3 and row 5, y is 2 + 2 * 16 = 34 and the rectangle runs from 33 to 52.
void cModulePane::repaintRow(int32_t index, bool notify) {
    if (notify && index == selection_ && events_) events_(paneSelectionChanged);
    const int32_t y = 2 + (rowOf(index) - scroller().topRow) * rowHeight_;
    invalidate(zRect{0, y - 1, clientRect().right, y + rowHeight_ + 2});
}

void cModulePane::refresh() {
    selectFirst();
    scroller().setVertRange(rowCount());
    invalidate();
    if (events_) events_(paneListShown);
}

// Scrolls no further than needed. A client height of 162 with rows of 16 shows (162 - 2) / 16 = 10
// rows, so from top row 0, row 12 scrolls to 12 - 10 + 1 = 3.
void cModulePane::ensureVisible() {
    const int32_t row = rowOf(selection_);
    const int32_t visible = rowHeight_ > 0 ? (clientRect().height() - 2) / rowHeight_ : 1;
    if (row < scroller().topRow)
        scroller().scrollVertTo(row);
    else if (visible > 0 && row >= scroller().topRow + visible)
        scroller().scrollVertTo(row - visible + 1);
}

void cModulePane::select(int32_t index) {
    const int32_t lowest = showsProgramList() ? 0 : -1;
    const int32_t count = list() ? list()->count : 0;
    if (index < lowest) index = lowest;
    if (index > count) index = count;
    const int32_t old = selection_;
    // Changed before the repaints, since repaintRow sends the event just for the index selected
    // now. The event goes out even if the index stays the same.
    selection_ = index;
    repaintRow(old, false);
    repaintRow(index, true);
}

void cModulePane::selectFirst() {
    scroller().scrollToTop();
    select(showsProgramList() ? 0 : -1);
}

void cModulePane::selectLast() {
    select(list() ? list()->count : 0);
    ensureVisible();
}

void cModulePane::selectPrevious() {
    // The top row is index 0 in the program's list and -1 in a sub-module's; testing the row
    // covers both.
    if (rowOf(selection_) == 0) return;
    select(selection_ - 1);
    ensureVisible();
    if (events_) events_(paneKeyMoved);
}

void cModulePane::selectNext() {
    if (!list() || selection_ >= list()->count) return;
    select(selection_ + 1);
    ensureVisible();
    if (events_) events_(paneKeyMoved);
}

void cModulePane::afterEdit() {
    scroller().setVertRange(rowCount());
    invalidate();
    if (events_) events_(paneSelectionChanged);
    if (parent()) parent()->setFocus();
    ensureVisible();
}

void cModulePane::sendRequest(int32_t code, int32_t index) {
    programList_->requestCode = code;
    programList_->requestIndex = int16_t(index);
    if (request_) request_();
}

void cModulePane::insertModule() {
    if (!showsProgramList() || selection_ < 0 || selection_ >= list()->count) return;
    if (!list()->insert(selection_, nullptr, nullptr)) return;
    afterEdit();
}

void cModulePane::removeModule() {
    if (!showsProgramList() || selection_ < 0 || selection_ >= list()->count) return;
    // selection_ keeps its number: after removing index 2 of three modules, it stands on the empty
    // row.
    list()->remove(selection_);
    afterEdit();
}

void cModulePane::moveModuleUp() {
    if (!showsProgramList() || selection_ <= 0 || selection_ >= list()->count) return;
    list()->moveUp(selection_);
    select(selection_ - 1);
    invalidate();
    // Looked up after the move, so selection_ is already the module's new index. Without an editor
    // no request is sent.
    if (cModule* m = list()->at(selection_); m && m->resolvedModule()->editor) sendRequest(requestModuleMoved, selection_);
}

void cModulePane::moveModuleDown() {
    if (!showsProgramList() || selection_ < 0 || selection_ + 1 >= list()->count) return;
    list()->moveDown(selection_);
    select(selection_ + 1);
    invalidate();
    if (cModule* m = list()->at(selection_); m && m->resolvedModule()->editor) sendRequest(requestModuleMoved, selection_);
}

void cModulePane::openSelected() {
    cModuleList* target = nullptr;
    // The way up leads through the owner's parent. If that parent has no parent itself,
    // programList_ is shown, whatever list the parent holds.
    if (selection_ == -1 && list() && list()->ownerModule && list()->ownerModule->parent) {
        cModule* up = list()->ownerModule->parent->resolvedModule();
        target = up->list ? up->list : programList_;
        if (!up->parent) target = programList_;
    } else if (cModule* m = list() ? list()->at(selection_) : nullptr) {
        target = m->resolvedModule()->list;
    }
    if (!target) return;
    *shown_ = target;
    refresh();
    if (showsProgramList()) {
        if (parent()) parent()->setFocus();
    } else {
        setFocus();
    }
}

int32_t cModulePane::onPaint(zDisplay& d, const zRect& clip) {
    const zRect r = clientRect();
    zBrush background(zRgb(255, 255, 255));
    d.fillRect(r, background);
    d.setBkMode(1);
    const int32_t top = scroller().topRow;
    const int32_t rows = rowCount();
    const int32_t plusWidth = d.getTextExtent("+", 1).width;
    for (int32_t row = top; row < rows; ++row) {
        const int32_t y = 2 + (row - top) * rowHeight_;
        if (y > clip.bottom) break;
        const int32_t index = indexOf(row);
        if (index == -1) {
            // The ".." row: an arrow up, then ".." in the file column.
            d.moveTo(5, y + rowHeight_ - 3);
            d.lineTo(5, y + 2);
            d.moveTo(2, y + 5);
            d.lineTo(5, y + 2);
            d.lineTo(9, y + 6);
            d.pushFont(normal_.get());
            d.setTextColor(0);
            d.textOut(columnSplit + 3 + plusWidth, y, "..", 2);
            d.popFont();
        } else if (cModule* m = list()->at(index)) {
            cModule* resolved = m->resolvedModule();
            d.pushFont(resolved->editor ? bold_.get() : normal_.get());
            // Red marks a module that has a file but is neither loaded nor has a previousInstance.
            const bool unloaded = !(m->flags & moduleLoaded) && !m->previousInstance && m->hasFile();
            d.setTextColor(unloaded ? zRgb(255, 0, 0) : 0);
            d.textOut(2, y, m->name.c_str(), int32_t(m->name.length()));
            if (resolved->list && resolved->list->count > 0) d.textOut(columnSplit + 1, y, "+", 1);
            if (m->fileName) {
                const cString& f = m->fileName->fullName();
                d.textOut(columnSplit + 3 + plusWidth, y, f.c_str(), int32_t(f.length()));
            }
            d.popFont();
        }
        if (index == selection_) {
            zRect band{0, y - 1, r.right, y + rowHeight_ + 1};
            d.invertRect(band);
            if (hasFocus) {
                zBrush frame(zRgb(128, 128, 128));
                d.frameRect(band, frame);
            }
        }
    }
    // Drawn after the rows, so the divider stays grey across the inverted band.
    zBrush line(zRgb(128, 128, 128));
    d.fillRect(zRect{columnSplit, 0, columnSplit + 2, r.bottom}, line);
    return 1;
}

int32_t cModulePane::onMouseDown(const zMouseEvt& e) {
    cPane::onMouseDown(e);
    // Reverses the y used in painting: with rows of 16 and top row 3, a click at y = 40 gives 38 /
    // 16 = 2, so row 5. Clicks below the last row select the empty one.
    const int32_t row = (e.y - 2) / (rowHeight_ > 0 ? rowHeight_ : 1) + scroller().topRow;
    const int32_t count = list() ? list()->count : 0;
    int32_t index = indexOf(row);
    if (index > count || row >= rowCount()) index = count;
    select(index);
    if (e.isDoubleClick()) openSelected();
    if (showsProgramList()) {
        if (parent()) parent()->setFocus();
    } else {
        setFocus();
    }
    return 1;
}

int32_t cModulePane::onKeyDown(const zKeyEvt& e) {
    switch (e.vk) {
    // Paging scrolls the view and leaves the selection, as Ctrl with Up or Down does.
    case vk::prior: scroller().pageUp(); return 1;
    case vk::next: scroller().pageDown(); return 1;
    case vk::home: selectFirst(); return 1;
    case vk::end: selectLast(); return 1;
    case vk::up:
        if (e.ctrl())
            scroller().lineUp();
        else
            selectPrevious();
        return 1;
    case vk::down:
        if (e.ctrl())
            scroller().lineDown();
        else
            selectNext();
        return 1;
    case vk::insert: insertModule(); return 1;
    case vk::ret: openSelected(); return 1;
    default: return 0;
    }
}

int32_t cModulePane::onFocus(bool gained) {
    cPane::onFocus(gained);
    // Set before the repaint, because onPaint reads it for the grey frame. The dialog gets its
    // event on losing the focus too.
    hasFocus = gained;
    repaintRow(selection_, true);
    return 1;
}
