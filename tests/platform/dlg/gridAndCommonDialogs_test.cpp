// The grid's Tab movement and in-place edit, scroll bars under a control scroller, and the file
// and colour dialogs answered by script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dlg/zCommonDialogs.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/dlg/zScrollBar.h"
#include "platform/dlg/zTable.h"
#include "platform/test/zTestApp.h"

namespace {

struct gridTest : testing::Test {
    static void SetUpTestSuite() {
        using k = zControlClass;
        // A grid that shows two data rows at a time, a second tab stop, bars, OK and Cancel.
        zDialogTemplates::add(zDialogTemplate{
            9201, "Grid", {0, 0, 200, 120}, "Helv", 8, 0,
            {{300, k::table, "", {4, 4, 120, 50}, ctlTabStop | ctlBorder},
             {301, k::editLine, "", {130, 4, 40, 12}, ctlTabStop},
             {302, k::scrollBar, "", {4, 70, 120, 10}, 0},
             {303, k::scrollBar, "", {180, 4, 10, 80}, ctlVertical},
             {1, k::pushButton, "OK", {130, 90, 30, 14}, ctlDefault | ctlTabStop},
             {2, k::pushButton, "Cancel", {164, 90, 30, 14}, ctlTabStop}}});
    }
    zTestApp t;
};

// A 3 x 4 grid over a map of cell texts.
class gridDialog : public zFormDialog {
public:
    gridDialog() : zFormDialog(nullptr, 9201) {
        grid = new zTable(this, 300);
        grid->setSize(3, 4);
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 4; ++c) cells[{r, c}] = std::to_string(r) + "." + std::to_string(c);
        grid->setCallbacks([this](int32_t r, int32_t c) { return cString(cells[{r, c}]); },
                           [this](int32_t r, int32_t c, const cString& s) {
                               stores.emplace_back(r, c);
                               cells[{r, c}] = s.str();
                           });
        showModeless();
        grid->setFocus();
    }
    std::pair<int32_t, int32_t> at() const { return {grid->currentRow(), grid->currentCol()}; }
    zTable* grid;
    std::map<std::pair<int32_t, int32_t>, std::string> cells;
    std::vector<std::pair<int32_t, int32_t>> stores;
};

TEST_F(gridTest, TabWrapsAlongRowsAndStopsAtTheEnds) {
    gridDialog d;
    using rc = std::pair<int32_t, int32_t>;
    d.grid->setCurrent(1, 3);
    t.driver().key(*d.grid, vk::tab);
    EXPECT_EQ(d.at(), rc(1, 4));
    t.driver().key(*d.grid, vk::tab);
    EXPECT_EQ(d.at(), rc(2, 1));  // column 1 of the next row
    t.driver().key(*d.grid, vk::tab, zShift);
    EXPECT_EQ(d.at(), rc(1, 4));  // back to the last column of the row above
    d.grid->setCurrent(3, 4);
    t.driver().key(*d.grid, vk::tab);
    EXPECT_EQ(d.at(), rc(3, 4));  // the last cell stays
    d.grid->setCurrent(1, 1);
    t.driver().key(*d.grid, vk::tab, zShift);
    EXPECT_EQ(d.at(), rc(1, 1));
    d.grid->setCurrent(3, 1);
    t.driver().key(*d.grid, vk::tab, zShift);
    EXPECT_EQ(d.at(), rc(2, 4));
    // The grid kept the focus throughout: Tab is its own.
    EXPECT_TRUE(d.grid->hasFocus());
}

TEST_F(gridTest, TheEditStoresOnTabAndFocusLossAndEscRestores) {
    gridDialog d;
    d.grid->setCurrent(2, 2);
    EXPECT_EQ(d.grid->editText(), "2.2");
    d.grid->userSetText("x");
    t.driver().key(*d.grid, vk::escape);
    EXPECT_EQ(d.grid->editText(), "2.2");
    EXPECT_TRUE(d.isRunning());  // Esc belongs to the grid, not the dialog
    d.grid->userType("\b\b\b7");
    t.driver().key(*d.grid, vk::tab);
    EXPECT_EQ(d.cells[std::make_pair(2, 2)], "7");
    EXPECT_EQ(d.grid->editText(), "2.3");
    d.grid->userType("!");
    d.control(301)->setFocus();
    EXPECT_EQ(d.cells[std::make_pair(2, 3)], "2.3!");
    EXPECT_EQ(d.stores.size(), 2u);
}

// On the screen the current cell is edited in a line of its own, with its caret and selection:
// a cell the keys move to has its whole text selected, so that typing replaces it, and Home
// goes to its start. The grid's edit took typing only at the end of the text.
TEST_F(gridTest, TheCellsEditLineHasACaretAndSelectsTheCellTheKeysMoveTo) {
    gridDialog d;
    static_cast<QWidget*>(d.peer()->nativeHandle())->activateWindow();
    QApplication::processEvents();
    auto* widget = static_cast<QWidget*>(d.grid->peer()->nativeHandle());
    QLineEdit* edit = widget->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text().toStdString(), "1.1");
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(d.grid->editText(), "xab");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(d.cells[std::make_pair(1, 1)], "xab");
    EXPECT_EQ(d.at(), std::make_pair(1, 2));
    QTest::keyClicks(edit, "7");
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.cells[std::make_pair(1, 2)], "7");
    QTest::keyClicks(edit, "y");
    EXPECT_EQ(d.grid->editText(), "y");
    // Esc puts the cell's text back, selected again.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text().toStdString(), "xab");
    QTest::keyClicks(edit, "z");
    EXPECT_EQ(d.grid->editText(), "z");
    // Up and Down move a row in the column, storing the cell as Tab does, and scroll to the row
    // (the Table dialog's rows below the shown ones were out of the keys' reach but by Tab).
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(d.cells[std::make_pair(1, 1)], "z");
    EXPECT_EQ(d.at(), std::make_pair(2, 1));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(d.at(), std::make_pair(3, 1));
    EXPECT_GE(d.grid->firstVisibleRow(), 2);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(d.at(), std::make_pair(3, 1));
    QTest::keyClicks(edit, "w");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(d.cells[std::make_pair(3, 1)], "w");
    EXPECT_EQ(d.at(), std::make_pair(2, 1));
}

// Return in a cell is the dialog's default button, the cell stored first: the grid took it and
// did nothing, where only Tab is the grid's own.
TEST_F(gridTest, ReturnInACellStoresItAndPressesTheDefaultButton) {
    gridDialog d;
    d.grid->setCurrent(2, 3);
    d.grid->userSetText("typed");
    t.driver().key(*d.grid, vk::ret);
    EXPECT_EQ(d.cells[std::make_pair(2, 3)], "typed");
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(d.completed(), 1);
}

// Esc over an unchanged cell is the dialog's: a second Esc, after the first put the cell back,
// cancels the dialog (the Table dialog could not be left by Esc at all).
TEST_F(gridTest, EscOverAnUnchangedCellCancelsTheDialog) {
    gridDialog d;
    d.grid->setCurrent(1, 2);
    d.grid->userSetText("typed");
    t.driver().key(*d.grid, vk::escape);
    EXPECT_EQ(d.grid->editText(), "1.2");
    EXPECT_TRUE(d.isRunning());
    t.driver().key(*d.grid, vk::escape);
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(d.completed(), 2);
    EXPECT_TRUE(d.stores.empty());
}

TEST_F(gridTest, TheGridScrollsOneStepAtATimeToTheCurrentCell) {
    gridDialog d;
    // 50 units high: 81 px, the title row and two data rows of 22.
    EXPECT_EQ(d.grid->lastVisibleRow(), 2);
    d.grid->setCurrent(2, 4);
    t.driver().key(*d.grid, vk::tab);
    EXPECT_EQ(d.grid->firstVisibleRow(), 2);
    EXPECT_EQ(d.grid->lastVisibleRow(), 3);
    d.grid->scrollToCell(1, 1);
    EXPECT_EQ(d.grid->firstVisibleRow(), 1);
    EXPECT_EQ(d.grid->firstVisibleCol(), 1);
    // How it looks: titles, the current cell 2.4 with its edit text, a bar.
    d.grid->setColumnTitle(1, "A");
    d.grid->setColumnTitle(2, "B");
    d.grid->setRowTitle(1, "1");
    d.grid->setRowTitle(2, "2");
    d.grid->setCurrent(2, 2);
    d.grid->userType("9");
    static_cast<zScrollBar*>(d.control(302))->set(0, 100, 10, 30);
    t.driver().processEvents();
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    EXPECT_TRUE(saveWindowPicture(d, std::string(CAVORIN_PICTURES_DIR) + "/gridDialog.png"));
}

TEST_F(gridTest, ScrollBarsMoveBeforeTheScrollerHearsAndClampToTheRange) {
    gridDialog d;
    struct recorder : zControlScroller {
        using zControlScroller::zControlScroller;
        void onScrollMessage(int32_t code) override { seen.push_back({code, prevPosition(), position()}); }
        std::vector<std::vector<int32_t>> seen;
    } s(static_cast<zScrollBar*>(d.control(303)));
    s.setRange(0, 100, 10);  // positions 0..91
    struct { int32_t code, thumb, pos; } steps[] = {
        {sbLineDown, 0, 1}, {sbPageDown, 0, 11}, {sbThumbTrack, 50, 50}, {sbLineUp, 0, 49}, {sbBottom, 0, 91},
        {sbLineDown, 0, 91}, {sbPageUp, 0, 81}, {sbTop, 0, 0}, {sbLineUp, 0, 0}, {sbThumbPosition, 500, 91}, {sbEndScroll, 0, 91},
    };
    int32_t prev = 0;
    for (auto st : steps) {
        ASSERT_TRUE(static_cast<zScrollBar*>(d.control(303))->userScroll(st.code, st.thumb));
        EXPECT_EQ(s.seen.back(), (std::vector<int32_t>{st.code, prev, st.pos})) << st.code;
        prev = st.pos;
    }
    // A bar with nothing to scroll is disabled, not hidden.
    s.setRange(0, 5, 10);
    EXPECT_FALSE(d.control(303)->isEnabled());
    EXPECT_TRUE(d.control(303)->isVisible());
    EXPECT_FALSE(static_cast<zScrollBar*>(d.control(303))->userScroll(sbLineDown));
}

TEST(fileFilters, DescriptionsGetTheirPatternOnceAndInitialNamesSplit) {
    EXPECT_EQ(fileFilterText({"Programs", "*.cav"}), "Programs (*.cav)");
    EXPECT_EQ(fileFilterText({"Programs & Libraries (*.cav;*.clb)", "*.cav;*.clb"}), "Programs & Libraries (*.cav;*.clb)");
    EXPECT_EQ(fileFilterText({"All (*.*) files", "*.txt"}), "All (*.*) files (*.txt)");
    struct { const char* name; const char* folder; const char* file; const char* pattern; } cases[] = {
        {"dir/*.cav", "dir", "", "*.cav"}, {"a.cav", "", "a.cav", ""}, {"C:\\work\\x\\b.rep", "C:/work/x", "b.rep", ""},
        {"/*.t?t", "/", "", "*.t?t"}, {"\"Cavorin Modules\"", "", "\"Cavorin Modules\"", ""}, {"", "", "", ""},
    };
    for (auto c : cases) {
        zInitialName n = splitInitialName(c.name);
        EXPECT_EQ(n.folder, c.folder) << c.name;
        EXPECT_EQ(n.file, c.file) << c.name;
        EXPECT_EQ(n.pattern, c.pattern) << c.name;
    }
}

TEST_F(gridTest, FileDialogsReturnTheNameAndTheChosenFilter) {
    const std::vector<zFileFilter> filters = {{"Program", "*.cav"}, {"Library", "*.clb"}, {"All", "*.*"}};
    t.script().fileOpen().answer("dir/a.clb", 2);
    zFileOpenForm open(nullptr, "Select Module", "dir/*.cav", filters, 1);
    EXPECT_TRUE(open.completed());
    EXPECT_EQ(open.name(), "dir/a.clb");
    EXPECT_EQ(open.filterIndex(), 2);

    t.script().fileSave().cancel();
    zFileSaveAsForm save(nullptr, "Save Report As", "r.rep", {{"Reports", "*.rep"}, {"Rich Text Format", "*.rtf"}}, 2);
    EXPECT_FALSE(save.completed());
    EXPECT_EQ(save.name(), "");
    EXPECT_EQ(save.filterIndex(), 0);

    t.script().directory().answer("mods/x", 1);
    zFileSaveAsForm dir(nullptr, "Select Directory", "\"Cavorin Modules\"", {{"Programs & Libraries (*.cav;*.clb)", "*.cav;*.clb"}}, 1, true);
    EXPECT_TRUE(dir.completed());
    EXPECT_EQ(dir.name(), "mods/x");

    const auto& log = t.script().dialogs().files();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, zFileDialogRequest::open);
    EXPECT_EQ(log[0].title, "Select Module");
    EXPECT_EQ(log[0].initialName, "dir/*.cav");
    EXPECT_EQ(log[0].filters, (std::vector<std::string>{"Program (*.cav)", "Library (*.clb)", "All (*.*)"}));
    EXPECT_EQ(log[1].filterIndex, 2);
    EXPECT_EQ(log[1].answer, "");
    EXPECT_EQ(log[2].kind, zFileDialogRequest::directory);
    EXPECT_EQ(log[2].filters, (std::vector<std::string>{"Programs & Libraries (*.cav;*.clb)"}));
}

TEST_F(gridTest, TheColourChooserAndUnexpectedCommonDialogs) {
    t.script().color().answer(zRgb(1, 2, 3));
    zColorDialog c(nullptr, zRgb(9, 9, 9));
    EXPECT_TRUE(c.completed());
    EXPECT_EQ(c.color(), zRgb(1, 2, 3));
    t.script().color().cancel();
    zColorDialog d(nullptr, zRgb(9, 9, 9));
    EXPECT_FALSE(d.completed());
    EXPECT_EQ(d.color(), zRgb(9, 9, 9));
    EXPECT_EQ(t.script().dialogs().colorsAsked(), (std::vector<zColor>{zRgb(9, 9, 9), zRgb(9, 9, 9)}));

    std::vector<std::string> reported;
    auto saved = zTestHooks::onUnexpected;
    zTestHooks::onUnexpected = [&](const std::string& s) { reported.push_back(s); };
    zColorDialog e(nullptr, 0);
    t.script().fileOpen().answer("a.cav");
    zFileSaveAsForm wrongKind(nullptr, "Save As", "", {}, 1);
    zTestHooks::onUnexpected = saved;
    EXPECT_FALSE(e.completed());
    EXPECT_FALSE(wrongKind.completed());
    EXPECT_EQ(reported.size(), 2u);
    t.script().dialogs().clear();
}

}  // namespace
