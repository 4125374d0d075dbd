// The grid: cells through callbacks, the current cell and its edit field, Tab movement and
// one-step scrolling.
#include "platform/dlg/zTable.h"

#include <algorithm>

#include "platform/dlg/zFormDialog.h"

namespace {
// New columns start at this width, the title column 0 among them, until setColumnWidth changes
// them.
constexpr int32_t defaultWidth = 64;
}

zTable::zTable(zFormDialog* dialog, int32_t id) : zControl(dialog, id) { setWantsAllKeys(true); }

void zTable::setCallbacks(cellText read, cellStore store) {
    read_ = std::move(read);
    store_ = std::move(store);
    loadEdit();
    repaint();
}

// Titles are not read through here: row 0 and column 0 give an empty string, as does the current
// cell (1, 1) of an empty grid.
cString zTable::cellTextAt(int32_t row, int32_t col) const {
    if (!read_ || row < 1 || row > rows_ || col < 1 || col > cols_) return cString();
    return read_(row, col);
}

// The vectors are one longer than the counts because index 0 belongs to the titles. Growing keeps
// existing widths and titles, shrinking drops those cut off. In an empty grid the current cell
// stays at 1, outside the range. The field is reloaded, so unsaved typing is lost, and
// tblCurrentCell is not sent.
void zTable::setSize(int32_t rows, int32_t cols) {
    rows_ = std::max(0, rows);
    cols_ = std::max(0, cols);
    widths_.resize(size_t(cols_) + 1, defaultWidth);
    colTitles_.resize(size_t(cols_) + 1);
    rowTitles_.resize(size_t(rows_) + 1);
    row_ = std::clamp(row_, 1, std::max(1, rows_));
    col_ = std::clamp(col_, 1, std::max(1, cols_));
    topRow_ = std::clamp(topRow_, 1, std::max(1, rows_));
    leftCol_ = std::clamp(leftCol_, 1, std::max(1, cols_));
    loadEdit();
    repaint();
}

void zTable::setColumnWidth(int32_t col, int32_t width) {
    if (col < 0 || col > cols_) return;
    widths_[size_t(col)] = std::max(0, width);
    repaint();
}

int32_t zTable::columnWidth(int32_t col) const { return col >= 0 && col <= cols_ ? widths_[size_t(col)] : 0; }

void zTable::setColumnTitle(int32_t col, const cString& title) {
    if (col >= 0 && col <= cols_) colTitles_[size_t(col)] = title;
    repaint();
}
cString zTable::columnTitle(int32_t col) const { return col >= 0 && col <= cols_ ? colTitles_[size_t(col)] : cString(); }

void zTable::setRowTitle(int32_t row, const cString& title) {
    if (row >= 0 && row <= rows_) rowTitles_[size_t(row)] = title;
    repaint();
}
cString zTable::rowTitle(int32_t row) const { return row >= 0 && row <= rows_ ? rowTitles_[size_t(row)] : cString(); }

// Text typed in the old cell is overwritten, not stored, so a caller that wants it kept calls
// storeEdit first. The notification comes last, when the position and field already describe the
// new cell.
bool zTable::setCurrent(int32_t row, int32_t col) {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return false;
    row_ = row;
    col_ = col;
    loadEdit();
    repaint();
    notify(tblCurrentCell);
    return true;
}

int32_t zTable::lastVisibleRow() const {
    // The title row takes one row height and a partly shown row does not count: at height 100,
    // (100 - 22) / 22 gives 3 rows, so from top row 5 the last is 7.
    const int32_t fit = (clientRect().height() - rowHeight) / rowHeight;
    return std::clamp(topRow_ + std::max(1, fit) - 1, topRow_, std::max(topRow_, rows_));
}

int32_t zTable::lastVisibleCol() const {
    // Starting from leftCol_ makes a column wider than the client area still count as visible.
    // With all widths 64 and a client width of 200, x runs 128, 192, 256, so two columns fit.
    int32_t x = columnWidth(0), last = leftCol_;
    for (int32_t c = leftCol_; c <= cols_; ++c) {
        x += widths_[size_t(c)];
        if (x > clientRect().width()) break;
        last = c;
    }
    return last;
}

bool zTable::scrollUp() {
    if (topRow_ <= 1) return false;
    --topRow_;
    repaint();
    return true;
}

// Stops when the last row is at the top, not when it first comes into view.
bool zTable::scrollDown() {
    if (topRow_ >= rows_) return false;
    ++topRow_;
    repaint();
    return true;
}

bool zTable::scrollLeft() {
    if (leftCol_ <= 1) return false;
    --leftCol_;
    repaint();
    return true;
}

bool zTable::scrollRight() {
    if (leftCol_ >= cols_) return false;
    ++leftCol_;
    repaint();
    return true;
}

// Both last-visible methods return at least the first visible index, so the forward loops end at
// the latest when the target itself is first.
void zTable::scrollToCell(int32_t row, int32_t col) {
    while (row < topRow_ && scrollUp()) {}
    while (row > lastVisibleRow() && scrollDown()) {}
    while (col < leftCol_ && scrollLeft()) {}
    while (col > lastVisibleCol() && scrollRight()) {}
}

void zTable::loadEdit() { edit_ = cellTextAt(row_, col_).str(); }

bool zTable::userSetText(const std::string& text) {
    if (!isAttached() || !isEnabled()) return false;
    // The limit of 256 counts bytes, and userType keeps to it too.
    edit_ = text.size() > 256 ? text.substr(0, 256) : text;
    repaint();
    return true;
}

bool zTable::userType(const std::string& text) {
    if (!isAttached() || !isEnabled()) return false;
    for (char c : text) {
        // A backspace removes one byte, and still works when the field is full.
        if (c == '\b') {
            if (!edit_.empty()) edit_.pop_back();
        } else if (edit_.size() < 256) {
            edit_.push_back(c);
        }
    }
    repaint();
    return true;
}

void zTable::storeEdit() {
    // The size check is needed because row_ and col_ stay at 1 in an empty grid.
    if (store_ && rows_ > 0 && cols_ > 0) store_(row_, col_, cString(edit_));
}

void zTable::restoreEdit() {
    loadEdit();
    repaint();
}

int32_t zTable::onKeyDown(const zKeyEvt& e) {
    if (e.vk == vk::escape && !e.ctrl() && !e.alt()) {
        // Esc puts a changed cell back; over an unchanged one it is the dialog's (Cancel).
        const bool changed = rows_ > 0 && cols_ > 0 && edit_ != cellTextAt(row_, col_).str();
        // If the dialog does not take the key, Esc falls through to a harmless reload of the
        // field.
        if (!changed && dialog() && dialog()->dialogKey(e)) return 1;
        restoreEdit();
        return 1;
    }
    if (e.vk == vk::ret && !e.ctrl() && !e.alt()) {
        // The grid takes Tab only: Return is the dialog's, with the cell stored first, as a click
        // on the default button would store it.
        zWindowGuard alive(this);
        storeEdit();
        if (alive.alive() && dialog()) dialog()->dialogKey(e);
        return 1;
    }
    const bool vertical = e.vk == vk::up || e.vk == vk::down;
    if ((e.vk != vk::tab && !vertical) || e.ctrl() || e.alt()) return zControl::onKeyDown(e);
    zWindowGuard alive(this);
    storeEdit();
    if (!alive.alive()) return 1;
    // Read after the store, since the callback may have moved the current cell or resized the
    // grid.
    int32_t row = row_, col = col_;
    if (vertical) {
        // The table's own keys: a row up or down in the same column, stored as Tab stores.
        row += e.vk == vk::down ? 1 : -1;
        // At the edge the key is still consumed, with the text already stored.
        if (row < 1 || row > rows_) return 1;
    } else if (!e.shift()) {
        // With 3 columns, Tab goes from (2, 3) to (3, 1), and Shift+Tab from (3, 1) to (2, 3).
        if (col < cols_) ++col;
        else if (row < rows_) {
            ++row;
            col = 1;
        } else return 1;
    } else {
        if (col > 1) --col;
        else if (row > 1) {
            --row;
            col = cols_;
        } else return 1;
    }
    // Scrolling comes first so that the cell is in view when setCurrent notifies the owner; no
    // member is used after that.
    scrollToCell(row, col);
    setCurrent(row, col);
    return 1;
}

int32_t zTable::onFocus(bool gained) {
    if (!gained) storeEdit();
    return 0;
}

void zTable::repaint() {
    if (zControlPeer* p = controlPeer()) p->repaint();
}
