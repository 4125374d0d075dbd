// What the program window asks of its Report and Draft beyond editing: where a reopened
// document stands scrolled, and the update of fields after the clipboard changed hands.
#include <gtest/gtest.h>

#include <string>

#include "docdialogs/formatDialogTemplates.h"
#include "documentFixture.h"
#include "platform/core/zEvents.h"
#include "platform/messageBox.h"
#include "editor/cEditor.h"
#include "shell/cDocBar.h"
#include "shell/commandIds.h"

namespace {

struct documentProgramWindow : documentFixture {
    // Close the program without saving and open the file at path in its place.
    void reopen(const std::string& path) {
        t->script().answerAll(idNo);
        command(cmdClose);
        t->script().answerAll(0);
        p = nullptr;
        settle();
        ASSERT_TRUE(main->programs().empty());
        t->script().fileOpen().answer(path);
        main->mainCommand(cmdOpen);
        ASSERT_EQ(main->programs().size(), 1u);
        p = main->programs()[0];
        settle();
    }
    // Window > Report or Draft, and the focus into it.
    void showDocument(int32_t id, cDocument* d) {
        command(id);
        d->setFocus();
        settle();
    }
};

// A reopened program shows its Report from the text's left edge, also with a wide left margin
// that only the file knows.
TEST_F(documentProgramWindow, AReopenedProgramShowsTheReportFromTheTextsLeftEdge) {
    open();
    t->script().dialogs().dialog(formatPageDialogId).set(pageDlgLeft, "2.5").click(idOk);
    command(cmdPageFormat);
    settle();
    const double origin = report()->doc().info().docOriginX;
    ASSERT_GT(origin, 50.0);  // the margin is 63.5 mm: the view moved with it

    t->script().fileSave().answer(dir + "wide.cav");
    command(cmdSaveAs);
    settle();
    reopen(dir + "wide.cav");
    EXPECT_DOUBLE_EQ(report()->doc().info().docOriginX, origin);
    EXPECT_DOUBLE_EQ(report()->doc().info().docOriginY, -5.0);
}

// A reference whose item was cut waits for a paste of that item ("-"); once another pane put
// something else on the clipboard, the reference is unresolved ("_").
TEST_F(documentProgramWindow, AReferenceToACutItemIsUnresolvedOnceTheClipboardHoldsOtherData) {
    open();
    cDocument* rep = report();
    command(cmdReferenceCaption);  // Insert > Reference caption
    settle();
    typeSettled(rep, "Ref");
    press(rep, vk::end, zCtrl);
    press(rep, vk::ret);
    command(cmdReferenceNumber);  // Insert > Reference number, then its number
    settle();
    typeSettled(rep, "1");
    ASSERT_EQ(mainText(rep).back(), std::string("\x11" "1") + '\0');

    press(rep, vk::home, zCtrl);
    press(rep, vk::down, zShift);
    press(rep, 'X', zCtrl);
    ASSERT_EQ(mainText(rep), std::vector<std::string>{std::string("\x11" "-1") + '\0'});

    // Back in the Report after its own Cut, nothing changes: the item may still be pasted.
    showDocument(cmdDraftTab, draft());
    showDocument(cmdReportTab, rep);
    EXPECT_EQ(mainText(rep), std::vector<std::string>{std::string("\x11" "-1") + '\0'});

    showDocument(cmdDraftTab, draft());
    typeSettled(draft(), "word");
    press(draft(), vk::left, zCtrl | zShift);
    press(draft(), 'C', zCtrl);
    showDocument(cmdReportTab, rep);
    EXPECT_EQ(mainText(rep), std::vector<std::string>{std::string("\x11" "_1") + '\0'});
}

}  // namespace

// The format bar shows the font and size at the caret as soon as a document takes the focus
// back from the program's editor, before anything is typed or moved.
TEST_F(documentProgramWindow, TheFormatBarShowsTheCaretsFontAndSizeWhenADocumentTakesTheFocus) {
    open();
    cDocument* rep = report();
    cDocBar* bar = main->documentBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(rep->typingSystemFont(), 0);
    ASSERT_GT(rep->typingFormat().pointSize, 0);
    for (int round = 0; round < 2; ++round) {
        p->programEditor()->setFocus();
        settle();
        rep->setFocus();
        settle();
        EXPECT_EQ(bar->fontIndex(), rep->typingSystemFont()) << round;
        EXPECT_EQ(bar->pointSize(), rep->typingFormat().pointSize) << round;
    }
}

// A size chosen in the format bar's list, as the toolkit reports a click on the list and a
// choice in it, reaches the document with the focus: typing goes on there in that size.
TEST_F(documentProgramWindow, ASizeChosenInTheFormatBarsListIsWhatTypingGoesOnIn) {
    open();
    cDocument* rep = report();
    rep->setFocus();
    settle();
    cComboBoxBar* sizes = main->documentBar()->sizeList();
    sizes->setFocus();
    sizes->droppedDown();
    sizes->userSelect(20 - 4);  // the list starts at 4 points
    sizes->closedUp();
    settle();
    EXPECT_EQ(zWindow::focusWindow(), rep);
    typeSettled(rep, "Big");
    EXPECT_EQ(rep->typingFormat().pointSize, 20);
}
