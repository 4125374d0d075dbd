// Tab controls: tabs with data, selection that notifies, and the painting of the row.
#include "platform/bars/zTabCtrl.h"

#include <algorithm>

#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace {
// tabText returns a reference, so a missing tab needs a string that outlives the call.
const std::string noText;
}

zTabCtrl::zTabCtrl(zWindow* parent, zSizer* sizer, uint32_t style, int32_t id) : zPane(parent, sizer, style) {
    setId(id);
    setBackground(zRgb(192, 192, 192));
}

zTabCtrl::~zTabCtrl() = default;

int32_t zTabCtrl::addTab(const std::string& text, int32_t data) {
    const int32_t i = tabs_.add(text, data);
    invalidate();
    return i;
}

void zTabCtrl::removeAllTabs() {
    // An empty control is not repainted. Removing tabs does not call onPageChanged, even though
    // the selection goes.
    if (tabs_.count() == 0) return;
    tabs_.removeAll();
    invalidate();
}

void zTabCtrl::setTabText(int32_t index, const std::string& text) {
    tabs_.setText(index, text);
    // Tab rectangles are not stored; the next paint lays out the row again with the new text.
    invalidate();
}

const std::string& zTabCtrl::tabText(int32_t index) const {
    const tabStripModel::tab* t = tabs_.at(index);
    return t ? t->text : noText;
}

// A missing tab gives 0, the same as a tab whose data is 0; for the selected tab, selectedData
// tells the two apart.
int32_t zTabCtrl::tabData(int32_t index) const {
    const tabStripModel::tab* t = tabs_.at(index);
    return t ? t->data : 0;
}

// The model changes first and the notification follows, so a handler that asks for selectedTab
// already sees the new tab. When the model reports no change, there is neither repaint nor
// notification.
bool zTabCtrl::selectTab(int32_t index) {
    if (!tabs_.select(index)) return false;
    invalidate();
    onPageChanged(tabs_.at(index)->data);
    return true;
}

// An override that does not call this base version keeps the function given to setOnChange from
// running. selectTab ignores the result.
int32_t zTabCtrl::onPageChanged(int32_t data) {
    if (onChange_) onChange_(*this, data);
    return 0;
}

void zTabCtrl::setFont(zFont* font) {
    // Only the pointer is kept, and each measurement and paint uses it, so the font must outlive
    // the control or be replaced first.
    font_ = font;
    invalidate();
}

// Measures on a display of its own, so tabRect and hit testing work outside a paint.
int32_t zTabCtrl::textWidth(const std::string& text) const {
    zDisplay d(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    if (font_) d.selectFont(font_);
    return d.getTextExtent(text.data(), int32_t(text.size())).width;
}

int32_t zTabCtrl::textHeight() const {
    zDisplay d(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    if (font_) d.selectFont(font_);
    zTextMetrics tm;
    d.getTextMetrics(tm);
    return tm.height;
}

int32_t zTabCtrl::rowHeight() const { return tabStripModel::rowHeight(textHeight()); }

void zTabCtrl::setTabsAtBottom(bool on) {
    atBottom_ = on;
    invalidate();
}

// In a pane 100 high, a bottom row of 20 begins at 80. If the pane is lower than the row, the row
// begins at 0 and not above the pane.
int32_t zTabCtrl::rowTop(int32_t row) const { return atBottom_ ? std::max(clientRect().bottom - row, 0) : 0; }

// The model lays the tabs out for a row at the top; the offset moves them to where the row really
// is. The measurements come from the caller: paintTabs uses the display it paints on, tabRect a
// measuring one.
std::vector<zRect> zTabCtrl::tabRects(const std::function<int32_t(const std::string&)>& textWidth,
                                      int32_t textHeight) const {
    std::vector<zRect> r = tabs_.layout(textWidth, textHeight);
    const int32_t top = rowTop(tabStripModel::rowHeight(textHeight));
    for (zRect& t : r) t = t.offset(0, top);
    return r;
}

zRect zTabCtrl::tabRect(int32_t index) const {
    const std::vector<zRect> r = tabRects([this](const std::string& s) { return textWidth(s); }, textHeight());
    return index >= 0 && index < int32_t(r.size()) ? r[size_t(index)] : zRect{};
}

zRect zTabCtrl::pageRect() const {
    const zRect c = clientRect();
    // The row is cut to the pane's height, so the page can shrink to nothing but not turn inside
    // out: with a height of 12 and a row of 20, row becomes 12.
    const int32_t row = std::min(c.bottom, rowHeight());
    return atBottom_ ? zRect{c.left, c.top, c.right, c.bottom - row} : zRect{c.left, row, c.right, c.bottom};
}

int32_t zTabCtrl::onButtonDown(const zMouseEvt& e) {
    if (e.button != 1) return 0;
    const int32_t h = textHeight();
    // hitTest expects coordinates within the row, so the row's top is taken off: with the row at
    // 80, a click at y 85 is tested at 5.
    const int32_t hit = tabs_.hitTest({e.x, e.y - rowTop(tabStripModel::rowHeight(h))},
                                      [this](const std::string& s) { return textWidth(s); }, h);
    // A click on the tab already selected changes nothing and does not notify, yet the method
    // still returns 1.
    if (hit >= 0) selectTab(hit);
    return hit >= 0 ? 1 : 0;
}

int32_t zTabCtrl::onPaint(zDisplay& display, const zRect&) {
    zBrush face(background());
    display.fillRect(clientRect(), face);
    paintTabs(display);
    return 1;
}

void zTabCtrl::paintTabs(zDisplay& display) {
    // The font must be in place before measuring, since both the metrics and the tab widths come
    // from this display.
    if (font_) display.pushFont(font_);
    zTextMetrics tm;
    display.getTextMetrics(tm);
    const std::vector<zRect> rects = tabRects(
        [&](const std::string& s) { return display.getTextExtent(s.data(), int32_t(s.size())).width; }, tm.height);
    zBrush light(zRgb(255, 255, 255));
    zBrush shadow(zRgb(128, 128, 128));
    zBrush dark(zRgb(0, 0, 0));
    const zRect c = clientRect();
    const int32_t row = tabStripModel::rowHeight(tm.height);
    const int32_t top = rowTop(row), bottom = top + row;
    // The line between the page and the row, broken at the selected tab.
    if (atBottom_) display.fillRect({c.left, top, c.right, top + 1}, dark);
    else display.fillRect({c.left, bottom - 1, c.right, bottom}, light);
    display.setBkMode(zGdi::transparent);
    display.setTextColor(0);
    for (size_t i = 0; i < rects.size(); ++i) {
        // With no selection the model gives -1, which matches no index, so every tab is drawn
        // standing back.
        const bool selected = int32_t(i) == tabs_.selected();
        zRect r = rects[i];
        zBrush face(background());
        if (atBottom_) {
            // Tabs hang below the page; the others stand back by two pixels.
            if (!selected) r.bottom -= 2;
            display.fillRect({r.left, top, r.right, r.bottom}, face);
            display.fillRect({r.left, top, r.left + 1, r.bottom - 1}, light);
            display.fillRect({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
            display.fillRect({r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, dark);
            display.fillRect({r.right - 2, top, r.right - 1, r.bottom - 1}, shadow);
            display.fillRect({r.right - 1, top, r.right, r.bottom - 1}, dark);
            // The face fill above wiped the dividing line over this tab, so it is drawn again. The
            // selected tab goes without it and opens into the page.
            if (!selected) display.fillRect({r.left, top, r.right, top + 1}, dark);
        } else {
            // Unselected tabs start two pixels lower, so the selected one stands taller.
            if (!selected) r.top += 2;
            display.fillRect({r.left, r.top, r.right, bottom}, face);
            // The edges stop short of the outer top corners, which keep the face colour and make
            // the tab look rounded.
            display.fillRect({r.left, r.top + 1, r.left + 1, bottom}, light);
            display.fillRect({r.left + 1, r.top, r.right - 1, r.top + 1}, light);
            display.fillRect({r.right - 2, r.top + 1, r.right - 1, bottom}, shadow);
            display.fillRect({r.right - 1, r.top + 2, r.right, bottom}, dark);
            if (selected) display.fillRect({r.left + 1, bottom - 1, r.right - 2, bottom}, face);
        }
        const std::string& text = tabs_.at(int32_t(i))->text;
        // Centres the text in the tab's own height. With a top row of 20 and text 16 high, the
        // selected tab's text starts at 2 and the others' at 3.
        const int32_t textTop = atBottom_ ? top + (r.bottom - top - tm.height) / 2 : r.top + (bottom - r.top - tm.height) / 2;
        display.textOut(r.left + tabStripModel::sidePadding, textTop, text.data(), int32_t(text.size()));
    }
    if (font_) display.popFont();
}
