// Tab and Shift+Tab in dialog grids.
#include "shell/tableNavigation.h"

cTableStep tabForward(cTableCell at, int32_t rows, int32_t columns) {
    if (at.column < columns) return {{at.row, at.column + 1}, 0, true};
    // At row 1, column 4 of a 3 by 4 grid this gives row 2, column 1 and a scroll of 1.
    if (at.row < rows) return {{at.row + 1, 1}, 1, true};
    return {at, 0, false};
}

cTableStep tabBackward(cTableCell at, int32_t /*rows*/, int32_t columns) {
    if (at.column > 1) return {{at.row, at.column - 1}, 0, true};
    // From row 2, column 1 this gives row 1, last column.
    if (at.row > 1) return {{at.row - 1, columns}, -1, true};
    return {at, 0, false};
}
