// The grid control: rows and columns numbered from 1, cell texts read and stored through the
// owner's callbacks, a title row and column, column widths, rows of 22 pixels, a current cell
// with an in-place edit field, and scrolling one row or column at a time.
//
// The grid takes Tab itself: Tab moves right, from the last column to column 1 of the next row,
// and stops at the last cell; Shift+Tab moves back the same way. The edit field stores its
// text into the current cell when it loses the focus and on Tab; Esc puts the cell's text back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cString.h"
#include "platform/dlg/zControl.h"

class zTable : public zControl {
public:
    static constexpr int32_t rowHeight = 22;

    zTable(zFormDialog* dialog, int32_t id);

    using cellText = std::function<cString(int32_t row, int32_t col)>;
    using cellStore = std::function<void(int32_t row, int32_t col, const cString& text)>;
    void setCallbacks(cellText read, cellStore store);
    // A cell's text through the reader; empty without one or outside the grid.
    cString cellTextAt(int32_t row, int32_t col) const;

    void setSize(int32_t rows, int32_t cols);
    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    void setColumnWidth(int32_t col, int32_t width);  // col 0: the title column
    int32_t columnWidth(int32_t col) const;
    void setColumnTitle(int32_t col, const cString& title);
    cString columnTitle(int32_t col) const;
    void setRowTitle(int32_t row, const cString& title);
    cString rowTitle(int32_t row) const;
    void setColors(zColor text, zColor background) { textColor_ = text; background_ = background; repaint(); }
    zColor textColor() const { return textColor_; }
    zColor backgroundColor() const { return background_; }

    // The current cell; moving there loads its text into the edit field and notifies
    // tblCurrentCell. Out-of-range cells are refused.
    int32_t currentRow() const { return row_; }
    int32_t currentCol() const { return col_; }
    bool setCurrent(int32_t row, int32_t col);

    // The first visible row and column (below and right of the titles) and the last ones that
    // fit the client area, at least the first.
    int32_t firstVisibleRow() const { return topRow_; }
    int32_t firstVisibleCol() const { return leftCol_; }
    int32_t lastVisibleRow() const;
    int32_t lastVisibleCol() const;
    // One step; false at the end.
    bool scrollUp();
    bool scrollDown();
    bool scrollLeft();
    bool scrollRight();
    // Scrolls step by step until the cell is visible.
    void scrollToCell(int32_t row, int32_t col);

    // The in-place edit field.
    const std::string& editText() const { return edit_; }
    // The user's edit of the field (the Qt side and scripts).
    bool userSetText(const std::string& text) override;
    bool userType(const std::string& text) override;
    // Stores the field into the current cell.
    void storeEdit();
    // Puts the current cell's text back into the field.
    void restoreEdit();

    int32_t onKeyDown(const zKeyEvt& e) override;
    int32_t onFocus(bool gained) override;
    bool acceptsFocus() const override { return zControl::acceptsFocus(); }

private:
    void repaint();
    void loadEdit();

    cellText read_;
    cellStore store_;
    int32_t rows_ = 0, cols_ = 0;
    int32_t row_ = 1, col_ = 1;
    int32_t topRow_ = 1, leftCol_ = 1;
    std::vector<int32_t> widths_;  // index 0: title column
    std::vector<cString> colTitles_, rowTitles_;
    zColor textColor_ = 0, background_ = 0xFFFFFF;
    std::string edit_;
};
