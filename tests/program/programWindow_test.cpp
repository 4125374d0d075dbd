// The program window: construction of new and read programs and of document windows, open
// errors, both layouts and the split-bar drags, pane commands, module tabs and titles.
#include <gtest/gtest.h>

#include "platform/core/zEvents.h"
#include "platform/system.h"
#include "platform/dlg/zControl.h"
#include "platform/zBitmap.h"
#include "programWindowFixture.h"
#include "shell/cToolBar.h"
#include "shell/charMapLink.h"
#include "shell/commandIds.h"

// Drives program windows through commands, mouse events and layout shares, and checks titles,
// tabs, geometry, files on disk and the recorders' logs. Message boxes are scripted before the
// call that shows them; their exact text is then read from script.boxes(), and script.clear()
// starts a new count. The paneShares tests call the layout and drag functions directly with
// numbers, without a window. programTabsTest adds a shell menu, so the items that come and go with
// module tabs can be inspected.
TEST_F(programWindowFixture, aNewProgramHasTheInitialLayout) {
    for (bool automatic : {true, false}) {
        autoSize = automatic;
        auto w = newProgram(1);
        ASSERT_EQ(w->openStatus, 0u);
        EXPECT_EQ(w->files().header.flags, 0x47u);
        EXPECT_FALSE(w->shares.horizontal);
        EXPECT_EQ(w->shares.message, 0.0);
        // The message pane starts closed, and this share is the height it takes when it is first
        // opened.
        EXPECT_DOUBLE_EQ(w->shares.messageRestore, 0.2);
        // With automatic sizing the document starts with a tenth of the width; without it, editor
        // and document start equal.
        EXPECT_DOUBLE_EQ(w->shares.document, automatic ? 0.1 : 0.5);
        EXPECT_EQ(w->text(), "Program<1>");
        EXPECT_TRUE(w->reportShown());
        EXPECT_EQ(w->moduleTabs()->geometry().height(), 19);
        EXPECT_EQ(w->documentTabs()->geometry().height(), 19);
        EXPECT_EQ(w->moduleTabs()->tabCount(), 1);
        EXPECT_EQ(w->moduleTabs()->tabText(0), "Main");
        EXPECT_EQ(docs.paneOf({w->draftPane(), nullptr})->form, "draft");
        EXPECT_TRUE(w->currentEditor()->hasFocus());
    }
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(programWindowFixture, unreadableAndNewerFilesDoNotOpen) {
    // These are five text characters, not the two bytes 0xAA 0xAA that open a program file, so
    // reading fails at the start.
    write("x.cav", "AA BB");
    // The empty pattern matches whatever text the box has. The exact wording is compared
    // afterwards, where a mismatch prints both strings.
    script.box().textContains("").captionIs("Cavorin");
    auto bad = open(dir + "x.cav");
    EXPECT_NE(bad->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Unable to open x.cav: Read error.\n[4000]   ");

    {
        auto w = newProgram(1);
        saveAs(*w, "v.cav");
    }
    std::string data = bytes("v.cav");
    const size_t tag = data.find("[1700]");
    ASSERT_NE(tag, std::string::npos);
    // The new tag is as long as the old one, so the string length and the offsets in the header
    // stay right and the version is the one thing that differs.
    data.replace(tag, 6, "[1701]");
    write("v.cav", data);
    script.clear();
    script.box().textContains("");
    auto newer = open(dir + "v.cav");
    EXPECT_NE(newer->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text,
              "Unable to open v.cav: A newer version of Cavorin is required (>= 1.701).  \n[4000]   ");

    // Putting the old tag back and opening the same data proves that the tag alone caused the
    // refusal.
    data.replace(tag, 6, "[1700]");
    write("v.cav", data);
    auto ok = open(dir + "v.cav");
    EXPECT_EQ(ok->openStatus, 0u);
    EXPECT_EQ(ok->text(), "v.cav (in " + dir + ")");

    script.clear();
    script.box().textContains("");
    auto missing = open(dir + "none.cav");
    EXPECT_NE(missing->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Unable to open none.cav: File not found.\n[4000]   ");
    auto quiet = open(dir + "none.cav", 0, true);
    EXPECT_NE(quiet->openStatus, 0u);
    // The count is still the one from the call before: a quiet open reports its failure through
    // openStatus and shows no box.
    EXPECT_EQ(script.boxes().size(), 1u);
}

TEST_F(programWindowFixture, aDamagedReportLeavesAUsableWindow) {
    {
        auto w = newProgram(1);
        reportOf(*w).text = "the report";
        saveAs(*w, "d.cav");
    }
    std::string data = bytes("d.cav");
    // The search starts at 72, behind the header, so that a 0xD0 among the header bytes cannot be
    // taken for the start of the Report.
    const size_t record = data.find('\xD0', 72);
    ASSERT_NE(record, std::string::npos);
    data[record] = '\x77';
    write("d.cav", data);
    script.box().textContains("Could not read document.  ").captionIs("Cavorin");
    auto w = open(dir + "d.cav");
    EXPECT_EQ(w->openStatus, 0u);
    EXPECT_EQ(script.pendingBoxes(), 0u);
    EXPECT_TRUE(w->programEditor()->isVisible());
}

TEST_F(programWindowFixture, aReportFileOpensAsADocument) {
    {
        auto w = newProgram(1);
        reportOf(*w).text = "standing alone";
        // The path is set first because saveReportAs writes to the one held in reportFile.
        w->files().reportFile.setPath((dir + "r.rep").c_str());
        ASSERT_TRUE(w->files().saveReportAs());
    }
    auto w = open(dir + "r.rep");
    ASSERT_EQ(w->openStatus, 0u);
    EXPECT_TRUE(w->documentOnly);
    EXPECT_EQ(w->programEditor(), nullptr);
    EXPECT_EQ(w->moduleTabs(), nullptr);
    EXPECT_EQ(reportOf(*w).text, "standing alone");
    EXPECT_EQ(docs.paneOf({w->reportPane(), nullptr})->form, "plain");
    EXPECT_EQ(w->text(), "Document - r.rep (in " + dir + ")");
    // A document window has no editor to change places with, so both pane commands must cope with
    // the missing panes and leave the focus on the Report.
    w->togglePanes();
    w->maximizePane();
    EXPECT_TRUE(w->reportPane()->hasFocus());
}

// Print reaches the focused Report or Draft under the program file's name, and a document
// window's Report under its own file's name.
TEST_F(programWindowFixture, printGoesToTheFocusedDocumentUnderItsFilesName) {
    {
        auto w = newProgram(1);
        saveAs(*w, "p.cav");
        zCommandEvt print{cmdPrint, nullptr, notifyMenu};
        zCommandEvt showDraft{cmdDraftTab, nullptr, notifyMenu}, showReport{cmdReportTab, nullptr, notifyMenu};
        // The Draft has to be the shown tab before it can take the focus, and the focused document
        // is the one that Print reaches.
        w->command(showDraft);
        w->draftPane()->setFocus();
        ASSERT_TRUE(w->draftPane()->hasFocus());
        EXPECT_EQ(w->command(print), 1);
        EXPECT_EQ(static_cast<cRecordingDocument*>(w->files().draft)->log.back(), "print p.cav");
        w->command(showReport);
        w->reportPane()->setFocus();
        EXPECT_EQ(w->command(print), 1);
        EXPECT_EQ(reportOf(*w).log.back(), "print p.cav");
        // From here the Report has a file name of its own, yet the program window above printed it
        // under the program's name. The window opened on r.rep uses the Report's name.
        w->files().reportFile.setPath((dir + "r.rep").c_str());
        ASSERT_TRUE(w->files().saveReportAs());
    }
    auto d = open(dir + "r.rep");
    ASSERT_TRUE(d->documentOnly);
    zCommandEvt print{cmdPrint, nullptr, notifyMenu};
    EXPECT_EQ(d->command(print), 1);
    EXPECT_EQ(reportOf(*d).log.back(), "print r.rep");
}

TEST_F(programWindowFixture, sharesSurviveASaveAndAReopen) {
    {
        auto w = newProgram(1);
        // In binary floating point 0.29 * 100 comes out just below 29. A conversion that cut off
        // the fraction would store 28, so this share tests the rounding.
        w->shares.document = 0.29;
        w->relayout();
        saveAs(*w, "s.cav");
    }
    // The second round opens what the first one saved, so a loss of one percent per save would
    // show even if a single save looked right.
    for (int round = 0; round < 2; ++round) {
        auto w = open(dir + "s.cav");
        ASSERT_EQ(w->openStatus, 0u);
        EXPECT_DOUBLE_EQ(w->shares.document, 0.29);
        ASSERT_TRUE(w->files().saveProgram());
        EXPECT_EQ(w->files().header.splitPercent, 29);
    }
}

TEST(paneShares, layoutOfBothModes) {
    struct row {
        bool horizontal;
        double message, document;
        int32_t w, h;
        cPaneSizes expected;
    };
    // With 600 by 400 and bars of 7, message 0.25 gives 100. Stacked, the document gets half of
    // 400 - 7 - 100 - 7 = 286, so 143; side by side it is 300 wide and 400 - 100 - 7 = 293 high. A
    // share of 1.0 stops where the bars need room: 386 with both bars stacked, 393 with one. In a
    // client of 10 by 10 the message asks for 5 but gets 10 - 7 = 3, and a height of 10 has no
    // room for two bars at all.
    const row rows[] = {
        {true, 0.25, 0.5, 600, 400, {100, 600, 143}},
        {false, 0.25, 0.5, 600, 400, {100, 300, 293}},
        {true, 1.0, 0.5, 600, 400, {386, 600, 0}},
        {false, 1.0, 0.5, 600, 400, {393, 300, 0}},
        {false, 0.0, 1.0, 600, 400, {0, 593, 393}},
        {true, 0.0, 1.0, 600, 400, {0, 600, 386}},
        {true, 0.5, 0.5, 600, 10, {0, 600, 0}},
        {false, 0.5, 0.5, 10, 10, {3, 3, 0}},
        {false, 0.29, 0.29, 1000, 1000, {290, 290, 703}},
    };
    for (const row& r : rows) {
        cPaneShares s;
        s.horizontal = r.horizontal;
        s.message = r.message;
        s.document = r.document;
        const cPaneSizes got = layoutPanes(s, r.w, r.h, 7, 7);
        EXPECT_EQ(got.messageHeight, r.expected.messageHeight) << r.horizontal << " " << r.message << " " << r.h;
        EXPECT_EQ(got.documentWidth, r.expected.documentWidth) << r.horizontal << " " << r.message << " " << r.h;
        EXPECT_EQ(got.documentHeight, r.expected.documentHeight) << r.horizontal << " " << r.message << " " << r.h;
        // layoutPanes also writes the complementary shares into its argument: with message 0.25,
        // upper becomes 0.75.
        EXPECT_DOUBLE_EQ(s.upper, 1.0 - r.message);
        EXPECT_DOUBLE_EQ(s.editor, 1.0 - r.document);
    }
}

// A release close to an edge closes the pane on that side or gives it everything, and elsewhere
// the share follows the bar. The bar reaches 3 pixels to either side of the mouse: at y = 200 it
// covers 197 to 203, which leaves 400 - 200 - 3 - 1 = 196 pixels below, a share of 0.49. Dragging
// the pane bar past the message bar moves that one as well: at y = 300 the message share becomes
// 96 / 400 = 0.24 and the document takes the whole upper part.
TEST(paneShares, dragEndsNearTheEdges) {
    struct row {
        bool horizontal;
        cDraggedBar bar;
        int32_t x, y;
        // The height to come back to follows the message share when that ends between the edges or
        // at 1.0. When the drag closes the pane it stays at 0.2, so the pane can be reopened at a
        // useful size.
        double message, document, restore;
        cFocusTarget focus;
    };
    // Client 600 × 400, message share 0.25 (message bar top at 293 in the horizontal layout).
    const row rows[] = {
        {true, dragPaneBar, 0, 7, 0.25, 0.0, 0.2, focusEditor},
        {true, dragPaneBar, 0, 386, 0.0, 1.0, 0.2, focusDocument},
        {true, dragPaneBar, 0, 300, (400 - 300 - 3 - 1) / 400.0, 1.0, (400 - 300 - 3 - 1) / 400.0, focusDocument},
        {true, dragPaneBar, 0, 290, 0.25, 1.0, 0.2, focusDocument},
        {true, dragPaneBar, 0, 150, 0.25, (150 - 3) / 293.0, 0.2, focusEditorIfFromMessage},
        {false, dragPaneBar, 5, 100, 0.25, 1.0, 0.2, focusDocument},
        {false, dragPaneBar, 595, 100, 0.25, 0.0, 0.2, focusEditor},
        {false, dragPaneBar, 200, 100, 0.25, (600 - 3 - 200 - 1) / 600.0, 0.2, focusEditorIfFromMessage},
        {false, dragMessageBar, 0, 395, 0.0, 0.5, 0.2, focusEditor},
        {false, dragMessageBar, 0, 3, 1.0, 0.5, 1.0, focusMessage},
        {false, dragMessageBar, 0, 200, (400 - 200 - 3 - 1) / 400.0, 0.5, (400 - 200 - 3 - 1) / 400.0, focusUnchanged},
    };
    for (const row& r : rows) {
        cPaneShares s;
        s.horizontal = r.horizontal;
        s.message = 0.25;
        s.messageRestore = 0.2;
        s.document = 0.5;
        // Brings the dependent shares in line with the three set above, as they are in a window
        // that has been laid out.
        layoutPanes(s, 600, 400, 7, 7);
        cFocusTarget focus = focusUnchanged;
        ASSERT_TRUE(endPaneDrag(s, r.bar, r.x, r.y, 600, 400, 7, 7, focus));
        EXPECT_DOUBLE_EQ(s.message, r.message) << r.x << "," << r.y;
        EXPECT_DOUBLE_EQ(s.document, r.document) << r.x << "," << r.y;
        EXPECT_DOUBLE_EQ(s.messageRestore, r.restore) << r.x << "," << r.y;
        EXPECT_EQ(focus, r.focus) << r.x << "," << r.y;
    }
    cPaneShares s;
    cFocusTarget focus;
    // At 15 pixels across the direction of the drag there is no room for a sensible share. The
    // call returns false and leaves the shares at their defaults, so document is still 1.0.
    EXPECT_FALSE(endPaneDrag(s, dragPaneBar, 3, 3, 15, 40, 7, 7, focus));
    EXPECT_FALSE(endPaneDrag(s, dragMessageBar, 3, 3, 40, 15, 7, 7, focus));
    EXPECT_EQ(s.document, 1.0);
}

TEST_F(programWindowFixture, windowLayoutFollowsTheShares) {
    auto w = newProgram(1);
    const zRect c = w->clientRect();
    // The pane width is the share cut to whole pixels, so the test converts in the same way.
    const int32_t docWidth = int32_t(c.width() * 0.1);
    EXPECT_EQ(w->reportPane()->geometry().width(), docWidth);
    EXPECT_EQ(w->paneSplitBar()->geometry().right, c.width() - docWidth);
    EXPECT_EQ(w->paneSplitBar()->cursorId(), cursorSplitVertical);
    EXPECT_EQ(w->messageSplitBar()->cursorId(), cursorSplitHorizontal);
    // With a message share of 0.0 the bar lies at the very bottom, where it can still be grabbed
    // to open the pane.
    EXPECT_EQ(w->messageSplitBar()->geometry().bottom, c.height());
    EXPECT_EQ(w->moduleTabs()->geometry().top, 0);
    // The editor begins below the tab strip, which is 19 pixels high.
    EXPECT_EQ(w->programEditor()->geometry().top, 19);

    w->shares.message = 0.25;
    w->layoutHorizontal();
    EXPECT_EQ(w->paneSplitBar()->cursorId(), cursorSplitHorizontal);
    EXPECT_EQ(w->paneSplitBar()->geometry().height(), 7);
    const int32_t m = int32_t(c.height() * 0.25);
    EXPECT_EQ(w->messagePane()->geometry().height(), m);
    // The document's share applies to what is left after the message pane and both bars, not to
    // the whole client height.
    const int32_t docs = int32_t((c.height() - 7 - m - 7) * 0.1);
    EXPECT_EQ(w->documentTabs()->geometry().top, 0);
    EXPECT_EQ(w->reportPane()->geometry().bottom, docs);
    EXPECT_EQ(w->paneSplitBar()->geometry().top, docs);

    // A drag of the pane bar to the top edge gives the editor the whole upper part.
    zMouseEvt down;
    // The press goes to the bar, but the move and the release are sent to the window, which
    // finishes the drag.
    w->paneSplitBar()->onButtonDown(down);
    EXPECT_TRUE(w->paneSplitBar()->dragging());
    zMouseEvt move;
    move.y = 40;
    EXPECT_EQ(w->onMouseMove(move), 1);
    zMouseEvt up;
    // The release at y = 5 lies within one bar height of the top edge, so the document share snaps
    // to 0.0 and is not computed from the position.
    up.y = 5;
    EXPECT_EQ(w->onButtonUp(up), 1);
    EXPECT_FALSE(w->paneSplitBar()->dragging());
    EXPECT_EQ(w->shares.document, 0.0);
    EXPECT_TRUE(w->currentEditor()->hasFocus());
    EXPECT_EQ(w->reportPane()->geometry().height(), 0);
}

TEST_F(programWindowFixture, aTinyWindowIgnoresTheEndOfADrag) {
    auto w = newProgram(1);
    w->move(0, 0, 14, 14);
    ASSERT_LE(w->clientRect().width(), 15);
    zMouseEvt e;
    w->messageSplitBar()->onButtonDown(e);
    e.y = 3;
    // The release is still handled and ends the drag. If the bar went on dragging in a window this
    // small, later mouse moves would keep pulling at it.
    EXPECT_EQ(w->onButtonUp(e), 1);
    EXPECT_FALSE(w->messageSplitBar()->dragging());
    EXPECT_EQ(w->shares.message, 0.0);
}

TEST_F(programWindowFixture, maximizedMessagesComeBackWhole) {
    auto w = newProgram(1);
    w->messagePane()->setFocus();
    EXPECT_EQ(w->focusPane(), w->messagePane());
    w->maximizePane();
    EXPECT_EQ(w->shares.message, 1.0);
    // Maximizing also sets the height to come back to, which is why closing and reopening the pane
    // below gives the full height again and not a fifth.
    EXPECT_EQ(w->shares.messageRestore, 1.0);
    // The message bar is all that remains beside a maximized pane in this layout, so the height is
    // the client height less 7.
    const int32_t whole = w->clientRect().height() - 7;
    EXPECT_EQ(w->messagePane()->geometry().height(), whole);
    zCommandEvt message{cmdMessagePane, nullptr, 0};
    EXPECT_EQ(w->command(message), 1);
    EXPECT_EQ(w->messagePane()->geometry().height(), 0);
    // A pane without height must not keep the focus, or typing would go to something the user
    // cannot see.
    EXPECT_FALSE(w->messagePane()->hasFocus());
    EXPECT_EQ(w->command(message), 1);
    EXPECT_EQ(w->shares.message, 1.0);
    EXPECT_EQ(w->messagePane()->geometry().height(), whole);

    // Maximize on the editor and on the document.
    w->currentEditor()->setFocus();
    w->maximizePane();
    // Maximizing the editor closes both neighbours, the message pane as well as the document.
    EXPECT_EQ(w->shares.message, 0.0);
    EXPECT_EQ(w->shares.document, 0.0);
    w->reportPane()->setFocus();
    w->maximizePane();
    EXPECT_EQ(w->shares.document, 1.0);
}

TEST_F(programWindowFixture, togglePanesAtOneHalfMovesOnlyTheFocus) {
    // Without automatic sizing the document starts at 0.5, the one share that swapping the two
    // sides leaves as it is.
    autoSize = false;
    auto w = newProgram(1);
    ASSERT_EQ(w->shares.document, 0.5);
    const zRect before = w->reportPane()->geometry();
    w->togglePanes();
    EXPECT_TRUE(w->reportPane()->hasFocus());
    w->togglePanes();
    EXPECT_TRUE(w->currentEditor()->hasFocus());
    EXPECT_EQ(w->shares.document, 0.5);
    EXPECT_EQ(w->reportPane()->geometry(), before);

    w->shares.document = 0.2;
    w->togglePanes();
    // The two sides exchange their shares, 1 - 0.2 = 0.8, and the focus moves over to the
    // document.
    EXPECT_DOUBLE_EQ(w->shares.document, 0.8);
    EXPECT_TRUE(w->reportPane()->hasFocus());
}

struct programTabsTest : programWindowFixture {
    zMenu menu;
    void SetUp() override {
        programWindowFixture::SetUp();
        for (int32_t id : {cmdInputTab, cmdFirstModule}) menu.appendItem(id, "item");
        // The shell keeps a pointer to this menu. It is set after the base SetUp and cleared in
        // TearDown before the base part runs, so it does not outlast the fixture.
        cEditor::setShell({nullptr, nullptr, &menu, nullptr});
    }
    void TearDown() override {
        cEditor::setShell({});
        programWindowFixture::TearDown();
    }
    // A saved program t.cav whose list holds modules on the given files.
    std::unique_ptr<cProgram> programWith(const std::vector<std::string>& moduleFiles) {
        // The module files are not created, so opening one of these modules asks whether to create
        // it. Tests script that answer before they send the event.
        auto w = newProgram(1);
        cModuleList* list = w->files().moduleList;
        int32_t i = 0;
        for (const std::string& f : moduleFiles) {
            // The index keeps names apart when two modules share a file: "m.cav", "n.cav" and
            // "m.cav" become m0, n1 and m2.
            const std::string name = f.substr(0, f.find('.')) + std::to_string(i);
            EXPECT_TRUE(list->insert(i++, name.c_str(), (dir + f).c_str()));
        }
        list->resolveAll(list);
        saveAs(*w, "t.cav");
        w->updateTitles();
        return w;
    }
};

// The items of open modules follow "&Main" in its popup: on the menu bar they stood as
// commands of their own after Help, and Window > Editor listed Main alone. A renamed module's
// item kept its old name.
TEST_F(programTabsTest, moduleItemsJoinMainInItsPopup) {
    zMenu bar;
    zMenu* window = bar.appendPopup("&Window", new zMenu);
    window->appendItem(cmdInputTab, "&Input");
    zMenu* editors = window->appendPopup("&Editor", new zMenu);
    editors->appendItem(cmdFirstModule, "&Main");
    bar.appendPopup("&Help", new zMenu);
    // The shell must show this menu bar before the window opens a module, because the item goes
    // into the menu set at that time.
    cEditor::setShell({nullptr, nullptr, &bar, nullptr});
    auto w = programWith({"m.cav"});
    script.box().textContains("does not exist").answer(idYes);
    // In moduleListEvent the first number is the event and the second the index in the module
    // list. Event 3 opens the module's editor, 4 closes it and 6 follows a change of its name.
    EXPECT_EQ(w->moduleListEvent(3, 0), 0);
    ASSERT_EQ(editors->count(), 2);
    EXPECT_EQ(editors->item(1).id, 9518);
    EXPECT_EQ(editors->item(1).text, "m0");
    EXPECT_TRUE(editors->isChecked(9518));
    // The bar still holds just Window and Help, so the new item went into the popup and not onto
    // the bar.
    EXPECT_EQ(bar.count(), 2);
    // A new name reaches the item as it reaches the tab.
    w->files().moduleList->at(0)->name = cString("solver");
    EXPECT_EQ(w->moduleListEvent(6, 0), 0);
    EXPECT_EQ(w->moduleTabs()->tabText(1), "solver");
    EXPECT_EQ(editors->item(1).text, "solver");
    EXPECT_EQ(w->moduleListEvent(4, 0), 0);
    EXPECT_EQ(editors->count(), 1);
    EXPECT_TRUE(editors->isChecked(cmdFirstModule));
    // The bar is local to this test, so the shell is pointed back at the fixture's menu before the
    // bar goes away.
    cEditor::setShell({nullptr, nullptr, &menu, nullptr});
}

TEST_F(programTabsTest, openingModulesAddsTabsAndMenuItems) {
    auto w = programWith({"m.cav", "n.cav", "m.cav"});
    // The list has three entries, but the first and the last name the same file.
    script.box().textContains("Module " + dir + "m.cav does not exist!    \nCreate new?").captionIs("Cavorin").answer(idYes);
    EXPECT_EQ(w->moduleListEvent(3, 0), 0);
    ASSERT_EQ(w->moduleTabs()->tabCount(), 2);
    EXPECT_EQ(w->moduleTabs()->tabText(1), "m0");
    EXPECT_TRUE(menu.hasItem(9518));
    EXPECT_EQ(w->currentTab, 1);
    EXPECT_TRUE(w->currentEditor()->isVisible());
    EXPECT_FALSE(w->programEditor()->isVisible());
    EXPECT_EQ(w->text(), "t.cav: module - m.cav (in " + dir + ")");

    // The same file again: the same editor, one tab.
    EXPECT_EQ(w->moduleListEvent(3, 2), 0);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 2);
    // Item ids go to opened editors, not to list positions: entry 2 shares the editor of entry 0
    // and gets none, and the next new file takes 9519.
    EXPECT_FALSE(menu.hasItem(9519));

    script.box().answer(idYes);
    EXPECT_EQ(w->moduleListEvent(3, 1), 0);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 3);
    EXPECT_TRUE(menu.hasItem(9519));
    EXPECT_EQ(w->currentTab, 2);

    // Closing another module's editor keeps the current one; closing the current one makes Main current.
    w->moduleListEvent(3, 0);
    ASSERT_EQ(w->currentTab, 1);
    // Entry 1 is n.cav, while the current tab belongs to m.cav. Closing an editor elsewhere must
    // leave the current tab and its module alone.
    EXPECT_EQ(w->moduleListEvent(4, 1), 0);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 2);
    EXPECT_EQ(w->currentTab, 1);
    EXPECT_EQ(w->tabModules()[1]->name.str(), "m0");
    EXPECT_FALSE(menu.hasItem(9519));
    EXPECT_EQ(w->moduleListEvent(4, 0), 0);
    EXPECT_EQ(w->currentTab, 0);
    EXPECT_EQ(w->currentEditor(), w->programEditor());
    EXPECT_TRUE(w->programEditor()->isVisible());
    EXPECT_EQ(w->moduleTabs()->tabCount(), 1);
    EXPECT_EQ(w->text(), "t.cav (in " + dir + ")");
}

TEST_F(programTabsTest, titlesMarkChanges) {
    auto w = newProgram(1);
    w->programEditor()->setFocus();
    w->programEditor()->typeChar('x');
    // Typing changes the text, and the star is checked after the title has been worked out again
    // here.
    w->updateTitles();
    EXPECT_EQ(w->text(), "Program<1>*");

    auto saved = programWith({});
    EXPECT_EQ(saved->text(), "t.cav (in " + dir + ")");
    write("in.txt", "1 2 3\n");
    saved->files().inputFile.setPath((dir + "in.txt").c_str());
    ASSERT_TRUE(saved->files().openInputEditor());
    ASSERT_EQ(saved->moduleTabs()->tabText(0), "Input");
    // Tabs are picked by the data they carry, not by position. Input stands first in the strip,
    // yet currentTab becomes inputTabData, and Main keeps the value 0.
    saved->moduleTabs()->selectByData(inputTabData);
    EXPECT_EQ(saved->currentTab, inputTabData);
    saved->currentEditor()->typeChar('4');
    saved->updateTitles();
    EXPECT_EQ(saved->text(), "t.cav: input file - in.txt (in " + dir + ")*");
}

TEST_F(programTabsTest, closingAsksAboutChanges) {
    auto w = newProgram(1);
    w->programEditor()->typeChar('x');
    script.box().textContains("").answer(idCancel);
    // The return value 1 says that the close was taken care of. After Cancel the program list has
    // heard nothing, so the window stays.
    EXPECT_EQ(w->onClose(), 1);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Source of Program<1> has been changed.\nSave Program before closing?   ");
    EXPECT_EQ(script.boxes()[0].caption, "Close");
    EXPECT_TRUE(programs.log.empty());

    // An unnamed input file, then the program: No to both closes.
    zCommandEvt newInput{cmdNewInputFile, nullptr, 0};
    EXPECT_EQ(w->command(newInput), 1);
    ASSERT_EQ(w->currentTab, inputTabData);
    w->currentEditor()->typeChar('1');
    script.clear();
    // The questions come in a fixed order, the input file first and the program second, and the
    // two boxes must be scripted to match.
    script.box().textContains("").answer(idNo);
    script.box().textContains("").answer(idNo);
    EXPECT_EQ(w->queryClose("Close"), 1);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].text, "Input file has been changed.\nSave before closing?   ");
    EXPECT_EQ(script.boxes()[1].text, "Source of Program<1> has been changed.\nSave Program before closing?   ");

    // Inside a nested run the window only offers to interrupt.
    run.nested = true;
    script.clear();
    w->onClose();
    EXPECT_TRUE(script.boxes().empty());
    // The close is not carried out here. The run control is asked to interrupt, and the recorder
    // writes down the text and the caption of that question.
    EXPECT_EQ(run.log, std::vector<std::string>{"interrupt? Cannot close - running process. / Close"});
    EXPECT_TRUE(programs.log.empty());
    run.nested = false;
    // Answering No before did not discard the changes, so closing asks both questions again. After
    // the second No the program list is told.
    script.box().answer(idNo);
    script.box().answer(idNo);
    w->onClose();
    EXPECT_EQ(programs.log, std::vector<std::string>{"closing"});
}

TEST_F(programWindowFixture, aNinthProgramIsNotRemembered) {
    std::vector<std::unique_ptr<cProgram>> windows;
    for (int i = 0; i < 9; ++i) {
        windows.push_back(newProgram(i + 1));
        saveAs(*windows.back(), "Prog" + std::to_string(i) + ".cav");
    }
    windows.push_back(newProgram(10));
    // The windows are asked in the order they were opened, so Prog0 to Prog7 fill the eight places
    // and Prog8 finds none left. The tenth is untitled and has no file to reopen.
    for (auto& w : windows) w->rememberOpenAtExit();
    ASSERT_EQ(programs.reopen.size(), 8u);
    EXPECT_EQ(programs.reopen[0], dir + "Prog0.cav");
    EXPECT_EQ(programs.reopen[7], dir + "Prog7.cav");
}

TEST_F(programWindowFixture, lowMemoryRefusesHeavyCommands) {
    auto w = newProgram(1);
    // Replaces the source of the free memory figure for the whole process. It has to be put back
    // at the end, or later tests would be refused as well.
    setFreeMemorySource([] { return uint64_t(100000); });
    script.answerAll(idOk);
    for (int32_t id : {cmdPrint, cmdCompile, cmdRun}) {
        zCommandEvt e{id, nullptr, 0};
        // The command counts as handled although nothing was started; the box and the empty run
        // log show the refusal.
        EXPECT_EQ(w->command(e), 1);
    }
    ASSERT_EQ(script.boxes().size(), 3u);
    for (const auto& box : script.boxes()) {
        EXPECT_EQ(box.text, "Memory is very low.  \nOperation aborted.   ");
        EXPECT_EQ(box.caption, "Cavorin");
    }
    EXPECT_TRUE(run.log.empty());
    run.running = true;
    zCommandEvt stop{cmdStop, nullptr, 0};
    EXPECT_EQ(w->command(stop), 1);
    // Stop gets through in spite of low memory. Refusing it would leave a running program with no
    // way to end it.
    EXPECT_EQ(run.log, std::vector<std::string>{"command 8407"});
    setFreeMemorySource(nullptr);
}

TEST_F(programTabsTest, saveCommandsFollowTheirSource) {
    auto w = programWith({});
    write("in.txt", "1 2 3\n");
    w->files().inputFile.setPath((dir + "in.txt").c_str());
    ASSERT_TRUE(w->files().openInputEditor());
    w->moduleTabs()->selectByData(inputTabData);
    w->currentEditor()->typeChar('9');
    // With the program file removed, its presence after each save shows whether that save wrote
    // the program or the input file.
    std::filesystem::remove(dir + "t.cav");

    // The same command does two things: from the accelerator it saves the file of the current tab,
    // here the input file, and from the menu it saves the program.
    zCommandEvt accelerator{cmdSave, nullptr, notifyAccelerator};
    EXPECT_EQ(w->command(accelerator), 1);
    // The character was typed at the start of the text, so 9 comes before the 1.
    EXPECT_EQ(bytes("in.txt"), "91 2 3\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "t.cav"));
    zCommandEvt menuSave{cmdSave, nullptr, notifyMenu};
    EXPECT_EQ(w->command(menuSave), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "t.cav"));

    run.running = true;
    zCommandEvt saveDraft{cmdSaveDraftAs, nullptr, 0};
    script.box().textContains("");
    EXPECT_EQ(w->command(saveDraft), 1);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Cannot save while the program is running   ");
    // The refusal comes before anything is written, so no Draft file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "t.drf"));
}

TEST_F(programWindowFixture, cancelledOpenInputFileLeavesNoInputTab) {
    auto w = newProgram(1);
    script.fileOpen().cancel();
    zCommandEvt e{cmdOpenInputFile, nullptr, 0};
    EXPECT_EQ(w->command(e), 1);
    // A cancelled choice must not leave an empty input editor, which would show up as a tab and
    // count as an open input file.
    EXPECT_EQ(w->files().inputEditor, nullptr);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 1);
    EXPECT_EQ(w->currentTab, 0);
}

TEST_F(programWindowFixture, aDocumentWindowSavesItsDocumentAndIgnoresRunCommands) {
    {
        auto w = newProgram(1);
        reportOf(*w).text = "first";
        w->files().reportFile.setPath((dir + "r.rep").c_str());
        ASSERT_TRUE(w->files().saveReportAs());
    }
    auto w = open(dir + "r.rep");
    ASSERT_EQ(w->openStatus, 0u);
    reportOf(*w).text = "second";
    // In a document window Save writes the Report to its own file; there is no program to save.
    zCommandEvt save{cmdSave, nullptr, 0};
    EXPECT_EQ(w->command(save), 1);
    EXPECT_NE(bytes("r.rep").find("second"), std::string::npos);
    for (int32_t id : {cmdCompile, cmdRun, cmdStop, cmdSplitHorizontal, cmdMessagePane, cmdSaveDraftAs}) {
        zCommandEvt e{id, nullptr, 0};
        // The commands are taken as handled and dropped. Neither the run control nor the user
        // hears of them.
        EXPECT_EQ(w->command(e), 1);
    }
    EXPECT_TRUE(run.log.empty());
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(programTabsTest, reloadsWaitForStopAndOwnSavesWarn) {
    auto w = programWith({"m.cav"});
    script.box().answer(idYes);
    ASSERT_EQ(w->moduleListEvent(3, 0), 0);
    const std::string module = dir + "m.cav";
    run.running = true;
    // While the program runs its modules must not be replaced, so the offer is put aside in
    // pendingReloads. The box count is still 1, from creating the module.
    EXPECT_EQ(w->offerModuleReload(nullptr, module), 1);
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(w->pendingReloads.size(), 1u);
    script.box().textContains("The file  " + module + "\nthat has been saved is also open as a module").answer(idNo);
    zCommandEvt stop{cmdStop, nullptr, 0};
    // The Stop command takes up the waiting offers, so the question appears now and the list is
    // emptied.
    w->command(stop);
    EXPECT_EQ(script.boxes().size(), 2u);
    EXPECT_TRUE(w->pendingReloads.empty());

    // The path is the program's own file and not a module. This asks nothing at once; the next
    // Save warns before it overwrites the other version.
    w->offerModuleReload(nullptr, dir + "t.cav");
    script.box().textContains(dir + "t.cav has been saved by another program.\nDo you want to overwrite the disk file?   ").answer(idNo);
    zCommandEvt save{cmdSave, nullptr, 0};
    w->command(save);
    EXPECT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.pendingBoxes(), 0u);
}

TEST_F(programTabsTest, windowCommands) {
    auto w = newProgram(1);
    zCommandEvt horizontal{cmdSplitHorizontal, nullptr, 0};
    w->command(horizontal);
    EXPECT_TRUE(w->shares.horizontal);
    // The layout command starts from equal halves and does not carry over the 0.1 of the new
    // window.
    EXPECT_EQ(w->shares.document, 0.5);
    zCommandEvt message{cmdMessagePane, nullptr, 0};
    w->command(message);
    // Opening takes the share kept in messageRestore, 0.2 in a new window, and the second command
    // closes the pane again.
    EXPECT_DOUBLE_EQ(w->shares.message, 0.2);
    w->command(message);
    EXPECT_EQ(w->shares.message, 0.0);
    zCommandEvt draft{cmdReportDraft, nullptr, 0};
    w->command(draft);
    EXPECT_FALSE(w->reportShown());
    EXPECT_EQ(w->activeDocument(), w->draftPane());
    EXPECT_FALSE(w->reportPane()->isVisible());
    zCommandEvt mainItem{cmdFirstModule, nullptr, 0};
    EXPECT_EQ(w->command(mainItem), 1);
    // An Edit command goes to the focused editor.
    w->programEditor()->setFocus();
    zCommandEvt selectAll{cmdSelectAll, nullptr, 0};
    EXPECT_EQ(w->command(selectAll), 1);
}

TEST_F(programTabsTest, modulesCommandOpensOneDialogAndNativeCodeKeepsModules) {
    // The frame is moved away from the screen's corner, because at (0, 0) a dialog placed in
    // screen coordinates would look right by accident.
    frame->move(120, 90, 1000, 700);
    auto w = programWith({"m.cav"});
    zCommandEvt modules{cmdModules, nullptr, 0};
    EXPECT_EQ(w->command(modules), 1);
    cModuleDlg* dialog = w->modulesDialog();
    ASSERT_NE(dialog, nullptr);
    // At the top left of the program window's client area, not of the screen (over the menus).
    const zPoint at = w->clientToScreen({0, 0});
    EXPECT_NE(at, (zPoint{0, 0}));
    EXPECT_EQ(dialog->clientToScreen({0, 0}), at);
    EXPECT_EQ(w->command(modules), 1);
    EXPECT_EQ(w->modulesDialog(), dialog);
    // Closed with its Close button, the dialog opens again on the next Modules command.
    ASSERT_TRUE(zOpenDialog(modulesDialogId).click(idCancel).ok());
    // The window still holds the closed dialog object, so the pointer can be asked here. After the
    // next command it must be fetched again, since a new dialog may have taken its place.
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(w->command(modules), 1);
    ASSERT_NE(w->modulesDialog(), nullptr);
    EXPECT_TRUE(w->modulesDialog()->isRunning());

    script.box().answer(idYes);
    ASSERT_EQ(w->moduleListEvent(3, 0), 0);
    run.nested = true;
    // During a nested run the running code may still need the module, so closing is refused with
    // -1. The tab stays and the run control is told once.
    EXPECT_EQ(w->moduleListEvent(4, 0), -1);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 2);
    EXPECT_EQ(run.log.size(), 1u);
    run.nested = false;
    EXPECT_EQ(w->moduleListEvent(4, 0), 0);
    EXPECT_EQ(w->moduleTabs()->tabCount(), 1);
}

TEST_F(programTabsTest, pictureOfAProgramWindow) {
    auto w = programWith({"m.cav"});
    script.box().answer(idYes);
    w->moduleListEvent(3, 0);
    w->moduleTabs()->selectByData(0);
    w->programEditor()->setFocus();
    for (char c : std::string("x = 1")) w->programEditor()->typeChar(c);
    w->shares.message = 0.25;
    w->shares.document = 0.4;
    // Setting the shares changes numbers only; the panes move when relayout applies them.
    w->relayout();
    w->show();
    // Lets pending window messages run before the picture is taken.
    t.driver().idle();
    w->messagePane()->addMessage(0, 0, 0, 0, "A message", nullptr);
    bool paneBarPainted = false;
    zBitmap image;
    ASSERT_TRUE(grabWindowBitmap(*w, image));
    const zRect bar = w->paneSplitBar()->geometry();
    // The bar's dark right edge, below the tab strips.
    paneBarPainted = image.pixel(bar.right - 1, bar.top + 60) == 0;
    EXPECT_TRUE(paneBarPainted);
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    EXPECT_TRUE(saveWindowPicture(*w, std::string(CAVORIN_PICTURES_DIR) + "/programWindow.png"));
}

TEST_F(programTabsTest, menuStatesFollowTheWindow) {
    // States can be read only for items that exist, so each command asked about below is put into
    // the menu first.
    for (int32_t id : {cmdCloseInputFile, cmdUndo, cmdGoToTop, cmdCompile, cmdRun, cmdStepOver, cmdPause, cmdBreakpoint, cmdSplitHorizontal, cmdMessagePane, cmdReportTab, cmdDraftTab})
        menu.appendItem(id, "item");
    auto w = newProgram(1);
    w->programEditor()->setFocus();
    w->updateMenuStates();
    EXPECT_TRUE(menu.isGreyed(cmdCloseInputFile));
    EXPECT_FALSE(menu.isGreyed(cmdRun));
    EXPECT_FALSE(menu.isGreyed(cmdBreakpoint));
    EXPECT_FALSE(menu.isChecked(cmdMessagePane));
    EXPECT_TRUE(menu.isChecked(cmdReportTab));
    EXPECT_FALSE(menu.isChecked(cmdDraftTab));
    // Paused: Run and Step Over go on from the pause, Pause itself is done.
    run.isPaused = true;
    w->updateMenuStates();
    EXPECT_FALSE(menu.isGreyed(cmdRun));
    EXPECT_FALSE(menu.isGreyed(cmdStepOver));
    EXPECT_TRUE(menu.isGreyed(cmdPause));
    run.isPaused = false;
    run.running = true;
    // With the message pane focused, Undo and Breakpoint have no editor to act on, while Go To Top
    // still applies to the list of messages.
    w->messagePane()->setFocus();
    w->updateMenuStates();
    EXPECT_TRUE(menu.isGreyed(cmdRun));
    EXPECT_TRUE(menu.isGreyed(cmdStepOver));
    EXPECT_FALSE(menu.isGreyed(cmdPause));
    EXPECT_TRUE(menu.isGreyed(cmdUndo));
    EXPECT_FALSE(menu.isGreyed(cmdGoToTop));
    EXPECT_TRUE(menu.isGreyed(cmdBreakpoint));
    EXPECT_TRUE(menu.isChecked(cmdMessagePane));

    {
        reportOf(*w).text = "doc";
        w->files().reportFile.setPath((dir + "r.rep").c_str());
        // Running is switched off before the Report is saved, because saving is refused while the
        // program runs.
        run.running = false;
        ASSERT_TRUE(w->files().saveReportAs());
    }
    auto d = open(dir + "r.rep");
    // Both windows share one menu, so the window being activated must write its own states over
    // those of the other. The test calls the activation handler directly and then goes back to the
    // program window.
    d->onMDIActivate(true, nullptr);
    EXPECT_TRUE(menu.isGreyed(cmdCompile));
    EXPECT_TRUE(menu.isGreyed(cmdSplitHorizontal));
    EXPECT_FALSE(menu.isGreyed(cmdCloseInputFile));
    w->onMDIActivate(true, nullptr);
    EXPECT_FALSE(menu.isGreyed(cmdCompile));
}

TEST_F(programTabsTest, focusingASelectedMessageShowsItsModule) {
    auto w = programWith({"m.cav"});
    script.box().answer(idYes);
    ASSERT_EQ(w->moduleListEvent(3, 0), 0);
    cModule* module = w->tabModules()[1];
    w->moduleTabs()->selectByData(0);
    ASSERT_EQ(w->currentTab, 0);
    // The document takes the whole width here, which hides the editors, so showing the message's
    // module must also make room for it.
    w->shares.document = 1.0;
    w->relayout();
    w->messagePane()->addMessage(0, 0, 0, 0, "in the module", module);
    // The line is selected before the focus arrives, because it is the focus that makes the window
    // look at the selected message.
    w->messagePane()->selectLine(0, false);
    w->messagePane()->setFocus();
    EXPECT_EQ(w->currentTab, 1);
    EXPECT_EQ(w->shares.document, 0.5);
    // Switching the tab must not draw the focus into the module's editor, or the user could not
    // step on through the messages.
    EXPECT_TRUE(w->messagePane()->hasFocus());
}

namespace {
// A format bar that counts being told that no document has the focus.
struct countingFormatBar : cToolBar {
    explicit countingFormatBar(zMDIAppFrame* frame) : cToolBar(frame, 20, 0) {}
    int32_t disabled = 0;
    void disableAll() override { ++disabled; }
};

// The open Character Map as the window sees it: the targets it was pointed at.
struct recordingCharMap : cCharMapView {
    std::vector<cCharMapTarget*> targets;
    void refresh() override {}
    void setEditor(cCharMapTarget* editor) override { targets.push_back(editor); }
};

// Addresses that stand for the two documents' map targets; the window only passes them on.
cCharMapTarget* tokenOf(cRecordingDocument& d) { return reinterpret_cast<cCharMapTarget*>(&d); }
}  // namespace

TEST_F(programWindowFixture, paneFocusTellsTheFormatBarAndActivatesItsWindow) {
    countingFormatBar bar(frame.get());
    // Windows take the bar when they are opened, so it is set before newProgram. The bar is
    // declared first and therefore outlives both windows.
    formatBar = &bar;
    auto a = newProgram(1);
    auto b = newProgram(2);
    // Shown without activation, the windows change their active state only through the calls made
    // below.
    a->show(swShowNoActivate);
    b->show(swShowNoActivate);
    frame->activate(b.get());
    ASSERT_TRUE(b->isActiveChild());

    bar.disabled = 0;
    a->programEditor()->setFocus();
    EXPECT_TRUE(a->isActiveChild());
    EXPECT_FALSE(b->isActiveChild());
    EXPECT_GT(bar.disabled, 0);

    // Only a pane that is no document tells the bar; the document tells it itself.
    a->activeDocument()->setFocus();
    // Moving from the editor to the document may itself reach the bar, so the count restarts after
    // that move.
    bar.disabled = 0;
    a->activeDocument()->setFocus();
    // Calls the handler directly as well, because focusing a pane that already has the focus need
    // not send a notice.
    a->onPaneFocused(static_cast<cPane*>(a->activeDocument()));
    EXPECT_EQ(bar.disabled, 0);
    a->messagePane()->setFocus();
    EXPECT_GT(bar.disabled, 0);

    // The focus arriving at an inactive window's frame activates it and goes to its last pane.
    b->onFocus(true);
    EXPECT_TRUE(b->isActiveChild());
}

TEST_F(programWindowFixture, characterMapFollowsTheDocumentTabAndActivation) {
    recordingCharMap map;
    setCharMapView(&map);
    auto a = newProgram(1);
    auto b = newProgram(2);
    for (cProgram* w : {a.get(), b.get()}) {
        for (cProgramDocument* d : {w->files().report, w->files().draft}) {
            auto* recording = static_cast<cRecordingDocument*>(d);
            // Gives each document a target of its own; without one the map could not tell which
            // document it was pointed at.
            recording->mapTarget = tokenOf(*recording);
        }
        w->show(swShowNoActivate);
    }
    auto& aReport = *static_cast<cRecordingDocument*>(a->files().report);
    auto& aDraft = *static_cast<cRecordingDocument*>(a->files().draft);
    auto& bActive = *static_cast<cRecordingDocument*>(b->reportShown() ? b->files().report : b->files().draft);
    frame->activate(a.get());
    // Activating the window has already pointed the map at something, so the list is cleared to
    // count the tab switches alone.
    map.targets.clear();
    // Tab 0 is the Report and tab 1 the Draft. The argument picks the tab that is not shown, so
    // this call switches over and the next one switches back.
    a->onDocumentTabChanged(a->reportShown() ? 1 : 0);
    a->onDocumentTabChanged(a->reportShown() ? 1 : 0);
    // Each switch points the map at the document that became current.
    ASSERT_EQ(map.targets.size(), 2u);
    EXPECT_NE(map.targets[0], map.targets[1]);
    for (cCharMapTarget* target : map.targets) EXPECT_TRUE(target == tokenOf(aReport) || target == tokenOf(aDraft));
    EXPECT_EQ(map.targets.back(), a->reportShown() ? tokenOf(aReport) : tokenOf(aDraft));
    // Switching to the tab that is current already changes nothing.
    a->onDocumentTabChanged(a->reportShown() ? 0 : 1);
    EXPECT_EQ(map.targets.size(), 2u);

    frame->activate(b.get());
    ASSERT_FALSE(map.targets.empty());
    EXPECT_EQ(map.targets.back(), tokenOf(bActive));
    // The view is registered globally and the map is local to this test, so it is also taken out
    // here before it goes away.
    setCharMapView(nullptr);
    // Without an open map nothing is pointed anywhere.
    map.targets.clear();
    frame->activate(a.get());
    EXPECT_TRUE(map.targets.empty());
}

TEST_F(programWindowFixture, documentOptionsReachBothDocuments) {
    auto w = newProgram(1);
    // Entries written while the window was built are cleared, since the comparison below expects
    // the whole log to be one entry. That also catches a document told twice.
    for (cProgramDocument* d : {w->files().report, w->files().draft}) static_cast<cRecordingDocument*>(d)->log.clear();
    w->applyDocumentOptions();
    for (cProgramDocument* d : {w->files().report, w->files().draft})
        EXPECT_EQ(static_cast<cRecordingDocument*>(d)->log, std::vector<std::string>{"appSettings"});
}
