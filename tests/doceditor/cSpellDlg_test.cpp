// The spelling dialog driven between idle rounds: labels, suggestions, decisions, activation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "doceditor/cSpellDlg.h"
#include "doceditor/cSpeller.h"
#include "doceditor/spellEngine.h"
#include "platform/dlg/zComboBox.h"
#include "platform/core/zApp.h"
#include "platform/test/zDialogScript.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zInput.h"
#include "shell/dictionaryOptions.h"

namespace fs = std::filesystem;

namespace {

// Drives the spelling dialog as the document's check would, with no document present. A test shows
// a misspelled word, sends clicks to the open dialog, then reads the recorded action from the
// dialog and its effect from the speller. The speller hands out the dialog and the fixture only
// borrows the pointer, so SetUp starts the speller before any word is shown and TearDown stops it
// while the application object still exists.
struct SpellingDialog : ::testing::Test {
    static void SetUpTestSuite() { registerSpellingDialog(); }
    void SetUp() override {
        root = fs::temp_directory_path() / ("cavspelldlg-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "install");
        fs::create_directories(root / "user");
        std::ofstream(root / "install" / "171.lex") << CAVORIN_SPELL_FIXTURES << "/mini\n";
        speller.prepare((root / "install").string() + "/", (root / "user").string() + "/", &options);
        ASSERT_EQ(speller.start(), 0);
    }
    void TearDown() override {
        speller.stop();
        fs::remove_all(root);
    }
    // Opens the dialog on a word the way the document's check does.
    void show(const char* word) {
        speller.setWord(word);
        // Only a word judged -1 may be shown; one with a stored correction gives 1 and fails here.
        // A failed ASSERT leaves show() but not the calling test.
        ASSERT_EQ(speller.checkWord(), -1);
        speller.showDialog();
        speller.dialogNewWord();
        // Fetched anew for each word. After stop() the speller has no dialog, so dlg must not be
        // used past that point.
        dlg = speller.dialog();
        ASSERT_TRUE(dlg);
    }
    std::vector<std::string> suggestions() {
        std::vector<std::string> out;
        for (const cString& s : static_cast<zListControl*>(dlg->control(103))->items().all()) out.push_back(s.str());
        return out;
    }
    fs::path root;
    cDictionaryOptions options;
    cSpeller speller;
    zTestApp t;
    cSpellDlg* dlg = nullptr;
};

TEST_F(SpellingDialog, ShowsTheKindAndSuggestionsAndRecordsOneActionPerWord) {
    speller.caption = "Document Spelling";
    // Arbitrary values: without a dialog, dialogRect returns 0 and must leave the rectangle as it
    // was.
    zRect where{1, 2, 3, 4};
    EXPECT_EQ(speller.dialogRect(where), 0);
    EXPECT_EQ(where, (zRect{1, 2, 3, 4}));
    // The lexicon knows this word only with a capital, which gives it a label of its own.
    show("paris");
    ASSERT_EQ(speller.dialogRect(where), 1);
    EXPECT_EQ(where, dlg->windowRect());
    EXPECT_FALSE(where.isEmpty());
    EXPECT_EQ(dlg->text(), "Document Spelling");
    EXPECT_EQ(dlg->control(101)->text(), "Capitalization:");
    EXPECT_EQ(dlg->control(102)->text(), "paris");
    EXPECT_LE(suggestions().size(), 10u);
    t.app().processEvents();
    fs::create_directories(CAVORIN_PICTURES_DIR);
    EXPECT_TRUE(saveWindowPicture(*dlg, std::string(CAVORIN_PICTURES_DIR) + "/spellingDialog.png"));
    show("qqqqqqqq");  // nothing like it: the word is its own replacement
    EXPECT_EQ(dlg->control(101)->text(), "Not in dictionary:");
    EXPECT_TRUE(suggestions().empty());
    EXPECT_STREQ(speller.replacement(), "qqqqqqqq");
    // Ignore is clicked twice for one word; the result is still a single skip, with no replacement
    // asked for.
    zOpenDialog(spellingDialogId).runIdle(1).click(spellDlgIgnore).runIdle(1).click(spellDlgIgnore);
    EXPECT_EQ(dlg->action(), spellIgnore);
    EXPECT_TRUE(speller.skipRequested());
    EXPECT_FALSE(speller.replaceRequested());
    EXPECT_FALSE(dlg->control(104)->isVisible());
}

TEST_F(SpellingDialog, AddAndIgnoreAllGoIntoTheirListsWithUndoEntries) {
    show("helo");
    zOpenDialog(spellingDialogId).click(spellDlgAdd);
    EXPECT_EQ(dlg->action(), spellAdd);
    speller.setWord("helo");
    EXPECT_EQ(speller.checkWord(), 0);
    // The entry on top names the list the word went into, which is how Undo knows where to take it
    // from.
    EXPECT_EQ(speller.undoRecord()->peek(), cSpellOp::kPersonal);
    show("wrld");
    zOpenDialog(spellingDialogId).click(spellDlgIgnoreAll);
    EXPECT_EQ(dlg->action(), spellIgnoreAll);
    // One word from Add and one from Ignore All: both leave something to undo.
    EXPECT_EQ(speller.undoRecord()->wordCount(), 2u);
    show("tst");
    zOpenDialog(spellingDialogId).set(spellDlgList, "test").click(spellDlgAddCorrection);
    speller.setWord("tst");
    // A stored correction answers 1, not 0: the word is still wrong, but its replacement is known.
    EXPECT_EQ(speller.checkWord(), 1);
    EXPECT_STREQ(speller.replacement(), "test");
}

TEST_F(SpellingDialog, DeactivationGreysTheDecisionsAndActivationRestarts) {
    show("helo");
    zInput::activate(*dlg, false);
    // Every control listed here is greyed, while 104, hidden during normal work, appears as the
    // one to continue with.
    for (int32_t id : {105, 106, 107, 108, 109, 110, 112, 111}) EXPECT_FALSE(dlg->control(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg->control(104)->isVisible());
    EXPECT_TRUE(dlg->control(104)->isEnabled());
    // The word is dropped because the text may change while the dialog is inactive; activation
    // then asks for a restart.
    EXPECT_STREQ(speller.word(), "");
    EXPECT_FALSE(dlg->waiting());
    zInput::activate(*dlg, true);
    EXPECT_EQ(dlg->action(), spellActivated);
    EXPECT_TRUE(speller.restartRequested());
    EXPECT_FALSE(dlg->control(104)->isVisible());
    EXPECT_TRUE(dlg->control(105)->isEnabled());
}

TEST_F(SpellingDialog, CheckReplacementRelabelsAndDisablesItself) {
    show("helo");
    zOpenDialog(spellingDialogId).set(spellDlgList, "hello");
    EXPECT_TRUE(dlg->control(111)->isEnabled());
    zOpenDialog(spellingDialogId).click(spellDlgCheck);
    EXPECT_EQ(dlg->control(101)->text(), "Spelled correctly:");
    // The checked replacement becomes the current word. Checking is no decision, so the action
    // stays spellNone.
    EXPECT_STREQ(speller.word(), "hello");
    EXPECT_FALSE(dlg->control(111)->isEnabled());
    EXPECT_EQ(dlg->action(), spellNone);
}

TEST_F(SpellingDialog, CloseBoxRecordsCloseOverAnyAction) {
    show("helo");
    // Ignore is recorded first so that closing has an action to override.
    zOpenDialog(spellingDialogId).click(spellDlgIgnore);
    dlg->onClose();
    EXPECT_EQ(dlg->action(), spellClose);
    EXPECT_TRUE(speller.closeRequested());
    // TearDown stops the speller again, so stop() has to bear a second call.
    speller.stop();
    EXPECT_FALSE(speller.dialog());
}

}  // namespace
