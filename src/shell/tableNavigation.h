// How Tab and Shift+Tab walk the cells of a dialog grid (rows and columns from 1).
#pragma once
#include <cstdint>

struct cTableCell {
    int32_t row = 1;
    int32_t column = 1;
};

// The move of one Tab: the cell, and the rows to scroll (+1 down, -1 up, 0 none).
struct cTableStep {
    cTableCell cell;
    int32_t scrollRows = 0;
    bool moved = false;
};

// Right within the row, else column 1 of the next row; nothing at the last cell.
cTableStep tabForward(cTableCell at, int32_t rows, int32_t columns);
// Left within the row, else the last column of the previous row; nothing at row 1, column 1.
cTableStep tabBackward(cTableCell at, int32_t rows, int32_t columns);
