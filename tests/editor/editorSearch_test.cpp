// The editor window's search commands driven through their dialogs: Find and Find Again with
// the not-found message, the Replace dialog's start values, the verified replace answered in
// its modeless box between idle rounds, and Go to Line over visible rows.
#include <filesystem>

#include "editorWindowFixture.h"
#include "pane/searchDialogs.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/win/zInput.h"

namespace {
using editorSearch = editorWindowFixture;

TEST_F(editorSearch, FindDownDoesNotWrapAndFindAgainAsksForAnEmptyText) {
    setText({"count = 1", "y = 2", "z = count"});
    ed->setCaret(1, 0);
    search.findText = "count";
    t.script().box().captionIs("Find");
    EXPECT_EQ(command(cmdFindAgain), 1);
    EXPECT_EQ(ed->lineString(2).substr(4), "count");  // the one after the caret
    ASSERT_TRUE(t.script().boxes().empty());
    // Past the last one: only an earlier occurrence is left.
    EXPECT_EQ(command(cmdFindAgain), 1);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "String 'count' not found\n(searching down)");
    EXPECT_EQ(t.script().boxes()[0].caption, "Find");

    // An empty find text opens Find; confirmed, it searches at once (up, as chosen).
    search.findText = "";
    t.script().dialog(findDialogId).set(idFindText, "y").check(idUp, 1).click(idOk);
    command(cmdFindAgain);
    EXPECT_EQ(search.findText.str(), "y");
    EXPECT_EQ(search.findDirection, int32_t(cSearchSettings::up));
    EXPECT_EQ(selectedText(), "y");
    EXPECT_EQ(ed->caretLine(), 1);
    // Cancelled, nothing happens.
    search.findText = "";
    t.script().dialog(findDialogId).set(idFindText, "count").click(idCancel);
    command(cmdFindAgain);
    EXPECT_EQ(search.findText.str(), "");
    EXPECT_EQ(t.script().boxes().size(), 1u);

    // A line feed cuts the find text there, for good.
    search.findText = "count\nmore";
    search.findDirection = cSearchSettings::up;
    command(cmdFindAgain);
    EXPECT_EQ(search.findText.str(), "count");
    EXPECT_EQ(ed->caretLine(), 0);
    EXPECT_EQ(t.script().boxes().size(), 1u);
}

TEST_F(editorSearch, OpeningReplaceTakesTheFindTextEvenWhenCancelledAndClearsReplaceAll) {
    search.findText = "alpha";
    search.replaceAll = 1;
    t.script().dialog(replaceDialogId).expectText(idReplaceWhat, "alpha").expectCheck(idVerify, 1)
        .expectCheck(idMatchCase, 1).click(idCancel);
    command(cmdReplace);
    EXPECT_EQ(search.replaceWhat.str(), "alpha");
    EXPECT_EQ(search.replaceAll, 0);
    // A replace-what of its own stays.
    search.findText = "beta";
    t.script().dialog(replaceDialogId).expectText(idReplaceWhat, "alpha").click(idCancel);
    command(cmdReplace);
    EXPECT_EQ(search.replaceWhat.str(), "alpha");
}

TEST_F(editorSearch, ReplaceWithoutVerificationReplacesOneOrAllAndReportsNothingFound) {
    setText({"cat cat", "cat"});
    search.replaceVerify = 0;
    t.script().dialog(replaceDialogId).set(idReplaceWhat, "cat").set(idReplaceWith, "dog").check(idVerify, 0)
        .click(idOk);
    command(cmdReplace);
    EXPECT_EQ(text(), (std::vector<std::string>{"dog cat", "cat"}));
    t.script().dialog(replaceDialogId).click(idReplaceAll);
    command(cmdReplace);
    EXPECT_EQ(search.replaceAll, 1);
    t.driver().drain();
    EXPECT_EQ(text(), (std::vector<std::string>{"dog dog", "dog"}));
    t.script().box().captionIs("Replace");
    command(cmdReplaceAgain);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "String 'cat' not found\n(searching down)");
}

struct verifiedReplace : editorWindowFixture {
    void SetUp() override {
        editorWindowFixture::SetUp();
        setText({"cat and cat", "a cat", "cat"});
        search.replaceWhat = "cat";
        search.replaceWith = "dog";
    }
    zOpenDialog box() { return t.driver().dialog(replaceBoxId); }
};

TEST_F(verifiedReplace, YesReplacesTheOfferedOccurrenceAndNoLeavesItThenTheBoxCloses) {
    command(cmdReplaceAgain);
    ASSERT_NE(ed->replaceBox(), nullptr);
    EXPECT_EQ(ed->replaceBox()->text(), "Replace this occurrence?");
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    saveWindowPicture(*ed->replaceBox(), std::string(CAVORIN_PICTURES_DIR) + "/replaceBox.png");
    EXPECT_EQ(selectedText(), "cat");
    // Showing the box is no return to it: idle rounds without an answer change nothing.
    t.driver().idle(3);
    EXPECT_EQ(ed->caretColumn(), 3);
    ASSERT_NE(ed->replaceBox(), nullptr);
    box().click(idBoxYes);
    t.driver().idle();
    EXPECT_EQ(text()[0], "dog and cat");
    EXPECT_EQ(ed->replaceBox(), nullptr);
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_EQ(zFormDialog::findOpen(replaceBoxId), nullptr);
    t.driver().drain();
    EXPECT_EQ(ed->verifiedReplaceActive(), 0);

    command(cmdReplaceAgain);
    EXPECT_EQ(selectedText(), "cat");
    box().click(idBoxNo);
    t.driver().idle();
    EXPECT_EQ(text()[0], "dog and cat");
    EXPECT_EQ(ed->replaceBox(), nullptr);
    EXPECT_FALSE(ed->hasSelection());
}

TEST_F(verifiedReplace, ReplaceAllOffersEachOccurrenceUntilStop) {
    t.script().dialog(replaceDialogId).click(idReplaceAll);
    command(cmdReplace);
    ASSERT_NE(ed->replaceBox(), nullptr);
    box().click(idBoxYes);
    t.driver().idle();
    EXPECT_EQ(text()[0], "dog and cat");
    EXPECT_EQ(selectedText(), "cat");  // the next one is offered
    EXPECT_EQ(ed->caretLine(), 0);
    box().click(idBoxNo);
    t.driver().idle();
    EXPECT_EQ(ed->caretLine(), 1);
    EXPECT_EQ(selectedText(), "cat");
    box().click(idBoxYes);
    t.driver().idle();
    EXPECT_EQ(text(), (std::vector<std::string>{"dog and cat", "a dog", "cat"}));
    box().click(idCancel);
    t.driver().idle();
    EXPECT_EQ(ed->replaceBox(), nullptr);
    EXPECT_EQ(text()[2], "cat");
    EXPECT_TRUE(t.script().boxes().empty());
}

// On a real display the focus given back to the editor as the Replace dialog closed arrives
// after the box has been shown and made active: the occurrence offered stays offered, and Yes
// replaces it (it was taken away, and Yes replaced nothing and went on to the next).
TEST_F(verifiedReplace, TheEditorsFocusArrivingWhileTheBoxIsActiveLeavesTheOfferedOccurrence) {
    t.script().dialog(replaceDialogId).click(idReplaceAll);
    command(cmdReplace);
    ASSERT_NE(ed->replaceBox(), nullptr);
    ASSERT_EQ(selectedText(), "cat");
    ed->setFocus();
    EXPECT_EQ(selectedText(), "cat");
    box().click(idBoxYes);
    t.driver().idle();
    EXPECT_EQ(text()[0], "dog and cat");
    box().click(idCancel);
    t.driver().idle();
}

TEST_F(verifiedReplace, LeavingTheBoxDisablesItAndReturningSearchesAgainFromTheCaret) {
    t.script().dialog(replaceDialogId).click(idReplaceAll);
    command(cmdReplace);
    cRepMsgDlg* b = ed->replaceBox();
    ASSERT_NE(b, nullptr);
    zInput::activate(*b, false);
    EXPECT_EQ(b->text(), "Replacing");
    EXPECT_FALSE(b->control(idBoxYes)->isEnabled());
    EXPECT_FALSE(b->control(idBoxNo)->isEnabled());
    // Focus in the editor takes the offered occurrence's highlight away; the user moves on.
    ed->setFocus();
    EXPECT_FALSE(ed->hasSelection());
    ed->setCaret(1, 0);
    zInput::activate(*b, true);
    EXPECT_EQ(b->text(), "Replace this occurrence?");
    EXPECT_TRUE(b->control(idBoxYes)->isEnabled());
    t.driver().idle();
    // Nothing replaced: the occurrence after the caret is offered.
    EXPECT_EQ(text(), (std::vector<std::string>{"cat and cat", "a cat", "cat"}));
    EXPECT_EQ(ed->caretLine(), 1);
    EXPECT_EQ(selectedText(), "cat");
    ASSERT_NE(ed->replaceBox(), nullptr);
}

TEST_F(verifiedReplace, ReplaceClosesTheBoxKeepingTheSelectionAndReplaceAgainFocusesIt) {
    command(cmdReplaceAgain);
    ASSERT_NE(ed->replaceBox(), nullptr);
    command(cmdReplaceAgain);
    EXPECT_TRUE(ed->replaceBox()->hasFocus());
    EXPECT_EQ(selectedText(), "cat");

    t.script().dialog(replaceDialogId).expectText(idReplaceWhat, "cat").click(idCancel);
    command(cmdReplace);
    EXPECT_EQ(ed->replaceBox(), nullptr);
    EXPECT_EQ(zFormDialog::findOpen(replaceBoxId), nullptr);
    EXPECT_EQ(ed->verifiedReplaceActive(), 0);
    EXPECT_EQ(selectedText(), "cat");
    EXPECT_EQ(ed->caretColumn(), 3);
    t.driver().drain();
    EXPECT_EQ(text()[0], "cat and cat");
    EXPECT_EQ(selectedText(), "cat");
}

struct statusHost : cProgEditorHost {
    int32_t row = 0;
    void inspectVariable(cExFunction*, const char*) override {}
    bool ensureCompiledForInspect() override { return false; }
    void showLineColumn(int32_t r, int32_t) override { row = r; }
    void setMessageText(const char*) override {}
};

TEST_F(editorSearch, GoToLineCountsVisibleRowsAndIgnoresWhatIsNoRow) {
    setText({"a", "b", "c", "d", "e", "f", "g"});
    ed->setCaret(3, 0);
    for (const char* typed : {"0", "", "abc", "99999999999", "-2", "8"}) {
        t.script().dialog(goToLineDialogId).set(idNumber, typed).click(idOk);
        command(cmdGoToLine);
        EXPECT_EQ(ed->caretRow(), 3) << typed;
    }
    t.script().dialog(goToLineDialogId).set(idNumber, "1").click(idCancel);
    command(cmdGoToLine);
    EXPECT_EQ(ed->caretRow(), 3);
    t.script().dialog(goToLineDialogId).set(idNumber, " 1x").click(idOk);
    command(cmdGoToLine);
    EXPECT_EQ(ed->caretRow(), 0);

    // Lines 2 and 3 folded under line 1: the status line's number of line 5 reaches it.
    statusHost host;
    ed->setHost(&host);
    ed->foldList().addBlock(1, 2);
    ed->syncScrollRange();
    ed->setFocus();
    ed->goToLine(5, 0);
    const int32_t shown = host.row;
    EXPECT_EQ(shown, 4);  // rows 0, 1 (the fold's head), 4, 5
    ed->setCaret(0, 0);
    t.script().dialog(goToLineDialogId).set(idNumber, std::to_string(shown)).click(idOk);
    command(cmdGoToLine);
    EXPECT_EQ(ed->caretLine(), 5);
    ed->setHost(nullptr);
}
}  // namespace

namespace {
TEST(searchDialogs, LayoutsKeepEveryControlInsideAndShowOnScreen) {
    zTestApp t;
    registerSearchDialogs();
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    for (int32_t id : {findDialogId, replaceDialogId, replaceBoxId, goToLineDialogId, goToPageDialogId}) {
        const zDialogTemplate* tmpl = zDialogTemplates::find(id);
        ASSERT_NE(tmpl, nullptr) << id;
        for (const zControlTemplate& c : tmpl->controls) {
            EXPECT_LE(c.rect.x + c.rect.cx, tmpl->rect.cx) << id << " " << c.text.str();
            EXPECT_LE(c.rect.y + c.rect.cy, tmpl->rect.cy) << id << " " << c.text.str();
        }
        zFormDialog d(nullptr, id);
        d.showModeless();
        saveWindowPicture(d, std::string(CAVORIN_PICTURES_DIR) + "/searchDialog" + std::to_string(id) + ".png");
        d.endDialog(2);
    }
}
}  // namespace
