// The dialogs' grid: focus from a click, scrolling to a cell, Shift+Tab across a row end, and
// its edit line storing into and restoring from the cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/test/zTestApp.h"
#include "shell/cDlgTable.h"

namespace {

struct DlgTable : ::testing::Test {
    static void SetUpTestSuite() {
        using k = zControlClass;
        zDialogTemplates::add(zDialogTemplate{9431, "Grid", {0, 0, 200, 90}, "Helv", 8, 0,
                                              {{100, k::table, "", {4, 4, 120, 60}, ctlBorder | ctlTabStop},
                                               {1, k::pushButton, "OK", {140, 4, 50, 14}, ctlDefault | ctlTabStop},
                                               {2, k::pushButton, "Cancel", {140, 22, 50, 14}, ctlTabStop}}});
    }
    zTestApp t;
    std::vector<std::string> cells = std::vector<std::string>(16 * 4);
    // Rows and columns count from 1 and the cells lie row by row: cell(2, 4) is element (2 - 1) *
    // 4 + 4 - 1 = 7.
    std::string& cell(int32_t row, int32_t col) { return cells[size_t((row - 1) * 4 + col - 1)]; }
};

TEST_F(DlgTable, ClickFocusScrollingShiftTabAndTheEditLine) {
    zFormDialog d(nullptr, 9431);
    auto* grid = new cDlgTable(&d, 100);
    grid->setSize(16, 4);
    // The grid keeps its text in the fixture's cells through these two callbacks, so a stored edit
    // can be checked there directly.
    grid->setCallbacks([this](int32_t r, int32_t c) { return cString(cell(r, c)); },
                       [this](int32_t r, int32_t c, const cString& s) { cell(r, c) = s.str(); });
    d.showModeless();
    EXPECT_EQ(grid->firstSize(), 25);
    // The focus is put on another control first; otherwise the click could not show that it brings
    // the focus to the grid.
    d.control(1)->setFocus();
    EXPECT_FALSE(grid->focused());
    t.driver().click(*grid, 10, 40);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(grid->focused());

    // The last row must be out of view at the start, or the scrolling below would prove nothing.
    ASSERT_LT(grid->lastVisibleRow(), 16);
    scrollTableToCell(*grid, 16, 4);
    EXPECT_GE(16, grid->firstVisibleRow());
    EXPECT_LE(16, grid->lastVisibleRow());
    EXPECT_LE(4, grid->lastVisibleCol());
    scrollTableToCell(*grid, 1, 1);
    EXPECT_EQ(grid->firstVisibleRow(), 1);
    EXPECT_EQ(grid->firstVisibleCol(), 1);

    cDlgTableEditLine line(*grid);
    EXPECT_EQ(grid->editLine(), &line);
    // From the first column, Shift+Tab has to go to the last column of the row above: (3, 1)
    // becomes (2, 4).
    ASSERT_TRUE(grid->setCurrent(3, 1));
    t.driver().key(*grid, vk::tab, zShift);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentCol(), 4);
    grid->userSetText("1.5");
    // store() writes the edited text into the current cell, which makes "1.5" the text that Escape
    // restores below.
    line.store();
    EXPECT_EQ(cell(2, 4), "1.5");
    grid->userSetText("x");
    t.driver().key(*grid, vk::escape);  // the cell's text comes back
    EXPECT_EQ(grid->editText(), "1.5");
    grid->userSetText("y");
    d.control(2)->setFocus();  // leaving the grid stores the field
    EXPECT_EQ(cell(2, 4), "y");
    EXPECT_FALSE(line.focused());
    d.endDialog(2);
}

}  // namespace
