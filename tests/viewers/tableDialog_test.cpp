// The Table dialog driven by scripts through its grid and controls, and the table's edit with
// its undo and redo records.
#include "platform/core/zEvents.h"
#include "platform/heap.h"
#include "platform/test/zTestApp.h"
#include "tableSupport.h"
#include "viewers/cTable.h"
#include "viewers/cTableEditDlg.h"

namespace {

// Each test queues its dialog steps and message box answers on app.script(), then calls the
// table's edit, which plays them while the dialog runs, so the script must be complete before edit
// starts. The fixture's typeCell turns cell positions into Tab presses and remembers the current
// cell in at, which has to go back to 0 for a second dialog. The tests compare the table with what
// was typed, and read the two tapes edit fills: the old state for undo and the new one for redo,
// both played back through loadFromBuffer.
class TableDialogTest : public ViewerTest {
protected:
    zTestApp app;
    // Steps that type the text into grid cell (row, col), starting from cell (1, 1) or from
    // where the previous call left the grid (after its Tab).
    int32_t at = 0;
    zDialogExpectation& typeCell(zDialogExpectation& e, int32_t row, int32_t col, const std::string& text) {
        // Cells count from 0 along the rows, four to a row: (1, 1) is 0, (1, 3) is 2 and (2, 1) is
        // 4.
        const int32_t target = (row - 1) * 4 + (col - 1);
        e.focus(tableDlgTable);
        // Tab only goes forward. A target before the current cell presses nothing, and the text
        // would land in the current cell, so a test fills its cells in reading order.
        for (; at < target; ++at) e.key(vk::tab);
        e.set(tableDlgTable, text).key(vk::tab);
        // Counts the Tab just sent after the text: filling (1, 1) leaves at on 1, and (1, 3) then
        // needs one more Tab.
        ++at;
        return e;
    }
    std::unique_ptr<cTable> tableOn(std::vector<const char*> refs, bool frozen) {
        return tableOf(doc, program, refs, frozen);
    }
};

TEST_F(TableDialogTest, IllegalWidthsWarnOnTheirCellAndEmptyCellsTakeDefaults) {
    program.vector("v", {1, 2, 3});
    cTable t(&doc, 1);
    auto& e = app.script().dialog(tableDialogId);
    // The title in column 2 and the padding in column 4 stay empty, which is how the defaults
    // checked below come about: the reference as title, and 2 as padding.
    typeCell(e, 1, 1, "v");
    typeCell(e, 1, 3, "100");
    e.click(idOk);
    // Each warning leaves the Width cell current: the next text goes there.
    e.set(tableDlgTable, "-1").click(idOk).set(tableDlgTable, "1a").click(idOk).set(tableDlgTable, "").click(idOk);
    // One answer per refused OK, in the order the texts are typed. The bound is exclusive, so 100
    // itself is refused; the fourth OK finds an empty width and needs no box.
    for (const char* w : {"100", "-1", "1a"})
        app.script().box().textContains(std::string("Illegal Width: ") + w + "\nExpecting integer < 100").captionIs("Table").answer(1);
    cTape before(64), after(64);
    ASSERT_TRUE(t.edit(nullptr, before, after, program.get(), 0));
    ASSERT_EQ(app.script().boxes().size(), 3u);
    EXPECT_EQ(app.script().boxes()[1].text, "Illegal Width: -1\nExpecting integer < 100");
    ASSERT_EQ(t.columnCount(), 1);
    const cTableCol& c = t.columns()[0];
    EXPECT_EQ(c.reference.str(), "v");
    EXPECT_EQ(c.title.str(), "v");
    EXPECT_EQ(c.width, 16);
    EXPECT_EQ(c.padding, 2);
    EXPECT_EQ(c.var, program.var("v"));
    EXPECT_EQ(before.buffer()[0], 0x01);  // only the columns changed
}

TEST_F(TableDialogTest, IllegalNamesAndPaddingsAreRefused) {
    cTable t(&doc, 1);
    auto& e = app.script().dialog(tableDialogId);
    typeCell(e, 1, 1, "2x");
    e.click(idOk).set(tableDlgTable, "x").key(vk::tab);
    // The warning leaves the grid on cell (1, 1), and the set and Tab above went past typeCell.
    // The grid now stands on cell 1, so reaching (1, 4), which is cell 3, takes two Tabs.
    at = 1;
    typeCell(e, 1, 4, "abc");
    e.click(idOk).click(idCancel);
    app.script().box().textContains("Illegal Variable Name: 2x").captionIs("Table").answer(1);
    app.script().box().textContains("Illegal Padding: abc\nExpecting integer < 100").captionIs("Table").answer(1);
    cTape before(64), after(64);
    // A cancelled dialog answers false, adds no column and writes no undo record, even though the
    // name had been corrected before.
    EXPECT_FALSE(t.edit(nullptr, before, after, program.get(), 0));
    EXPECT_EQ(t.columnCount(), 0);
    EXPECT_EQ(before.position(), 0u);
}

TEST_F(TableDialogTest, CalculateCountsRowsFromTheFirstRow) {
    program.vector("v", {1, 2, 3});
    std::vector<double> many(2000, 1.0);
    program.vector("w", many);
    cTable t(&doc, 1);
    auto& e = app.script().dialog(tableDialogId);
    typeCell(e, 1, 1, "v");
    // The first row is typed counting from 1. Row 5 lies beyond the three values of v, so no rows
    // are left; from row 1 all three count.
    e.set(tableDlgFirstRow, "5").click(tableDlgCalculate).expectText(tableDlgRows, "0");
    e.set(tableDlgFirstRow, "1").click(tableDlgCalculate).expectText(tableDlgRows, "3");
    typeCell(e, 2, 1, "w");
    // The longest column decides: v has 3 values and w 2000, and the result stops at 999.
    e.set(tableDlgFirstRow, "0").click(tableDlgCalculate).expectText(tableDlgRows, "999");
    e.click(idCancel);
    cTape before(64), after(64);
    EXPECT_FALSE(t.edit(nullptr, before, after, program.get(), 0));
}

TEST_F(TableDialogTest, ColumnFormatAndSettingsWithTheirRecords) {
    program.vector("v", {1, 2, 3});
    auto t = tableOn({"v"}, false);
    auto& e = app.script().dialog(tableDialogId);
    e.focus(tableDlgTable).click(tableDlgFormat).select(tableDlgBorder, 1).check(tableDlgHorizontal, 1)
        .set(tableDlgFirstRow, "2").set(tableDlgRows, "7").click(idOk);
    // The Format button opens this second dialog while the Table dialog is still running its
    // steps, yet its script is queued after that one, in the order the two open.
    app.script().dialog(columnFormatDialogId).select(columnDlgFormat, 2).set(columnDlgPrecision, "5").click(idOk);
    cTape before(64), after(64);
    ASSERT_TRUE(t->edit(nullptr, before, after, program.get(), 0));
    EXPECT_EQ(t->columns()[0].format, 2);
    EXPECT_EQ(t->columns()[0].precision, 5);
    // The dialog shows rows from 1 and the table stores them from 0, so the typed 2 is kept as 1.
    EXPECT_EQ(t->firstRow, 1u);
    EXPECT_EQ(t->rowCount, 7);
    EXPECT_EQ(t->border, tableBorderMedium);
    EXPECT_TRUE(t->style & tableHorizontalLines);
    // mask: columns, first row, rows, border, style.
    EXPECT_EQ(before.buffer()[0], 0x01 | 0x02 | 0x04 | 0x10 | 0x20);
    EXPECT_EQ(before.buffer()[0], after.buffer()[0]);
    // Undo: the old record restores exactly the parts named in its mask. The tape's position is
    // the number of bytes written, hence the length to read.
    ASSERT_TRUE(t->loadFromBuffer(before.buffer(), before.position(), program.get()));
    EXPECT_EQ(t->columns()[0].format, 0);
    EXPECT_EQ(t->firstRow, 0u);
    EXPECT_EQ(t->rowCount, 10);
    EXPECT_EQ(t->border, tableBorderNone);
    EXPECT_EQ(t->style, tableVerticalLines);
}

TEST_F(TableDialogTest, TheFreezeQuestionComesOnlyForReferences) {
    program.vector("v", {1, 2, 3});
    program.vector("w", {7, 8});
    auto t = tableOn({"v"}, true);
    cVar* kept = t->columns()[0].var;
    // A title alone: no question, the kept values stay.
    auto& a = app.script().dialog(tableDialogId);
    typeCell(a, 1, 2, "Values");
    a.click(idOk);
    cTape before(64), after(64);
    ASSERT_TRUE(t->edit(nullptr, before, after, program.get(), 0));
    EXPECT_EQ(t->columns()[0].title.str(), "Values");
    // Comparing pointers shows that the frozen copy was not even made anew.
    EXPECT_EQ(t->columns()[0].var, kept);
    EXPECT_TRUE(app.script().boxes().empty());

    // A reference: the question; Cancel leaves everything as it was.
    at = 0;
    auto& b = app.script().dialog(tableDialogId);
    typeCell(b, 1, 1, "w");
    b.click(idOk);
    // Answer 2 is Cancel: edit then gives up the whole change, and the column keeps its reference,
    // its copy and an empty undo tape.
    app.script().box().textContains("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.")
        .captionIs("Table").answer(2);
    cTape b2(64), a2(64);
    EXPECT_FALSE(t->edit(nullptr, b2, a2, program.get(), 0));
    EXPECT_EQ(t->columns()[0].reference.str(), "v");
    EXPECT_EQ(t->columns()[0].var, kept);
    EXPECT_EQ(b2.position(), 0u);

    // OK: every column refreshed from the program and frozen again.
    at = 0;
    auto& c = app.script().dialog(tableDialogId);
    typeCell(c, 1, 1, "w");
    c.click(idOk);
    app.script().box().textContains("Will refresh and freeze again.").answer(1);
    cTape b3(64), a3(64);
    ASSERT_TRUE(t->edit(nullptr, b3, a3, program.get(), 0));
    EXPECT_TRUE(t->isFrozen());
    const cTableCol& col = t->columns()[0];
    EXPECT_EQ(col.reference.str(), "w");
    ASSERT_NE(col.var, nullptr);
    // Frozen again means that var is the column's own copy of w, while liveVar keeps the way back
    // to the program's variable. Two values instead of three show that the copy comes from w and
    // not from v.
    EXPECT_NE(col.var, program.var("w"));
    EXPECT_EQ(col.valueCount(), 2u);
    EXPECT_EQ(col.liveVar, program.var("w"));
}

TEST_F(TableDialogTest, UndoAndRedoOfAColumnChangeBindAgain) {
    program.vector("v", {1, 2, 3});
    program.vector("w", {7, 8});
    auto t = tableOn({"v"}, false);
    auto& e = app.script().dialog(tableDialogId);
    typeCell(e, 1, 1, "w");
    typeCell(e, 2, 1, "v");
    e.click(idOk);
    cTape before(64), after(64);
    ASSERT_TRUE(t->edit(nullptr, before, after, program.get(), 0));
    ASSERT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->columns()[0].var, program.var("w"));
    // Records hold references, so loading needs the program to find the variables again. Undo goes
    // back to the single column v, and redo brings back w and v in that order.
    ASSERT_TRUE(t->loadFromBuffer(before.buffer(), before.position(), program.get()));
    ASSERT_EQ(t->columnCount(), 1);
    EXPECT_EQ(t->columns()[0].reference.str(), "v");
    EXPECT_EQ(t->columns()[0].var, program.var("v"));
    ASSERT_TRUE(t->loadFromBuffer(after.buffer(), after.position(), program.get()));
    ASSERT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->columns()[0].var, program.var("w"));
    EXPECT_EQ(t->columns()[1].var, program.var("v"));
}

TEST_F(TableDialogTest, FreezeDataOnAndOffThroughTheBox) {
    program.vector("v", {1, 2, 3});
    auto t = tableOn({"v"}, false);
    app.script().dialog(tableDialogId).check(tableDlgFreeze, 1).click(idOk);
    cTape before(64), after(64);
    ASSERT_TRUE(t->edit(nullptr, before, after, program.get(), 0));
    EXPECT_TRUE(t->isFrozen());
    // Ticking the box replaces the program's variable with a copy of its three values; clearing it
    // below puts the program's own variable back.
    ASSERT_NE(t->columns()[0].var, program.var("v"));
    EXPECT_EQ(t->columns()[0].valueCount(), 3u);
    app.script().dialog(tableDialogId).check(tableDlgFreeze, 0).click(idOk);
    cTape b2(64), a2(64);
    ASSERT_TRUE(t->edit(nullptr, b2, a2, program.get(), 0));
    EXPECT_FALSE(t->isFrozen());
    EXPECT_EQ(t->columns()[0].var, program.var("v"));
    // An OK without changes writes nothing and still answers true.
    app.script().dialog(tableDialogId).click(idOk);
    cTape b3(64), a3(64);
    EXPECT_TRUE(t->edit(nullptr, b3, a3, program.get(), 0));
    EXPECT_EQ(b3.position(), 0u);
}

TEST_F(TableDialogTest, APlainDocumentKeepsNamesAndOffersNoFreeze) {
    program.vector("v", {1, 2, 3});
    auto t = tableOn({"v"}, false);
    auto& e = app.script().dialog(tableDialogId);
    typeCell(e, 1, 1, "other");
    e.click(idOk);
    cTape before(64), after(64);
    // With no program and 1 as the last argument, the typed reference is not taken over and the
    // column still names v.
    t->edit(nullptr, before, after, nullptr, 1);
    EXPECT_EQ(t->columns()[0].reference.str(), "v");
}

}  // namespace

namespace {

TEST_F(TableDialogTest, AColumnArrayThatCannotBeHadLeavesTableAndTapesAlone) {
    program.vector("v", {1, 2, 3});
    auto t = tableOn({"v"}, false);
    auto& e = app.script().dialog(tableDialogId);
    // Row 1 already holds v from the table itself, so five more rows make six columns.
    for (int32_t row = 2; row <= 6; ++row) typeCell(e, row, 1, "v");
    e.click(idOk);
    // Six columns ask for more than the limit; the dialog's own blocks stay below it.
    const size_t limit = 6 * sizeof(cTableCol) - 16;
    // A block as large as a whole cTable must still be granted, or the dialog could fail before it
    // reaches the column array.
    ASSERT_LT(sizeof(cTable), limit);
    heapFailAbove(limit);
    cTape before(64), after(64);
    const int32_t changed = t->edit(nullptr, before, after, program.get(), 0);
    // The limit is lifted before any check runs, since the checks may allocate too; that is why
    // the result waits in a local variable.
    heapFailAbove(0);
    EXPECT_EQ(app.script().dialogs().pendingDialogs(), 0u);  // the dialog ran and ended with OK
    EXPECT_FALSE(changed);
    EXPECT_EQ(t->columnCount(), 1);
    EXPECT_EQ(t->columns()[0].var, program.var("v"));
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(after.position(), 0u);
}

}  // namespace
