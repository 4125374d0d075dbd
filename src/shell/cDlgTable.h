// The dialogs' grid (the graph, table and equation dialogs): the platform table with the two
// sizes its makers give, focus taken on a click, and the cell edit line that belongs to it.
// Tab, Shift+Tab, storing the edit on focus loss and Tab, and Esc restoring it are the
// platform table's own.
#pragma once
#include <cstdint>

#include "platform/dlg/zTable.h"

class cDlgTableEditLine;

class cDlgTable : public zTable {
public:
    // The grid of the template entry `id` (which gives it border and tab stop); the callers
    // pass 25 and 25 for the two sizes.
    cDlgTable(zFormDialog* dialog, int32_t id, int32_t firstSize = 25, int32_t secondSize = 25);

    int32_t firstSize() const { return firstSize_; }
    int32_t secondSize() const { return secondSize_; }
    bool focused() const { return focused_; }
    cDlgTableEditLine* editLine() const { return editLine_; }

    int32_t onButtonDown(const zMouseEvt& e) override;
    // Gaining the focus makes the current cell the selection again.
    int32_t onFocus(bool gained) override;

private:
    friend class cDlgTableEditLine;
    int32_t firstSize_;
    int32_t secondSize_;
    bool focused_ = false;
    cDlgTableEditLine* editLine_ = nullptr;
};

// The grid's in-place edit line: made on a grid while its dialog runs, deleted after.
class cDlgTableEditLine {
public:
    explicit cDlgTableEditLine(cDlgTable& grid);
    ~cDlgTableEditLine();
    cDlgTableEditLine(const cDlgTableEditLine&) = delete;
    cDlgTableEditLine& operator=(const cDlgTableEditLine&) = delete;

    cDlgTable& grid() const { return grid_; }
    bool focused() const { return grid_.focused(); }
    // The field into the current cell (through the cell's store callback).
    void store() { grid_.storeEdit(); }
    // The current cell's text back into the field.
    void restore() { grid_.restoreEdit(); }

private:
    cDlgTable& grid_;
};

// Scrolls the grid one step at a time, rows first and then columns, until the cell is visible.
void scrollTableToCell(zTable& grid, int32_t row, int32_t col);
