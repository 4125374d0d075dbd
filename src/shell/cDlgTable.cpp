// The dialogs' grid and its edit line.
#include "shell/cDlgTable.h"

// Tracks the grid's focus and links the grid to its edit line, which registers itself on
// construction and must not outlive the grid it refers to.
cDlgTable::cDlgTable(zFormDialog* dialog, int32_t id, int32_t firstSize, int32_t secondSize)
    : zTable(dialog, id), firstSize_(firstSize), secondSize_(secondSize) {}

int32_t cDlgTable::onButtonDown(const zMouseEvt& e) {
    setFocus();
    return zTable::onButtonDown(e);
}

int32_t cDlgTable::onFocus(bool gained) {
    focused_ = gained;
    if (gained) setCurrent(currentRow(), currentCol());
    return zTable::onFocus(gained);
}

cDlgTableEditLine::cDlgTableEditLine(cDlgTable& grid) : grid_(grid) { grid_.editLine_ = this; }

cDlgTableEditLine::~cDlgTableEditLine() {
    // A later edit line may have replaced this one; its registration must stay.
    if (grid_.editLine_ == this) grid_.editLine_ = nullptr;
}

void scrollTableToCell(zTable& grid, int32_t row, int32_t col) { grid.scrollToCell(row, col); }
